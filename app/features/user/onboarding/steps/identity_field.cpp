/*
 * Wraps a one-line or a multi-line editor in a labelled box that shows its own validation state
 * but judges nothing itself. Edits go out through textChanged, and the owner answers with
 * setState() and setHelp(). Those two and the focus changes caught by the event filter only store
 * values and then call restyle(), which redraws the whole field from them. The mark, the line and
 * its colour are worked out on demand from the same values, so they can be read at any moment.
 */
#include "features/user/onboarding/steps/identity_field.h"

#include "core/user/avatar/avatar_busy_ring.h"
#include "core/widgets/onboarding_palette.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/tokens.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kFieldCheck = 0xE06C; // check
constexpr char32_t kFieldAlert = 0xE077; // circle-alert
constexpr qreal kLabelCheckSize = 14;
constexpr qreal kFieldMarkSize = 18;
constexpr int kFieldSpinnerSize = 16;
// Opacity of the gold outline around a confirmed field.
constexpr double kConfirmedOutline = 0.55;
constexpr ui::Rgba kIdleOutline = ui::color::Hairline;
constexpr ui::Rgba kIdleHelp = ui::color::TextMuted;
constexpr ui::Rgba kBusyHelp = onboarding_palette::PurpleLight;
constexpr ui::TextStyle kFieldLabelStyle{13, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kUnderStyle{12, ui::FontWeight::Regular};
constexpr int kBoxPadding = ui::space::Px12;
constexpr int kAreaLines = 3;

// Writes the colour with its alpha first, a form Qt style sheets accept. A plain RGB name would
// lose the see-through part of the confirmed outline.
QString fieldHex(const QColor &c)
{
    return c.name(QColor::HexArgb);
}
} // namespace

// The label is read from m_spec and not from the parameter, which has been moved from by then.
// This holds because m_spec is declared before m_label.
IdentityField::IdentityField(Spec spec, QWidget *parent)
    : QWidget(parent), m_spec(std::move(spec)), m_label(new QLabel(m_spec.label)), m_labelCheck(new ui::IconGlyphView),
      m_box(new QFrame), m_mark(new ui::IconGlyphView), m_spinner(new AvatarBusyRing(kFieldSpinnerSize)), m_under(new QLabel)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Px6);

    auto *labelRow = new QHBoxLayout;
    labelRow->setSpacing(ui::space::Px6);
    m_label->setFont(ui::font(kFieldLabelStyle));
    labelRow->addWidget(m_label);
    m_labelCheck->setIcon(ui::IconGlyph{kFieldCheck, kLabelCheckSize, onboarding_palette::Gold});
    m_labelCheck->setFixedSize(int(kLabelCheckSize), int(kLabelCheckSize));
    labelRow->addWidget(m_labelCheck);
    labelRow->addStretch(1);
    column->addLayout(labelRow);

    // The style sheet in restyle() finds the box by this name, so the two have to change together.
    m_box->setObjectName(QStringLiteral("identityBox"));
    auto *boxRow = new QHBoxLayout(m_box);
    boxRow->setContentsMargins(kBoxPadding, ui::space::Px2, kBoxPadding, ui::space::Px2);
    boxRow->setSpacing(ui::space::Px8);
    QWidget *edit = nullptr;
    // The number of lines only picks the kind of editor here; the height of the larger one comes
    // from kAreaLines.
    if (m_spec.lines > 1) {
        m_area = new QPlainTextEdit;
        m_area->setPlaceholderText(m_spec.hint);
        // Tab moves on to the next field instead of being typed into the text.
        m_area->setTabChangesFocus(true);
        m_area->setFont(ui::font(ui::FontRole::BodyMedium));
        m_area->setFixedHeight(QFontMetrics(m_area->font()).lineSpacing() * kAreaLines + 2 * kBoxPadding);
        m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        connect(m_area, &QPlainTextEdit::textChanged, this, [this] { Q_EMIT textChanged(m_area->toPlainText()); });
        edit = m_area;
    } else {
        m_line = new QLineEdit;
        m_line->setPlaceholderText(m_spec.hint);
        m_line->setFont(ui::font(ui::FontRole::BodyMedium));
        m_line->setMinimumHeight(int(kFieldMarkSize) + 2 * kBoxPadding);
        connect(m_line, &QLineEdit::textChanged, this, &IdentityField::textChanged);
        // The tab reason makes the next field behave as if reached with Tab, so a line edit
        // selects its text.
        connect(m_line, &QLineEdit::returnPressed, this, [this] { m_line->nextInFocusChain()->setFocus(Qt::TabFocusReason); });
        edit = m_line;
    }
    edit->setAccessibleName(m_spec.label);
    // Focus events go to the inner editor and not to this widget, so they have to be watched from
    // outside.
    edit->installEventFilter(this);
    boxRow->addWidget(edit, 1);
    m_mark->setFixedSize(int(kFieldMarkSize), int(kFieldMarkSize));
    boxRow->addWidget(m_mark, 0, Qt::AlignVCenter);
    m_spinner->setFixedSize(kFieldSpinnerSize, kFieldSpinnerSize);
    boxRow->addWidget(m_spinner, 0, Qt::AlignVCenter);
    // A fixed height: the wrapped lines around it must never squeeze the box.
    m_box->setFixedHeight(edit->minimumHeight() > 0 ? edit->minimumHeight() + 2 * ui::space::Px2 : edit->height());
    column->addWidget(m_box);

    m_under->setFont(ui::font(kUnderStyle));
    m_under->setWordWrap(true);
    column->addWidget(m_under);
    // Sets the first visibility of the check, mark, spinner and line, which would otherwise all
    // show.
    restyle();
}

