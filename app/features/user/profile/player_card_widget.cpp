/*
 * Paints the player card as a fixed composition and formats the values on it. The constructor
 * stores the data, picks the rank plates once and places two child widgets, the portrait and the
 * QR code; paintEvent draws the rest from the league's skin, from the metal frame inward and then
 * from top to bottom. Children are painted after their parent, so the halo, the ring and the
 * footer box end up beneath them. Positions come from the shared constants, and the QR code's
 * place is computed apart from the footer painted around it, so changes to one have to be carried
 * to the other.
 */
#include "features/user/profile/player_card_widget.h"

#include "core/app/app_paths.h"
#include "core/qr/kelvra_qr_code.h"
#include "core/user/league/league_skin.h"
#include "core/user/widgets/avatar_fallbacks.h"
#include "core/user/widgets/user_avatar_widget.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/tinted_svg.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QUrl>
#include <cmath>

namespace kelvra {

namespace {
using ui::FontWeight;

// Geometry of the 400 × 640 composition, top to bottom.
constexpr qreal kPlayerCardRadius = 24;
constexpr qreal kCardFrame = 2.5;     // the metal shows this thick around the inner area
// Equals (400 - 351) / 2, so panels centred by centredBox line up with content placed from this
// inset; it has to change together with kCardStatW.
constexpr qreal kCardSide = 24.5;     // content inset from the card's edges (351-wide panels)
constexpr qreal kCardTopBarY = 20;
constexpr qreal kCardTopBarH = 30;
// The hero square ends at 54 + 178 = 232, 6 above the title rule. The bands below follow closely:
// the rule ends at 256, the name runs from 262 to 296 and the username to 316.
constexpr qreal kCardHeroY = 54;
constexpr qreal kCardHeroSide = 178;
constexpr int kCardAvatarSide = 152;
constexpr qreal kCardRuleY = 238;
constexpr qreal kCardRuleH = 18;
constexpr qreal kCardNameY = 262;
constexpr qreal kCardNameH = 34;
constexpr qreal kCardUserY = 296;
constexpr qreal kCardUserH = 20;
// Upper end of the free space in which cardStatsTop centres the stats and the rank plates.
constexpr qreal kCardRoomTop = 322;
constexpr qreal kCardStatW = 351;
constexpr qreal kCardStatH = 78;
constexpr qreal kCardRankH = 42;
constexpr qreal kCardRankGap = 10;
constexpr qreal kCardFooterH = 80;
constexpr qreal kCardFooterBottom = 22;
constexpr qreal kCardBoxRadius = 14;
constexpr qreal kCardQrSide = 56;
constexpr qreal kCardQrPadding = 5;
constexpr qreal kCardQrRadius = 8;

constexpr qreal kCardIconSide = 17;
constexpr qreal kCardWordmarkH = 14;
constexpr qreal kCardPlateH = 26;
constexpr qreal kCardPip = 4.5;
constexpr qreal kCardPipGap = 4;

constexpr QRgb kCardBase = 0xFF1A1A1A;
constexpr QRgb kCardGold = 0xFFECC855;
constexpr QRgb kCardGrey = 0xFF9A9A9A;
constexpr qreal kCardBoxAlpha = 0.34;   // dark translucent boxes
constexpr qreal kCardBorderAlpha = 0.45;
constexpr qreal kCardPlateMix = 0.75;
constexpr qreal kCardHaloAlpha = 0.38;
constexpr qreal kCardRuleAlpha = 0.55;

// Glyphs of the line-icon font.
constexpr char32_t kCardXpGlyph = 0xE1B4;       // zap
constexpr char32_t kCardAccuracyGlyph = 0xE180; // target
constexpr char32_t kCardQuestionsGlyph = 0xE05F; // book-open
constexpr char32_t kCardStreakGlyph = 0xE0D2;   // flame
constexpr char32_t kCardNationalGlyph = 0xE0E8; // globe
constexpr char32_t kCardStateGlyph = 0xE111;    // map-pin
constexpr char32_t kCardFocusGlyph = 0xE1E0;    // timer
constexpr char32_t kCardAchievementGlyph = 0xE04F; // award
constexpr char32_t kCardLevelGlyph = 0xE191;    // trending-up
constexpr char32_t kCardCameraGlyph = 0xE064;   // camera

QFont cardFont(qreal px, FontWeight weight, qreal spacing = 0)
{
    return ui::font(ui::TextStyle{px, weight, spacing});
}

// Centres on the card's width, not on the widget's current one; y is the top edge.
QRectF centredBox(qreal y, qreal w, qreal h)
{
    return {(PlayerCardWidget::kSize.width() - w) / 2, y, w, h};
}

void paintDarkBox(QPainter &p, const QRectF &box, const QColor &primary)
{
    QColor border = primary;
    border.setAlphaF(kCardBorderAlpha);
    p.setPen(QPen(border, 1));
    p.setBrush(QColor(0, 0, 0, int(255 * kCardBoxAlpha)));
    // A pen straddles its path, so the half-pixel inset keeps the 1-wide border inside the box.
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kCardBoxRadius, kCardBoxRadius);
}

// Text wider than the box is cut with an ellipsis, so a box that should show its text whole must
// be at least as wide as the measured text.
void drawLine(QPainter &p, const QRectF &box, const QString &text, const QFont &font, const QColor &color,
              Qt::Alignment alignment)
{
    p.setFont(font);
    p.setPen(color);
    p.drawText(box, int(alignment | Qt::AlignVCenter), QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width()));
}
} // namespace

