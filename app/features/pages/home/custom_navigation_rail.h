#pragma once
// The left-hand navigation of the desktop layout, in two forms. Expanded (from 1,100 px):
// a 260 px column with the brand header, labelled destinations, the AI entry, the streak
// card and the user block. Compact (700 to 1,099 px): a 92 px strip with a floating
// capsule of round buttons and a gold disc behind the selected one. Both forms gate the
// AI entry by the AI access rule, follow the streak notifier and open "/config" and
// "/ai-chat". Made, it warms the streak up from what the device keeps.

#include "features/pages/home/nav_item_model.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace kelvra {

class CircleButton;
class CompactDestinationStack;
class RailTile;
class RailUserSection;
class StreakCard;
class UserAvatarWidget;

struct RailUser {
    QString userId{};
    QString displayName{};
    QString username{};
    friend bool operator==(const RailUser &, const RailUser &) = default;
};

class CustomNavigationRail : public QWidget {
    Q_OBJECT
public:
    static constexpr int kExpandedWidth = 260;
    static constexpr int kCompactWidth = 92;

    struct Config {
        QList<NavItemModel> items{};
        int currentIndex = 0;
        bool expanded = false;
        RailUser user{};
        std::function<void(int)> onDestinationSelected{};
        std::function<QCoro::Task<>()> signOut{};
    };

    explicit CustomNavigationRail(Config config, QWidget *parent = nullptr);

    void setItems(const QList<NavItemModel> &items);
    void setCurrentIndex(int index);
    void setExpanded(bool expanded);
    void setUser(const RailUser &user);

    [[nodiscard]] bool isExpanded() const { return m_config.expanded; }
    [[nodiscard]] bool aiEntryShown() const { return m_aiShown; }

    // What is on screen, for tests and focus order (null where the form lacks it).
    [[nodiscard]] QList<RailTile *> destinationTiles() const { return m_tiles; }
    [[nodiscard]] RailTile *aiTile() const;
    [[nodiscard]] StreakCard *streakCard() const;
    [[nodiscard]] RailUserSection *userSection() const;
    [[nodiscard]] CompactDestinationStack *destinationStack() const;
    [[nodiscard]] CircleButton *aiButton() const;
    [[nodiscard]] CircleButton *streakButton() const;
    [[nodiscard]] QWidget *compactAvatar() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();
    void buildExpanded(QWidget *form);
    void buildCompact(QWidget *form);
    void refreshAiGate();
    void refreshStreak();
    void applyUser();
    void signOut();
    QCoro::Task<> ensureStreakLoaded();

    Config m_config;
    bool m_aiShown = false;
    QPointer<QWidget> m_form;
    QList<RailTile *> m_tiles;
    QPointer<RailTile> m_aiTile;
    QPointer<StreakCard> m_streakCard;
    QPointer<RailUserSection> m_userSection;
    QPointer<CompactDestinationStack> m_stack;
    QPointer<CircleButton> m_aiButton;
    QPointer<CircleButton> m_streakButton;
    QPointer<UserAvatarWidget> m_compactAvatar;
};

} // namespace kelvra