QString IdentityField::text() const
{
    // Exactly one of the two editors exists, chosen in the constructor, so the other branch needs
    // no null check.
    return m_area ? m_area->toPlainText() : m_line->text();
}

void IdentityField::setText(const QString &text)
{
    // Setting the same text again would move the cursor and could send out textChanged for no
    // change.
    if (text == this->text())
        return;
    if (m_area)
        m_area->setPlainText(text);
    else
        m_line->setText(text);
}

QWidget *IdentityField::editor() const
{
    return m_area ? static_cast<QWidget *>(m_area) : m_line;
}

void IdentityField::setHelp(const QString &help)
{
    if (help == m_spec.help)
        return;
    // Stored even while an error covers the line, and shown once the error goes.
    m_spec.help = help;
    restyle();
}

void IdentityField::setState(std::optional<QString> error, bool ok, bool busy)
{
    // Callers may repeat the same state freely, as the style sheet is rebuilt only on a real
    // change.
    if (error == m_error && ok == m_ok && busy == m_busy)
        return;
    m_error = std::move(error);
    m_ok = ok;
    m_busy = busy;
    restyle();
}

// Busy outranks the rest, so a field that is checking shows the spinner even with an error, while
// the line below still carries that error. A field without status shows no mark at all, yet its
// error still colours the label, outline and line.
IdentityField::Mark IdentityField::mark() const
{
    if (!m_spec.showStatus)
        return Mark::None;
    if (m_busy)
        return Mark::Busy;
    if (isConfirmed())
        return Mark::Check;
    return m_error ? Mark::Alert : Mark::None;
}

QString IdentityField::lineText() const
{
    return m_error.value_or(m_spec.help);
}

QColor IdentityField::lineColor() const
{
    if (m_error)
        return ui::color::Danger;
    if (isConfirmed())
        return onboarding_palette::Gold;
    return m_busy ? QColor(kBusyHelp) : QColor(kIdleHelp);
}

bool IdentityField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == editor() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        m_focused = event->type() == QEvent::FocusIn;
        restyle();
    }
    // The filter only looks on; the event still reaches the editor.
    return QWidget::eventFilter(watched, event);
}

// Redraws everything from the stored state, so each setter can call it without knowing what
// changed.
void IdentityField::restyle()
{
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, m_error ? QColor(ui::color::Danger) : QColor(ui::color::TextPrimary));
    m_label->setPalette(pal);
    m_labelCheck->setVisible(isConfirmed());

    const Mark shown = mark();
    m_spinner->setVisible(shown == Mark::Busy);
    m_mark->setVisible(shown == Mark::Check || shown == Mark::Alert);
    if (shown == Mark::Check)
        m_mark->setIcon(ui::IconGlyph{kFieldCheck, kFieldMarkSize, onboarding_palette::Gold});
    else if (shown == Mark::Alert)
        m_mark->setIcon(ui::IconGlyph{kFieldAlert, kFieldMarkSize, ui::color::Danger});

    // An empty line is hidden so that it takes no height under the box.
    m_under->setText(lineText());
    m_under->setVisible(!lineText().isEmpty());
    pal = m_under->palette();
    pal.setColor(QPalette::WindowText, lineColor());
    m_under->setPalette(pal);

    QColor outline = kIdleOutline;
    QString width = QStringLiteral("1px");
    // The order is the priority: error, then focus, then confirmed. A confirmed field in use has
    // the thicker accent outline and turns gold when the focus leaves it.
    if (m_error) {
        outline = ui::color::Danger;
    } else if (m_focused) {
        outline = ui::color::Accent;
        width = QStringLiteral("1.6px");
    } else if (isConfirmed()) {
        outline = onboarding_palette::Gold.withAlpha(kConfirmedOutline);
    }
    // The name selector keeps the border on the box itself, and the second rule strips the
    // editor's own frame so that only one outline shows. The first arg() call fills places 1 to 3
    // together and the next two fill 4 and 5, so their order matters.
    m_box->setStyleSheet(QStringLiteral("#identityBox { background: %1; border: %2 solid %3; border-radius: %4px; }"
                                        "QLineEdit, QPlainTextEdit { background: transparent; border: none; color: %5; }")
                             .arg(fieldHex(ui::color::Surface), width, fieldHex(outline))
                             .arg(int(ui::radius::Card))
                             .arg(fieldHex(ui::color::TextPrimary)));
}

} // namespace kelvra

#include "moc_identity_field.cpp"