// The rank entries are built from m_data because the parameter has already been moved from, which
// needs m_data declared before m_ranks.
PlayerCardWidget::PlayerCardWidget(PlayerCardData data, const QString &webOrigin, QWidget *parent)
    : QWidget(parent), m_data(std::move(data)), m_ranks(rankEntries(m_data))
{
    setFixedSize(kSize);
    // Qt paints no background of its own, so the corners outside the rounded frame stay untouched.
    setAttribute(Qt::WA_NoSystemBackground);
    setAccessibleName(QStringLiteral("Carta de %1").arg(m_data.name));
    // The origin has to come without a trailing slash, since the path added here begins with one.
    m_profileAddress = webOrigin + QStringLiteral("/profile/") + m_data.username;
    // Only the host is kept for the footer. It is empty when the origin has none, and paintFooter
    // then leaves that line out.
    m_domain = QUrl(webOrigin).host();

    const LeagueSkin &skin = LeagueSkin::of(m_data.tier);
    const QRectF hero = centredBox(kCardHeroY, kCardHeroSide, kCardHeroSide);
    // The card never looks a portrait up: without a configuration it shows the initials.
    QWidget *avatar = nullptr;
    if (m_data.avatarConfig && m_data.avatarConfig->is_object() && !m_data.avatarConfig->empty()) {
        UserAvatarParams params;
        params.userId = m_data.userId;
        params.name = m_data.name;
        params.size = kCardAvatarSide;
        params.avatarConfig = m_data.avatarConfig;
        avatar = new UserAvatarWidget(params, this);
    } else {
        avatar = new InitialsAvatar(m_data.name, kCardAvatarSide, this);
    }
    // Centred by the widget's actual size. For a 152-wide portrait the hero's centre (200, 143)
    // gives a top left of (124, 67).
    avatar->move(QPointF(hero.center() - QPointF(avatar->width(), avatar->height()) / 2).toPoint());

    KelvraQrCodeOptions qr;
    qr.data = m_profileAddress;
    qr.size = kCardQrSide;
    qr.accent = skin.primary;
    qr.padding = kCardQrPadding;
    qr.radius = kCardQrRadius;
    auto *code = new KelvraQrCode(qr, this);
    code->setAccessibleName(QStringLiteral("QR do perfil"));
    const qreal footerTop = kSize.height() - kCardFooterBottom - kCardFooterH;
    // Centres the code in the square at the footer's left end: (80 - 56) / 2 = 12 from the left
    // and the top, so its top is at 538 + 12 = 550. paintFooter starts its text to the right of
    // that square.
    code->setGeometry(QRectF(kCardSide + (kCardFooterH - kCardQrSide) / 2, footerTop + (kCardFooterH - kCardQrSide) / 2,
                             kCardQrSide, kCardQrSide)
                          .toRect());
}

