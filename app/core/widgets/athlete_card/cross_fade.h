#pragma once
// A cross-fade between two looks of a part of the card: a picture of what was shown fades
// out where it stood while the new content fades in. The picture is a widget of its own
// above the content, gone when its fade ends; at rest nothing of it is left.

#include "platform/ui/animation.h"

#include <QPixmap>
#include <QWidget>
#include <chrono>
#include <functional>

namespace kelvra {

class CrossFade : public QWidget {
    Q_OBJECT
public:
    // A picture of leaving, fading out over its place in its parent. Call it before the
    // content changes (or the widget goes); nothing when leaving is not on screen.
    static CrossFade *fadeOutOver(QWidget *leaving, std::chrono::milliseconds duration);
    // arriving fades in from transparent.
    static void fadeIn(QWidget *arriving, std::chrono::milliseconds duration);
    // Both: the same widget shows new content.
    static void across(QWidget *target, std::chrono::milliseconds duration, const std::function<void()> &change);

    [[nodiscard]] double opacity() const { return m_opacity.value(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CrossFade(QPixmap picture, QWidget *parent);

    QPixmap m_picture;
    ui::ValueAnimation m_opacity{1};
};

} // namespace kelvra
