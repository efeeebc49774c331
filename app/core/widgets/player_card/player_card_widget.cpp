/*
 * Draws the whole player card and plays its entrance once. The constructor prepares what the
 * painting reuses: the rank entries, the highlight, the profile address, the name's outline and
 * two child widgets, the portrait and the QR code. The first show starts one clock; on each step
 * the portrait gets its frame, the QR is shown or hidden and the card is asked to repaint.
 * Painting reads the same clock and asks partAt for the opacity, slide and scale of a part, so the
 * picture depends on the elapsed time and not on earlier frames.
 */
#include "core/widgets/player_card/player_card_widget.h"

#include "core/app/app_paths.h"
#include "core/auth/profile_links.h"
#include "core/qr/kelvra_qr_code.h"
#include "core/user/league/league_skin.h"
#include "core/utils/br_numbers.h"
#include "core/widgets/player_card/card_backdrop_painter.h"
#include "core/widgets/profile_level_ring.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/tinted_svg.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QPixmap>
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
constexpr qreal kCardSide = 24.5;     // content inset from the card's edges (351-wide panels)
constexpr qreal kCardTopBarY = 20;
constexpr qreal kCardTopBarH = 30;
constexpr qreal kCardHeroY = 54;
constexpr qreal kCardHeroSide = 178;
constexpr int kCardAvatarSide = 152;
constexpr qreal kCardRuleY = 234;
constexpr qreal kCardRuleH = 18;
constexpr qreal kCardNameY = 254;
constexpr qreal kCardNameH = 34;
constexpr qreal kCardUserY = 288;
constexpr qreal kCardUserH = 18;
constexpr qreal kCardRibbonY = 312;
constexpr qreal kCardRibbonH = 30;
constexpr qreal kCardRibbonMaxW = 330;
constexpr qreal kCardRoomTop = 348;
// Equals the card's width less both insets, 400 - 2 × 24.5. Change it together with kCardSide, or
// the panels no longer line up with the footer box.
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
constexpr qreal kCardRibbonBase = 0.34; // the ribbon's dark band
constexpr qreal kCardRibbonTint = 0.16;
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
constexpr char32_t kCardCameraGlyph = 0xE258;   // scan-line

QFont cardFont(qreal px, FontWeight weight, qreal spacing = 0)
{
    return ui::font(ui::TextStyle{px, weight, spacing});
}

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
    // The one-pixel border is centred on its path, so the path is drawn half a pixel inside to
    // keep the whole line within box.
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kCardBoxRadius, kCardBoxRadius);
}

// The text is cut with an ellipsis at the width of box, so a box measured from the text itself
// needs a little slack; such callers add 1.
void drawLine(QPainter &p, const QRectF &box, const QString &text, const QFont &font, const QColor &color,
              Qt::Alignment alignment)
{
    p.setFont(font);
    p.setPen(color);
    p.drawText(box, int(alignment | Qt::AlignVCenter), QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width()));
}
} // namespace

namespace {

// The portrait: the halo behind, the level ring in front. While its entrance runs the ring
// is hidden and drawn here at the entrance's scale and opacity.
class CardHeroAvatar : public QWidget {
public:
    CardHeroAvatar(const PlayerCardData &d, const LeagueSkin &skin, QWidget *parent) : QWidget(parent), m_halo{skin.primary}
    {
        setAttribute(Qt::WA_NoSystemBackground);
        ProfileLevelRingParams ring;
        ring.userId = d.userId;
        ring.name = d.name;
        ring.avatarConfig = d.avatarConfig;
        ring.xp = d.xp;
        ring.level = d.level;
        ring.size = kCardAvatarSide;
        ring.accent = skin.primary;
        m_ring = new ProfileLevelRing(ring, this);
        const QSize ringSize = m_ring->sizeHint();
        m_ring->setGeometry(QRect(QPoint((int(kCardHeroSide) - ringSize.width()) / 2, (int(kCardHeroSide) - ringSize.height()) / 2),
                                  ringSize));
        setFixedSize(int(kCardHeroSide), int(kCardHeroSide));
    }

