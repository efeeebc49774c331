#pragma once
// The student's own achievements ("/achievements"): the top bar with the unlocked/total
// pill and "Atualizar", the XP summary, the category strip and the cards, sorted so that
// fresh unlocks and nearly finished emblems come first; a list below 600 px of width, a
// grid from 600. Every change of the unlock queue reloads the catalogue from the
// backend. A tap opens the emblem's detail.

#include "core/models/achievement.h"

#include <QPointer>
#include <QWidget>

class QStackedLayout;
class QVBoxLayout;

namespace kelvra {

class AchievementCardsView;
class AchievementCategoryFilter;
class AchievementController;
class AchievementTitleRow;
class CustomAppBar;

class AchievementsScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGridFrom = 600;

    explicit AchievementsScreen(QWidget *parent = nullptr);
    ~AchievementsScreen() override;

    [[nodiscard]] AchievementController &controller() const { return *m_controller; }
    [[nodiscard]] AchievementCardsView *cards() const { return m_cards; }
    // What the body shows now: "loading", "error", "empty" or "cards".
    [[nodiscard]] QString bodyState() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void refresh();
    [[nodiscard]] bool wantsGrid() const;

    AchievementController *m_controller;
    CustomAppBar *m_bar = nullptr;
    AchievementTitleRow *m_title = nullptr;
    QStackedLayout *m_stack = nullptr;
    QWidget *m_spinner = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_contentColumn = nullptr;
    QPointer<QWidget> m_error;
    QPointer<QWidget> m_summary;
    QWidget *m_empty = nullptr;
    AchievementCategoryFilter *m_filter = nullptr;
    AchievementCardsView *m_cards = nullptr;
    bool m_grid = false;
};

} // namespace kelvra
