/*
 * Builds the appeal form and moves it between writing, sending and showing an error. Each edit
 * passes through edited(), which enforces the length limit, fits the field's height and has
 * refresh() derive the counter, its colour and the enabled states from the text and m_sending. A
 * tap runs send(), which locks the form and starts doSend(); its answer either fires onSent or
 * unlocks the form with a message. Code that changes m_sending must call refresh() afterwards, or
 * the widgets keep their old state.
 */
#include "features/screens/account_suspended/widgets/appeal_form.h"

#include "features/screens/account_suspended/widgets/suspension_parts.h"
#include "platform/async/async.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace kelvra {

namespace {

constexpr char32_t kFormAppealGlyph = 0xE212; // scale
constexpr char32_t kFormSendGlyph = 0xE152;   // send
constexpr char32_t kTipStoryGlyph = 0xE116;   // message-circle
constexpr char32_t kTipAppGlyph = 0xE29C;     // puzzle
constexpr char32_t kTipOnceGlyph = 0xE0F9;    // info
constexpr int kFieldMinLines = 5;
constexpr int kSuspFieldMaxLines = 10;
// Halved wherever it is used: the style sheet pads each side by 6 px and fitLines() counts the
// same 6 px twice, so both places must change together.
constexpr int kSuspFieldPadding = 12;
constexpr int kSuspHandleWidth = 40;
constexpr int kSuspHandleHeight = 4;
constexpr qreal kFormHeadingIcon = 20;
constexpr qreal kSuspTipIcon = 15;
const ui::TextStyle kFormHeadingStyle{18, ui::FontWeight::Bold, 0, 1.3};
const ui::TextStyle kTipStyle{13, ui::FontWeight::Regular, 0, 1.45};
const ui::TextStyle kSuspCounterStyle{12, ui::FontWeight::Medium};
const ui::TextStyle kFormErrorStyle{13, ui::FontWeight::Regular, 0, 1.4};
const ui::TextStyle kFieldStyle{14, ui::FontWeight::Regular};

// The grey bar at the top of the sheet.
class AppealDragHandle : public QWidget {
public:
    // The bar's height plus equal space above and below it, which matches the offset used in
    // paintEvent().
    AppealDragHandle() { setFixedHeight(kSuspHandleHeight + 2 * ui::space::Px8); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color::Outline.color());
        // Centred by hand: at 360 px wide the bar starts at (360 - 40) / 2 = 160.
        const QRectF bar((width() - kSuspHandleWidth) / 2.0, ui::space::Px8, kSuspHandleWidth, kSuspHandleHeight);
        p.drawRoundedRect(bar, ui::radius::Handle, ui::radius::Handle);
    }
};

QWidget *appealTip(char32_t icon, const QString &text)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ui::space::GapSmall + ui::space::Px2);
    // Aligned to the top so the icon stays beside the first line when the tip wraps.
    layout->addWidget(new ui::IconGlyphView(ui::IconGlyph{icon, kSuspTipIcon, ui::color::TextMuted.color()}), 0, Qt::AlignTop);
    layout->addWidget(new ui::TextBlockView(text, kTipStyle, ui::color::TextBody.color()), 1);
    return row;
}

} // namespace

