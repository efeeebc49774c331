/*
 * Runs a content report from start to finish in one widget that serves both as a dialog body and
 * as a bottom sheet. load() fetches the report kind, buildForm() shows it, send() and doSend()
 * submit it, and the confirmation follows. phase() derives the current step from m_reference,
 * m_loadError and m_kind, and showPhase() replaces the whole body when the step changes. Within
 * the form, handlers change the state and call refresh(), which copies it into the widgets. Both
 * coroutines must check that the view still exists after they resume.
 */
#include "core/widgets/report/report_view.h"

#include "platform/ui/busy_ring.h"
#include "core/widgets/filled_action_button.h"
#include "core/widgets/report/report_parts.h"
#include "platform/async/async.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/pressable.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QCoreApplication>
#include <algorithm>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextBlock>
#include <QVBoxLayout>

namespace kelvra {

namespace {

constexpr char32_t kReportFlagGlyph = 0xE0D1;   // flag
constexpr char32_t kReportCloseGlyph = 0xE1B2;  // x
constexpr char32_t kReportAlertGlyph = 0xE193;  // triangle-alert
constexpr char32_t kReportInfoGlyph = 0xE0F9;   // info
constexpr char32_t kReportShieldGlyph = 0xE158; // shield
constexpr char32_t kReportCheckGlyph = 0xE06C;  // check
constexpr ui::Rgba kReportAccent = ui::color::Danger;
constexpr ui::Rgba kReportUrgent = ui::color::Warning;
constexpr ui::Rgba kReportDone = ui::color::Success;
constexpr ui::TextStyle kReportHeaderTitle{17, ui::FontWeight::Bold};
constexpr ui::TextStyle kReportHeaderLabel{12.5, ui::FontWeight::Regular};
constexpr ui::TextStyle kReportHintStyle{13, ui::FontWeight::Regular};
constexpr ui::TextStyle kReportFieldStyle{14, ui::FontWeight::Regular};
constexpr ui::TextStyle kReportCounterStyle{11.5, ui::FontWeight::Regular};
constexpr ui::TextStyle kReportDoneTitle{18, ui::FontWeight::Bold};
constexpr ui::TextStyle kReportDoneText{13.5, ui::FontWeight::Regular};
constexpr ui::TextStyle kReportErrorStyle{13, ui::FontWeight::Medium};
constexpr int kReportFieldLinesDialog = 10;
constexpr int kReportFieldLinesSheet = 8;
constexpr int kReportFieldMinLines = 3;
// The stylesheet gets half of this on each side, and refresh() adds the whole to the field's
// height.
constexpr int kReportFieldPadding = 10;
constexpr int kReportHandleWidth = 40;
constexpr int kReportHandleHeight = 4;
constexpr int kReportDoneMark = 64;
constexpr int kReportSpinner = 28;
constexpr int kReportFooterButtonHeight = 44;

// The drag handle at the top of the sheet.
class ReportHandle : public QWidget {
public:
    explicit ReportHandle(QColor color) : m_color(std::move(color)) { setFixedHeight(ui::space::Px20); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        // Centred both ways: in a sheet 390 wide the bar starts at (390 - 40) / 2 = 175.
        p.drawRoundedRect(QRectF((width() - kReportHandleWidth) / 2.0, (height() - kReportHandleHeight) / 2.0, kReportHandleWidth,
                                 kReportHandleHeight),
                          ui::radius::Handle, ui::radius::Handle);
    }

private:
    QColor m_color;
};

// A round mark with a glyph in it (the confirmation's check).
class ReportMark : public QWidget {
public:
    ReportMark(char32_t glyph, QColor color) : m_glyph(glyph), m_color(std::move(color)) { setFixedSize(kReportDoneMark, kReportDoneMark); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::withAlpha(m_color, 0.15));
        p.drawEllipse(QRectF(rect()));
        ui::IconGlyph{m_glyph, kReportDoneMark / 2.0, m_color}.paint(p, QRectF(rect()));
    }

private:
    char32_t m_glyph;
    QColor m_color;
};

// A plain text button ("Tentar de novo", "Fechar" in the sheet).
class ReportTextButton : public ui::Pressable {
public:
    ReportTextButton(const QString &label, QColor color) : m_text(label), m_color(std::move(color))
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(label);
        // Set on the widget so that sizeHint() measures and paintEvent() draws with the same font.
        setFont(ui::font(ui::TextStyle{14, ui::FontWeight::SemiBold}));
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(m_text) + 2 * ui::space::Px16, kReportFooterButtonHeight};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isHovered()) {
            p.setPen(Qt::NoPen);
            p.setBrush(ui::withAlpha(m_color, 0.1));
            p.drawRoundedRect(QRectF(rect()), ui::radius::Px8, ui::radius::Px8);
        }
        p.setPen(m_color);
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    QColor m_color;
};

