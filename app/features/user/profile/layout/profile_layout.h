#pragma once
// One loaded profile page drawn from its ProfileController: the phone arrangement below
// 700 px of its own width, the desktop one from 700 (content at most 1180 wide, centred),
// in a scroll view that can always be dragged, with pull-to-refresh and the confetti layer
// over everything. Rebuilt from the controller on every notification; the sections play
// their entrance on the first build only.
//
// After a successful mission claim it celebrates once: confetti (not under reduced
// motion), the "xp" sound, "Missão concluída · +N XP" for 2 s, then the reward is consumed.

#include <QCoroTask>
#include "features/user/profile/controllers/profile_controller.h"
#include "features/user/profile/models/showcase_olympics.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace kelvra {

struct ShowcaseAchievements;

namespace ui {
class ConfettiEmitter;
class PullToRefresh;
} // namespace ui

class ProfileLayout : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 1180;
    static constexpr int kPhoneInset = 16;
    static constexpr int kDesktopInset = 20;
    static constexpr int kBottomGap = 40;
    static constexpr std::chrono::milliseconds kRewardToast{2000};
    static inline const QString kEmblemsSaved = QStringLiteral("Vitrine atualizada");
    static inline const QString kEmblemsFailed = QStringLiteral("Não deu pra salvar a vitrine agora.");

    // Chooses the showcase emblems: the chosen ids, or none when closed without choosing.
    using EmblemPicker = std::function<QCoro::Task<std::optional<QStringList>>(QWidget *, QStringList, int)>;

    explicit ProfileLayout(ProfileController *controller, QWidget *parent = nullptr);
    ~ProfileLayout() override;

    [[nodiscard]] bool isWide() const { return m_wide; }
    // The section elements below the hero, in the order shown (pairs count as one).
    [[nodiscard]] QList<QWidget *> entries() const { return m_entries; }
    [[nodiscard]] QWidget *hero() const { return m_hero; }
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }
    [[nodiscard]] ui::ConfettiEmitter *confetti() const { return m_confetti; }
    [[nodiscard]] QWidget *column() const { return m_column; }
    [[nodiscard]] int celebrations() const { return m_celebrations; }

    // Tests: a stand-in for the picker the shelf's pick action opens (unset: the emblem picker).
    static void setEmblemPicker(EmblemPicker picker);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void onControllerUpdate();
    QCoro::Task<> pickEmblems(ShowcaseAchievements block);
    // The owner's olympic editors; a successful write raises the profile revision, which reloads the page.
    QCoro::Task<> editMedal(std::optional<OlympicMedal> existing);
    QCoro::Task<> editGoal(std::optional<ProfileGoal> existing);

    QPointer<ProfileController> m_ctrl;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_column = nullptr;
    QVBoxLayout *m_rows = nullptr;
    ui::ConfettiEmitter *m_confetti = nullptr;
    QWidget *m_hero = nullptr;
    QList<QWidget *> m_entries;
    bool m_wide = false;
    bool m_built = false;
    int m_celebrations = 0;
};

} // namespace kelvra