    // Switches between two ways of showing the ring: the live child once the frame is at rest, a
    // picture drawn in paintEvent before that. Full opacity alone is not enough, because the
    // hero's fade ends at 500 ms while its scale runs on to 760.
    void setFrame(double opacity, double scale)
    {
        m_opacity = opacity;
        m_scale = scale;
        const bool settled = opacity >= 1 && std::abs(scale - 1) < 1e-9;
        if (settled != m_ring->isVisible())
            m_ring->setVisible(settled);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(m_opacity);
        const QPointF c(width() / 2.0, height() / 2.0);
        p.translate(c);
        p.scale(m_scale, m_scale);
        p.translate(-c);
        // The halo is drawn in either state, since no child widget shows it; the ring follows only
        // while its widget is hidden.
        m_halo.paint(p, QSizeF(size()));
        if (m_ring->isVisible())
            return;
        // The picture is made in device pixels and tagged with the ratio, so it is drawn at the
        // ring's logical size and stays sharp: at a ratio of 2, 100 logical pixels become 200.
        const qreal dpr = std::max<qreal>(1, devicePixelRatioF());
        QPixmap ring(m_ring->size() * dpr);
        ring.setDevicePixelRatio(dpr);
        ring.fill(Qt::transparent);
        m_ring->render(&ring, QPoint(), QRegion(), QWidget::DrawChildren);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(m_ring->pos(), ring);
    }

private:
    CardHaloPainter m_halo;
    ProfileLevelRing *m_ring = nullptr;
    double m_opacity = 0;
    double m_scale = 0.6;
};

struct CardPartTiming {
    int delay;
    int fade;
    int move;          // the slide's or the scale's duration
    double from;       // slide: share of the height; scale: starting scale
    QEasingCurve::Type curve;
    enum Kind { slide, scale, scaleX, fadeOnly } kind;
};

// The parts come in from top to bottom, and the rank strip starts with the last statistic. The
// footer finishes last, at 820 + 320 = 1140 ms, so kEntrance has to reach at least that, or the QR
// code, which waits for a fully opaque footer, would not appear.
CardPartTiming cardPartTiming(PlayerCardWidget::Part part)
{
    using P = PlayerCardWidget::Part;
    switch (part) {
    case P::topBar: return {0, 320, 340, -0.35, QEasingCurve::OutCubic, CardPartTiming::slide};
    case P::hero: return {120, 380, 640, 0.6, QEasingCurve::OutElastic, CardPartTiming::scale};
    case P::titleRule: return {340, 340, 420, 0.6, QEasingCurve::OutCubic, CardPartTiming::scaleX};
    case P::identity: return {400, 320, 320, 0.16, QEasingCurve::Linear, CardPartTiming::slide};
    case P::ribbon: return {500, 340, 360, 0.9, QEasingCurve::OutBack, CardPartTiming::scale};
    case P::stat0: return {580, 300, 300, 0.25, QEasingCurve::Linear, CardPartTiming::slide};
    case P::stat1: return {640, 300, 300, 0.25, QEasingCurve::Linear, CardPartTiming::slide};
    case P::stat2: return {700, 300, 300, 0.25, QEasingCurve::Linear, CardPartTiming::slide};
    case P::stat3: return {760, 300, 300, 0.25, QEasingCurve::Linear, CardPartTiming::slide};
    case P::rankStrip: return {760, 320, 320, 0.25, QEasingCurve::Linear, CardPartTiming::slide};
    case P::footer: return {820, 320, 320, 0, QEasingCurve::Linear, CardPartTiming::fadeOnly};
    }
    // Reached just for a value outside the enum; the zero durations make cardShare return 1, so
    // such a part shows at once, at rest.
    return {0, 0, 0, 0, QEasingCurve::Linear, CardPartTiming::fadeOnly};
}

// Progress from 0 to 1, held at the ends. With delay 640 and duration 300, 600 ms gives 0, 790
// gives 0.5 and 2000 gives 1. A duration of zero or less counts as finished, which also avoids the
// division.
double cardShare(double elapsed, int delay, int duration)
{
    if (duration <= 0)
        return 1;
    return std::clamp((elapsed - delay) / duration, 0.0, 1.0);
}

// Runs `paint` with the part's frame applied about `box`.
template<typename Paint>
void paintCardPart(QPainter &p, PlayerCardWidget::Part part, double elapsed, const QRectF &box, Paint paint)
{
    // A part whose delay has not passed has opacity 0 and is skipped, so its paint function is not
    // run.
    const PlayerCardWidget::PartFrame f = PlayerCardWidget::partAt(part, elapsed);
    if (f.opacity <= 0)
        return;
    p.save();
    p.setOpacity(p.opacity() * f.opacity);
    // The slide is a share of the box's height, so the box passed in sets the distance: the top
    // bar starts 0.35 × 30 = 10.5 pixels above its place.
    p.translate(0, f.slide * box.height());
    if (f.scale != 1 || f.scaleX != 1) {
        p.translate(box.center());
        p.scale(f.scale * f.scaleX, f.scale);
        p.translate(-box.center());
    }
    paint();
    p.restore();
}

QRectF cardNameBox()
{
    return {kCardSide, kCardNameY, PlayerCardWidget::kSize.width() - 2 * kCardSide, kCardNameH};
}

// The name's outline, centred on the name line and elided to it.
QPainterPath cardNamePath(const QString &fullName)
{
    const QRectF nameBox = cardNameBox();
    const QFont font = cardFont(26, FontWeight::Bold, -0.3);
    const QString name = QFontMetricsF(font).elidedText(fullName, Qt::ElideRight, nameBox.width());
    QPainterPath path;
    const qreal w = QFontMetricsF(font).horizontalAdvance(name);
    // addText takes the left end of the baseline, so the font's descent is subtracted from the
    // bottom of the box to leave room for letters such as g.
    path.addText(QPointF(nameBox.center().x() - w / 2, nameBox.bottom() - QFontMetricsF(font).descent()), font, name);
    return path;
}
} // namespace

