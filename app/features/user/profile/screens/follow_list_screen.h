#pragma once
// The followers ("seguidores") or the followed students (any other mode) of a profile:
// the whole list as answered, one row each, with pull-to-refresh. On the viewer's own
// followers list each row offers "Remover" (at once, no question); elsewhere the follow
// pill. Rows are busy one by one; the row acted on is found again by user id when its
// request ends, and a row no longer listed is left alone.

#include "features/user/profile/models/follow_user_model.h"

#include <QCoroTask>
#include <QHash>
#include <QWidget>

class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace kelvra {

class FollowUserTile;

class FollowListScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kFeatureGlyph = 0xE1A4;

    FollowListScreen(QString username, QString mode, QWidget *parent = nullptr);

    [[nodiscard]] const QString &username() const { return m_username; }
    [[nodiscard]] bool followersMode() const { return m_mode == QLatin1String("seguidores"); }
    // The list's username, lower-cased, is the viewer's own.
    [[nodiscard]] bool isOwnList() const;
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] const QList<FollowUserModel> &users() const { return m_users; }
    [[nodiscard]] bool isBusy(const QString &userId) const { return m_busy.value(userId, false); }
    [[nodiscard]] QList<FollowUserTile *> tiles() const;
    [[nodiscard]] QString title() const;

    QCoro::Task<> load();
    QCoro::Task<> toggleFollow(QString userId);
    QCoro::Task<> removeFollower(QString userId);

private:
    void rebuild();
    [[nodiscard]] int indexOf(const QString &userId) const;

    QString m_username;
    QString m_mode;
    QString m_viewerId;
    bool m_loading = true;
    QList<FollowUserModel> m_users;
    QHash<QString, bool> m_busy;
    QStackedLayout *m_stack = nullptr;
    QWidget *m_spinner = nullptr;
    QWidget *m_empty = nullptr;
    QScrollArea *m_list = nullptr;
    QVBoxLayout *m_rows = nullptr;
};

// One row: avatar, name and "@username", level chip, and the action (none on the
// viewer's own row; a spinner while busy; "Remover" on the own followers list; else the
// follow pill). A tap anywhere else opens the profile.
class FollowUserTile : public QWidget {
    Q_OBJECT
public:
    enum class Action { none, busy, remove, follow, following };

    FollowUserTile(const FollowUserModel &user, Action action, QWidget *parent = nullptr);

    [[nodiscard]] const FollowUserModel &user() const { return m_user; }
    [[nodiscard]] Action action() const { return m_action; }
    [[nodiscard]] QWidget *actionButton() const { return m_button; }

    std::function<void()> onOpen;
    std::function<void()> onAction;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    FollowUserModel m_user;
    Action m_action;
    QWidget *m_button = nullptr;
};

} // namespace kelvra