// The fraction is dropped first, so 999.9 prints as "999". From 1000 on one decimal is kept: 12345
// gives "12.3K" and 2500000 gives "2.5M". A negative value takes the plain branch and prints in
// full.
QString PlayerCardWidget::formatCompact(double value)
{
    const qint64 n = qint64(std::trunc(value));
    if (n >= 1'000'000)
        return QString::number(double(n) / 1'000'000, 'f', 1) + QLatin1Char('M');
    if (n < 1000)
        return QString::number(n);
    return QString::number(double(n) / 1000, 'f', 1) + QLatin1Char('K');
}

// The value has to be in percent already, as nothing is multiplied here: 87.5 gives "87.5%".
QString PlayerCardWidget::formatAccuracy(double value)
{
    return QString::number(value, 'f', 1) + QLatin1Char('%');
}

// Returns one or two entries, never none. National and state rank come first; weekly focus,
// achievements and level only fill what is left. A student with national rank 12, no other rank
// and 5 of 40 achievements gets "#12" and "5/40". With nothing but a level, that is the single
// entry.
QList<PlayerCardWidget::RankEntry> PlayerCardWidget::rankEntries(const PlayerCardData &d)
{
    QList<RankEntry> out;
    const auto position = [](int n) { return QStringLiteral("#%1").arg(n); };
    // A missing rank and a rank of 0 are treated alike: neither gets a plate.
    if (d.nationalXpRank.value_or(0) >= 1)
        out.append({kCardNationalGlyph, position(*d.nationalXpRank), QStringLiteral("BRASIL")});
    // The state's code stands in when there is no name. With neither, the rank is skipped, since
    // the plate would have no label.
    const std::optional<QString> state = d.stateName ? d.stateName : d.stateCode;
    if (d.stateXpRank.value_or(0) >= 1 && state && !state->isEmpty())
        out.append({kCardStateGlyph, position(*d.stateXpRank), state->toUpper()});
    if (out.size() < 2 && d.focusWeeklyNationalRank.value_or(0) >= 1)
        out.append({kCardFocusGlyph, position(*d.focusWeeklyNationalRank), QStringLiteral("FOCO NA SEMANA")});
    if (out.size() < 2 && d.achievementsTotal > 0)
        out.append({kCardAchievementGlyph, QStringLiteral("%1/%2").arg(d.achievementsUnlocked).arg(d.achievementsTotal),
                    QStringLiteral("CONQUISTAS")});
    if (out.size() < 2)
        out.append({kCardLevelGlyph, QStringLiteral("Nv. %1").arg(d.level), QStringLiteral("NÍVEL")});
    return out.mid(0, 2);
}