// m_ranks and m_highlight are computed from m_data, so m_data has to be declared before them in
// the class: members are initialised in declaration order, and data itself is already moved from.
PlayerCardWidget::PlayerCardWidget(PlayerCardData data, const QString &webOrigin, QWidget *parent)
    : QWidget(parent), m_data(std::move(data)), m_ranks(rankEntries(m_data)), m_highlight(CardHighlight::pick(m_data))
{
    setFixedSize(kSize);
    setAttribute(Qt::WA_NoSystemBackground);
    setAccessibleName(QStringLiteral("Carta de %1").arg(m_data.name));
    // Without a site the QR opens the profile in the application, through its own scheme;
    // no address is printed then.
    m_profileAddress = webOrigin.isEmpty() ? ProfileLinks::appLinkFor(m_data.username) : profileAddressFor(webOrigin, m_data.username);
    // An empty origin has no host, and paintFooter then leaves the line out.
    m_domain = QUrl(webOrigin).host();
    // Made once: the outline Qt gives for a text shifts by a fraction of a pixel with what
    // the font drew last, and a repaint must show the very name the first paint showed.
    m_namePath = cardNamePath(m_data.name);

    const LeagueSkin &skin = LeagueSkin::of(m_data.tier);
    const QRectF hero = centredBox(kCardHeroY, kCardHeroSide, kCardHeroSide);
    auto *heroView = new CardHeroAvatar(m_data, skin, this);
    heroView->move(hero.topLeft().toPoint());
    m_hero = heroView;

    KelvraQrCodeOptions qr;
    qr.data = m_profileAddress;
    qr.size = kCardQrSide;
    qr.accent = skin.primary;
    qr.padding = kCardQrPadding;
    qr.radius = kCardQrRadius;
    auto *code = new KelvraQrCode(qr, this);
    code->setAccessibleName(QStringLiteral("QR do perfil"));
    code->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The QR sits centred in a square of the footer's height at its left end: the footer starts at
    // 640 - 22 - 80 = 538, and the margin is (80 - 56) / 2 = 12, so the code's top is at 550.
    // paintFooter leaves the same square free.
    const qreal footerTop = kSize.height() - kCardFooterBottom - kCardFooterH;
    code->setGeometry(QRectF(kCardSide + (kCardFooterH - kCardQrSide) / 2, footerTop + (kCardFooterH - kCardQrSide) / 2,
                             kCardQrSide, kCardQrSide)
                          .toRect());
    m_qr = code;
    // The state before the entrance. The code is hidden by an explicit call, so showing the card
    // does not bring it up with the other children.
    heroView->setFrame(0, 0.6);
    code->hide();
}