QWidget *reportCentred(QWidget *child, int margin)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(margin, margin, margin, margin);
    column->addStretch(1);
    column->addWidget(child, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

} // namespace

ReportView::ReportView(ReportTarget target, ReportPalette palette, bool dialogMode, ReportFormActions actions, QWidget *parent)
    : QWidget(parent), m_target(std::move(target)), m_palette(std::move(palette)), m_dialogMode(dialogMode), m_actions(std::move(actions))
{
    setAccessibleName(QString::fromUtf8(kTitle));
    setAccessibleDescription(m_target.label);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    // The sheet stacks a fixed top above a scroll area and puts the body inside the latter. The
    // dialog uses the root layout for the body and builds a footer that is not added here, so code
    // shared by both modes has to test m_scroll and m_footer before using them.
    if (!m_dialogMode) {
        m_sheetTop = new QWidget;
        auto *top = new QVBoxLayout(m_sheetTop);
        top->setContentsMargins(0, 0, 0, 0);
        top->setSpacing(0);
        top->addWidget(new ReportHandle(m_palette.outline));
        top->addWidget(buildSheetHeader());
        auto *divider = new QWidget;
        divider->setFixedHeight(ui::space::Hairline);
        divider->setAutoFillBackground(true);
        QPalette pal = divider->palette();
        pal.setColor(QPalette::Window, m_palette.divider);
        divider->setPalette(pal);
        top->addWidget(divider);
        root->addWidget(m_sheetTop);
        m_scroll = new QScrollArea;
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setWidgetResizable(true);
        m_scroll->setAutoFillBackground(false);
        m_scroll->viewport()->setAutoFillBackground(false);
        auto *holder = new QWidget;
        holder->setAutoFillBackground(false);
        m_bodyHolder = new QVBoxLayout(holder);
        m_bodyHolder->setContentsMargins(ui::space::PaddingPanel, ui::space::GapLarge, ui::space::PaddingPanel, ui::space::PaddingPanel);
        m_scroll->setWidget(holder);
        root->addWidget(m_scroll, 1);
    } else {
        m_bodyHolder = root;
        m_footer = buildFooter();
    }
    showPhase();
    // load() runs detached from the constructor; QCoro starts it at once, and its own guard copes
    // with a view closed before the answer comes.
    fireAndForget(load(), "report catalog");
}

ReportView::~ReportView() = default;

QWidget *ReportView::buildSheetHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(ui::space::PaddingPanel, ui::space::Px4, ui::space::GapLarge, ui::space::Gap);
    row->setSpacing(ui::space::Gap);
    row->addWidget(new ui::IconGlyphView(ui::IconGlyph{kReportFlagGlyph, 22, kReportAccent.color()}), 0, Qt::AlignVCenter);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(ui::space::GapText);
    titles->addWidget(new ui::TextBlockView(QString::fromUtf8(kTitle), kReportHeaderTitle, m_palette.titleText, 1));
    titles->addWidget(new ui::TextBlockView(m_target.label, kReportHeaderLabel, m_palette.mutedText, 1));
    row->addLayout(titles, 1);
    // The label is empty because the icon stands in for it, so the accessible name has to be given
    // separately.
    auto *close = new ReportTextButton(QString(), m_palette.mutedText);
    close->setAccessibleName(QStringLiteral("Fechar"));
    close->setFixedSize(ui::space::Px40, ui::space::Px40);
    auto *icon = new ui::IconGlyphView(ui::IconGlyph{kReportCloseGlyph, 20, m_palette.bodyText}, close);
    icon->setGeometry(0, 0, ui::space::Px40, ui::space::Px40);
    // The icon covers the button's whole area; mouse events go past it to the button.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    close->onPressed = [this] { Q_EMIT closeRequested(); };
    row->addWidget(close, 0, Qt::AlignVCenter);
    return header;
}