void PlayerCardWidget::paintEvent(QPaintEvent *)
{
    const LeagueSkin &skin = LeagueSkin::of(m_data.tier);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF card{QPointF(), QSizeF(kSize)};

    // Metal frame, then the inner area in the skin's background.
    p.setPen(Qt::NoPen);
    p.setBrush(skin.metal(card));
    // The whole card is filled with metal; the inner area painted over it leaves a frame 2.5 wide.
    p.drawRoundedRect(card, kPlayerCardRadius, kPlayerCardRadius);
    const QRectF inner = card.adjusted(kCardFrame, kCardFrame, -kCardFrame, -kCardFrame);
    QPainterPath clip;
    // The frame's width is taken off the radius too, 24 - 2.5 = 21.5, so both curves share a
    // centre and the frame stays equally thick round the corners.
    clip.addRoundedRect(inner, kPlayerCardRadius - kCardFrame, kPlayerCardRadius - kCardFrame);
    p.save();
    p.setClipPath(clip);
    p.fillRect(inner, skin.background(inner));

    // The halo behind the portrait.
    const QRectF hero = centredBox(kCardHeroY, kCardHeroSide, kCardHeroSide);
    // The halo fades out at radius 89, a little beyond the ring drawn next.
    QRadialGradient halo(hero.center(), kCardHeroSide / 2);
    QColor haloColor = skin.primary;
    haloColor.setAlphaF(kCardHaloAlpha);
    halo.setColorAt(0, haloColor);
    haloColor.setAlphaF(0);
    halo.setColorAt(1, haloColor);
    p.setBrush(halo);
    p.drawEllipse(hero);
    // The ring around the portrait.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(skin.primary, ui::space::Px3));
    // 152 / 2 + 4 = 80. With a pen 3 wide the ring covers 78.5 to 81.5, which leaves 2.5 free
    // around a portrait of radius 76.
    const qreal ring = kCardAvatarSide / 2.0 + ui::space::Px4;
    p.drawEllipse(hero.center(), ring, ring);

    paintTopBar(p);
    paintTitleRule(p);
    paintIdentity(p);
    paintStats(p);
    paintRanks(p);
    paintFooter(p);
    p.restore();
}

void PlayerCardWidget::paintTopBar(QPainter &p) const
{
    const LeagueSkin &skin = LeagueSkin::of(m_data.tier);
    // The pixmaps are requested for the device's pixel ratio, so the logo keeps its detail on
    // dense screens.
    const qreal dpr = devicePixelRatioF();
    const QString icon = AppPaths::asset(QStringLiteral("app_icons/icon_svg/icon.svg"));
    const QString wordmark = AppPaths::asset(QStringLiteral("app_icons/icon_svg/text_gold.svg"));
    const qreal midY = kCardTopBarY + kCardTopBarH / 2;
    const QSize iconSize{int(kCardIconSide), int(kCardIconSide)};
    p.drawPixmap(QPointF(kCardSide, midY - kCardIconSide / 2), ui::TintedSvg::pixmap(icon, iconSize, {}, dpr));
    const QSize markSize = ui::TintedSvg::sizeForHeight(wordmark, int(kCardWordmarkH));
    p.drawPixmap(QPointF(kCardSide + kCardIconSide + ui::space::Px6, midY - kCardWordmarkH / 2),
                 ui::TintedSvg::pixmap(wordmark, markSize, {}, dpr));

    // League plate: icon, name, a bar, the pips, in a pill ringed with the metal.
    const QFont nameFont = cardFont(11, FontWeight::Bold, 1.6);
    const QString name = skin.name.toUpper();
    const qreal nameW = QFontMetricsF(nameFont).horizontalAdvance(name);
    // Each pip brings its own trailing gap, 4.5 + 4 = 8.5, so three take 25.5. The last gap of 4
    // adds to the closing 8 and makes the right padding 12, like the left.
    const qreal pipsW = skin.order * (kCardPip + kCardPipGap);
    // This sum has to mirror the steps of x below. Without name and pips it is 12 + 14 + 6 + 8 + 1
    // + 8 + 8 = 57.
    const qreal plateW = ui::space::Px12 + 14 + ui::space::Px6 + nameW + ui::space::Px8 + 1 + ui::space::Px8 + pipsW
                         + ui::space::Px8;
    // Anchored at the right inset, so a longer name or more pips make the plate grow to the left.
    const QRectF plate(kSize.width() - kCardSide - plateW, midY - kCardPlateH / 2, plateW, kCardPlateH);
    ui::paintShadow(p, plate, kCardPlateH / 2, {ui::Rgba(skin.primary.rgba()).withAlpha(0.4), 0, 0, ui::space::Px8});
    p.setPen(Qt::NoPen);
    p.setBrush(skin.metal(plate));
    p.drawRoundedRect(plate, kCardPlateH / 2, kCardPlateH / 2);
    p.setBrush(blendColor(QColor::fromRgba(kCardBase), skin.deep, kCardPlateMix));
    // Insetting the dark fill by 1 leaves the metal beneath visible as a thin ring.
    const QRectF plateInside = plate.adjusted(1, 1, -1, -1);
    p.drawRoundedRect(plateInside, plateInside.height() / 2, plateInside.height() / 2);
    qreal x = plate.left() + ui::space::Px12;
    ui::IconGlyph{skin.icon, 13, skin.primary}.paint(p, QRectF(x, plate.top(), 14, plate.height()));
    x += 14 + ui::space::Px6;
    // The spare 1 in the width keeps rounding from making drawLine shorten a name measured to fit
    // exactly.
    drawLine(p, QRectF(x, plate.top(), nameW + 1, plate.height()), name, nameFont, skin.highlight, Qt::AlignLeft);
    x += nameW + ui::space::Px8;
    p.fillRect(QRectF(x, midY - ui::space::Px6, 1, ui::space::Px12), skin.primary);
    x += 1 + ui::space::Px8;
    // drawLine left its text colour as the pen, which would otherwise outline the pips.
    p.setPen(Qt::NoPen);
    p.setBrush(skin.primary);
    for (int i = 0; i < skin.order; ++i) {
        p.save();
        // Moving the origin to the pip's centre makes the 45 degree turn spin the square in place;
        // its diagonal of about 6.4 still fits the 8.5 step.
        p.translate(x + kCardPip / 2, midY);
        p.rotate(45);
        p.drawRect(QRectF(-kCardPip / 2, -kCardPip / 2, kCardPip, kCardPip));
        p.restore();
        x += kCardPip + kCardPipGap;
    }
}

