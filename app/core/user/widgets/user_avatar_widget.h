#pragma once
// A person's round portrait, drawn from the user id: the configuration the caller has,
// or the one looked up for the user; a placeholder while it is on its way; the initials
// when no portrait can be had (they stay until the caller gives another configuration
// or user). Optional gradient ring with a solid line, camera badge and tap action.
//
// Geometry: without a tap action and with the ring on, the view is size + 2 × ringWidth
// across, the ring outside the portrait; with a tap action (or no ring) it is size
// across. The ring band insets the content by ringWidth, a ring colour by another.

#include "platform/json/json.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

class AvatarSvgView;

struct UserAvatarParams {
    QString userId{};
    QString name{};
    int size = 40;
    std::optional<Json> avatarConfig{}; // none: looked up for userId
    bool showRing = false;
    std::optional<QColor> ringColor{};
    qreal ringWidth = 2;
    std::function<void()> onTap{};
    bool showEditBadge = false;

    // The side of the view, and of the portrait inside it.
    [[nodiscard]] int frameSide() const;
    [[nodiscard]] int contentSide() const;
};

class UserAvatarWidget : public QWidget {
    Q_OBJECT
public:
    enum class Shows { Portrait, Placeholder, Initials };

    explicit UserAvatarWidget(UserAvatarParams params, QWidget *parent = nullptr);

    // The caller's rebuild: another configuration is shown as given (none included) and
    // clears the failed state; the same configuration with another user looks up anew.
    void setParams(UserAvatarParams params);
    // The same configuration rule, for callers that only know user and name.
    void setUser(const QString &userId, const QString &name);

    [[nodiscard]] const UserAvatarParams &params() const { return m_params; }
    [[nodiscard]] Shows shows() const;
    [[nodiscard]] bool hasFailed() const { return m_failed; }
    // The portrait's view while one is shown (tests).
    [[nodiscard]] AvatarSvgView *portraitView() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void lookUp();
    void rebuildContent();
    [[nodiscard]] QRect contentRect() const;

    UserAvatarParams m_params;
    std::optional<Json> m_shown; // the configuration shown
    bool m_loading = false;
    bool m_failed = false;
    quint64 m_lookup = 0; // which lookup's answer is awaited
    QPointer<QWidget> m_content;
    Shows m_contentKind = Shows::Initials;
    QString m_contentKey;
    QPointer<QWidget> m_badge;
};

} // namespace kelvra