// All three buttons are created once and outlive the changes of body; refreshFooter() shows
// Cancelar and Enviar denúncia until the report is sent, then Fechar.
QWidget *ReportView::buildFooter()
{
    auto *footer = new QWidget;
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::GapSmall + ui::space::Px2);
    FilledActionButtonStyle neutral{.fill = m_palette.inputFill, .disabledFill = m_palette.inputFill, .text = m_palette.titleText,
                                    .radius = ui::radius::Px10, .height = kReportFooterButtonHeight};
    m_cancel = new FilledActionButton(QStringLiteral("Cancelar"), 0, neutral);
    m_cancel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_cancel->onPressedAction = [this] { Q_EMIT closeRequested(); };
    m_close = new FilledActionButton(QStringLiteral("Fechar"), 0, neutral);
    m_close->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_close->onPressedAction = [this] { Q_EMIT closeRequested(); };
    FilledActionButtonStyle red{.fill = kReportAccent.color(), .disabledFill = m_palette.inputFill, .text = Qt::white,
                                .radius = ui::radius::Px10, .height = kReportFooterButtonHeight};
    m_send = new FilledActionButton(QStringLiteral("Enviar denúncia"), 0, red);
    m_send->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_send->onPressedAction = [this] { send(); };
    row->addWidget(m_cancel);
    row->addWidget(m_send);
    row->addWidget(m_close);
    refreshFooter();
    return footer;
}

void ReportView::refreshFooter()
{
    if (!m_footer)
        return;
    // An empty reference still counts as sent, so has_value() is tested rather than the text.
    const bool done = m_reference.has_value();
    m_cancel->setVisible(!done);
    m_send->setVisible(!done);
    m_close->setVisible(done);
    m_cancel->setEnabled(!m_sending);
}

// The order of the tests decides: a sent report is done whatever else is set, and an error hides a
// kind. After a retry clears the error, having no kind means loading again.
QString ReportView::phase() const
{
    if (m_reference)
        return QStringLiteral("done");
    if (!m_loadError.isEmpty())
        return QStringLiteral("failed");
    if (!m_kind)
        return QStringLiteral("loading");
    return QStringLiteral("form");
}

void ReportView::showPhase()
{
    if (m_body) {
        m_body->hide();
        // Deletion waits for the event loop because the call can come from inside the old body:
        // its "Tentar de novo" button leads here through retryLoad() and load(). Hiding it first
        // takes it off the screen meanwhile.
        m_body->deleteLater();
    }
    m_tiles.clear();
    m_chips.clear();
    // These all point into the body just dropped; they are cleared so that refresh() skips what
    // the new phase does not build.
    m_tagSection = m_textSection = m_textLabel = m_urgentNote = m_aiNote = nullptr;
    m_textColumn = nullptr;
    m_editor = nullptr;
    m_counter = m_sendErrorView = nullptr;
    // The sheet's send button lives in the body and goes with it; the dialog's is in the footer
    // and is kept.
    if (!m_dialogMode)
        m_send = nullptr;
    const QString now = phase();
    if (now == QLatin1String("done"))
        m_body = buildConfirmation();
    else if (now == QLatin1String("failed"))
        m_body = buildLoadFailure();
    else if (now == QLatin1String("loading"))
        m_body = reportCentred(new ui::BusyRing(kReportSpinner, {.color = kReportAccent.color()}), ui::space::GapSection);
    else
        buildForm();
    m_bodyHolder->addWidget(m_body);
    refreshFooter();
    refresh();
    requestRelayout();
    Q_EMIT changed();
}