AppealForm::AppealForm(bool sheetMode, AppealSubmit submit, QWidget *parent)
    : QWidget(parent), m_sheetMode(sheetMode), m_submit(std::move(submit))
{
    setAccessibleName(QStringLiteral("Fazer apelação"));
    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(m_content);
    const int pad = ui::space::PaddingPanel;
    // No top margin in sheet mode, because the drag handle brings its own space.
    column->setContentsMargins(pad, sheetMode ? 0 : pad, pad, pad);
    column->setSpacing(ui::space::GapLarge);
    if (sheetMode)
        column->addWidget(new AppealDragHandle);

    auto *heading = new QHBoxLayout;
    heading->setSpacing(ui::space::Gap - ui::space::Px2);
    heading->addWidget(new ui::IconGlyphView(ui::IconGlyph{kFormAppealGlyph, kFormHeadingIcon, ui::color::Gold.color()}), 0,
                       Qt::AlignVCenter);
    heading->addWidget(new ui::TextBlockView(QStringLiteral("Fazer apelação"), kFormHeadingStyle, ui::color::TextPrimary.color()), 1,
                       Qt::AlignVCenter);
    column->addLayout(heading);

    auto *tips = new QVBoxLayout;
    tips->setSpacing(ui::space::GapSmall);
    tips->addWidget(appealTip(kTipStoryGlyph, QStringLiteral("Conte o que você estava fazendo quando aconteceu.")));
    tips->addWidget(appealTip(kTipAppGlyph, QStringLiteral("Se usou outro app, extensão ou programa, diga qual.")));
    tips->addWidget(appealTip(kTipOnceGlyph, QStringLiteral("Uma apelação por suspensão. Capricha nessa.")));
    column->addLayout(tips);

    m_editor = new QPlainTextEdit;
    m_editor->setFont(ui::font(kFieldStyle));
    // Tab moves on to the next control instead of typing a tab, so the keyboard can leave the
    // field.
    m_editor->setTabChangesFocus(true);
    m_editor->setPlaceholderText(
        QStringLiteral("Explique com suas palavras o que aconteceu e por que acha que a suspensão foi um engano."));
    m_editor->setAccessibleName(QStringLiteral("Texto da apelação"));
    // The order of the arg() calls matters, as each fills the lowest markers left: three colours
    // take %1 to %3, the padding takes %4 and the last three colours take %5 to %7.
    m_editor->setStyleSheet(QStringLiteral("QPlainTextEdit{background:%1;color:%2;border:1px solid %3;border-radius:12px;padding:%4px;"
                                           "selection-background-color:%5;}"
                                           "QPlainTextEdit:focus{border:1px solid %6;}"
                                           "QPlainTextEdit:disabled{color:%7;}")
                                .arg(ui::color::Hairline.color().name(), ui::color::TextPrimary.color().name(),
                                     ui::color::Outline.color().name())
                                .arg(kSuspFieldPadding / 2)
                                .arg(ui::color::Accent.color().name(), ui::color::Gold.color().name(),
                                     ui::color::TextMuted.color().name()));
    connect(m_editor, &QPlainTextEdit::textChanged, this, &AppealForm::edited);
    column->addWidget(m_editor);
    // The student opened the form to write: the text field takes the keys once the dialog
    // or sheet around it is up (its route takes the focus first).
    QTimer::singleShot(0, m_editor, [editor = QPointer<QPlainTextEdit>(m_editor)] {
        if (editor)
            editor->setFocus(Qt::OtherFocusReason);
    });

    m_counter = new ui::TextBlockView({}, kSuspCounterStyle, ui::color::TextMuted.color());
    m_counter->setAlignment(Qt::AlignRight);
    column->addWidget(m_counter);
    m_error = new ui::TextBlockView({}, kFormErrorStyle, ui::color::Danger.color());
    m_error->hide();
    column->addWidget(m_error);

    m_send = new MaintenanceButton(QStringLiteral("Enviar apelação"), kFormSendGlyph, suspensionPrimaryButton);
    m_send->setFullWidth(true);
    m_send->setOnTap([this] { send(); });
    column->addWidget(m_send);

    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(m_content);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(m_scroll);
    // Both calls come last because they touch the editor, the counter and the send button, which
    // must exist by then.
    fitLines();
    refresh();
}

int AppealForm::trimmedLength() const
{
    return int(m_editor->toPlainText().trimmed().size()); // UTF-16 units, as the service counts
}

QString AppealForm::counterText() const
{
    return m_counter->text();
}

bool AppealForm::counterBright() const
{
    // The same threshold that refresh() uses for the counter's colour; change them together.
    return trimmedLength() >= kMinChars;
}

QString AppealForm::errorText() const
{
    // send() hides the line without clearing its text, so the hidden flag decides whether an error
    // counts as shown.
    return m_error->isHidden() ? QString() : m_error->text();
}

QString AppealForm::messageFor(AppealSubmitError error)
{
    // The numbers in the texts repeat kMinChars and kMaxChars and must be changed with them. A
    // value outside the listed cases falls through to an empty string.
    switch (error) {
    case AppealSubmitError::tooShort: return QStringLiteral("Escreve um pouco mais: pelo menos 30 caracteres.");
    case AppealSubmitError::tooLong: return QStringLiteral("Está longo demais. O limite é 2000 caracteres.");
    case AppealSubmitError::notAllowed: return QStringLiteral("Essa suspensão já tem uma apelação ou o prazo terminou.");
    case AppealSubmitError::notSuspended: return QStringLiteral("Sua conta já não está suspensa.");
    case AppealSubmitError::network: return QStringLiteral("Não deu para enviar agora. Confere a internet e tenta de novo.");
    }
    return {};
}

