#pragma once
// The kit's application style: the platform's style with the kit's scroll bar in place of
// the platform's arrows and track. Every bar that no widget styles itself draws as a thin
// rounded handle, vertical and horizontal, brighter under the pointer and while dragged;
// the keyboard focus ring (focus_ring.h) takes its room outside its control from here.

#include <QProxyStyle>

namespace kelvra::ui {

class KitStyle : public QProxyStyle {
    Q_OBJECT
public:
    KitStyle();

    // Breadth of the bar and the inset of its handle, in logical pixels.
    static constexpr int kBarExtent = 10;
    static constexpr int kHandleInset = 2;
    static constexpr int kHandleMinLength = 24;
    // How far the keyboard focus ring stands outside its control.
    static constexpr int kFocusRingMargin = 3;

    [[nodiscard]] int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                                  const QWidget *widget = nullptr) const override;
    [[nodiscard]] QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                                       const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    [[nodiscard]] int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                                QStyleHintReturn *returnData = nullptr) const override;
};

} // namespace kelvra::ui