void ReportView::requestRelayout()
{
    // updateGeometry() informs a parent layout; the posted event reaches this view itself and is
    // handled after the current change is finished.
    updateGeometry();
    // The sheet sizes itself by the form: tell it the form changed.
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

int ReportView::heightForWidth(int width) const
{
    if (m_dialogMode || !m_scroll)
        return QWidget::heightForWidth(width);
    // The sheet is added up by hand because a scroll area does not report its content's height for
    // a width. The body is measured at the width left between the side margins, and the sum is the
    // height at which nothing needs to scroll.
    const QMargins m = m_bodyHolder->contentsMargins();
    const int inner = width - m.left() - m.right();
    const int body = m_body ? (m_body->hasHeightForWidth() ? m_body->heightForWidth(inner) : m_body->sizeHint().height()) : 0;
    const int top = m_sheetTop->hasHeightForWidth() ? m_sheetTop->heightForWidth(width) : m_sheetTop->sizeHint().height();
    return top + m.top() + body + m.bottom();
}

QSize ReportView::sizeHint() const
{
    const int width = m_dialogMode ? 560 : 390;
    return {width, heightForWidth(width)};
}

QWidget *ReportView::buildLoadFailure()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, ui::space::GapSection, 0, ui::space::GapSection);
    column->setSpacing(ui::space::Gap);
    auto *text = new ui::TextBlockView(m_loadError, kReportHintStyle, m_palette.bodyText);
    text->setAlignment(Qt::AlignHCenter);
    column->addWidget(text);
    auto *retry = new ReportTextButton(QStringLiteral("Tentar de novo"), kReportAccent.color());
    retry->onPressed = [this] { retryLoad(); };
    column->addWidget(retry, 0, Qt::AlignHCenter);
    return box;
}

QWidget *ReportView::buildConfirmation()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, ui::space::GapSection, 0, ui::space::GapLarge);
    column->setSpacing(ui::space::Gap);
    column->addWidget(new ReportMark(kReportCheckGlyph, kReportDone.color()), 0, Qt::AlignHCenter);
    auto *title = new ui::TextBlockView(QStringLiteral("Denúncia enviada"), kReportDoneTitle, m_palette.titleText);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    auto *text = new ui::TextBlockView(QStringLiteral("A equipe vai analisar. Quem você denunciou não fica sabendo que foi você."),
                                       kReportDoneText, m_palette.bodyText);
    text->setAlignment(Qt::AlignHCenter);
    column->addWidget(text);
    // The confirmation is shown even without a reference text; then the code is left out.
    if (m_reference && !m_reference->isEmpty()) {
        auto *code = new QLabel;
        code->setTextFormat(Qt::PlainText); // the server's text, shown as it came
        code->setText(*m_reference);
        code->setObjectName(QStringLiteral("ReportReference"));
        code->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        code->setFont(ui::font(ui::TextStyle{15, ui::FontWeight::SemiBold, 1}));
        code->setAlignment(Qt::AlignHCenter);
        QPalette pal = code->palette();
        pal.setColor(QPalette::WindowText, m_palette.titleText);
        code->setPalette(pal);
        code->setAccessibleName(*m_reference);
        column->addWidget(code);
    }
    // The dialog closes from its footer, so the sheet needs a button of its own.
    if (!m_dialogMode) {
        auto *close = new ReportTextButton(QStringLiteral("Fechar"), m_palette.titleText);
        close->onPressed = [this] { Q_EMIT closeRequested(); };
        column->addWidget(close, 0, Qt::AlignHCenter);
    }
    return box;
}