void AppealForm::edited()
{
    // setPlainText() below emits textChanged at once and re-enters this method; the flag ends that
    // inner call, and the outer one does the fitting and refreshing.
    if (m_cutting)
        return;
    const QString text = m_editor->toPlainText();
    // The limit applies to the raw text, spaces included, so the trimmed count cannot pass it
    // either.
    if (text.size() > kMaxChars) {
        // A longer paste is cut at the limit; a surrogate pair is never split.
        int keep = kMaxChars;
        // If the 2000th unit opens a pair, 1999 units are kept and the whole character is dropped.
        if (text.at(keep - 1).isHighSurrogate())
            --keep;
        m_cutting = true;
        m_editor->setPlainText(text.left(keep));
        // setPlainText() puts the cursor back at the start, so it is moved to the end for typing
        // to go on there.
        m_editor->moveCursor(QTextCursor::End);
        m_cutting = false;
    }
    fitLines();
    refresh();
}

void AppealForm::fitLines()
{
    const QFontMetrics metrics(m_editor->font());
    // Wrapped lines of the document as laid out now (at least one).
    const int lines = std::clamp(int(m_editor->document()->size().height()), kFieldMinLines, kSuspFieldMaxLines);
    // What surrounds the lines: padding above and below, the document's margin twice, and 2 px for
    // the two borders. With a margin of 4 that is 12 + 8 + 2 = 22 px.
    const int frame = 2 * (kSuspFieldPadding / 2) + 2 * int(m_editor->document()->documentMargin()) + 2;
    m_editor->setFixedHeight(lines * metrics.lineSpacing() + frame);
}

void AppealForm::refresh()
{
    // The trimmed length drives both counter and button: 30 spaces count as 0, and 29 letters
    // leave the button disabled.
    const int n = trimmedLength();
    m_counter->setText(QStringLiteral("%1/%2").arg(n).arg(kMaxChars));
    m_counter->setColor(n >= kMinChars ? ui::color::TextBody.color() : ui::color::TextMuted.color());
    m_editor->setEnabled(!m_sending);
    m_send->setBusy(m_sending);
    m_send->setEnabled(!m_sending && n >= kMinChars && n <= kMaxChars);
}

void AppealForm::send()
{
    const int n = trimmedLength();
    // Repeats the button's conditions, so a call that arrives during a send or with a bad length
    // does nothing.
    if (m_sending || n < kMinChars || n > kMaxChars)
        return;
    m_sending = true;
    m_error->hide();
    refresh();
    // The text is handed over as typed; trimming serves the count alone.
    fireAndForget(doSend(m_editor->toPlainText()), "appeal send");
}

QCoro::Task<> AppealForm::doSend(QString text)
{
    const QPointer<AppealForm> self(this);
    // Copied into the coroutine so that the function object, whose captures the running send may
    // use, lives on if the form is deleted during the wait.
    const AppealSubmit submit = m_submit;
    std::optional<AppealSubmitError> error = AppealSubmitError::network;
    try {
        error = co_await submit(std::move(text));
    } catch (...) {
        // An exception is treated as a network error, so the form unlocks and the text can be sent
        // again.
        error = AppealSubmitError::network;
    }
    if (!self)
        co_return;
    if (!error) {
        // m_sending stays true after a success, so the form remains locked while its container
        // closes and a second send cannot start.
        if (onSent)
            onSent();
        co_return;
    }
    // Cleared before refresh(), which reads it to enable the field and the button again; the typed
    // text has not been touched.
    m_sending = false;
    m_error->setText(messageFor(*error));
    m_error->show();
    refresh();
}

int AppealForm::heightForWidth(int width) const
{
    // Asks the content, not the scroll area, so the container learns the full height the form
    // would need without scrolling.
    return m_content->heightForWidth(width);
}

QSize AppealForm::sizeHint() const
{
    return {kAppealDialogMaxWidth, heightForWidth(kAppealDialogMaxWidth)};
}

void AppealForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Moved in by half a pixel so that a one-pixel outline falls on whole pixels and is not cut at
    // the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    if (m_sheetMode) {
        // Rounded top corners only; the bottom runs past the window's edge.
        path.addRoundedRect(box.adjusted(0, 0, 0, ui::radius::Sheet), ui::radius::Sheet, ui::radius::Sheet);
    } else {
        path.addRoundedRect(box, ui::radius::Dialog, ui::radius::Dialog);
    }
    p.setPen(QPen(ui::color::Outline.color(), ui::space::Hairline));
    p.setBrush(ui::color::Surface.color());
    p.drawPath(path);
}

} // namespace kelvra

#include "moc_appeal_form.cpp"
