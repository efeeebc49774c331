/*
 * Draws and drives the answer button from two flags that are set in the constructor and not
 * changed afterwards. A press is put off to the next turn of the event loop, checked again against
 * those flags, and then starts the owner's coroutine detached. One label serves both screen
 * readers and painting, and while an answer is being sent a looping animation repaints the ring.
 * Size and painting take the same glow margins, so the box and its glow fit the hinted height.
 */
#include "core/widgets/questions/card/question_confirm_button.h"

#include "core/theme/app_theme.h"
#include "core/widgets/questions/card/box_shadow_paint.h"
#include "platform/async/async.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

namespace kelvra {

namespace {
constexpr qreal kConfirmRadius = 14;
constexpr qreal kConfirmIcon = 20;
constexpr qreal kConfirmLabel = 15;
constexpr qreal kConfirmSpinner = 22;
constexpr qreal kConfirmSpinnerStroke = 2.5;
constexpr int kConfirmSpinnerSpan = 270;  // degrees of the ring that are drawn
constexpr std::chrono::milliseconds kConfirmTurn{900};
constexpr QRgb kConfirmGrey = 0xFF3A3A3A;
constexpr QRgb kConfirmGreyText = 0xFFB0B0B0;
constexpr char32_t kConfirmGlyph = 0xE226;  // circle-check
constexpr char32_t kChooseGlyph = 0xE076;   // circle

// Takes the callable by value so that the coroutine frame owns it. Captures of a coroutine lambda
// live in the callable, and they must last until the task ends, even when the button is deleted
// meanwhile.
QCoro::Task<> awaitConfirm(QuestionConfirmButton::Confirm confirm)
{
    co_await confirm();
}

} // namespace

QuestionConfirmButton::QuestionConfirmButton(bool hasSelection, bool isLoading, Confirm onConfirm, QWidget *parent)
    : ui::Pressable(parent), m_hasSelection(hasSelection), m_isLoading(isLoading), m_onConfirm(std::move(onConfirm))
{
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(label());
    setEnabled(reacts());
    setCursor(reacts() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The zero timer lets the press handling return first; with the button as context, the call is
    // dropped if the button is destroyed before it fires.
    onPressed = [this] { QTimer::singleShot(0, this, [this] { handleTap(); }); };
    if (m_isLoading)
        m_spin.start([this] { update(); }, 0, 1, kConfirmTurn,
                     ui::AnimationOptions{.easing = QEasingCurve(QEasingCurve::Linear), .loop = true});
}

QString QuestionConfirmButton::label() const
{
    if (m_isLoading)
        return QString::fromUtf8(kSending);
    return QString::fromUtf8(m_hasSelection ? kConfirm : kChoose);
}

QSize QuestionConfirmButton::sizeHint() const
{
    // Width 0 leaves the width to the Expanding policy. The glow's top and bottom reach are added
    // to the 52 of the box and rounded up, since the vertical policy is Fixed.
    const QMarginsF glow = boxShadowReach(AppTheme::glowPurple());
    return {0, kHeight + int(std::ceil(glow.top() + glow.bottom()))};
}

void QuestionConfirmButton::handleTap()
{
    if (!reacts() || !m_onConfirm)
        return;
    fireAndForget(awaitConfirm(m_onConfirm), "confirm answer");
}

void QuestionConfirmButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QMarginsF glow = boxShadowReach(AppTheme::glowPurple());
    // Takes off the same vertical reach that sizeHint added; the box keeps the full width.
    const QRectF box = QRectF(rect()).marginsRemoved(QMarginsF(0, glow.top(), 0, glow.bottom()));
    const bool active = m_hasSelection;
    // The opacity holds for everything painted after it, icon and text included.
    if (!active)
        p.setOpacity(kIdleOpacity);
    if (active) {
        paintBoxShadows(p, box, kConfirmRadius, AppTheme::glowPurple());
        QLinearGradient fill(box.topLeft(), box.topRight());
        fill.setColorAt(0, QColor(AppPalette::purple));
        fill.setColorAt(1, QColor(AppPalette::lightPurple));
        p.setBrush(fill);
    } else {
        p.setBrush(QColor(kConfirmGrey));
    }
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(box, kConfirmRadius, kConfirmRadius);
    const QColor ink = active ? QColor(AppPalette::white) : QColor(kConfirmGreyText);
    if (m_isLoading) {
        const QRectF ring(box.center().x() - kConfirmSpinner / 2, box.center().y() - kConfirmSpinner / 2,
                          kConfirmSpinner, kConfirmSpinner);
        p.setPen(QPen(ink, kConfirmSpinnerStroke, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so
        // the minus sign turns the ring clockwise: a value of 0.25 gives -1440, a quarter turn.
        p.drawArc(ring, int(-m_spin.value() * 360 * 16), kConfirmSpinnerSpan * 16);
        return;
    }
    const QString text = label();
    const QFont f = ui::font(ui::TextStyle{kConfirmLabel, ui::FontWeight::SemiBold});
    const qreal textWidth = QFontMetricsF(f).horizontalAdvance(text);
    // Icon, gap and text are centred as one group, so x is the left edge of the icon.
    const qreal total = kConfirmIcon + ui::space::Px8 + textWidth;
    const qreal x = box.center().x() - total / 2;
    ui::IconGlyph{active ? kConfirmGlyph : kChooseGlyph, kConfirmIcon, ink}.paint(
        p, QRectF(x, box.center().y() - kConfirmIcon / 2, kConfirmIcon, kConfirmIcon));
    p.setFont(f);
    p.setPen(ink);
    // The spare pixel keeps rounding of the measured width from cutting the last letter.
    p.drawText(QRectF(x + kConfirmIcon + ui::space::Px8, box.top(), textWidth + 1, box.height()),
               Qt::AlignLeft | Qt::AlignVCenter, text);
}

} // namespace kelvra

#include "moc_question_confirm_button.cpp"
