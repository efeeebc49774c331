/*
 * Lays out and paints one achievement as a card with a glow. setAchievement() fills the text
 * blocks, then layoutParts() measures them and stores the rectangles and positions that
 * paintEvent() reads; a resize repeats the layout. The widget does not size itself: its owner asks
 * preferredHeight() after setting the achievement and applies the result.
 */
#include "features/user/achievements/achievement_toast_card.h"

#include "platform/ui/shadow_painter.h"
#include "platform/ui/tokens.h"

#include <QAccessible>
#include <QPainter>
#include <QPainterPath>

namespace kelvra {

namespace {
constexpr qreal kToastCircle = 44;
constexpr qreal kToastIcon = 20;
constexpr qreal kToastMarker = 12;
constexpr qreal kToastPad = ui::space::PaddingCard;
constexpr qreal kToastRadius = ui::radius::Card;
constexpr qreal kToastPillPadH = 10;
constexpr qreal kToastPillH = 26;
constexpr char32_t kToastMarkerGlyph = 0xE412; // lucide "sparkles", an outline glyph
constexpr ui::TextStyle kToastEyebrowStyle{11, ui::FontWeight::SemiBold, 0.3};
constexpr ui::TextStyle kToastNameStyle{15, ui::FontWeight::Bold};
constexpr ui::TextStyle kToastSubtitleStyle{12, ui::FontWeight::Regular};
constexpr ui::TextStyle kToastXpStyle{12, ui::FontWeight::Bold};
// The glow: the accent spread softly around the card.
constexpr qreal kToastGlowAlpha = 0.35;
// Tied to the margin, so changing kGlowMargin changes the blur and the room left for it together.
constexpr qreal kToastGlowBlur = AchievementToastCard::kGlowMargin;
} // namespace

AchievementToastCard::AchievementToastCard(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AchievementToast"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_eyebrow = ui::TextBlock(QStringLiteral("Conquista desbloqueada!"), kToastEyebrowStyle);
    m_eyebrow.setMaxLines(1);
    m_name.setStyle(kToastNameStyle);
    m_name.setMaxLines(1);
    m_subtitle.setStyle(kToastSubtitleStyle);
    m_subtitle.setMaxLines(1);
    m_xp.setStyle(kToastXpStyle);
    m_xp.setMaxLines(1);
}

void AchievementToastCard::setOpacity(qreal opacity)
{
    // The comparison is relative, so even a tiny opacity differs from 0 and the last step to
    // invisible still repaints.
    if (qFuzzyCompare(opacity, m_opacity))
        return;
    m_opacity = opacity;
    update();
}

void AchievementToastCard::setAchievement(const Achievement &achievement)
{
    m_achievement = achievement;
    m_name.setText(achievement.name);
    m_subtitle.setText(achievement.subtitle.value_or(QString()));
    m_xp.setText(xpText());
    setAccessibleName(lines().join(QLatin1Char('\n')));
    // Must follow the setText() calls, since it measures the new texts.
    layoutParts();
    update();
}

QString AchievementToastCard::xpText() const
{
    return QStringLiteral("+%1 XP").arg(m_achievement.xpReward);
}

QStringList AchievementToastCard::lines() const
{
    QStringList out{m_eyebrow.text(), m_achievement.name};
    // A missing and an empty subtitle are treated alike, leaving three lines instead of four.
    if (m_achievement.subtitle && !m_achievement.subtitle->isEmpty())
        out << *m_achievement.subtitle;
    out << xpText();
    return out;
}

int AchievementToastCard::preferredHeight() const
{
    const bool subtitle = m_achievement.subtitle && !m_achievement.subtitle->isEmpty();
    // Uses fixed line heights, not measured ones. Without a subtitle the text needs 38, so the 44
    // circle decides; with one it needs 56 and the text decides. The card padding and 36 for the
    // glow are added to either.
    const qreal text = 16 + 22 + (subtitle ? 18 : 0);
    return int(std::max(kToastCircle, text) + 2 * kToastPad + 2 * kToastGlowBlur);
}

void AchievementToastCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

// The card sits inside the widget with room for its glow on every side.
void AchievementToastCard::layoutParts()
{
    // A widget of 400 × 100 leaves a card of 364 × 64.
    m_card = QRectF(rect()).adjusted(kToastGlowBlur, kToastGlowBlur, -kToastGlowBlur, -kToastGlowBlur);
    m_circle = QRectF(m_card.left() + kToastPad, m_card.center().y() - kToastCircle / 2, kToastCircle, kToastCircle);
    // The XP text is laid out before its natural width is read; a text 48 wide makes a pill of 68.
    // The pill comes first because the text column ends where it begins.
    const qreal pillW = m_xp.layout(200) > 0 ? m_xp.naturalWidth() + 2 * kToastPillPadH : 0;
    m_pill = QRectF(m_card.right() - kToastPad - pillW, m_card.center().y() - kToastPillH / 2, pillW, kToastPillH);
    const qreal x = m_circle.right() + ui::space::Gap;
    // The column between circle and pill, held at 0 when the widget is too narrow for both.
    const qreal w = std::max<qreal>(0, m_pill.left() - ui::space::Gap - x);
    // The eyebrow shares its row with the marker, so it gets that much less width.
    const qreal eyebrowH = m_eyebrow.layout(w - kToastMarker - ui::space::GapTight);
    const qreal nameH = m_name.layout(w);
    const bool subtitle = !m_subtitle.text().isEmpty();
    const qreal subtitleH = subtitle ? m_subtitle.layout(w) : 0;
    // The subtitle and its gap count only when there is one, so the block stays centred: a total
    // of 54 starts 27 above the middle of the card.
    const qreal total = eyebrowH + ui::space::GapText + nameH + (subtitle ? ui::space::GapText + subtitleH : 0);
    qreal y = m_card.center().y() - total / 2;
    // Centred on the eyebrow line: with a height of 16 the marker sits 2 below its top.
    m_marker = QRectF(x, y + (eyebrowH - kToastMarker) / 2, kToastMarker, kToastMarker);
    m_eyebrowAt = QPointF(x + kToastMarker + ui::space::GapTight, y);
    y += eyebrowH + ui::space::GapText;
    m_nameAt = QPointF(x, y);
    y += nameH + ui::space::GapText;
    // Set without a subtitle too, but paintEvent() then does not use it.
    m_subtitleAt = QPointF(x, y);
}

void AchievementToastCard::paintEvent(QPaintEvent *)
{
    if (m_opacity <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_opacity);
    const QColor accent = m_achievement.iconColor;
    QColor glow = accent;
    glow.setAlphaF(kToastGlowAlpha);
    // Painted first so that the card covers the part of the shadow beneath it.
    ui::paintShadow(p, m_card, kToastRadius, ui::ShadowSpec{ui::Rgba{glow.rgba()}, 0, 4, kToastGlowBlur, 0});

    QPainterPath card;
    card.addRoundedRect(m_card, kToastRadius, kToastRadius);
    p.fillPath(card, ui::color::Surface.color());
    QColor edge = accent;
    edge.setAlphaF(0.6);
    p.setPen(QPen(edge, 1.5));
    // Meant as an outline only, so this comes before any brush is set here; a brush would fill
    // over the surface.
    p.drawPath(card);

    QColor wash = accent;
    wash.setAlphaF(0.18);
    // Without this the circle would be stroked with the card's edge pen.
    p.setPen(Qt::NoPen);
    p.setBrush(wash);
    p.drawEllipse(m_circle);
    ui::IconGlyph::of(m_achievement.icon, kToastIcon, accent).paint(p, m_circle);

    const QColor gold = ui::color::Gold.color();
    ui::IconGlyph{kToastMarkerGlyph, kToastMarker, gold}.paint(p, m_marker);
    m_eyebrow.paint(p, m_eyebrowAt, gold);
    m_name.paint(p, m_nameAt, ui::color::TextPrimary.color());
    if (!m_subtitle.text().isEmpty())
        m_subtitle.paint(p, m_subtitleAt, ui::color::TextBody.color());

    QColor pillFill = accent;
    pillFill.setAlphaF(0.16);
    p.setBrush(pillFill);
    p.setPen(QPen(edge, 1));
    p.drawRoundedRect(m_pill, kToastPillH / 2, kToastPillH / 2);
    // Starts at the same padding that layoutParts() added to the pill's width, which centres the
    // text.
    m_xp.paint(p, QPointF(m_pill.left() + kToastPillPadH, m_pill.center().y() - m_xp.height() / 2), accent);
}

} // namespace kelvra

#include "moc_achievement_toast_card.cpp"
