#pragma once
// A user's round avatar. This form draws the initials of the display name on a dark
// disc (a placeholder glyph without a name), with an optional ring; the avatar artwork
// and the edit badge come with the avatar editor.

#include <QColor>
#include <QString>
#include <QWidget>

namespace kelvra {

struct UserAvatarOptions {
    int size = 40;
    bool showRing = false;
    QColor ringColor{0xFFECC855};
    qreal ringWidth = 1.5;
};

class UserAvatarWidget : public QWidget {
    Q_OBJECT
public:
    UserAvatarWidget(QString userId, QString displayName, UserAvatarOptions options, QWidget *parent = nullptr);

    void setUser(const QString &userId, const QString &displayName);
    [[nodiscard]] const QString &userId() const { return m_userId; }
    // Up to two letters: the first of the first and of the last word.
    [[nodiscard]] static QString initials(const QString &displayName);

    [[nodiscard]] QSize sizeHint() const override { return {m_options.size, m_options.size}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_userId;
    QString m_displayName;
    UserAvatarOptions m_options;
};

} // namespace kelvra