// The name is percent-encoded as one path segment, so "a/b" becomes "a%2Fb" and a space %20. The
// origin should come without a closing slash, which would be doubled.
QString PlayerCardWidget::profileAddressFor(const QString &webOrigin, const QString &username)
{
    return webOrigin + QStringLiteral("/profile/") + QString::fromLatin1(QUrl::toPercentEncoding(username));
}

// Depends on nothing but its arguments, so the painting and the clock's step get the same frame
// for the same time. Example: the title rule at 550 ms is halfway, (550 - 340) / 420 = 0.5;
// OutCubic turns that into 0.875, and scaleX becomes 0.6 + 0.4 × 0.875 = 0.95.
PlayerCardWidget::PartFrame PlayerCardWidget::partAt(Part part, double elapsed)
{
    const CardPartTiming t = cardPartTiming(part);
    PartFrame f;
    f.opacity = QEasingCurve(QEasingCurve::Linear).valueForProgress(cardShare(elapsed, t.delay, t.fade));
    // OutElastic and OutBack pass 1 before they settle, so scale can rise above 1 for a while; the
    // opacity has its own linear course and stays within 0 and 1.
    const double moved = QEasingCurve(t.curve).valueForProgress(cardShare(elapsed, t.delay, t.move));
    switch (t.kind) {
    case CardPartTiming::slide:
        f.slide = t.from * (1 - moved);
        break;
    case CardPartTiming::scale:
        f.scale = t.from + (1 - t.from) * moved;
        break;
    case CardPartTiming::scaleX:
        f.scaleX = t.from + (1 - t.from) * moved;
        break;
    case CardPartTiming::fadeOnly:
        break;
    }
    return f;
}

// Goes from 0 to 1 over the first 1100 ms, fast at first: half the time, 550 ms, already gives
// 0.875. Later times stay at 1, so the statistics end on their true values.
double PlayerCardWidget::countUpAt(double elapsed)
{
    return QEasingCurve(QEasingCurve::OutCubic).valueForProgress(std::clamp(elapsed / 1100.0, 0.0, 1.0));
}

void PlayerCardWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A card that is hidden and shown again does not start its entrance a second time.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    ui::AnimationOptions options;
    // The clock runs linearly from 0 to kEntrance in as many milliseconds, so its value is the
    // elapsed time. The curves belong to the parts in partAt, and easing here would bend them
    // twice.
    options.easing = QEasingCurve::Linear;
    const auto step = [this] {
        const PartFrame hero = partAt(Part::hero, m_clock.value());
        static_cast<CardHeroAvatar *>(m_hero)->setFrame(hero.opacity, hero.scale);
        // The QR is a widget of its own and does not share the footer's painted fade, so it
        // appears at once when the footer is fully opaque, at 1140 ms.
        m_qr->setVisible(!m_profileAddress.isEmpty() && partAt(Part::footer, m_clock.value()).opacity >= 1);
        update();
    };
    m_clock.start(step, 0, kEntrance, std::chrono::milliseconds(kEntrance), options);
}

QString PlayerCardWidget::formatCompact(double value)
{
    // Cuts the fraction off so that a value still counting up does not run ahead of itself: 999.9
    // is passed on as 999.
    return brCompact(qint64(std::trunc(value)));
}

QString PlayerCardWidget::formatAccuracy(double value)
{
    return brPercent(value, 1);
}

