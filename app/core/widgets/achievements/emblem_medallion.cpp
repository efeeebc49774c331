/*
 * Draws an achievement's hexagon and icon, either straight into a caller's painter or through a
 * widget that buffers the result. paintEvent fills the pixmap with the same paint function and
 * otherwise just copies it; setAchievement empties the pixmap when a drawn input changes, so the
 * next paint rebuilds it.
 */
#include "core/widgets/achievements/emblem_medallion.h"

#include "core/widgets/achievements/emblem_hex_painter.h"

#include <QPainter>
#include <QtMath>

namespace kelvra {

namespace {
constexpr qreal kMedallionIconScale = 0.34;
const QColor kMedallionLockedIcon{0xFF808080};

// Moves each channel the fraction t of the way to white: 0.4 at t = 0.15 becomes 0.49. Alpha is
// not carried over.
QColor lighten(const QColor &c, double t)
{
    return QColor::fromRgbF(c.redF() + (1 - c.redF()) * t, c.greenF() + (1 - c.greenF()) * t, c.blueF() + (1 - c.blueF()) * t);
}
} // namespace

void paintEmblemMedallion(QPainter &painter, const QRectF &box, const Achievement &a, bool locked)
{
    const EmblemHexPainter hex{a.tier, a.iconColor, locked, locked ? a.progressPercent() : 1.0};
    painter.save();
    // The hexagon painter gets only a size, so the origin moves to the box; the icon is placed by
    // box itself and needs the origin restored.
    painter.translate(box.topLeft());
    hex.paint(painter, box.size());
    painter.restore();
    const QColor icon = locked ? kMedallionLockedIcon : lighten(a.iconColor, 0.15);
    ui::IconGlyph::of(a.icon, box.width() * kMedallionIconScale, icon).paint(painter, box);
}

EmblemMedallion::EmblemMedallion(const Achievement &achievement, qreal size, bool locked, QWidget *parent)
    : QWidget(parent), m_achievement(achievement), m_size(size), m_locked(locked)
{
    setFixedSize(qCeil(size), qCeil(size));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(achievement.name);
}

void EmblemMedallion::setAchievement(const Achievement &achievement, bool locked)
{
    // Must be compared before the members are overwritten. The name is not drawn, so it is left
    // out.
    const bool same = achievement.tier == m_achievement.tier && achievement.iconColor == m_achievement.iconColor
        && achievement.icon == m_achievement.icon && locked == m_locked
        && achievement.progressPercent() == m_achievement.progressPercent();
    m_achievement = achievement;
    m_locked = locked;
    setAccessibleName(achievement.name);
    if (!same) {
        m_cache = QPixmap();
        update();
    }
}

QSize EmblemMedallion::sizeHint() const
{
    return {qCeil(m_size), qCeil(m_size)};
}

void EmblemMedallion::paintEvent(QPaintEvent *)
{
    const qreal dpr = devicePixelRatioF();
    if (m_cache.isNull() || !qFuzzyCompare(m_cache.devicePixelRatio(), dpr)) {
        // Counted in device pixels, rounded up: size 45 at ratio 1.5 gives 68, while the painter
        // keeps working in logical units.
        m_cache = QPixmap(QSize(qCeil(m_size * dpr), qCeil(m_size * dpr)));
        m_cache.setDevicePixelRatio(dpr);
        m_cache.fill(Qt::transparent);
        QPainter p(&m_cache);
        p.setRenderHint(QPainter::Antialiasing);
        paintEmblemMedallion(p, QRectF(0, 0, m_size, m_size), m_achievement, m_locked);
    }
    QPainter p(this);
    p.drawPixmap(0, 0, m_cache);
}

} // namespace kelvra

#include "moc_emblem_medallion.cpp"