void PlayerCardWidget::paintTitleRule(QPainter &p) const
{
    const LeagueSkin &skin = LeagueSkin::of(m_data.tier);
    const QFont font = cardFont(11, FontWeight::Bold, 3);
    const QString title = skin.title.toUpper();
    const qreal titleW = QFontMetricsF(font).horizontalAdvance(title);
    const QRectF band(kCardSide, kCardRuleY, kSize.width() - 2 * kCardSide, kCardRuleH);
    const qreal gap = ui::space::Px12;
    const qreal midY = band.center().y();
    // The two lines stop 12 short of the title on either side. A title 100 wide, centred at 200,
    // leaves them 24.5 to 138 and 262 to 375.5.
    const qreal leftEnd = band.center().x() - titleW / 2 - gap;
    const qreal rightStart = band.center().x() + titleW / 2 + gap;
    QColor clear = skin.primary;
    clear.setAlphaF(0);
    QColor near = skin.primary;
    near.setAlphaF(kCardRuleAlpha);
    // Each gradient spans exactly the line it fills, so the line is clear at the card's edge and
    // strongest next to the title.
    QLinearGradient left(band.left(), 0, leftEnd, 0);
    left.setColorAt(0, clear);
    left.setColorAt(1, near);
    p.fillRect(QRectF(band.left(), midY, leftEnd - band.left(), 1), left);
    QLinearGradient right(rightStart, 0, band.right(), 0);
    right.setColorAt(0, near);
    right.setColorAt(1, clear);
    p.fillRect(QRectF(rightStart, midY, band.right() - rightStart, 1), right);
    drawLine(p, band, title, font, skin.highlight, Qt::AlignHCenter);
}