void ReportView::buildForm()
{
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapLarge);
    // m_kind is set here because showPhase() calls this in the form phase alone.
    const ReportKind &kind = *m_kind;
    if (!kind.hint.isEmpty())
        column->addWidget(new ui::TextBlockView(kind.hint, kReportHintStyle, m_palette.bodyText));
    column->addWidget(reportLabelWithAside(QStringLiteral("O que está acontecendo?"), QString(), m_palette));
    auto *tiles = new QVBoxLayout;
    tiles->setSpacing(ui::space::GapSmall);
    for (int i = 0; i < kind.subkinds.size(); ++i) {
        auto *tile = new ReportOptionTile(kind.subkinds.at(i).label, kind.subkinds.at(i).hint, m_palette);
        // The index links the tile to its subkind; m_tiles is filled in the same order, which
        // refresh() relies on to mark the chosen one.
        tile->onPressed = [this, i] { chooseSubkind(i); };
        tiles->addWidget(tile);
        m_tiles << tile;
    }
    column->addLayout(tiles);

    if (!kind.tags.isEmpty()) {
        m_tagSection = new QWidget;
        auto *tagColumn = new QVBoxLayout(m_tagSection);
        tagColumn->setContentsMargins(0, 0, 0, 0);
        tagColumn->setSpacing(ui::space::GapSmall);
        tagColumn->addWidget(reportLabelWithAside(QStringLiteral("Marque o que combina"), QStringLiteral("até 3"), m_palette));
        auto *wrap = new QWidget;
        auto *flow = new ui::FlowLayout(ui::space::GapSmall, wrap);
        for (const ReportTag &tag : kind.tags) {
            auto *chip = new ReportTagChip(tag.label, m_palette);
            chip->onPressed = [this, code = tag.code] { toggleTag(code); };
            flow->addWidget(chip);
            m_chips << chip;
        }
        tagColumn->addWidget(wrap);
        column->addWidget(m_tagSection);
    }

    // The label above the editor is not built here: refresh() inserts it once a subkind says
    // whether text is required.
    m_textSection = new QWidget;
    m_textColumn = new QVBoxLayout(m_textSection);
    m_textColumn->setContentsMargins(0, 0, 0, 0);
    m_textColumn->setSpacing(ui::space::GapSmall);
    m_editor = new QPlainTextEdit;
    m_editor->setFont(ui::font(kReportFieldStyle));
    m_editor->setTabChangesFocus(true);
    m_editor->setAccessibleName(QStringLiteral("Descrição da denúncia"));
    // The first arg() fills %1 to %3 in one go and the next ones take the lowest place left, so
    // the padding lands in %4 and the accent in %5.
    m_editor->setStyleSheet(QStringLiteral("QPlainTextEdit{background:%1;color:%2;border:1px solid %3;border-radius:12px;padding:%4px;}"
                                           "QPlainTextEdit:focus{border:1px solid %5;}")
                                .arg(m_palette.inputFill.name(), m_palette.titleText.name(), m_palette.outline.name())
                                .arg(kReportFieldPadding / 2)
                                .arg(kReportAccent.color().name()));
    connect(m_editor, &QPlainTextEdit::textChanged, this, &ReportView::edited);
    m_textColumn->addWidget(m_editor);
    m_counter = new ui::TextBlockView({}, kReportCounterStyle, m_palette.mutedText);
    m_counter->setAlignment(Qt::AlignRight);
    m_textColumn->addWidget(m_counter);
    column->addWidget(m_textSection);

    m_urgentNote = reportNote(kReportAlertGlyph, QString::fromUtf8(kUrgentNote), kReportUrgent.color());
    column->addWidget(m_urgentNote);
    if (m_target.type == ReportTargetType::aiMessage) {
        m_aiNote = reportNote(kReportInfoGlyph, QString::fromUtf8(kAiNote), m_palette.mutedText);
        column->addWidget(m_aiNote);
    }
    column->addWidget(reportNote(kReportShieldGlyph, QString::fromUtf8(kAnonymousNote), m_palette.mutedText));
    m_sendErrorView = new ui::TextBlockView({}, kReportErrorStyle, kReportAccent.color());
    column->addWidget(m_sendErrorView);
    // In the sheet the button scrolls with the form; m_send then points here, and refresh() treats
    // both modes alike.
    if (!m_dialogMode) {
        FilledActionButtonStyle red{.fill = kReportAccent.color(), .disabledFill = m_palette.inputFill, .text = Qt::white,
                                    .radius = ui::radius::Px12, .height = 50};
        m_send = new FilledActionButton(QStringLiteral("Enviar denúncia"), 0, red);
        m_send->onPressedAction = [this] { send(); };
        column->addWidget(m_send);
    }
    m_body = form;
}

// Null means that no valid choice has been made, and callers test for it. The pointer leads into
// m_kind and lasts no longer than the kind held there.
const ReportSubkind *ReportView::subkind() const
{
    if (!m_kind || m_subkind < 0 || m_subkind >= m_kind->subkinds.size())
        return nullptr;
    return &m_kind->subkinds.at(m_subkind);
}

int ReportView::trimmedLength() const
{
    return m_editor ? int(m_editor->toPlainText().trimmed().size()) : 0; // UTF-16 units
}

QString ReportView::counterText() const
{
    return m_counter ? m_counter->text() : QString();
}

// Spaces at the ends do not count: a required text of "  curto " has 5 units and warns while that
// is below kMinDescription.
bool ReportView::counterWarns() const
{
    const ReportSubkind *s = subkind();
    return s && s->needsText && trimmedLength() < kMinDescription;
}