// Fills the strip's two places in order of preference; the later kinds come in just while a place
// is free. The level entry needs no position or achievement, so the list holds one or two entries
// and never none, which paintRanks needs for its division. A record without positions or
// achievements gets the level alone.
QList<PlayerCardWidget::RankEntry> PlayerCardWidget::rankEntries(const PlayerCardData &d)
{
    QList<RankEntry> out;
    const auto position = [](int n) { return QStringLiteral("#%1").arg(n); };
    if (d.nationalXpRank.value_or(0) >= 1)
        out.append({kCardNationalGlyph, position(*d.nationalXpRank), QStringLiteral("GERAL · BRASIL")});
    // The board's period leads ("GERAL", all time, as the league's tab says); a state name
    // too long to follow it on the strip gives way to its code.
    constexpr qsizetype kStateNameFits = 12;
    std::optional<QString> state = d.stateName ? d.stateName : d.stateCode;
    // "Minas Gerais" has 12 characters and stays, "Mato Grosso do Sul" has 18 and is replaced by
    // its code. Without a code the long name is kept, and drawLine shortens it where it does not
    // fit.
    if (state && state->size() > kStateNameFits && d.stateCode && !d.stateCode->isEmpty())
        state = d.stateCode;
    if (d.stateXpRank.value_or(0) >= 1 && state && !state->isEmpty())
        out.append({kCardStateGlyph, position(*d.stateXpRank), QStringLiteral("GERAL · ") + state->toUpper()});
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

    // Metal frame with its glow, then the inner area in the skin's background and art.
    ui::paintShadow(p, card, kPlayerCardRadius, {ui::Rgba(skin.primary.rgba()).withAlpha(0.25), 0, 0, ui::space::Px16});
    p.setPen(Qt::NoPen);
    p.setBrush(skin.metal(card));
    p.drawRoundedRect(card, kPlayerCardRadius, kPlayerCardRadius);
    const QRectF inner = card.adjusted(kCardFrame, kCardFrame, -kCardFrame, -kCardFrame);
    QPainterPath clip;
    // The inner radius is smaller by the rim, 24 - 2.5 = 21.5, so both corners share a centre and
    // the rim keeps its thickness round the bend.
    clip.addRoundedRect(inner, kPlayerCardRadius - kCardFrame, kPlayerCardRadius - kCardFrame);
    p.save();
    p.setClipPath(clip);
    p.fillRect(inner, skin.background(inner));
    // CardBackdropPainter gets a size and no position, so the origin is moved to the inner area
    // for this one call and restored before the parts, which use card coordinates.
    p.save();
    p.translate(inner.topLeft());
    CardBackdropPainter{&skin}.paint(p, inner.size());
    p.restore();

    const double t = m_clock.value();
    paintCardPart(p, Part::topBar, t, QRectF(0, kCardTopBarY, kSize.width(), kCardTopBarH), [&] { paintTopBar(p); });
    paintCardPart(p, Part::titleRule, t, QRectF(0, kCardRuleY, kSize.width(), kCardRuleH), [&] { paintTitleRule(p); });
    paintCardPart(p, Part::identity, t, QRectF(0, kCardNameY, kSize.width(), kCardUserY + kCardUserH - kCardNameY),
                  [&] { paintIdentity(p); });
    paintCardPart(p, Part::ribbon, t, QRectF(0, kCardRibbonY, kSize.width(), kCardRibbonH), [&] { paintRibbon(p); });
    // These two apply their part frames themselves: the statistics have one per column, and the
    // rank strip works out its own box.
    paintStats(p);
    paintRanks(p);
    paintCardPart(p, Part::footer, t, QRectF(0, kSize.height() - kCardFooterBottom - kCardFooterH, kSize.width(), kCardFooterH),
                  [&] { paintFooter(p); });
    p.restore();
}

void PlayerCardWidget::paintRibbon(QPainter &p) const
{
    const QColor color = m_highlight.color;
    const QFont font = cardFont(12.5, FontWeight::Bold);
    const qreal iconW = 14;
    // The room for text is the widest ribbon less its padding, icon and gap. The label is cut to
    // that first, so the band can then shrink to fit the text.
    const qreal maxText = kCardRibbonMaxW - 2 * ui::space::Px16 - iconW - ui::space::Px8;
    const QString label = QFontMetricsF(font).elidedText(m_highlight.label, Qt::ElideRight, maxText);
    const qreal textW = QFontMetricsF(font).horizontalAdvance(label);
    const qreal w = std::min(kCardRibbonMaxW, textW + iconW + ui::space::Px8 + 2 * ui::space::Px16);
    const QRectF band = centredBox(kCardRibbonY, w, kCardRibbonH);
    ui::paintShadow(p, band, kCardRibbonH / 2, {ui::Rgba(color.rgba()).withAlpha(0.22), 0, 0, ui::space::Px8});
    const QColor base(0, 0, 0, int(255 * kCardRibbonBase));
    QLinearGradient fill(band.left(), 0, band.right(), 0);
    fill.setColorAt(0, base);
    fill.setColorAt(0.5, blendColor(base, color, kCardRibbonTint));
    fill.setColorAt(1, base);
    QColor border = color;
    border.setAlphaF(kCardBorderAlpha);
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(band.adjusted(0.5, 0.5, -0.5, -0.5), kCardRibbonH / 2, kCardRibbonH / 2);
    const qreal x = band.center().x() - (textW + iconW + ui::space::Px8) / 2;
    ui::IconGlyph::of(m_highlight.icon, 12, color).paint(p, QRectF(x, band.top(), iconW, band.height()));
    drawLine(p, QRectF(x + iconW + ui::space::Px8, band.top(), textW + 1, band.height()), label, font, color, Qt::AlignLeft);
}

