/*
 * Wraps a frameless QLineEdit in a widget that paints the box, label, leading icon and focus glow
 * itself. The line edit holds the text and the enabled state; the event filter turns its focus
 * changes into an animation of m_focus, and paintEvent mixes colours and border width from that
 * value. resizeEvent places the line edit and the optional trailing button, and the label is drawn
 * at the line edit's left edge and width.
 */
#include "features/user/auth/widgets/auth_text_field.h"

#include "core/app/app_fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace kelvra {

namespace {
constexpr int kFieldHeight = 60;
constexpr int kFieldIconBox = 24;
constexpr int kFieldInset = ui::space::Px14;
constexpr qreal kFieldBorderIdle = 1.5;
constexpr qreal kFieldBorderFocused = 2;
constexpr qreal kFieldGlowSpread = 6;
constexpr int kFieldLabelPx = 11;
constexpr int kFieldTextPx = 15;
constexpr int kFieldLabelTop = ui::space::Px8;
constexpr int kFieldLabelHeight = 16;
constexpr ui::Rgba kFieldFill{0xFF1F1F24};
} // namespace

AuthTextField::AuthTextField(AuthTextFieldOptions options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options)), m_edit(new QLineEdit(this))
{
    setAttribute(Qt::WA_Hover);
    m_edit->setFrame(false);
    m_edit->setPlaceholderText(m_options.hint);
    m_edit->setAccessibleName(m_options.label);
    m_edit->setEchoMode(m_options.obscured ? QLineEdit::Password : QLineEdit::Normal);
    if (m_options.emailKeyboard)
        m_edit->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    // The first arg call fills %1 and %2 together; each later one fills the lowest number left, so
    // the order of the calls matters.
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; font-family: %2; font-size: %3px;"
                                         " selection-background-color: %4; lineedit-password-character: 8226; }")
                              .arg(ui::color::TextPrimary.color().name(), QLatin1String(kAppFontFamily))
                              .arg(kFieldTextPx)
                              .arg(ui::color::Accent.color().name()));
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::returnPressed, this, [this] {
        if (m_edit->isEnabled() && m_options.onSubmit)
            m_options.onSubmit();
    });
    if (m_options.trailingIcon)
        setTrailing(m_options.trailingIcon, m_options.trailingLabel);
}

void AuthTextField::setTrailing(char32_t icon, const QString &label)
{
    // The button is made on the first call and reused after that, so its click is connected once.
    if (!m_trailing) {
        m_trailing = new QPushButton(this);
        m_trailing->setFlat(true);
        m_trailing->setCursor(Qt::PointingHandCursor);
        m_trailing->setFocusPolicy(Qt::NoFocus);
        m_trailing->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        m_trailing->setIconSize(QSize(kFieldIconBox, kFieldIconBox));
        m_trailing->setFixedSize(kFieldIconBox + ui::space::Px8, kFieldIconBox + ui::space::Px8);
        connect(m_trailing, &QPushButton::clicked, this, [this] {
            if (m_options.onTrailing)
                m_options.onTrailing();
        });
        // The handler ignores its argument, so calling it by hand narrows the line edit and places
        // the new button without waiting for a real resize.
        resizeEvent(nullptr);
    }
    m_trailing->setIcon(ui::IconGlyph{icon, kFieldIconBox, ui::color::TextBody}.icon());
    m_trailing->setAccessibleName(label);
    m_trailing->setToolTip(label);
}

void AuthTextField::setObscured(bool obscured)
{
    m_edit->setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
}

void AuthTextField::setInputEnabled(bool enabled)
{
    m_edit->setEnabled(enabled);
    if (m_trailing)
        m_trailing->setEnabled(enabled);
    // This widget itself stays enabled, but its border and icon colours depend on the line edit's
    // state, so it asks for a repaint.
    update();
}

QSize AuthTextField::sizeHint() const
{
    return {240, kFieldHeight};
}

void AuthTextField::resizeEvent(QResizeEvent *)
{
    const int left = kFieldInset + kFieldIconBox + ui::space::Gap;
    const int right = m_trailing ? m_trailing->width() + ui::space::Px8 : kFieldInset;
    // At a height of 60 the text starts at 8 + 16 = 24, below the label, and gets 60 - 24 - 8 =
    // 28.
    const int top = kFieldLabelTop + kFieldLabelHeight;
    m_edit->setGeometry(left, top, width() - left - right, height() - top - ui::space::Px8);
    if (m_trailing)
        m_trailing->move(width() - m_trailing->width() - ui::space::Px8, (height() - m_trailing->height()) / 2);
}

bool AuthTextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const double to = event->type() == QEvent::FocusIn ? 1 : 0;
        m_focus.animateTo([this] { update(); }, to, ui::duration::Ms200, {.easing = QEasingCurve::OutQuad});
    }
    // The base returns false here, so the line edit still handles its own focus event.
    return QWidget::eventFilter(watched, event);
}

void AuthTextField::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double f = m_focus.value();
    // Half the spread, 3 px, is kept free on each side: a 240 × 60 widget gets a 234 × 54 box, and
    // the glow has room inside the widget.
    const QRectF box = QRectF(rect()).adjusted(kFieldGlowSpread / 2, kFieldGlowSpread / 2, -kFieldGlowSpread / 2, -kFieldGlowSpread / 2);
    if (f > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(ui::withAlpha(ui::color::Accent, 0.25 * f));
        // The glow reaches 3 px past the box left, right and below but not above; the opaque box
        // drawn next covers its middle.
        p.drawRoundedRect(box.adjusted(-kFieldGlowSpread / 2, 0, kFieldGlowSpread / 2, kFieldGlowSpread / 2), ui::radius::Px12 + 2,
                          ui::radius::Px12 + 2);
    }
    const QColor idle = m_edit->isEnabled() ? ui::color::Outline.color() : ui::color::Hairline.color();
    const QColor tint = ui::blend(ui::color::TextBody, ui::color::Accent, f);
    // At f = 0.5 the border is 1.5 + 0.5 × 0.5 = 1.75 px wide.
    const qreal border = kFieldBorderIdle + (kFieldBorderFocused - kFieldBorderIdle) * f;
    p.setPen(QPen(ui::blend(idle, ui::color::Accent, f), border));
    p.setBrush(kFieldFill.color());
    p.drawRoundedRect(box, ui::radius::Px12, ui::radius::Px12);

    const QRectF icon(kFieldInset, (height() - kFieldIconBox) / 2.0, kFieldIconBox, kFieldIconBox);
    ui::IconGlyph{m_options.leadingIcon, kFieldIconBox - 4, m_edit->isEnabled() ? tint : ui::color::TextMuted.color()}.paint(p, icon);
    QFont font{QString::fromLatin1(kAppFontFamily)};
    font.setPixelSize(kFieldLabelPx);
    font.setWeight(QFont::Medium);
    p.setFont(font);
    p.setPen(tint);
    p.drawText(QRectF(m_edit->x(), kFieldLabelTop, m_edit->width(), kFieldLabelHeight), Qt::AlignLeft | Qt::AlignVCenter, m_options.label);
}

} // namespace kelvra

#include "moc_auth_text_field.cpp"