void PlayerCardWidget::paintIdentity(QPainter &p) const
{
    const LeagueSkin &skin = LeagueSkin::of(m_data.tier);
    const QRectF nameBox(kCardSide, kCardNameY, kSize.width() - 2 * kCardSide, kCardNameH);
    const QFont font = cardFont(26, FontWeight::Bold, -0.3);
    const QString name = QFontMetricsF(font).elidedText(m_data.name, Qt::ElideRight, nameBox.width());
    // The name becomes a path so that it can be filled with a gradient running down the name box.
    QPainterPath path;
    const qreal w = QFontMetricsF(font).horizontalAdvance(name);
    // addText places the baseline, not the top, so the descent is taken off the box's bottom to
    // keep letters such as "g" inside.
    path.addText(QPointF(nameBox.center().x() - w / 2, nameBox.bottom() - QFontMetricsF(font).descent()), font, name);
    ui::paintShadow(p, path.boundingRect(), 0, {ui::Rgba(skin.primary.rgba()).withAlpha(0.35), 0, 0, ui::space::Px12});
    QLinearGradient fill(0, nameBox.top(), 0, nameBox.bottom());
    fill.setColorAt(0, Qt::white);
    fill.setColorAt(1, skin.highlight);
    p.fillPath(path, fill);
    drawLine(p, QRectF(kCardSide, kCardUserY, nameBox.width(), kCardUserH), QLatin1Char('@') + m_data.username,
             cardFont(13, FontWeight::Medium), QColor::fromRgba(kCardGrey), Qt::AlignHCenter);
}

namespace {
// Centres stats, gap and rank plates between the username and the footer. The room runs from 322
// to 640 - 22 - 80 - 8 = 530, which is 208; the block takes 78 + 10 + 42 = 130, so it starts at
// 322 + 39 = 361.
qreal cardStatsTop()
{
    const qreal room = PlayerCardWidget::kSize.height() - kCardFooterBottom - kCardFooterH - ui::space::Px8 - kCardRoomTop;
    return kCardRoomTop + (room - (kCardStatH + kCardRankGap + kCardRankH)) / 2;
}
} // namespace

// Four equal columns, 351 / 4 = 87.75 wide, each with icon, value and label at fixed offsets from
// the panel's top. The rows end at 68 of the 78 available.
void PlayerCardWidget::paintStats(QPainter &p) const
{
    const LeagueSkin &skin = LeagueSkin::of(m_data.tier);
    const QRectF panel = centredBox(cardStatsTop(), kCardStatW, kCardStatH);
    paintDarkBox(p, panel, skin.primary);
    struct Stat {
        char32_t icon;
        QString value;
        QString label;
    };
    const Stat stats[] = {
        {kCardXpGlyph, formatCompact(m_data.xp), QStringLiteral("XP TOTAL")},
        {kCardAccuracyGlyph, formatAccuracy(m_data.accuracy), QStringLiteral("PRECISÃO")},
        {kCardQuestionsGlyph, formatCompact(m_data.questionsAnswered), QStringLiteral("QUESTÕES")},
        {kCardStreakGlyph, QString::number(m_data.currentStreak), QStringLiteral("OFENSIVA")},
    };
    const qreal columnW = panel.width() / 4;
    for (int i = 0; i < 4; ++i) {
        const QRectF column(panel.left() + i * columnW, panel.top(), columnW, panel.height());
        ui::IconGlyph{stats[i].icon, 14, skin.primary}.paint(p, QRectF(column.left(), column.top() + 10, columnW, 16));
        drawLine(p, QRectF(column.left() + 4, column.top() + 28, columnW - 8, 24), stats[i].value,
                 cardFont(17, FontWeight::Bold), Qt::white, Qt::AlignHCenter);
        drawLine(p, QRectF(column.left() + 4, column.top() + 52, columnW - 8, 16), stats[i].label,
                 cardFont(8.5, FontWeight::SemiBold, 0.8), QColor::fromRgba(kCardGrey), Qt::AlignHCenter);
        // The first column has no divider, which leaves three, each on the left edge of its column
        // and fading out toward both ends.
        if (i > 0) {
            QLinearGradient divider(0, column.top() + 12, 0, column.bottom() - 12);
            QColor edge = skin.primary;
            edge.setAlphaF(0);
            QColor middle = skin.primary;
            middle.setAlphaF(kCardRuleAlpha);
            divider.setColorAt(0, edge);
            divider.setColorAt(0.5, middle);
            divider.setColorAt(1, edge);
            p.fillRect(QRectF(column.left(), column.top() + 12, 1, column.height() - 24), divider);
        }
    }
}

