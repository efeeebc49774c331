#pragma once
// A picture of the content that is leaving, drawn over its area while the new content fades
// in: opaque at progress 0, gone at 1. It takes no input, so the content below stays usable.

#include "platform/ui/animation.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace kelvra::ui {

class FadingPicture : public QWidget {
public:
    FadingPicture(const QPixmap *picture, const ValueAnimation *progress, QWidget *parent)
        : QWidget(parent), m_picture(picture), m_progress(progress)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_picture->isNull())
            return;
        QPainter p(this);
        p.setOpacity(1 - m_progress->value());
        p.drawPixmap(0, 0, *m_picture);
    }

private:
    const QPixmap *m_picture;
    const ValueAnimation *m_progress;
};

} // namespace kelvra::ui
