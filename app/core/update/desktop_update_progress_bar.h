#pragma once
// The download's bar: filled to the fraction received, or, while no total is known, a
// segment sweeping across the track.

#include "platform/ui/animation.h"

#include <QWidget>
#include <optional>

namespace kelvra {

class DesktopUpdateProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit DesktopUpdateProgressBar(QWidget *parent = nullptr);

    void setFraction(std::optional<double> fraction);
    [[nodiscard]] std::optional<double> fraction() const { return m_fraction; }
    [[nodiscard]] bool isIndeterminate() const { return !m_fraction.has_value(); }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void syncSweep();

    std::optional<double> m_fraction;
    ui::ValueAnimation m_sweep; // 0..1: where the indeterminate segment is
};

} // namespace kelvra