void PlayerCardWidget::paintRanks(QPainter &p) const
{
    const LeagueSkin &skin = LeagueSkin::of(m_data.tier);
    const qreal top = cardStatsTop() + kCardStatH + kCardRankGap;
    const qreal gap = ui::space::Px8;
    const int n = int(m_ranks.size());
    // rankEntries never returns an empty list, so n is at least 1 here. Two plates get (351 - 8) /
    // 2 = 171.5 each, and a single one takes the full 351.
    const qreal plateW = (kCardStatW - (n - 1) * gap) / n;
    const qreal left = (kSize.width() - kCardStatW) / 2;
    for (int i = 0; i < n; ++i) {
        const QRectF plate(left + i * (plateW + gap), top, plateW, kCardRankH);
        paintDarkBox(p, plate, skin.primary);
        ui::IconGlyph{m_ranks[i].icon, 15, skin.primary}.paint(p, QRectF(plate.left() + 10, plate.top(), 18, plate.height()));
        // The text starts 8 after the icon's box, 10 + 18 + 8 = 36, and the 44 taken off the width
        // leaves 8 free at the right.
        const QRectF text(plate.left() + 36, plate.top() + 5, plate.width() - 44, 18);
        drawLine(p, text, m_ranks[i].value, cardFont(13, FontWeight::Bold), Qt::white, Qt::AlignLeft);
        drawLine(p, text.translated(0, 16), m_ranks[i].label, cardFont(8.5, FontWeight::SemiBold, 0.8),
                 QColor::fromRgba(kCardGrey), Qt::AlignLeft);
    }
}

void PlayerCardWidget::paintFooter(QPainter &p) const
{
    const LeagueSkin &skin = LeagueSkin::of(m_data.tier);
    const qreal top = kSize.height() - kCardFooterBottom - kCardFooterH;
    const QRectF box(kCardSide, top, kSize.width() - 2 * kCardSide, kCardFooterH);
    paintDarkBox(p, box, skin.primary);
    // Skips the square that holds the QR code plus 4, which gives 24.5 + 80 + 4 = 108.5. With 12
    // kept free at the right, the text is 255 wide.
    const qreal x = box.left() + kCardFooterH + ui::space::Px4;
    const qreal w = box.right() - x - ui::space::Px12;
    ui::IconGlyph{kCardCameraGlyph, 13, skin.primary}.paint(p, QRectF(x, top + 14, 14, 18));
    // Only this line shares its row with the camera icon, so it alone is moved by 20 and narrowed
    // by the same amount.
    drawLine(p, QRectF(x + 20, top + 14, w - 20, 18), QStringLiteral("Aponte a câmera"), cardFont(13, FontWeight::Bold),
             Qt::white, Qt::AlignLeft);
    drawLine(p, QRectF(x, top + 34, w, 16), QStringLiteral("e veja meu perfil no Kelvra"), cardFont(11, FontWeight::Regular),
             QColor::fromRgba(kCardGrey), Qt::AlignLeft);
    if (!m_domain.isEmpty())
        drawLine(p, QRectF(x, top + 52, w, 16), m_domain, cardFont(11, FontWeight::SemiBold),
                 QColor::fromRgba(kCardGold), Qt::AlignLeft);
}

} // namespace kelvra

#include "moc_player_card_widget.cpp"
