#pragma once
// The card's round portrait: a gold disc around the brand disc holding the avatar when
// the answers have a configuration, else the initials, else the icon of the identity
// step. (Its glow reaches beyond it, so the card paints that behind it.)

#include "platform/json/json.h"

#include <QPointer>
#include <QWidget>
#include <optional>

namespace kelvra {

class UserAvatarWidget;

class AthleteMedallion : public QWidget {
    Q_OBJECT
public:
    enum class Shows { Avatar, Initials, Icon };

    explicit AthleteMedallion(int diameter, QWidget *parent = nullptr);

    // userId: the signed-in user (the avatar view's id).
    void setContent(const QString &initials, const std::optional<Json> &avatarConfig, const QString &userId);

    [[nodiscard]] Shows shows() const;
    [[nodiscard]] const QString &initials() const { return m_initials; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QRectF innerDisc() const;

    int m_diameter;
    QString m_initials;
    std::optional<Json> m_config;
    QPointer<UserAvatarWidget> m_avatar;
};

} // namespace kelvra
