#pragma once
// The week's figures of the Today page, from "get_home_insights": today's XP and the
// lines of the last seven Brasília days (focus minutes, questions answered with their
// accuracy, simulations finished, days studied), counted by the server from the
// student's own rows. The last answer is held for a minute per user; sign-out clears it.

#include "features/pages/today/models/today_snapshot.h"

#include <QCoroTask>
#include <QDateTime>
#include <chrono>
#include <optional>

namespace kelvra {

struct HomeInsights {
    qint64 xpToday = 0;
    QList<TodayInsight> lines;
    friend bool operator==(const HomeInsights &, const HomeInsights &) = default;
};

class HomeInsightsService {
public:
    static constexpr std::chrono::seconds kFreshFor{60};

    static HomeInsightsService &instance();

    // The held answer while fresh for the signed-in user, else fetched; errors reach the
    // caller.
    QCoro::Task<HomeInsights> load(bool force = false);
    // Forgets every held answer and its fetch time.
    void clear();

    // The lines of a reply's "week" object, in their order.
    [[nodiscard]] static QList<TodayInsight> linesOf(const Json &week);

private:
    HomeInsightsService() = default;

    QString m_uid;
    std::optional<HomeInsights> m_held;
    QDateTime m_fetchedAt;
    quint64 m_generation = 0;
};

} // namespace kelvra