// A report needs a chosen subkind and must be neither under way nor already sent. Optional text
// may be empty or short; required text must reach kMinDescription after trimming.
bool ReportView::canSend() const
{
    const ReportSubkind *s = subkind();
    if (!s || m_sending || m_reference)
        return false;
    const int n = trimmedLength();
    return n <= kMaxDescription && (!s->needsText || n >= kMinDescription);
}

bool ReportView::urgentNoteShown() const
{
    // isHidden() tells whether the note itself was hidden; isVisible() would also be false while
    // the window is not yet shown.
    return m_urgentNote && !m_urgentNote->isHidden();
}

bool ReportView::aiNoteShown() const
{
    return m_aiNote && !m_aiNote->isHidden();
}

// Brings the widgets in line with the state and can be called in any phase, since each part is
// skipped when its widget is absent.
void ReportView::refresh()
{
    const ReportSubkind *s = subkind();
    for (int i = 0; i < m_tiles.size(); ++i)
        m_tiles.at(i)->setChosen(i == m_subkind);
    if (m_tagSection)
        m_tagSection->setVisible(s != nullptr);
    // At the limit the unchosen chips are muted, while the chosen ones stay active so that one can
    // be given up for another.
    const bool full = m_tags.size() >= kMaxTags;
    if (m_kind) {
        for (int i = 0; i < m_chips.size() && i < m_kind->tags.size(); ++i) {
            const bool chosen = m_tags.contains(m_kind->tags.at(i).code);
            m_chips.at(i)->setState(chosen, full && !chosen);
        }
    }
    if (m_textSection) {
        m_textSection->setVisible(s != nullptr);
        if (s) {
            // The aside depends on the subkind, so the label is rebuilt on each pass. Deleting the
            // old one takes it out of the column, and the new one goes back to position 0 above
            // the editor.
            delete m_textLabel;
            m_textLabel = reportLabelWithAside(QStringLiteral("Conte mais"),
                                               s->needsText ? QStringLiteral("obrigatório") : QStringLiteral("opcional"), m_palette);
            m_textColumn->insertWidget(0, m_textLabel);
            m_editor->setPlaceholderText(s->needsText ? QStringLiteral("Descreva o que aconteceu (pelo menos 10 letras)")
                                                      : QStringLiteral("Se quiser, explique melhor"));
            const QFontMetrics metrics(m_editor->font());
            const int maxLines = m_dialogMode ? kReportFieldLinesDialog : kReportFieldLinesSheet;
            // QPlainTextEdit's document reports its height in lines, wrapped ones included, not in
            // pixels. It is kept between 3 and 10 lines in the dialog, 3 and 8 in the sheet;
            // beyond that the field scrolls.
            const int lines = std::clamp(int(m_editor->document()->size().height()), kReportFieldMinLines, maxLines);
            // The last 2 is for the one-pixel border above and below. Four lines of 18 with a
            // document margin of 4 give 72 + 10 + 8 + 2 = 92.
            m_editor->setFixedHeight(lines * metrics.lineSpacing() + kReportFieldPadding + 2 * int(m_editor->document()->documentMargin()) + 2);
            m_editor->setReadOnly(m_sending);
        }
        // The counter shows the raw length, while canSend() tests the trimmed one: "oi  " shows 4
        // and counts as 2.
        const int n = m_editor->toPlainText().size();
        m_counter->setText(QStringLiteral("%1/%2").arg(n).arg(kMaxDescription));
        m_counter->setColor(counterWarns() ? kReportAccent.color() : m_palette.mutedText);
    }
    if (m_urgentNote)
        m_urgentNote->setVisible(s && s->urgent);
    if (m_sendErrorView) {
        m_sendErrorView->setText(m_sendError);
        m_sendErrorView->setVisible(!m_sendError.isEmpty());
    }
    if (m_send) {
        m_send->setBusy(m_sending);
        // canSend() is false while sending, so the second test keeps the busy button enabled. A
        // press then does nothing, as send() checks canSend() again.
        m_send->setEnabled(canSend() || m_sending);
        if (!m_sending && !canSend())
            m_send->setEnabled(false);
    }
    refreshFooter();
}

