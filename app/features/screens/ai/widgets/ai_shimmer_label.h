#pragma once
// A one-line label with a purple band sweeping across it: the text (12 px, line height
// 1.4, grey at 90 %) is painted through a horizontal gradient grey → purple → grey at the
// stops v − 0.22, v, v + 0.22 (clamped to 0..1), v = 2t − 0.5, t running 0 → 1 in 1400 ms
// and again. A frame only repaints: the text is shaped once per label. A new text swaps
// in over 220 ms (the new one fades in rising from 35 % of its height below, the old one
// fades out); labels are told apart by their text. With a tap action the label is
// followed by a 13 px chevron and the whole row is clickable.

#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <QImage>
#include <QStaticText>
#include <functional>

class QLinearGradient;

namespace kelvra {

class AiShimmerLabel : public ui::Pressable {
    Q_OBJECT
public:
    static constexpr auto kPeriod = std::chrono::milliseconds(1400);
    static constexpr auto kSwap = std::chrono::milliseconds(220);

    explicit AiShimmerLabel(const QString &text, std::function<void()> onTap = {}, QWidget *parent = nullptr);

    void setText(const QString &text);
    void setOnTap(std::function<void()> onTap);
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] bool isSwapping() const { return m_swap.animating(); }
    [[nodiscard]] bool isShimmering() const { return m_shimmer.animating(); }
    // The gradient for a shimmer value t over a text of width w starting at x.
    [[nodiscard]] static QLinearGradient gradientFor(double t, qreal x, qreal width);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintText(QPainter &painter, const QStaticText &text, QImage &mask, qreal dy, double opacity, qreal width);
    // The text's coverage in white at the painter's pixel ratio, made once per text.
    void ensureMask(const QStaticText &text, QImage &mask, qreal dpr) const;
    [[nodiscard]] qreal lineHeight() const;

    QString m_text;
    QStaticText m_shaped;
    QStaticText m_previous;
    QImage m_mask;
    QImage m_previousMask;
    QImage m_frame; // reused: the gradient through the mask
    std::function<void()> m_onTap;
    ui::ValueAnimation m_shimmer{0};
    ui::ValueAnimation m_swap{1};
};

} // namespace kelvra
