/*
 * Draws one achievement card into a pixmap and, on each repaint, copies that pixmap to the widget.
 * setAchievement takes the data, sets the opacity and progress bar moving and drops the old
 * picture; paintEvent then finds or builds a new one. buildPicture layers the frame, the content
 * and, once it has stopped growing, the bar. Heights are added up separately from the drawing, so
 * cardTextHeight and heightFor have to follow the same lines, gaps and conditions as paintContent
 * and paintBar. In the same way sameLook and pictureKey have to cover whatever the drawing reads
 * from the achievement.
 */
#include "features/user/achievements/achievement_card.h"

#include "core/motion/app_motion.h"
#include "core/utils/study_day.h"
#include "core/widgets/app_progress_bar.h"
#include "features/user/achievements/achievement_controller.h"
#include "features/user/achievements/achievement_picture_cache.h"
#include "core/widgets/achievements/emblem_tier_pill.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace kelvra {

namespace {
// Room around the card for the glow of an unlocked one.
constexpr qreal kAchCardGlow = 3;
// Measured from the widget's edge, not the card's, so it already holds the 3 px of glow room.
constexpr qreal kAchCardPad = ui::space::PaddingCard + kAchCardGlow;
constexpr qreal kAchCardMedallion = 48;
constexpr qreal kAchCardRadius = ui::radius::Card;
constexpr qreal kAchCardLockedOpacity = 0.55;
constexpr auto kAchCardFade = ui::duration::Ms200;
constexpr qreal kAchCardBarHeight = 6;
constexpr std::chrono::milliseconds kAchCardBarGrow{900};
constexpr qreal kAchCardBadgeH = 24;
constexpr qreal kAchCardBadgePadH = 9;
constexpr qreal kAchCardNameLine = 20;
constexpr qreal kAchCardSmallLine = 16;
constexpr qreal kAchCardPillRow = 20;
constexpr ui::TextStyle kAchCardNameStyle{14, ui::FontWeight::Bold};
constexpr ui::TextStyle kAchCardSmallStyle{11.5, ui::FontWeight::Regular};
constexpr ui::TextStyle kAchCardDateStyle{11, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kAchCardBadgeStyle{11.5, ui::FontWeight::Bold};
const QColor kAchCardGrey{0xFF808080};
const QColor kAchCardBody{0xFFB0B0B0};

// Height of the text column beside the medallion. With a subtitle and no date it is 20 + 16 +
// GapTight + 20, and a date adds 16 more.
qreal cardTextHeight(const Achievement &a)
{
    qreal h = kAchCardNameLine;
    if (a.subtitle && !a.subtitle->isEmpty())
        h += kAchCardSmallLine;
    h += ui::space::GapTight + kAchCardPillRow;
    if (!AchievementCard::dateText(a).isEmpty())
        h += kAchCardSmallLine;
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
    // Both are needed: a date on a locked achievement is not shown and takes no line.
    if (!a.isUnlocked || !a.unlockedAt)
        return {};
    return StudyDay::dateOf(*a.unlockedAt).toString(QStringLiteral("dd/MM/yyyy"));
}

bool AchievementCard::showsProgress(const Achievement &a)
{
    // A locked achievement at zero gets neither text nor bar, and its card is shorter for it.
    return !a.isUnlocked && a.progressValue > 0;
}

int AchievementCard::heightFor(const Achievement &a)
{
    // Medallion and text stand side by side, so the taller of them counts. The progress rows go
    // below both.
    qreal h = std::max(kAchCardMedallion, cardTextHeight(a));
    if (showsProgress(a))
        h += ui::space::GapTight + kAchCardSmallLine + ui::space::GapTight + kAchCardBarHeight;
    // Rounded up, so a fractional sum does not cut the last pixel row.
    return qCeil(h + 2 * kAchCardPad);
}

namespace {
// Everything the card shows of an achievement: equal ones keep the picture they have.
bool sameLook(const Achievement &a, const Achievement &b)
{
    // A field that is drawn but not compared here would leave the old picture on screen after it
    // changes.
    return a.id == b.id && a.name == b.name && a.subtitle == b.subtitle && a.icon == b.icon && a.iconColor == b.iconColor
        && a.xpReward == b.xpReward && a.requirementValue == b.requirementValue && a.triggerType == b.triggerType
        && a.tier == b.tier && a.rarity == b.rarity && a.isUnlocked == b.isUnlocked && a.unlockedAt == b.unlockedAt
        && a.progressValue == b.progressValue;
}
} // namespace

void AchievementCard::setBackdrop(const QColor &color)
{
    // A translucent colour counts as none, because the picture could not be opaque over it.
    const QColor backdrop = color.isValid() && color.alpha() == 255 ? color : QColor();
    if (backdrop == m_backdrop)
        return;
    m_backdrop = backdrop;
    // Qt then skips clearing the widget before paintEvent, which holds because a picture filled
    // with an opaque backdrop covers what lies beneath.
    setAttribute(Qt::WA_OpaquePaintEvent, m_backdrop.isValid());
    // The old backdrop is baked into the picture. A null one makes paintEvent fetch or build
    // another.
    m_picture = QPixmap();
    update();
}

void AchievementCard::setAchievement(const Achievement &a)
{
    if (m_bound && sameLook(m_a, a)) {
        // Fields outside sameLook may still differ, and achievement() hands this copy out. Running
        // animations go on undisturbed.
        m_a = a;
        return;
    }
    // These flags compare the old achievement with the new one, so they must be read before m_a is
    // overwritten.
    const bool wasLocked = m_bound && !m_a.isUnlocked;
    const bool changedLock = m_bound && wasLocked != !a.isUnlocked;
    // The bar grows on from where it stands when it keeps its colour, else from empty.
    const bool barContinues = m_bound && showsProgress(m_a) && m_a.iconColor == a.iconColor;
    m_a = a;
    // paintEvent checks size, density, opacity and bar but not the achievement, so new data has to
    // drop the picture here.
    m_picture = QPixmap();
    const qreal target = a.isUnlocked ? 1.0 : kAchCardLockedOpacity;
    // Fades in both directions between locked and unlocked. A first bind has no earlier state and
    // jumps straight to its opacity.
    if (changedLock)
        m_opacity.animateTo([this] { update(); }, target, kAchCardFade);
    else
        m_opacity.jumpTo(target);
    m_bound = true;
    if (showsProgress(a)) {
        const double to = AppProgressBar::sanitize(a.progressPercent());
        // Takes the value on screen, not the old target: a bar caught at 0.4 on its way to 0.5
        // goes on from 0.4 to a new 0.7.
        const double from = barContinues ? m_barDrawn.value() : 0.0;
        // A running animation still heads for the old target, so it is replaced even when the
        // drawn value happens to equal the new one.
        if (from != to || m_barDrawn.animating())
            m_barDrawn.start([this] { update(); }, from, to, AppMotion::duration(kAchCardBarGrow),
                             {.easing = QEasingCurve::OutQuart});
        else
            m_barDrawn.jumpTo(to);
    } else {
        m_barDrawn.jumpTo(0);
    }
    // The card's texts are pixels in a picture, so a screen reader gets them from here: subtitle,
    // tier, rarity, date, progress and XP, in that order.
    QStringList parts{tierLabel(a.tier), rarityPhrase(a.rarity)};
    if (a.subtitle && !a.subtitle->isEmpty())
        parts.prepend(*a.subtitle);
    if (const QString date = dateText(a); !date.isEmpty())
        parts << date;
    // int() cuts the fraction, so 0.996 reads as 99% and not 100%. paintContent uses the same
    // formula.
    if (showsProgress(a))
        parts << AchievementController::formatProgress(a.progressValue, a.requirementValue, a.triggerType)
              << QStringLiteral("%1%").arg(int(a.progressPercent() * 100));
    parts << QStringLiteral("+%1 XP").arg(a.xpReward);
    setAccessibleName(a.name);
    setAccessibleDescription(parts.join(QStringLiteral(" · ")));
    // sizeHint and heightForWidth depend on the achievement, so the layout has to ask again.
    updateGeometry();
    update();
}

void AchievementCard::paintEvent(QPaintEvent *)
{
    // The card is drawn once into a picture at the device's density and then only copied:
    // a scrolled grid repaints every card in view on each step, and the glow, shapes and
    // texts cost far more than the copy. The picture follows the achievement and the size.
    // The opacity is drawn into the picture too (a copy at partial opacity takes Qt's slow
    // blend), so only a fade between locked and unlocked draws the card anew each frame.
    // The frame and the medallion come from the pictures shared by all cards; over an
    // opaque backdrop the picture is opaque and its copy a plain one. A bar still growing
    // is drawn over the picture, and goes into it once it stands.
    const qreal dpr = devicePixelRatioF();
    const qreal opacity = m_opacity.value();
    // True for a bar at rest. When it turns true after the growth, the picture is replaced by one
    // that holds the bar.
    const bool barInPicture = showsProgress(m_a) && !m_barDrawn.animating();
    // A null picture stands for new data or a new backdrop; the other tests catch a new size,
    // density, opacity or place for the bar. The starting opacity of -1 matches no real one.
    if (m_picture.isNull() || m_picture.deviceIndependentSize() != QSizeF(size()) || !qFuzzyCompare(m_picture.devicePixelRatio(), dpr)
        || m_pictureOpacity != opacity || m_pictureHasBar != barInPicture) {
        // Settled pictures are shared through the list's store; a fade or a growing bar is not.
        const bool settled = m_store && !m_opacity.animating() && !m_barDrawn.animating();
        // The key does not say whether the bar is in the picture. That works because a settled
        // card with progress has it in, while a picture made during growth is not stored.
        const QString key = settled ? pictureKey(opacity, dpr) : QString();
        m_picture = settled ? m_store->find(key) : QPixmap();
        if (m_picture.isNull()) {
            m_picture = buildPicture(opacity, dpr, barInPicture);
            if (settled)
                m_store->insert(key, m_picture);
        }
        m_pictureOpacity = opacity;
        m_pictureHasBar = barInPicture;
    }
    QPainter p(this);
    p.drawPixmap(QPointF(0, 0), m_picture);
    // The picture was made without the bar, so each step of the growth costs a copy and one bar,
    // not a whole card.
    if (showsProgress(m_a) && !barInPicture)
        paintBar(p);
}

QPixmap AchievementCard::buildPicture(qreal opacity, qreal dpr, bool withBar) const
{
    // The frame comes back with the opacity already applied and the backdrop at full strength, so
    // the opacity set below dims the content alone.
    QPixmap picture = framePicture(opacity, dpr);
    QPainter cp(&picture);
    cp.setRenderHint(QPainter::Antialiasing);
    cp.setOpacity(opacity);
    paintContent(cp);
    // The bar stands out of the dimming, as it always has.
    cp.setOpacity(1);
    if (withBar)
        paintBar(cp);
    return picture;
}

QString AchievementCard::pictureKey(qreal opacity, qreal dpr) const
{
    // Everything sameLook compares, with the size, density, opacity and backdrop.
    const Achievement &a = m_a;
    // The separator keeps neighbouring fields apart, so "ab" and "c" do not read like "a" and
    // "bc". The has_value flag tells a missing subtitle from an empty one, and 17 digits keep
    // close rarities distinct. No backdrop gives 0, which an opaque colour cannot, as its alpha is
    // ff.
    return QStringList{a.id,
                       a.name,
                       a.subtitle.value_or(QString()),
                       QString::number(a.subtitle.has_value()),
                       QString::number(uint(a.icon.codePoint), 16),
                       QString::number(int(a.icon.face)),
                       QString::number(a.iconColor.rgba(), 16),
                       QString::number(a.xpReward),
                       QString::number(a.requirementValue),
                       a.triggerType,
                       QString::number(int(a.tier)),
                       QString::number(a.rarity, 'g', 17),
                       QString::number(a.isUnlocked),
                       a.unlockedAt ? a.unlockedAt->toString(Qt::ISODateWithMs) : QString(),
                       QString::number(a.progressValue),
                       QStringLiteral("%1x%2").arg(width()).arg(height()),
                       QString::number(dpr),
                       QString::number(opacity),
                       QString::number(m_backdrop.isValid() ? m_backdrop.rgba() : 0u, 16)}
        .join(QChar(0x1f));
}

QPixmap AchievementCard::framePicture(qreal opacity, qreal dpr) const
{
    const auto paint = [this, opacity](QPainter &p) {
        p.setOpacity(opacity);
        paintFrame(p);
    };
    // A fade passes through opacities no other card stands at: drawn for this card alone.
    if (m_opacity.animating()) {
        // Rounded up to cover the widget at fractional densities: 101 wide at 1.25 is 126.25, so
        // 127 pixels.
        QPixmap picture(QSize(qCeil(width() * dpr), qCeil(height() * dpr)));
        picture.setDevicePixelRatio(dpr);
        // A new pixmap holds undefined pixels, so it is filled even without a backdrop. This comes
        // before the opacity is set, which keeps the backdrop undimmed.
        picture.fill(m_backdrop.isValid() ? m_backdrop : QColor(Qt::transparent));
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        paint(p);
        return picture;
    }
    // Names what the frame depends on and nothing of the content, so cards of equal size, tier and
    // state share one frame whatever their texts. Anything new that paintFrame reads belongs in
    // here too.
    const QString key = QStringLiteral("achievement-card-frame:%1x%2:%3:%4:%5:%6")
                            .arg(width())
                            .arg(height())
                            .arg(int(m_a.tier))
                            .arg(m_a.isUnlocked ? 1 : 0)
                            .arg(opacity)
                            .arg(m_backdrop.isValid() ? m_backdrop.rgba() : 0u, 0, 16);
    // A copy: the card draws its content into it.
    return sharedAchievementPicture(key, QSizeF(size()), dpr, m_backdrop, paint).copy();
}

void AchievementCard::paintFrame(QPainter &p) const
{
    const bool isLocked = !m_a.isUnlocked;
    const QColor tier = tierColor(m_a.tier);
    // Leaves the glow its room: a widget 360 wide holds a card 354 wide.
    const QRectF card = QRectF(rect()).adjusted(kAchCardGlow, kAchCardGlow, -kAchCardGlow, -kAchCardGlow);
    QPainterPath shape;
    shape.addRoundedRect(card, kAchCardRadius, kAchCardRadius);
    if (!isLocked) {
        QColor glow = tier;
        glow.setAlphaF(0.30);
        // Painted before the fill, so the surface lies over the glow.
        ui::paintShadow(p, card, kAchCardRadius, ui::ShadowSpec{ui::Rgba{glow.rgba()}, 0, 0, kAchCardGlow * 2, 0});
    }
    p.fillPath(shape, ui::color::Surface.color());
    QColor border = isLocked ? ui::color::Hairline.color() : tier;
    if (!isLocked)
        border.setAlphaF(0.55);
    // The line is centred on the edge, so the 1.5 border reaches 0.75 into the glow room.
    p.setPen(QPen(border, isLocked ? 1 : 1.5));
    p.drawPath(shape);
}

void AchievementCard::paintBar(QPainter &p) const
{
    const qreal x = kAchCardPad + kAchCardMedallion + ui::space::Gap;
    // The whole pixels the bar widget stood on.
    const QRectF track(int(x), int(height() - kAchCardPad - kAchCardBarHeight), int(width() - x - kAchCardPad), kAchCardBarHeight);
    AppProgressBar::paintBar(p, track, m_barDrawn.value(), m_a.iconColor, ui::color::Hairline.color());
}

void AchievementCard::paintContent(QPainter &p) const
{
    const bool isLocked = !m_a.isUnlocked;
    const QColor tier = tierColor(m_a.tier);
    const QColor accent = m_a.iconColor;
    const QRectF card = QRectF(rect()).adjusted(kAchCardGlow, kAchCardGlow, -kAchCardGlow, -kAchCardGlow);

    const QRectF medallion(kAchCardPad, kAchCardPad, kAchCardMedallion, kAchCardMedallion);
    // Takes the density from the pixmap being drawn into, so the medallion is copied pixel for
    // pixel.
    p.drawPixmap(medallion.topLeft(), sharedEmblemMedallion(m_a, isLocked, kAchCardMedallion, p.device()->devicePixelRatioF()));

    // XP badge at the right of the name.
    const QString xp = QStringLiteral("+%1 XP").arg(m_a.xpReward);
    const QFont badgeFont = ui::font(kAchCardBadgeStyle);
    // Measured before the name, which gets the room left over. A text 50 wide makes a badge of 50
    // + 18 = 68.
    const qreal badgeW = QFontMetricsF(badgeFont).horizontalAdvance(xp) + 2 * kAchCardBadgePadH;
    const QRectF badge(card.right() - ui::space::PaddingCard - badgeW, kAchCardPad, badgeW, kAchCardBadgeH);
    const QColor badgeColor = isLocked ? kAchCardGrey : accent;
    QColor badgeFill = badgeColor;
    // The painter's opacity multiplies this, so on a locked card at rest the fill is 0.14 × 0.55 =
    // 0.077.
    badgeFill.setAlphaF(0.14);
    QColor badgeEdge = badgeColor;
    badgeEdge.setAlphaF(0.32);
    p.setBrush(badgeFill);
    p.setPen(QPen(badgeEdge, 1));
    p.drawRoundedRect(badge, kAchCardBadgeH / 2, kAchCardBadgeH / 2);
    p.setFont(badgeFont);
    p.setPen(badgeColor);
    p.drawText(badge, Qt::AlignCenter, xp);

    const qreal x = medallion.right() + ui::space::Gap;
    const qreal textW = badge.left() - ui::space::GapSmall - x;
    const qreal fullW = card.right() - ui::space::PaddingCard - x;
    qreal y = kAchCardPad;
    // Each call draws at y and moves y down, so the order of the calls is the layout. Text too
    // long for its width ends in an ellipsis.
    const auto line = [&](const QString &text, const ui::TextStyle &style, const QColor &color, qreal lineH, qreal w) {
        const QFont f = ui::font(style);
        p.setFont(f);
        p.setPen(color);
        p.drawText(QRectF(x, y, w, lineH), Qt::AlignLeft | Qt::AlignVCenter, QFontMetricsF(f).elidedText(text, Qt::ElideRight, w));
        y += lineH;
    };
    line(m_a.name, kAchCardNameStyle, isLocked ? kAchCardBody : ui::color::TextPrimary.color(), kAchCardNameLine, textW);
    // A grid cell of fixed height leaves the subtitle out when everything else needs the room.
    if (m_a.subtitle && !m_a.subtitle->isEmpty() && height() >= heightFor(m_a))
        line(*m_a.subtitle, kAchCardSmallStyle, kAchCardGrey, kAchCardSmallLine, textW);
    y += ui::space::GapTight;
    const QSizeF pill = EmblemTierPill::pillSize(m_a.tier, true);
    EmblemTierPill::paintPill(p, QPointF(x, y + (kAchCardPillRow - pill.height()) / 2), m_a.tier, true);
    {
        const QFont f = ui::font(kAchCardSmallStyle);
        const qreal rx = x + pill.width() + ui::space::GapSmall;
        // On a very narrow card the pill can use up the width; the floor keeps it from going
        // negative.
        const qreal rw = std::max<qreal>(0, fullW - pill.width() - ui::space::GapSmall);
        p.setFont(f);
        p.setPen(rarityIsNotable(m_a.rarity) ? tier : kAchCardGrey);
        p.drawText(QRectF(rx, y, rw, kAchCardPillRow), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(f).elidedText(rarityPhrase(m_a.rarity), Qt::ElideRight, rw));
        y += kAchCardPillRow;
    }
    if (const QString date = dateText(m_a); !date.isEmpty())
        line(date, kAchCardDateStyle, accent, kAchCardSmallLine, fullW);

    if (showsProgress(m_a)) {
        // Counts up from the bottom like paintBar, not on from y, so text and bar stay together in
        // a taller cell.
        const qreal py = height() - kAchCardPad - kAchCardBarHeight - ui::space::GapTight - kAchCardSmallLine;
        const QFont f = ui::font(kAchCardSmallStyle);
        p.setFont(f);
        p.setPen(kAchCardBody);
        const QRectF row(x, py, fullW, kAchCardSmallLine);
        p.drawText(row, Qt::AlignLeft | Qt::AlignVCenter,
                   AchievementController::formatProgress(m_a.progressValue, m_a.requirementValue, m_a.triggerType));
        p.drawText(row, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1%").arg(int(m_a.progressPercent() * 100)));
    }
}

} // namespace kelvra

#include "moc_achievement_card.cpp"
