#pragma once
// An animated number: counts from 0 to its target when first shown and from the number
// on screen to a new target, eased, and shows the formatter's text of the current number
// on one line, cut with an ellipsis when too long. Reduced motion shows the final text.

#include "platform/ui/animation.h"

#include <QColor>
#include <QFont>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

namespace kelvra {

class SimCountUp : public QWidget {
    Q_OBJECT
public:
    using Formatter = std::function<QString(double)>;

    SimCountUp(qint64 target, QFont font, QColor color, Formatter formatter,
               std::optional<std::chrono::milliseconds> duration = std::nullopt, QWidget *parent = nullptr);
    // The rounded number.
    [[nodiscard]] static SimCountUp *integer(qint64 target, QFont font, QColor color, QWidget *parent = nullptr);
    // The rounded number followed by "%".
    [[nodiscard]] static SimCountUp *percent(qint64 target, QFont font, QColor color,
                                             std::optional<std::chrono::milliseconds> duration = std::nullopt,
                                             QWidget *parent = nullptr);

    void setTarget(qint64 target);
    // Counts from 0 to the target again, from now.
    void restart();
    [[nodiscard]] qint64 target() const { return m_target; }
    [[nodiscard]] double shownValue() const { return m_shown.value(); }
    [[nodiscard]] QString shownText() const { return m_formatter(m_shown.value()); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void countTo(qint64 target);

    qint64 m_target;
    QColor m_color;
    Formatter m_formatter;
    std::chrono::milliseconds m_duration;
    ui::ValueAnimation m_shown{0};
    bool m_started = false;
};

} // namespace kelvra
