/*
 * Assembles a summary card for one result: emblem, headline, score, progress bar with an optional
 * benchmark marker, and pills for XP and other facts. The score selects a tier, which supplies the
 * emblem's face and, unless the input overrides them, the colour and the headline. The constructor
 * builds the content top to bottom in a parentless body and finally wraps it in a lip card tinted
 * with the same colour. The compact arrangement is chosen there too, from the width known at that
 * moment.
 */
#include "features/screens/simulations/widgets/history/ui/stats_result_hero.h"

#include "core/app/app_paths.h"
#include "features/screens/simulations/widgets/history/ui/stats_lip_card.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"
#include "features/screens/simulations/widgets/history/ui/stats_pill.h"
#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "features/screens/simulations/widgets/shared/sim_count_up.h"
#include "features/screens/simulations/widgets/shared/sim_entrance.h"
#include "features/screens/simulations/widgets/shared/sim_stat_bar.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tinted_svg_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kHeroEmblemWide = 64, kEmblemCompact = 52;
constexpr double kHeroEmblemTint = 0.16;
constexpr double kHeroFaceShare = 0.56;
constexpr double kHeroFaceTint = 0.07;
constexpr int kHeroBarHeight = 10;
constexpr double kHeroNeutralPill = 0.06;
constexpr int kHeroLipDarker = 260;

// A round badge with a tinted picture in its centre. The picture is placed by hand, without a
// layout, which works because the size is fixed.
class HeroEmblem : public QWidget {
public:
    HeroEmblem(const QString &face, QColor color, int side) : m_color(std::move(color))
    {
        setFixedSize(side, side);
        // The fraction is cut off: a side of 64 gives a face of 35 at offset 14, a side of 52
        // gives 29 at offset 11.
        const int faceSide = int(side * kHeroFaceShare);
        auto *pic = new ui::TintedSvgView(AppPaths::asset(face), QSize(faceSide, faceSide), m_color, this);
        pic->setGeometry((side - faceSide) / 2, (side - faceSide) / 2, faceSide, faceSide);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_color, 2));
        p.setBrush(ui::withAlpha(m_color, kHeroEmblemTint));
        // The 2 px ring is drawn half on each side of its path, so an inset of 1 keeps all of it
        // inside the widget.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }

private:
    QColor m_color;
};

// The score counting up in the colour, then correct/total in grey.
QWidget *heroScoreBlock(const Responsive &rs, int scorePct, int correct, int total, const QColor &color, bool large,
                    QPointer<SimCountUp> &count)
{
    auto *block = new QWidget;
    auto *row = new QHBoxLayout(block);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::GapSmall);
    // The counter is handed back through the reference so that the caller can reach it, while the
    // block's layout makes it a child of the block.
    count = SimCountUp::percent(scorePct, ui::font(ui::TextStyle{rs.text(large ? 44 : 32), ui::FontWeight::ExtraBold}), color);
    row->addWidget(count, 0, Qt::AlignBottom);
    row->addWidget(new ui::TextBlockView(QStringLiteral("%1/%2").arg(correct).arg(total), {rs.text(large ? 16 : 14), ui::FontWeight::SemiBold},
                                         stats::TextSecondary, 1),
                   0, Qt::AlignBottom);
    return block;
}

// A neutral capsule: the fact's icon in its colour, the label in white.
QWidget *heroFactPill(const Responsive &rs, const StatsHeroFact &f)
{
    const double px = rs.text(12);
    // The ring has twice the fill's alpha, 0.12 over 0.06. Padding is cut to whole pixels here, so
    // 12 px text gives 9 and 3.
    auto *pill = new StatsPill(ui::withAlpha(ui::color::TextPrimary, kHeroNeutralPill), ui::withAlpha(ui::color::TextPrimary, 2 * kHeroNeutralPill),
                               int(px * 0.8), int(px * 0.3));
    // Built view by view instead of through labelled(), because the icon's colour differs from the
    // capsule's and the label's.
    pill->addView(new ui::IconGlyphView(ui::IconGlyph{f.icon, rs.icon(13), f.color}));
    pill->addView(new ui::TextBlockView(f.label, {px, ui::FontWeight::Medium}, ui::color::TextPrimary, 1));
    // addView sets no accessible name, so the pill needs it here.
    pill->setAccessibleName(f.label);
    return pill;
}

class HeroWhiteTick : public QWidget {
public:
    explicit HeroWhiteTick(int h) { setFixedSize(4, h); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Leaves one clear pixel on each side of the 2 px tick in the 4 px wide widget.
        p.fillRect(QRectF(1, 0, 2, height()), Qt::white);
    }
};
} // namespace

QString StatsXpPill::textFor(double shown)
{
    // The counter works with fractional amounts, which are rounded so that whole XP are shown.
    return QStringLiteral("+%1 XP").arg(stats::roundHalfAway(shown));
}

