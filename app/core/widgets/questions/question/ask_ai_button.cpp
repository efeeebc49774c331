/*
 * Paints a pill-shaped button with an icon and a fixed label, and runs the owner's action when
 * pressed. The size hint and the painting use the same constants and the same font, so a change to
 * one must be made in the other. Colours are looked up from the theme scope on each paint.
 */
#include "core/widgets/questions/question/ask_ai_button.h"

#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTimer>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kAskPadH = ui::space::Px14;
constexpr qreal kAskPadV = ui::space::Px8;
constexpr qreal kAskIcon = 15;
constexpr qreal kAskIconGap = ui::space::Px6;
constexpr qreal kAskLabel = 13;
constexpr qreal kAskTint = 0.12;
constexpr qreal kAskBorder = 0.45;
constexpr char32_t kAskGlyph = 0xE412;  // sparkles
} // namespace

AskAiButton::AskAiButton(std::function<void()> action, QWidget *parent) : ui::Pressable(parent)
{
    onPressed = [this, action] {
        // An empty action leaves the button visible but without effect. A given one runs from the
        // event loop after the press has been handled, so it may delete the button; if the button
        // goes first, the pending call is dropped.
        if (action)
            QTimer::singleShot(0, this, action);
    };
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(QString::fromUtf8(kLabel));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Hides QWidget::palette(): inside this class palette() means the questions colours, not the Qt
// palette.
QuestionsDisplayNotifier &AskAiButton::palette() const
{
    return QuestionsThemeScope::of(this);
}

QSize AskAiButton::sizeHint() const
{
    const QFontMetricsF fm(ui::font(ui::TextStyle{kAskLabel, ui::FontWeight::SemiBold}));
    // The row is as high as the taller of text and icon, so a small font cannot cut the icon.
    return {int(std::ceil(kAskPadH * 2 + kAskIcon + kAskIconGap + fm.horizontalAdvance(QString::fromUtf8(kLabel)))),
            int(std::ceil(kAskPadV * 2 + std::max<qreal>(fm.height(), kAskIcon)))};
}

void AskAiButton::paintEvent(QPaintEvent *)
{
    const QColor accent = palette().primaryAccent();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so that the hairline centred on this edge is not clipped.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal r = box.height() / 2;
    // Doubling the tint, from 0.12 to 0.24, is the only pressed feedback drawn here.
    p.setBrush(ui::withAlpha(accent, isPressed() ? kAskTint * 2 : kAskTint));
    p.setPen(QPen(ui::withAlpha(accent, kAskBorder), ui::space::Hairline));
    p.drawRoundedRect(box, r, r);
    ui::IconGlyph{kAskGlyph, kAskIcon, accent}.paint(p, QRectF(kAskPadH, (height() - kAskIcon) / 2, kAskIcon, kAskIcon));
    p.setFont(ui::font(ui::TextStyle{kAskLabel, ui::FontWeight::SemiBold}));
    p.setPen(accent);
    // The text starts after the padding, the icon and the gap: 14 + 15 + 6 = 35.
    const qreal x = kAskPadH + kAskIcon + kAskIconGap;
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(kLabel));
}

} // namespace kelvra

#include "moc_ask_ai_button.cpp"
