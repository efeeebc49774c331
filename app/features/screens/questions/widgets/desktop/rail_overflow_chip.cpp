/*
 * Draws a fixed-size pill reading "+N" and passes its press to the callback given at construction.
 * The count is set once, so the label, the accessible name and the size all come from the same
 * number through text(). A change of the display notifier therefore needs a repaint only, and the
 * colours are read afresh in each paint.
 */
#include "features/screens/questions/widgets/desktop/rail_overflow_chip.h"

#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kOverflowLabelPx = 11.5;
constexpr qreal kOverflowPadH = ui::space::Px10;
constexpr qreal kOverflowPadV = ui::space::Px5;

QFont overflowFont()
{
    return ui::font(ui::TextStyle{kOverflowLabelPx, ui::FontWeight::SemiBold});
}
} // namespace

// A null display is replaced by the shared fallback, so connect() below has a sender.
RailOverflowChip::RailOverflowChip(int hiddenCount, QuestionsDisplayNotifier *display, std::function<void()> more, QWidget *parent)
    : ui::Pressable(parent), m_hidden(hiddenCount), m_display(display ? display : &QuestionsThemeScope::fallback())
{
    onPressed = std::move(more);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(text());
    connect(m_display, &QuestionsDisplayNotifier::changed, this, [this] { update(); });
}

QString RailOverflowChip::text() const
{
    return QStringLiteral("+%1").arg(m_hidden);
}

QSize RailOverflowChip::sizeHint() const
{
    const QFontMetricsF fm(overflowFont());
    // Rounded up to whole pixels so the text is not cut: a total width of 40.3 gives 41.
    return {int(std::ceil(kOverflowPadH * 2 + fm.horizontalAdvance(text()))), int(std::ceil(kOverflowPadV * 2 + fm.height()))};
}

void RailOverflowChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in from each edge, because the pen is centred on the path and would otherwise
    // lose its outer half at the widget's border.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(m_display->borderDefault(), ui::space::Hairline));
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    p.setFont(overflowFont());
    p.setPen(m_display->textSecondary());
    p.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace kelvra

#include "moc_rail_overflow_chip.cpp"
