#pragma once
// What an avatar shows without a portrait: the initials on the purple gradient, and the
// grey disc with its turning progress ring while the portrait is on its way.

#include "platform/ui/animation.h"

#include <QPainter>
#include <QString>
#include <QWidget>

namespace kelvra {

namespace avatar_look {
inline constexpr QRgb kGradientStart = 0xFF8B45A3;
inline constexpr QRgb kGradientEnd = 0xFF3D1E4D;
inline constexpr QRgb kPlaceholder = 0xFF2E2E2E;
inline constexpr QRgb kBadge = 0xFF8B45A3;
inline constexpr QRgb kBadgeLine = 0xFF1A1A1A;
inline constexpr double kInitialsScale = 0.35;     // font size, of the avatar's size
inline constexpr double kInitialsSpacing = 0.5;
inline constexpr double kSpinnerScale = 0.35;      // of the avatar's size
inline constexpr double kSpinnerStroke = 2;
inline constexpr double kSpinnerOpacity = 0.6;
inline constexpr int kSpinnerTurnMs = 1000;
} // namespace avatar_look

// The avatar's purple gradient disc filling box (behind the initials, under a ring).
void paintAvatarGradientDisc(QPainter &p, const QRectF &box);

class InitialsAvatar : public QWidget {
    Q_OBJECT
public:
    InitialsAvatar(const QString &name, int size, QWidget *parent = nullptr);
    [[nodiscard]] const QString &letters() const { return m_letters; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_letters;
};

class PlaceholderAvatar : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderAvatar(int size, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    ui::ValueAnimation m_turn;
};

} // namespace kelvra
