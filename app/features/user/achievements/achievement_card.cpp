#include "features/user/achievements/achievement_card.h"

#include "core/widgets/app_progress_bar.h"
#include "features/user/achievements/achievement_controller.h"
#include "features/user/achievements/emblem_medallion.h"
#include "features/user/achievements/emblem_tier_pill.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace kelvra {

namespace {
// Room around the card for the glow of an unlocked one.
constexpr qreal kCardGlow = 3;
constexpr qreal kCardPad = ui::space::PaddingCard + kCardGlow;
constexpr qreal kCardMedallion = 48;
constexpr qreal kCardRadius = ui::radius::Card;
constexpr qreal kCardLockedOpacity = 0.55;
constexpr auto kCardFade = ui::duration::Ms200;
constexpr qreal kCardBarHeight = 6;
constexpr qreal kCardBadgeH = 24;
constexpr qreal kCardBadgePadH = 9;
constexpr qreal kCardNameLine = 20;
constexpr qreal kCardSmallLine = 16;
constexpr qreal kCardPillRow = 20;
constexpr ui::TextStyle kCardNameStyle{14, ui::FontWeight::Bold};
constexpr ui::TextStyle kCardSmallStyle{11.5, ui::FontWeight::Regular};
constexpr ui::TextStyle kCardDateStyle{11, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kCardBadgeStyle{11.5, ui::FontWeight::Bold};
const QColor kCardGrey{0xFF808080};
const QColor kCardBody{0xFFB0B0B0};

qreal cardTextHeight(const Achievement &a)
{
    qreal h = kCardNameLine;
    if (a.subtitle && !a.subtitle->isEmpty())
        h += kCardSmallLine;
    h += ui::space::GapTight + kCardPillRow;
    if (!AchievementCard::dateText(a).isEmpty())
        h += kCardSmallLine;
    return h;
}
} // namespace

AchievementCard::AchievementCard(QWidget *parent) : ui::Pressable(parent)
{
    setObjectName(QStringLiteral("AchievementCard"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    onPressed = [this] { Q_EMIT tapped(); };
}

QString AchievementCard::dateText(const Achievement &a)
{
    if (!a.isUnlocked || !a.unlockedAt)
        return {};
    return a.unlockedAt->toLocalTime().date().toString(QStringLiteral("dd/MM/yyyy"));
}

bool AchievementCard::showsProgress(const Achievement &a)
{
    return !a.isUnlocked && a.progressValue > 0;
}

int AchievementCard::heightFor(const Achievement &a)
{
    qreal h = std::max(kCardMedallion, cardTextHeight(a));
    if (showsProgress(a))
        h += ui::space::GapTight + kCardSmallLine + ui::space::GapTight + kCardBarHeight;
    return qCeil(h + 2 * kCardPad);
}

void AchievementCard::setAchievement(const Achievement &a)
{
    const bool wasLocked = m_bound && !m_a.isUnlocked;
    const bool changedLock = m_bound && wasLocked != !a.isUnlocked;
    m_a = a;
    m_medallion = QPixmap();
    const qreal target = a.isUnlocked ? 1.0 : kCardLockedOpacity;
    if (changedLock)
        m_opacity.animateTo([this] { update(); }, target, kCardFade);
    else
        m_opacity.jumpTo(target);
    m_bound = true;
    if (showsProgress(a)) {
        if (!m_bar)
            m_bar = new AppProgressBar(a.progressPercent(), a.iconColor, kCardBarHeight, std::nullopt, this);
        m_bar->setValue(a.progressPercent());
        m_bar->show();
    } else if (m_bar) {
        m_bar->hide();
    }
    QStringList parts{tierLabel(a.tier), rarityPhrase(a.rarity)};
    if (a.subtitle && !a.subtitle->isEmpty())
        parts.prepend(*a.subtitle);
    if (const QString date = dateText(a); !date.isEmpty())
        parts << date;
    if (showsProgress(a))
        parts << AchievementController::formatProgress(a.progressValue, a.requirementValue, a.triggerType)
              << QStringLiteral("%1%").arg(int(a.progressPercent() * 100));
    parts << QStringLiteral("+%1 XP").arg(a.xpReward);
    setAccessibleName(a.name);
    setAccessibleDescription(parts.join(QStringLiteral(" · ")));
    placeBar();
    updateGeometry();
    update();
}

void AchievementCard::resizeEvent(QResizeEvent *event)
{
    ui::Pressable::resizeEvent(event);
    placeBar();
}

void AchievementCard::placeBar()
{
    if (!m_bar || !showsProgress(m_a))
        return;
    const qreal x = kCardPad + kCardMedallion + ui::space::Gap;
    m_bar->setGeometry(int(x), int(height() - kCardPad - kCardBarHeight), int(width() - x - kCardPad), int(kCardBarHeight));
}

void AchievementCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_opacity.value());
    const bool isLocked = !m_a.isUnlocked;
    const QColor tier = tierColor(m_a.tier);
    const QColor accent = m_a.iconColor;
    const QRectF card = QRectF(rect()).adjusted(kCardGlow, kCardGlow, -kCardGlow, -kCardGlow);

    QPainterPath shape;
    shape.addRoundedRect(card, kCardRadius, kCardRadius);
    if (!isLocked) {
        QColor glow = tier;
        glow.setAlphaF(0.30);
        ui::paintShadow(p, card, kCardRadius, ui::ShadowSpec{ui::Rgba{glow.rgba()}, 0, 0, kCardGlow * 2, 0});
    }
    p.fillPath(shape, ui::color::Surface.color());
    QColor border = isLocked ? ui::color::Hairline.color() : tier;
    if (!isLocked)
        border.setAlphaF(0.55);
    p.setPen(QPen(border, isLocked ? 1 : 1.5));
    p.drawPath(shape);

    // Medallion, cached at the device's density.
    const QRectF medallion(kCardPad, kCardPad, kCardMedallion, kCardMedallion);
    const qreal dpr = devicePixelRatioF();
    if (m_medallion.isNull() || !qFuzzyCompare(m_medallion.devicePixelRatio(), dpr)) {
        m_medallion = QPixmap(QSize(qCeil(kCardMedallion * dpr), qCeil(kCardMedallion * dpr)));
        m_medallion.setDevicePixelRatio(dpr);
        m_medallion.fill(Qt::transparent);
        QPainter mp(&m_medallion);
        mp.setRenderHint(QPainter::Antialiasing);
        paintEmblemMedallion(mp, QRectF(0, 0, kCardMedallion, kCardMedallion), m_a, isLocked);
    }
    p.drawPixmap(medallion.topLeft(), m_medallion);

    // XP badge at the right of the name.
    const QString xp = QStringLiteral("+%1 XP").arg(m_a.xpReward);
    const QFont badgeFont = ui::font(kCardBadgeStyle);
    const qreal badgeW = QFontMetricsF(badgeFont).horizontalAdvance(xp) + 2 * kCardBadgePadH;
    const QRectF badge(card.right() - ui::space::PaddingCard - badgeW, kCardPad, badgeW, kCardBadgeH);
    const QColor badgeColor = isLocked ? kCardGrey : accent;
    QColor badgeFill = badgeColor;
    badgeFill.setAlphaF(0.14);
    QColor badgeEdge = badgeColor;
    badgeEdge.setAlphaF(0.32);
    p.setBrush(badgeFill);
    p.setPen(QPen(badgeEdge, 1));
    p.drawRoundedRect(badge, kCardBadgeH / 2, kCardBadgeH / 2);
    p.setFont(badgeFont);
    p.setPen(badgeColor);
    p.drawText(badge, Qt::AlignCenter, xp);

    const qreal x = medallion.right() + ui::space::Gap;
    const qreal textW = badge.left() - ui::space::GapSmall - x;
    const qreal fullW = card.right() - ui::space::PaddingCard - x;
    qreal y = kCardPad;
    const auto line = [&](const QString &text, const ui::TextStyle &style, const QColor &color, qreal lineH, qreal w) {
        const QFont f = ui::font(style);
        p.setFont(f);
        p.setPen(color);
        p.drawText(QRectF(x, y, w, lineH), Qt::AlignLeft | Qt::AlignVCenter, QFontMetricsF(f).elidedText(text, Qt::ElideRight, w));
        y += lineH;
    };
    line(m_a.name, kCardNameStyle, isLocked ? kCardBody : ui::color::TextPrimary.color(), kCardNameLine, textW);
    // A grid cell of fixed height leaves the subtitle out when everything else needs the room.
    if (m_a.subtitle && !m_a.subtitle->isEmpty() && height() >= heightFor(m_a))
        line(*m_a.subtitle, kCardSmallStyle, kCardGrey, kCardSmallLine, textW);
    y += ui::space::GapTight;
    const QSizeF pill = EmblemTierPill::pillSize(m_a.tier, true);
    EmblemTierPill::paintPill(p, QPointF(x, y + (kCardPillRow - pill.height()) / 2), m_a.tier, true);
    {
        const QFont f = ui::font(kCardSmallStyle);
        const qreal rx = x + pill.width() + ui::space::GapSmall;
        const qreal rw = std::max<qreal>(0, fullW - pill.width() - ui::space::GapSmall);
        p.setFont(f);
        p.setPen(rarityIsNotable(m_a.rarity) ? tier : kCardGrey);
        p.drawText(QRectF(rx, y, rw, kCardPillRow), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(f).elidedText(rarityPhrase(m_a.rarity), Qt::ElideRight, rw));
        y += kCardPillRow;
    }
    if (const QString date = dateText(m_a); !date.isEmpty())
        line(date, kCardDateStyle, accent, kCardSmallLine, fullW);

    if (showsProgress(m_a)) {
        const qreal py = height() - kCardPad - kCardBarHeight - ui::space::GapTight - kCardSmallLine;
        const QFont f = ui::font(kCardSmallStyle);
        p.setFont(f);
        p.setPen(kCardBody);
        const QRectF row(x, py, fullW, kCardSmallLine);
        p.drawText(row, Qt::AlignLeft | Qt::AlignVCenter,
                   AchievementController::formatProgress(m_a.progressValue, m_a.requirementValue, m_a.triggerType));
        p.drawText(row, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1%").arg(int(m_a.progressPercent() * 100)));
    }
}

} // namespace kelvra

#include "moc_achievement_card.cpp"
