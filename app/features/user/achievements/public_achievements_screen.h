#pragma once
// Another student's public achievements ("/profile/<user>/conquistas"), in the order
// the backend answers them: a summary, then a list on phones and the 360 × 110 grid
// otherwise, with pull-to-refresh. Only what that student makes public comes back.

#include "core/models/achievement.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

class QStackedLayout;
class QVBoxLayout;

namespace kelvra {

class AchievementCardsView;
class AchievementTitleRow;

class PublicAchievementsScreen : public QWidget {
    Q_OBJECT
public:
    explicit PublicAchievementsScreen(QString username, QWidget *parent = nullptr);

    [[nodiscard]] const QString &username() const { return m_username; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] const std::optional<std::vector<Achievement>> &list() const { return m_list; }
    [[nodiscard]] AchievementCardsView *cards() const { return m_cards; }
    // "1 conquista desbloqueada", "3 conquistas desbloqueadas".
    [[nodiscard]] static QString countText(int count);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> load();
    void rebuild();

    QString m_username;
    std::optional<std::vector<Achievement>> m_list;
    bool m_loading = true;
    std::optional<QString> m_error;
    AchievementTitleRow *m_title = nullptr;
    QStackedLayout *m_stack = nullptr;
    QWidget *m_spinner = nullptr;
    QPointer<QWidget> m_page;
    AchievementCardsView *m_cards = nullptr;
    bool m_grid = false;
};

} // namespace kelvra
