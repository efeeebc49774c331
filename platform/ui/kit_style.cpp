/*
 * Draws scroll bars as a bare rounded handle and passes whatever it does not handle itself to the
 * proxied style. The handle's place is worked out once, in handleRect(), from the range, page step
 * and position in the style option. Both subControlRect(), which Qt asks when it maps the pointer,
 * and drawComplexControl() use it, so the part that can be grabbed and the part that is painted
 * move together.
 */
#include "platform/ui/kit_style.h"

#include "platform/ui/tokens.h"

#include <QPainter>
#include <QStyleOptionSlider>

namespace kelvra::ui {

namespace {

// The handle's rectangle inside the bar: the whole bar is its track, no arrow buttons.
QRect handleRect(const QStyleOptionSlider &bar)
{
    const bool horizontal = bar.orientation == Qt::Horizontal;
    const QRect r = bar.rect;
    const int track = horizontal ? r.width() : r.height();
    const int range = bar.maximum - bar.minimum;
    int length = track;
    if (range > 0)
        length = qBound(KitStyle::kHandleMinLength, int(qint64(track) * bar.pageStep / (qint64(range) + bar.pageStep)), track);
    // The handle travels only over what it leaves free: with track 200 and length 50, position 150
    // of 0 to 300 starts at 75.
    const int start = range > 0 ? QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition, track - length,
                                                                  bar.upsideDown)
                                : 0;
    return horizontal ? QRect(r.x() + start, r.y(), length, r.height()) : QRect(r.x(), r.y() + start, r.width(), length);
}

} // namespace

KitStyle::KitStyle()
    : QProxyStyle()
{
}

int KitStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        return kBarExtent;
    case PM_ScrollBarSliderMin:
        return kHandleMinLength;
    case PM_FocusFrameHMargin: // room for the focus ring outside its control (focus_ring.h)
    case PM_FocusFrameVMargin:
        return kFocusRingMargin;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QRect KitStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                               const QWidget *widget) const
{
    if (control != CC_ScrollBar)
        return QProxyStyle::subControlRect(control, option, sub, widget);
    // The cast gives null for an option of another type; the base style then answers.
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (!bar)
        return QProxyStyle::subControlRect(control, option, sub, widget);
    const QRect handle = handleRect(*bar);
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const QRect r = bar->rect;
    switch (sub) {
    case SC_ScrollBarSlider:
        return handle;
    case SC_ScrollBarGroove:
        return r;
    // The page areas and the handle tile the bar without gap or overlap. QRect's right() and
    // bottom() name the last pixel inside, hence the + 1 below: a handle at 75 of length 50 ends
    // at 124, so the area after it starts at 125 and is 199 - 124 = 75 long.
    case SC_ScrollBarSubPage:
        return horizontal ? QRect(r.left(), r.top(), handle.left() - r.left(), r.height())
                          : QRect(r.left(), r.top(), r.width(), handle.top() - r.top());
    case SC_ScrollBarAddPage:
        return horizontal ? QRect(handle.right() + 1, r.top(), r.right() - handle.right(), r.height())
                          : QRect(r.left(), handle.bottom() + 1, r.width(), r.bottom() - handle.bottom());
    default: // no arrow buttons, no first and last buttons
        return {};
    }
}

void KitStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                  const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // With nothing to scroll the bar stays blank, though it keeps its breadth.
    if (bar->maximum == bar->minimum)
        return;
    // The state covers the bar as a whole, so the active sub-control must be the handle too.
    const bool active = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & (State_MouseOver | State_Sunken));
    // A bar 10 wide leaves a handle 6 wide, whose radius of 3 makes its ends half circles.
    const QRectF handle = QRectF(handleRect(*bar)).adjusted(kHandleInset, kHandleInset, -kHandleInset, -kHandleInset);
    const qreal radius = qMin(handle.width(), handle.height()) / 2.0;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(active ? color::TextMuted.color() : color::Outline.color());
    painter->drawRoundedRect(handle, radius, radius);
    painter->restore();
}

int KitStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *returnData) const
{
    switch (hint) {
    case SH_ScrollBar_ContextMenu: // "Rolar até aqui" and its arrows' entries lead nowhere without arrows
        return 0;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

} // namespace kelvra::ui

#include "moc_kit_style.cpp"