void PlayerCardWidget::paintTopBar(QPainter &p) const
{
    const LeagueSkin &skin = LeagueSkin::of(m_data.tier);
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
    const qreal pipsW = skin.order * (kCardPip + kCardPipGap);
    // This sum has to mirror the steps of x further down, since the plate is placed by its right
    // edge at 400 - 24.5 = 375.5 and grows to the left with the name and the pips. An order of 3
    // adds 3 × 8.5 = 25.5 for the pips.
    const qreal plateW = ui::space::Px12 + 14 + ui::space::Px6 + nameW + ui::space::Px8 + 1 + ui::space::Px8 + pipsW
                         + ui::space::Px8;
    const QRectF plate(kSize.width() - kCardSide - plateW, midY - kCardPlateH / 2, plateW, kCardPlateH);
    ui::paintShadow(p, plate, kCardPlateH / 2, {ui::Rgba(skin.primary.rgba()).withAlpha(0.4), 0, 0, ui::space::Px8});
    p.setPen(Qt::NoPen);
    // The ring is what remains of the metal pill after a dark pill one pixel smaller on each side
    // is painted over it.
    p.setBrush(skin.metal(plate));
    p.drawRoundedRect(plate, kCardPlateH / 2, kCardPlateH / 2);
    p.setBrush(blendColor(QColor::fromRgba(kCardBase), skin.deep, kCardPlateMix));
    const QRectF plateInside = plate.adjusted(1, 1, -1, -1);
    p.drawRoundedRect(plateInside, plateInside.height() / 2, plateInside.height() / 2);
    qreal x = plate.left() + ui::space::Px12;
    ui::IconGlyph{skin.icon, 13, skin.primary}.paint(p, QRectF(x, plate.top(), 14, plate.height()));
    x += 14 + ui::space::Px6;
    drawLine(p, QRectF(x, plate.top(), nameW + 1, plate.height()), name, nameFont, skin.highlight, Qt::AlignLeft);
    x += nameW + ui::space::Px8;
    p.fillRect(QRectF(x, midY - ui::space::Px6, 1, ui::space::Px12), skin.primary);
    x += 1 + ui::space::Px8;
    // drawLine left a text pen behind; without this reset the pips would get an outline.
    p.setPen(Qt::NoPen);
    p.setBrush(skin.primary);
    for (int i = 0; i < skin.order; ++i) {
        p.save();
        // Each pip is a square turned by 45 degrees about its own centre, hence the move to that
        // centre and the rectangle around the origin.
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
    const qreal leftEnd = band.center().x() - titleW / 2 - gap;
    const qreal rightStart = band.center().x() + titleW / 2 + gap;
    QColor clear = skin.primary;
    clear.setAlphaF(0);
    QColor near = skin.primary;
    near.setAlphaF(kCardRuleAlpha);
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
    const QRectF nameBox = cardNameBox();
    // The glow goes down first, so the filled outline stays on top. The outline already lies in
    // card coordinates and needs no offset.
    ui::paintShadow(p, m_namePath.boundingRect(), 0, {ui::Rgba(skin.primary.rgba()).withAlpha(0.35), 0, 0, ui::space::Px12});
    QLinearGradient fill(0, nameBox.top(), 0, nameBox.bottom());
    fill.setColorAt(0, Qt::white);
    fill.setColorAt(1, skin.highlight);
    p.fillPath(m_namePath, fill);
    drawLine(p, QRectF(kCardSide, kCardUserY, nameBox.width(), kCardUserH), QLatin1Char('@') + m_data.username,
             cardFont(13, FontWeight::Medium), QColor::fromRgba(kCardGrey), Qt::AlignHCenter);
}

namespace {
// The block of statistics, gap and rank strip is 78 + 10 + 42 = 130 high and is centred between
// 348 and the footer's top less Px8. paintStats and paintRanks both start from this value, so they
// move together when a height changes.
qreal cardStatsTop()
{
    const qreal room = PlayerCardWidget::kSize.height() - kCardFooterBottom - kCardFooterH - ui::space::Px8 - kCardRoomTop;
    return kCardRoomTop + (room - (kCardStatH + kCardRankGap + kCardRankH)) / 2;
}
} // namespace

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
    // Every value counts up from 0 through its own format.
    const double share = countUpAt(m_clock.value());
    // The four numbers are multiplied by share before formatting: at share 0.5 a streak of 7 shows
    // 3, and at 1 the record's own values are formatted.
    const Stat stats[] = {
        {kCardXpGlyph, formatCompact(m_data.xp * share), QStringLiteral("XP TOTAL")},
        {kCardAccuracyGlyph, formatAccuracy(m_data.accuracy * share), QStringLiteral("PRECISÃO")},
        {kCardQuestionsGlyph, formatCompact(m_data.questionsAnswered * share), QStringLiteral("QUESTÕES")},
        {kCardStreakGlyph, QString::number(qint64(std::trunc(m_data.currentStreak * share))), QStringLiteral("OFENSIVA")},
    };
    constexpr Part kStatParts[] = {Part::stat0, Part::stat1, Part::stat2, Part::stat3};
    // Columns are 351 / 4 = 87.75 wide. stats and kStatParts are read by the same index, so their
    // orders must agree and both need four rows.
    const qreal columnW = panel.width() / 4;
    for (int i = 0; i < 4; ++i) {
        const QRectF column(panel.left() + i * columnW, panel.top(), columnW, panel.height());
        paintCardPart(p, kStatParts[i], m_clock.value(), column, [&] {
            ui::IconGlyph{stats[i].icon, 14, skin.primary}.paint(p, QRectF(column.left(), column.top() + 10, columnW, 16));
            drawLine(p, QRectF(column.left() + 4, column.top() + 28, columnW - 8, 24), stats[i].value,
                     cardFont(17, FontWeight::Bold), Qt::white, Qt::AlignHCenter);
            drawLine(p, QRectF(column.left() + 4, column.top() + 52, columnW - 8, 16), stats[i].label,
                     cardFont(8.5, FontWeight::SemiBold, 0.8), QColor::fromRgba(kCardGrey), Qt::AlignHCenter);
        });
        // The first column has no line on its left, which gives three dividers. They are drawn
        // outside the column's part and so do not fade in with it.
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
    // The width is shared after taking off the gaps: one entry fills all 351, two split what is
    // left of it. n is at least 1 by the way rankEntries builds the list.
    const qreal plateW = (kCardStatW - (n - 1) * gap) / n;
    const qreal left = (kSize.width() - kCardStatW) / 2;
    paintCardPart(p, Part::rankStrip, m_clock.value(), QRectF(left, top, kCardStatW, kCardRankH), [&] {
        for (int i = 0; i < n; ++i) {
            const QRectF plate(left + i * (plateW + gap), top, plateW, kCardRankH);
            paintDarkBox(p, plate, skin.primary);
            ui::IconGlyph{m_ranks[i].icon, 15, skin.primary}.paint(p, QRectF(plate.left() + 10, plate.top(), 18, plate.height()));
            const QRectF text(plate.left() + 36, plate.top() + 5, plate.width() - 44, 18);
            drawLine(p, text, m_ranks[i].value, cardFont(13, FontWeight::Bold), Qt::white, Qt::AlignLeft);
            drawLine(p, text.translated(0, 16), m_ranks[i].label, cardFont(8.5, FontWeight::SemiBold, 0.8),
                     QColor::fromRgba(kCardGrey), Qt::AlignLeft);
        }
    });
}

void PlayerCardWidget::paintFooter(QPainter &p) const
{
    const LeagueSkin &skin = LeagueSkin::of(m_data.tier);
    const qreal top = kSize.height() - kCardFooterBottom - kCardFooterH;
    const QRectF box(kCardSide, top, kSize.width() - 2 * kCardSide, kCardFooterH);
    paintDarkBox(p, box, skin.primary);
    // The text begins after a square of the footer's height, the place where the constructor put
    // the QR code.
    const qreal x = box.left() + kCardFooterH + ui::space::Px4;
    const qreal w = box.right() - x - ui::space::Px12;
    ui::IconGlyph{kCardCameraGlyph, 13, skin.primary}.paint(p, QRectF(x, top + 14, 14, 18));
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
