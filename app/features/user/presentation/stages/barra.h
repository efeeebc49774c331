#pragma once
// One bar of the focus stage's best-hours chart: it rises from the bottom of its slot
// to its value and sinks back to a stub, with its hour under it.

#include "platform/ui/animation.h"

#include <QWidget>

namespace kelvra::stage {

class Barra : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSlotHeight = 56;
    // Never drawn lower than this share of the slot, so a stub shows at rest.
    static constexpr double kStub = 0.02;

    Barra(const QString &hora, double valor, bool peak, QWidget *parent = nullptr);

    [[nodiscard]] QString hora() const { return m_hora; }
    [[nodiscard]] double valor() const { return m_valor; }
    // Rises to its value (true) or sinks to zero (false) over the given time.
    void animateTo(bool raised, std::chrono::milliseconds duration);
    // The height fraction as drawn now, and the bar's rectangle in this widget.
    [[nodiscard]] double drawnFraction() const;
    [[nodiscard]] QRectF barRect() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_hora;
    double m_valor;
    bool m_peak;
    ui::ValueAnimation m_height;
};

} // namespace kelvra::stage
