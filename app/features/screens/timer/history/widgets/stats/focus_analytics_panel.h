#pragma once
// The dashboard card «Análise avançada»: while the analytics load, a spinner (loading wins
// over an answer already there); without an answer, a note that they could not be loaded;
// with one, four metric cards (a two-by-two grid from 620 px of width, one column below)
// and a summary paragraph. setState replaces the body in place, so the page around the
// card is not rebuilt when the analytics arrive.

#include "features/screens/timer/models/advanced_timer_analytics.h"

#include <QColor>
#include <QWidget>
#include <array>
#include <optional>

namespace kelvra {

struct FocusMetricCardData {
    char32_t icon = 0;
    QString title;
    QString value;
    QString caption;
    QColor accent;
};

// «09:00».
[[nodiscard]] QString focusAnalyticsHour(int hour);
// «45 min», «2h», «2h 15min».
[[nodiscard]] QString focusAnalyticsMinutes(int minutes);
// Focus Score, Janela Ideal, Pomodoro, Tag Destaque, in this order.
[[nodiscard]] std::array<FocusMetricCardData, 4> focusAnalyticsCards(const AdvancedTimerAnalytics &analytics);
[[nodiscard]] QString focusAnalyticsSummary(const AdvancedTimerAnalytics &analytics);

class FocusAnalyticsPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGridFrom = 620;
    static inline const QString kUnavailable = QStringLiteral("As análises avançadas não puderam ser carregadas agora.");
    enum class State { loading, unavailable, analytics };

    FocusAnalyticsPanel(bool loading, std::optional<AdvancedTimerAnalytics> analytics, QWidget *parent = nullptr);
    void setState(bool loading, std::optional<AdvancedTimerAnalytics> analytics);
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] QWidget *card() const { return m_card; }
    // The height for its own width once it has one (hosts without height-for-width ask this).
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void passHeightOn();
    void build();

    bool m_loading = true;
    std::optional<AdvancedTimerAnalytics> m_analytics;
    State m_state = State::loading;
    QWidget *m_card = nullptr;
    int m_hintedHeight = -1;
};

} // namespace kelvra
