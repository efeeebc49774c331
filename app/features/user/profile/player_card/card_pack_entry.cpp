/*
 * Plays a one-time entrance for a child widget by painting a transformed picture of it while the
 * real one stays hidden. The first show starts a linear progress from 0 to 1; each step repaints,
 * and paintEvent takes that progress through frameAt and transformFor. When it finishes, the child
 * is shown and the wrapper stops painting.
 */
#include "features/user/profile/player_card/card_pack_entry.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPixmap>
#include <cmath>
#include <numbers>

namespace kelvra {

QWidget *CardPackEntry::wrap(QWidget *child)
{
    return new CardPackEntry(child);
}

CardPackEntry::CardPackEntry(QWidget *child, QWidget *parent) : QWidget(parent), m_child(child)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The explicit hide keeps the child from appearing with its parent, and paintEvent takes a
    // visible child as the end of the entrance.
    if (m_child) {
        m_child->setParent(this);
        m_child->hide();
    }
}

CardPackEntry::Frame CardPackEntry::frameAt(double t)
{
    const QEasingCurve cubic(QEasingCurve::OutCubic);
    t = std::clamp(t, 0.0, 1.0);
    const double eased = cubic.valueForProgress(t);
    // Converts a share of the flip into a share of the fade: 1100 / 350 is about 3.14, so opacity
    // is full from t = 0.32 or so.
    const double fadeShare = double(kFlip.count()) / double(kFade.count());
    return {-2.2 + 2.2 * eased, 0.08 + 0.92 * eased, cubic.valueForProgress(std::min(1.0, t * fadeShare))};
}

QTransform CardPackEntry::transformFor(const Frame &frame, QSizeF size)
{
    const double angle = frame.turn * std::numbers::pi;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Column vectors (x, y, 0, 1): the rotation gives x' = c·x, z' = −s·x, and the
    // perspective row w = 1 + 0.0044·z'. QTransform divides by m13·x + m23·y + m33.
    const QTransform flip(c, 0, -kPerspective * s, 0, 1, 0, 0, 0, 1);
    const QPointF centre(size.width() / 2, size.height() / 2);
    // QTransform applies the leftmost factor first: centre to the origin, scale, flip, then back.
    return QTransform::fromTranslate(-centre.x(), -centre.y()) * QTransform::fromScale(frame.scale, frame.scale) * flip
           * QTransform::fromTranslate(centre.x(), centre.y());
}

void CardPackEntry::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    ui::AnimationOptions options;
    // frameAt applies the cubic curve itself; easing here too would bend it twice.
    options.easing = QEasingCurve::Linear;
    options.onFinished = [this] {
        if (m_child)
            m_child->show();
        update();
    };
    m_progress.start([this] { update(); }, 0, 1, kFlip, options);
}

void CardPackEntry::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Needed even while the child is hidden, since paintEvent renders it at this size.
    if (m_child)
        m_child->setGeometry(rect());
}

void CardPackEntry::paintEvent(QPaintEvent *)
{
    if (!m_child || m_child->isVisible())
        return;
    const Frame f = frame();
    if (f.opacity <= 0)
        return;
    const qreal dpr = devicePixelRatioF();
    QPixmap picture(size() * dpr);
    picture.setDevicePixelRatio(dpr);
    // A new pixmap's contents are undefined, so it is cleared before the child is drawn.
    picture.fill(Qt::transparent);
    m_child->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(f.opacity);
    p.setTransform(transformFor(f, QSizeF(size())));
    p.drawPixmap(QPointF(), picture);
}

} // namespace kelvra

#include "moc_card_pack_entry.cpp"