StatsXpPill::StatsXpPill(int xp, QWidget *parent) : QWidget(parent), m_tone(xp > 0 ? QColor(stats::Gold) : QColor(stats::Grey))
{
    const Responsive rs = stats::rs(this);
    const double px = rs.text(12);
    auto *pill = new StatsPill(ui::withAlpha(m_tone, 0.12), ui::withAlpha(m_tone, 0.4), int(px * 0.8), int(px * 0.3));
    pill->addView(new ui::IconGlyphView(ui::IconGlyph{stats::glyph::Bolt, rs.icon(13), m_tone}));
    // Zero or a negative amount gets fixed text and no counter, so m_count is set only for a
    // positive xp.
    if (xp > 0) {
        m_count = new SimCountUp(xp, ui::font(ui::TextStyle{px, ui::FontWeight::Bold}), m_tone, &StatsXpPill::textFor);
        pill->addView(m_count);
    } else {
        pill->addView(new ui::TextBlockView(QStringLiteral("Sem XP novo"), {px, ui::FontWeight::Bold}, m_tone, 1));
    }
    auto *box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(pill);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setToolTip(xp > 0 ? kEarned : kNone);
    // The name carries the final amount from the start, not the number still counting up.
    setAccessibleName(xp > 0 ? textFor(xp) : QStringLiteral("Sem XP novo"));
}

double StatsResultHero::barFraction(int correct, int total)
{
    // A total below 1 gives an empty bar instead of a division by zero. The casts avoid integer
    // division: 18 of 24 gives 0.75, not 0.
    return total < 1 ? 0.0 : double(correct) / double(total);
}

// m_color and m_headline are initialised from m_tier, so the class must declare m_tier before both
// of them; members are initialised in declaration order, whatever the order written here.
StatsResultHero::StatsResultHero(StatsResultHeroInput in, QWidget *parent)
    : QWidget(parent),
      m_tier(statsTierOf(in.scorePct)),
      m_color(in.accent.value_or(statsTierColor(m_tier))),
      m_compact(stats::rs(this).width() < kCompactBelow),
      m_headline(in.headline.value_or(statsTierPhrase(m_tier)))
{
    const Responsive rs = stats::rs(this);
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(int(rs.space(ui::space::Px14)));

    auto *top = new QHBoxLayout;
    top->setSpacing(int(rs.space(ui::space::GapLarge)));
    m_emblem = new HeroEmblem(statsTierFace(m_tier), m_color, int(rs.space(m_compact ? kEmblemCompact : kHeroEmblemWide)));
    top->addWidget(new SimEntrance(m_emblem, 0, 0, 0), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(ui::space::GapText);
    texts->addWidget(new ui::TextBlockView(m_headline, {rs.text(m_compact ? 19 : 24), ui::FontWeight::Bold}, ui::color::TextPrimary));
    texts->addWidget(new ui::TextBlockView(in.subtitle, {rs.text(13), ui::FontWeight::Regular}, stats::TextSecondary));
    top->addLayout(texts, 1);
    // Exactly one of the two score blocks is built, beside the texts here or in a smaller size
    // under them below, and that one fills m_count.
    if (!m_compact)
        top->addWidget(heroScoreBlock(rs, in.scorePct, in.correct, in.total, m_color, true, m_count), 0, Qt::AlignVCenter);
    col->addLayout(top);
    if (m_compact)
        col->addWidget(heroScoreBlock(rs, in.scorePct, in.correct, in.total, m_color, false, m_count), 0, Qt::AlignLeft);

    std::optional<double> marker;
    // The marker uses the bar's scale from 0 to 1, so a benchmark of 62 becomes 0.62. Without a
    // benchmark it stays unset.
    if (in.benchmarkPct)
        marker = *in.benchmarkPct / 100.0;
    // The bar is filled from correct and total, while the counter shows scorePct, so the caller
    // must pass figures that agree.
    m_bar = new SimStatBar(barFraction(in.correct, in.total), m_color, int(rs.space(kHeroBarHeight)), marker, QColor(Qt::white));
    col->addWidget(m_bar);
    // The legend depends on the label alone and the marker on benchmarkPct alone; a caller who
    // wants both has to set both. The white tick repeats the marker's colour.
    if (in.benchmarkLabel) {
        auto *legend = new QHBoxLayout;
        legend->setSpacing(ui::space::Px6);
        legend->addWidget(new HeroWhiteTick(int(rs.space(12))), 0, Qt::AlignVCenter);
        legend->addWidget(new ui::TextBlockView(*in.benchmarkLabel, {rs.text(11.5), ui::FontWeight::Regular}, stats::TextSecondary, 1), 1);
        col->addLayout(legend);
    }
    // This tests whether an XP amount is present, not its size: an amount of 0 still adds a pill,
    // the grey one. With neither XP nor facts the row is left out, and its spacing with it.
    if (in.xpEarned || !in.facts.isEmpty()) {
        m_pills = new QWidget;
        auto *flow = new ui::FlowLayout(ui::space::GapSmall, m_pills);
        flow->setContentsMargins(0, 0, 0, 0);
        if (in.xpEarned)
            flow->addWidget(new StatsXpPill(*in.xpEarned));
        for (const StatsHeroFact &f : in.facts)
            flow->addWidget(heroFactPill(rs, f));
        col->addWidget(m_pills);
    }

    StatsLipCard::Look look;
    look.color = stats::statsTint(m_color, kHeroFaceTint);
    // A factor of 260 divides the colour's brightness by 2.6, so the lip is a much darker shade of
    // the same hue.
    look.lipColor = m_color.darker(kHeroLipDarker);
    look.borderColor = ui::withAlpha(m_color, 0.55);
    look.radius = rs.space(20);
    look.lipDepth = rs.space(5);
    m_card = new StatsLipCard(body, look);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_card);
    setAccessibleName(m_headline);
}

} // namespace kelvra

#include "moc_stats_result_hero.cpp"
