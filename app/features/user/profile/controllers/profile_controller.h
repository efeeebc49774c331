#pragma once
// The state of one profile page: the signed-in student's own in the "/eu" tab, or any
// student's on "/profile/:username". Loads the showcase (a memory copy shown at once, then
// the load and its background revalidation), then the breakdown and, for another student,
// the XP comparison, without waiting. On the student's own page the XP, level and streak
// held elsewhere (OwnNumbers) replace a copy's when they were read after it, and follow
// while the page is open. Runs the page's two actions: follow or unfollow the shown
// student, and claim a completed weekly mission.
//
// Each screen owns its controller. Nothing throws to the caller; results land in the
// fields and a changed() notification. After dispose() requests still complete and write
// their fields, but changed() is never emitted again.

#include "features/user/profile/models/performance_breakdown.h"
#include "features/user/profile/models/profile_showcase.h"
#include "features/user/profile/models/xp_comparison_data.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <optional>

namespace kelvra {

class ProfileController : public QObject {
    Q_OBJECT
public:
    static inline const QString kOwnLoadFailed = QStringLiteral("Não deu pra carregar seu perfil.");
    static inline const QString kNotFound = QStringLiteral("Perfil não encontrado.");
    // The owner's solo XP series holds the heatmap days from today minus this many days.
    static constexpr int kSoloWindowDays = 29;

    explicit ProfileController(QObject *parent = nullptr);
    ~ProfileController() override;

    QCoro::Task<> loadOwnProfile(bool forceRefresh = false);
    QCoro::Task<> loadProfile(QString username, bool forceRefresh = false);
    QCoro::Task<> refresh();
    QCoro::Task<> revalidate();
    QCoro::Task<> toggleFollow();
    QCoro::Task<> claimMission(QString code);
    void consumeClaimReward();
    void dispose();

    [[nodiscard]] const std::optional<QString> &username() const { return m_username; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }
    [[nodiscard]] const std::optional<ProfileShowcase> &showcase() const { return m_showcase; }
    [[nodiscard]] const std::optional<PerformanceBreakdown> &breakdown() const { return m_breakdown; }
    [[nodiscard]] const std::optional<XpComparisonData> &xpComparison() const { return m_xpComparison; }
    [[nodiscard]] bool followBusy() const { return m_followBusy; }
    [[nodiscard]] const std::optional<QString> &claimingCode() const { return m_claimingCode; }
    [[nodiscard]] std::optional<qint64> claimReward() const { return m_claimReward; }
    [[nodiscard]] bool isDisposed() const { return m_disposed; }
    // The held showcase is the viewer's own.
    [[nodiscard]] bool showsOwn() const { return m_showcase && m_showcase->isOwner; }

Q_SIGNALS:
    void changed();

private:
    void notify();
    // readAt: when the copy was read from the backend (none: just now).
    void apply(const ProfileShowcase &showcase, std::optional<QDateTime> readAt);
    // The student's own numbers held elsewhere and read after the shown copy replace the
    // copy's; true when any figure changed.
    bool takeFresherOwnNumbers();
    void onRevalidated(const ProfileShowcase &fresh);
    void loadBelowTheFold(const ProfileShowcase &showcase);
    QCoro::Task<> loadBreakdown(QString username);
    QCoro::Task<> loadXpComparison(QString userId);

    std::optional<QString> m_username;
    bool m_loading = true;
    std::optional<QString> m_error;
    std::optional<ProfileShowcase> m_showcase;
    QDateTime m_readAt; // when the shown copy's numbers were read
    std::optional<PerformanceBreakdown> m_breakdown;
    std::optional<XpComparisonData> m_xpComparison;
    bool m_followBusy = false;
    std::optional<QString> m_claimingCode;
    std::optional<qint64> m_claimReward;
    bool m_disposed = false;
};

} // namespace kelvra
