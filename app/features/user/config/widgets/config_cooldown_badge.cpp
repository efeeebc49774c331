/*
 * Paints a small pill that is exactly as wide as its text needs. The text is made once from the
 * day count, and the size is fixed from it in the constructor, so another count needs a new badge.
 * sizeHint and paintEvent step through the same font, insets and gap; a change to one must be made
 * in the other.
 */
#include "features/user/config/widgets/config_cooldown_badge.h"

#include "features/user/config/widgets/config_glyphs.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetrics>
#include <QPainter>

namespace kelvra {

namespace {
constexpr qreal kCooldownBadgeTextPx = 11;
constexpr qreal kCooldownBadgeIconPx = 12;
constexpr int kCooldownBadgeHeight = 22;
constexpr double kCooldownBadgeFill = 0.15;

QFont cooldownBadgeFont()
{
    return ui::font(ui::TextStyle{.px = kCooldownBadgeTextPx, .weight = ui::FontWeight::SemiBold});
}
} // namespace

ConfigCooldownBadge::ConfigCooldownBadge(int days, QWidget *parent) : QWidget(parent), m_text(textFor(days))
{
    setObjectName(QStringLiteral("ConfigCooldownBadge"));
    setAccessibleName(m_text);
    setFixedSize(sizeHint());
}

QString ConfigCooldownBadge::textFor(int days)
{
    // Only 1 takes the singular, so 0 gives "0 dias".
    return QStringLiteral("%1 dia%2").arg(days).arg(days == 1 ? QString() : QStringLiteral("s"));
}

QSize ConfigCooldownBadge::sizeHint() const
{
    const int textWidth = QFontMetrics(cooldownBadgeFont()).horizontalAdvance(m_text);
    return {ui::space::Px10 + int(kCooldownBadgeIconPx) + ui::space::Px4 + textWidth + ui::space::Px10, kCooldownBadgeHeight};
}

void ConfigCooldownBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor orange = ui::color::Warning.color();
    QColor fill = orange;
    fill.setAlphaF(kCooldownBadgeFill);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // A radius of half the height, 11 for a badge of 22, makes the ends full half circles.
    p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    // Centred by height: (22 - 12) / 2 puts the icon's top at 5.
    const QRectF icon(ui::space::Px10, (height() - kCooldownBadgeIconPx) / 2.0, kCooldownBadgeIconPx, kCooldownBadgeIconPx);
    ui::IconGlyph{config_glyph::Clock, kCooldownBadgeIconPx, orange}.paint(p, icon);
    p.setFont(cooldownBadgeFont());
    p.setPen(orange);
    // The box runs past the right edge, which does not matter for left-aligned text; its left edge
    // and height place the words.
    p.drawText(QRectF(icon.right() + ui::space::Px4, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft, m_text);
}

} // namespace kelvra

#include "moc_config_cooldown_badge.cpp"
