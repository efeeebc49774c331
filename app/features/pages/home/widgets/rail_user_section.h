#pragma once
// The foot of the expanded rail: the avatar with its gold ring, the display name above
// "@username", and the settings and sign-out buttons.

#include "platform/ui/text_block.h"

#include <QWidget>
#include <functional>

namespace kelvra {

class GlyphButton;
class UserAvatarWidget;
class UserNameWidget;

class RailUserSection : public QWidget {
    Q_OBJECT
public:
    RailUserSection(std::function<void()> onSettings, std::function<void()> onSignOut, QWidget *parent = nullptr);

    void setUser(const QString &userId, const QString &displayName, const QString &username);
    [[nodiscard]] QString nameShown() const;
    [[nodiscard]] QString usernameShown() const { return m_username.text(); }
    [[nodiscard]] GlyphButton *settingsButton() const { return m_settings; }
    [[nodiscard]] GlyphButton *signOutButton() const { return m_signOut; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();

    UserAvatarWidget *m_avatar;
    GlyphButton *m_settings;
    GlyphButton *m_signOut;
    UserNameWidget *m_name;
    ui::TextBlock m_username;
    QRectF m_textRect;
};

} // namespace kelvra
