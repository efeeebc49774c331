/*
 * Draws a tappable banner in the colour of a student's league and, unless given another handler,
 * opens the player card screen from it. The constructor turns the level into a tier and the tier
 * into a look and a text colour, and only then builds BannerContent, which reads those values back
 * through the banner's accessors. The content and the press handler go into a glow card that fills
 * the banner. Height runs the other way: BannerContent measures its three lines for a width, and
 * the banner passes on the height its card reports.
 */
#include "features/user/profile/player_card/player_card_entry_banner.h"

#include "core/user/league/league_skin.h"
#include "core/widgets/glow_card.h"
#include "core/widgets/profile_cover/profile_cover_view.h" // relativeLuminance
#include "features/user/profile/player_card/player_card_screen.h"
#include "platform/async/async.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/text_block.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace kelvra {

namespace {

using ui::FontWeight;

constexpr QRgb kBannerDark = 0xFF1A1A1A;
constexpr double kBannerLightFrom = 0.45;
// Share of the dark base in the colour at the far end of the gradient.
constexpr double kBannerShade = 0.55;
constexpr char32_t kBannerArrow = 0xE049;

// The padding becomes the glow card's margins, while the emblem side and the title size go to
// BannerContent.
struct BannerMetrics {
    int padding;
    qreal emblem;
    qreal title;
};

BannerMetrics bannerMetrics(bool desktop)
{
    return desktop ? BannerMetrics{22, 52, 19} : BannerMetrics{18, 46, 17};
}

// The banner's inside: emblem, the three lines and the pill, painted.
class BannerContent : public QWidget {
public:
    // m_title takes its size from m_metrics, so m_metrics has to stay declared above it: members
    // are initialised in declaration order.
    BannerContent(const PlayerCardEntryBanner &banner, BannerTierLook look, bool desktop)
        : m_look(std::move(look)), m_fg(banner.foreground()), m_metrics(bannerMetrics(desktop)),
          m_eyebrow(banner.eyebrow(), ui::TextStyle{11, FontWeight::Bold, 1.4}),
          m_title(QStringLiteral("Sua Carta Kelvra"), ui::TextStyle{m_metrics.title, FontWeight::Bold, -0.2}),
          m_body(banner.body(), ui::TextStyle{13, FontWeight::Regular, 0, 1.35})
    {
        // Presses pass through to the glow card around this widget, which holds the handler.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_eyebrow.setMaxLines(1);
        m_title.setMaxLines(1);
        m_body.setMaxLines(2);
    }
    [[nodiscard]] QSize sizeHint() const override { return {320, heightForWidth(320)}; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // The lines are measured at the width left beside emblem and pill, with 2 between them. The
    // emblem's side is the lower bound, so short text still gives 52 on desktop, and rounding up
    // keeps a fraction from cutting the last line.
    [[nodiscard]] int heightForWidth(int width) const override
    {
        const qreal textW = textWidth(width);
        const qreal textH = m_eyebrow.layout(textW) + 2 + m_title.layout(textW) + 2 + m_body.layout(textW);
        return int(std::ceil(std::max(m_metrics.emblem, textH)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal e = m_metrics.emblem;
        const QRectF emblem(0, (height() - e) / 2, e, e);
        QColor wash = m_fg;
        wash.setAlphaF(0.14f);
        QColor edge = m_fg;
        edge.setAlphaF(0.32f);
        p.setPen(QPen(edge, 1));
        p.setBrush(wash);
        // The half-pixel inset keeps the 1-wide outline within the emblem's square.
        p.drawRoundedRect(emblem.adjusted(0.5, 0.5, -0.5, -0.5), e * 0.3, e * 0.3);
        ui::IconGlyph{m_look.icon, e * 0.5, m_fg}.paint(p, emblem);

        // The pill at the right, vertically centred; only its arrow where the title would
        // not fit beside the whole pill.
        const QFont pillFont = ui::font(ui::TextStyle{12, FontWeight::Bold});
        const QString pillText = QStringLiteral("Ver carta");
        const bool compact = compactPill(width());
        const qreal pillW = pillWidth(compact);
        const QRectF pill(width() - pillW, (height() - 30) / 2, pillW, 30);
        p.setPen(QPen(edge, 1));
        p.setBrush(wash);
        p.drawRoundedRect(pill, 15, 15);
        if (compact) {
            ui::IconGlyph{kBannerArrow, 14, m_fg}.paint(p, pill);
        } else {
            p.setFont(pillFont);
            p.setPen(m_fg);
            // The right inset is 12 of padding plus 18 for the arrow, 14 wide after a gap of 4.
            // With the 12 on the left this makes the 42 that pillWidth adds to the text, so the
            // numbers have to change together.
            p.drawText(pill.adjusted(12, 0, -12 - 18, 0), Qt::AlignVCenter | Qt::AlignLeft, pillText);
            ui::IconGlyph{kBannerArrow, 14, m_fg}.paint(p, QRectF(pill.right() - 12 - 14, pill.top(), 14, pill.height()));
        }

        const qreal textW = textWidth(width());
        // The same sum as in heightForWidth; if the two differ, the block no longer fits the
        // height the layout was asked for.
        const qreal textH = m_eyebrow.layout(textW) + 2 + m_title.layout(textW) + 2 + m_body.layout(textW);
        qreal y = (height() - textH) / 2;
        const qreal x = e + 14;
        QColor soft = m_fg;
        soft.setAlphaF(0.82f);
        m_eyebrow.paint(p, QPointF(x, y), soft);
        y += m_eyebrow.height() + 2;
        m_title.paint(p, QPointF(x, y), m_fg);
        y += m_title.height() + 2;
        m_body.paint(p, QPointF(x, y), soft);
    }

private:
    [[nodiscard]] static qreal pillWidth(bool compact)
    {
        if (compact)
            return 30;
        return QFontMetricsF(ui::font(ui::TextStyle{12, FontWeight::Bold})).horizontalAdvance(QStringLiteral("Ver carta")) + 42;
    }
    // Takes off the emblem, 14 between emblem and text, 12 between text and pill, and the pill. On
    // desktop a width of 320 with the compact pill leaves 320 - 52 - 14 - 12 - 30 = 212.
    [[nodiscard]] qreal roomBeside(int width, bool compact) const
    {
        return width - m_metrics.emblem - 14 - 12 - pillWidth(compact);
    }
    // "Sua Carta Kelvra" is never cut: a narrow banner (the desktop's side column) keeps
    // only the pill's arrow.
    [[nodiscard]] bool compactPill(int width) const
    {
        // Text and style have to match m_title, or the measured width is not the one painted. The
        // test uses the full pill's room whichever pill ends up shown, so the answer cannot flip
        // with its own result.
        const qreal title = QFontMetricsF(ui::font(ui::TextStyle{m_metrics.title, FontWeight::Bold, -0.2}))
                                .horizontalAdvance(QStringLiteral("Sua Carta Kelvra"));
        return roomBeside(width, false) < title + 2;
    }
    // The floor of 40 keeps the layout width positive when the banner is narrower than its fixed
    // parts.
    [[nodiscard]] qreal textWidth(int width) const { return std::max<qreal>(40, roomBeside(width, compactPill(width))); }

    BannerTierLook m_look;
    QColor m_fg;
    BannerMetrics m_metrics;
    // Laid out on demand by the const measures as well as by paint.
    mutable ui::TextBlock m_eyebrow;
    mutable ui::TextBlock m_title;
    mutable ui::TextBlock m_body;
};

} // namespace

BannerTierLook PlayerCardEntryBanner::lookOf(LeagueTier tier)
{
    switch (tier) {
    case LeagueTier::bronze:
        return {QColor::fromRgba(0xFFCD7F32), QStringLiteral("Bronze"), 0xE158};
    case LeagueTier::prata:
        return {QColor::fromRgba(0xFFC0C0C0), QStringLiteral("Prata"), 0xE04F};
    case LeagueTier::ouro:
        return {QColor::fromRgba(0xFFECC855), QStringLiteral("Ouro"), 0xE36F};
    case LeagueTier::platina:
        return {QColor::fromRgba(0xFFA0E9E0), QStringLiteral("Platina"), 0xE242};
    case LeagueTier::diamante:
        return {QColor::fromRgba(0xFF4FC3E0), QStringLiteral("Diamante"), 0xE242};
    case LeagueTier::mestre:
        return {QColor::fromRgba(0xFFD66BFF), QStringLiteral("Mestre"), 0xE1D6};
    }
    // Reached only by a value outside the enumerators, which then looks like bronze.
    return {QColor::fromRgba(0xFFCD7F32), QStringLiteral("Bronze"), 0xE158};
}

// Silver, 0xC0C0C0, has a luminance of about 0.53 and gets dark text; bronze, at about 0.28, gets
// white. Diamante lies just over the limit at about 0.46, so a small change to its colour or to
// the limit would flip its text.
QColor PlayerCardEntryBanner::foregroundOn(const QColor &color)
{
    return ProfileCoverView::relativeLuminance(color) > kBannerLightFrom ? QColor::fromRgba(kBannerDark) : QColor(Qt::white);
}

PlayerCardEntryBanner::PlayerCardEntryBanner(int level, bool isDesktop, std::function<void()> onOpen, QWidget *parent)
    : QWidget(parent), m_level(level), m_desktop(isDesktop), m_tier(tierForLevel(level))
{
    // Tier and foreground have to be set before BannerContent is built below, because its
    // constructor copies foreground(), eyebrow() and body() once and does not ask again.
    const BannerTierLook look = lookOf(m_tier);
    m_foreground = foregroundOn(look.color);
    QLinearGradient gradient(0, 0, 1, 1);
    gradient.setColorAt(0, look.color);
    gradient.setColorAt(1, blendColor(look.color, QColor::fromRgba(kBannerDark), kBannerShade));
    if (!onOpen)
        onOpen = [this] { fireAndForget(PlayerCardScreen::push(this), "PlayerCardScreen.push"); };
    const int pad = bannerMetrics(isDesktop).padding;
    m_card = new GlowCard(new BannerContent(*this, look, isDesktop), gradient, look.icon, std::move(onOpen),
                          QMargins(pad, pad, pad, pad), this);
    m_card->setAccessibleName(QStringLiteral("Sua Carta Kelvra"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString PlayerCardEntryBanner::eyebrow() const
{
    return (QStringLiteral("Liga ") + lookOf(m_tier).title).toUpper();
}

QString PlayerCardEntryBanner::body() const
{
    return QStringLiteral("Nível %1. Veja como ela está e compartilhe.").arg(m_level);
}

int PlayerCardEntryBanner::heightForWidth(int width) const
{
    return m_card->heightForWidth(width);
}

QSize PlayerCardEntryBanner::sizeHint() const
{
    const int w = m_desktop ? 560 : 360;
    return {w, heightForWidth(w)};
}

// No layout manages the card, so each resize has to stretch it over the banner by hand.
void PlayerCardEntryBanner::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_card->setGeometry(rect());
}

} // namespace kelvra

#include "moc_player_card_entry_banner.cpp"
