#include "features/user/config/widgets/config_cooldown_badge.h"

#include "features/user/config/widgets/config_glyphs.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetrics>
#include <QPainter>

namespace kelvra {

namespace {
constexpr qreal kBadgeTextPx = 11;
constexpr qreal kBadgeIconPx = 12;
constexpr int kBadgeHeight = 22;
constexpr double kBadgeFill = 0.15;

QFont badgeFont()
{
    return ui::font(ui::TextStyle{.px = kBadgeTextPx, .weight = ui::FontWeight::SemiBold});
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
    return QStringLiteral("%1 dia%2").arg(days).arg(days == 1 ? QString() : QStringLiteral("s"));
}

QSize ConfigCooldownBadge::sizeHint() const
{
    const int textWidth = QFontMetrics(badgeFont()).horizontalAdvance(m_text);
    return {ui::space::Px10 + int(kBadgeIconPx) + ui::space::Px4 + textWidth + ui::space::Px10, kBadgeHeight};
}

void ConfigCooldownBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor orange = ui::color::Warning.color();
    QColor fill = orange;
    fill.setAlphaF(kBadgeFill);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    const QRectF icon(ui::space::Px10, (height() - kBadgeIconPx) / 2.0, kBadgeIconPx, kBadgeIconPx);
    ui::IconGlyph{config_glyph::Clock, kBadgeIconPx, orange}.paint(p, icon);
    p.setFont(badgeFont());
    p.setPen(orange);
    p.drawText(QRectF(icon.right() + ui::space::Px4, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft, m_text);
}

} // namespace kelvra

#include "moc_config_cooldown_badge.cpp"
