#pragma once
// What the three dashboard tabs share: the history tab frame (built on the first show
// only, so a tab never opened never pays for its layout); the outlined button of the
// tabs; and a takeaway as plain values.

#include "features/screens/simulations/widgets/history/history_state_tab.h"
#include "features/screens/simulations/widgets/history/ui/stats_metric_strip.h"
#include "features/screens/simulations/widgets/history/ui/stats_takeaway.h"

#include <QAbstractButton>
#include <QColor>
#include <QPointer>
#include <optional>

namespace kelvra {

namespace ui {
class BusyRing;
}

namespace dash {

inline constexpr int kSlide = 16;

// A takeaway's kind and sentences, worked out apart from the view that shows them.
struct Takeaway {
    enum class Kind { good, attention, neutral };
    Kind kind = Kind::neutral;
    QString text{};
    std::optional<QString> detail{};
    bool operator==(const Takeaway &) const = default;
};
[[nodiscard]] StatsTakeaway *takeawayView(const Takeaway &t);

// A full-width outlined button: icon (or a small progress ring while busy) and text in
// its colour, the border at half of it; disabled while busy.
class OutlineButton : public QAbstractButton {
    Q_OBJECT
public:
    OutlineButton(const QString &text, char32_t icon, QColor color, QWidget *parent = nullptr);
    void setBusy(bool busy);
    [[nodiscard]] bool busy() const { return m_busy; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    QColor m_color;
    bool m_busy = false;
    QPointer<ui::BusyRing> m_ring;
};

// A metric strip that takes the height of its rows at the width it is given (the strip
// alone keeps the height of the width it was first measured at).
[[nodiscard]] QWidget *metricStrip(QList<StatsMetric> metrics, double minTileWidth = StatsMetricStrip::kMinTileWidth);

} // namespace dash

class DashTab : public HistoryStateTab {
    Q_OBJECT
protected:
    explicit DashTab(QWidget *parent = nullptr);
};

} // namespace kelvra
