#pragma once
// The state of the own achievements screen: the loaded catalogue, the category filter,
// the loading flag and the error of the last load. changed() follows every change.
// A reload that fails keeps the list it had.

#include "core/models/achievement.h"

#include <QCoroTask>
#include <QObject>
#include <optional>
#include <vector>

namespace kelvra {

class AchievementService;

class AchievementController : public QObject {
    Q_OBJECT
public:
    explicit AchievementController(QObject *parent = nullptr);
    AchievementController(AchievementService &service, QObject *parent = nullptr);

    QCoro::Task<> load(bool forceRefresh = false);
    void setFilter(AchievementCategory filter);
    void dispose();

    [[nodiscard]] const std::vector<Achievement> &achievements() const { return m_achievements; }
    [[nodiscard]] AchievementCategory filter() const { return m_filter; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }

    [[nodiscard]] std::vector<Achievement> filtered() const;
    [[nodiscard]] std::vector<Achievement> filteredSorted() const;
    [[nodiscard]] int unlockedCount() const;
    [[nodiscard]] int totalCount() const { return int(m_achievements.size()); }
    [[nodiscard]] qint64 totalXpEarned() const;

    // Unlocked first (latest unlock first, no date counting as 1 Jan 2000 local); locked
    // by progress, then catalogue order.
    [[nodiscard]] static bool sortsBefore(const Achievement &a, const Achievement &b);
    // The progress text of a card: "7 / 10", or times for triggers counting seconds.
    [[nodiscard]] static QString formatProgress(qint64 progress, qint64 requirement, const QString &triggerType);

Q_SIGNALS:
    void changed();

private:
    AchievementService &m_service;
    std::vector<Achievement> m_achievements;
    AchievementCategory m_filter = AchievementCategory::all;
    bool m_loading = false;
    std::optional<QString> m_error;
    bool m_disposed = false;
    quint64 m_generation = 0;
};

} // namespace kelvra