void ReportView::edited()
{
    // setPlainText() below fires textChanged again; m_cutting stops that nested call from
    // refreshing half-way.
    if (m_cutting || !m_editor)
        return;
    const QString text = m_editor->toPlainText();
    if (text.size() > kMaxDescription) {
        // The field takes at most 1000 characters; a surrogate pair is never split.
        int keep = kMaxDescription;
        // With a limit of 1000, a high surrogate at index 999 would lose its other half, so 999
        // units are kept.
        if (text.at(keep - 1).isHighSurrogate())
            --keep;
        m_cutting = true;
        m_editor->setPlainText(text.left(keep));
        // Replacing the text puts the cursor at the start; this brings it to the end for further
        // typing.
        m_editor->moveCursor(QTextCursor::End);
        m_cutting = false;
    }
    refresh();
    Q_EMIT changed();
}

void ReportView::chooseSubkind(int index)
{
    if (!m_kind || index < 0 || index >= m_kind->subkinds.size() || m_sending)
        return;
    m_subkind = index;
    m_sendError.clear();
    refresh();
    // The first choice reveals the tags and the text field, so the height has to be worked out
    // anew.
    requestRelayout();
    Q_EMIT changed();
}

void ReportView::toggleTag(const QString &code)
{
    if (m_sending)
        return;
    // A chosen tag is taken out at any count; a new one beyond kMaxTags returns without a refresh
    // or a signal.
    if (m_tags.contains(code))
        m_tags.removeAll(code);
    else if (m_tags.size() < kMaxTags)
        m_tags << code;
    else
        return;
    refresh();
    Q_EMIT changed();
}

void ReportView::send()
{
    const ReportSubkind *s = subkind();
    if (!s || !canSend())
        return;
    // Set before doSend() starts: QCoro runs it at once, and if submit finishes without
    // suspending, a later assignment would leave the view stuck in sending.
    m_sending = true;
    m_sendError.clear();
    refresh();
    Q_EMIT changed();
    fireAndForget(doSend(m_editor->toPlainText(), s->code, m_tags), "report submit");
}

// The texts are taken by value so that they live in the coroutine's frame, whatever happens to the
// form or the view meanwhile.
QCoro::Task<> ReportView::doSend(QString description, QString subkindCode, QStringList tags)
{
    const QPointer<ReportView> self(this);
    // A copy of the callable stays in the frame too: if the view is destroyed during the wait, a
    // lambda's captures are still there for the coroutine it started.
    const auto submit = m_actions.submit;
    QCoro::Task<ReportSubmitResult> call = submit(std::move(description), std::move(subkindCode), std::move(tags));
    const ReportSubmitResult result = co_await std::move(call);
    // The view can be closed during the wait; no member may be touched before this test.
    if (!self)
        co_return;
    m_sending = false;
    if (!result.error.isEmpty()) {
        // The form and its contents stay, so the user can send again.
        m_sendError = result.error;
        refresh();
        requestRelayout();
        Q_EMIT changed();
        co_return;
    }
    m_reference = result.reference;
    showPhase();
}

void ReportView::retryLoad()
{
    // One load at a time, so two answers cannot overwrite each other.
    if (m_loading)
        return;
    fireAndForget(load(), "report catalog");
}

QCoro::Task<> ReportView::load()
{
    const QPointer<ReportView> self(this);
    m_loading = true;
    // Cleared before showPhase(), otherwise a retry would keep showing the failure instead of the
    // spinner.
    m_loadError.clear();
    showPhase();
    const auto loadKind = m_actions.loadKind;
    QCoro::Task<ReportKindResult> call = loadKind();
    const ReportKindResult result = co_await std::move(call);
    if (!self)
        co_return;
    m_loading = false;
    // An answer with neither error nor kind is a failure too, with a message of its own.
    if (!result.error.isEmpty())
        m_loadError = result.error;
    else if (!result.kind)
        m_loadError = QString::fromUtf8(kNoKindMessage);
    else
        m_kind = result.kind;
    showPhase();
}

void ReportView::paintEvent(QPaintEvent *)
{
    if (m_dialogMode)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_palette.divider, ui::space::Hairline));
    p.setBrush(m_palette.sheetBackground);
    // The rectangle runs past the bottom edge by the corner radius, so the lower corners are cut
    // off and the sheet looks rounded at the top alone.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, ui::radius::Px24), ui::radius::Px24, ui::radius::Px24);
}

} // namespace kelvra

#include "moc_report_view.cpp"
