/*
 * Builds and paints the top panel of a simulation result. The constructor settles the verdict
 * first, because the accessible texts, the headline row and the painted frame all read it; it then
 * builds the ring and the text column and lays them out as a stack or a row. Those two builders
 * also fill the members that replay and the accessors use: ring, counter and chips. Which chips
 * appear is decided apart from the widgets, by a static function that turns a result into specs.
 * The blocks are made without a parent and get one when a layout takes them in, so the Qt tree
 * owns them.
 */
#include "features/screens/simulations/widgets/results/result_hero.h"

#include "core/app/app_paths.h"
#include "core/utils/responsive.h"
#include "features/screens/simulations/models/simulation_mode.h"
#include "features/screens/simulations/widgets/home/sim_home_palette.h"
#include "features/screens/simulations/widgets/home/sim_tag.h"
#include "features/screens/simulations/widgets/results/result_answer_split.h"
#include "features/screens/simulations/widgets/results/result_chip.h"
#include "features/screens/simulations/widgets/results/result_figures.h"
#include "features/screens/simulations/widgets/results/result_glyphs.h"
#include "features/screens/simulations/widgets/results/result_standing_card.h"
#include "features/screens/simulations/widgets/shared/sim_count_up.h"
#include "features/screens/simulations/widgets/shared/sim_mode_chip.h"
#include "core/motion/sim_motion.h"
#include "features/screens/simulations/widgets/shared/sim_score_ring.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kHeroRingCompact = 150;
constexpr qreal kHeroStrokeCompact = 12;
constexpr int kHeroRingWide = 172;
constexpr qreal kHeroStrokeWide = 13;
constexpr int kHeroPad = 20;
constexpr double kHeroBorder = 0.32;
constexpr double kHeroTint = 0.14;
constexpr double kHeroMarkOpacity = 0.06;
constexpr qreal kHeroMarkSide = 150;
constexpr int kHeroEyebrowHeight = 24;
constexpr qreal kHeroMarkTurn = 12; // degrees
constexpr ui::Rgba kHeroTimedOut{0xFFFFA726};

// The view comes back without a parent, so the caller has to place it in a layout, which then owns
// it.
ui::TextBlockView *heroText(const QString &text, qreal px, ui::FontWeight weight, QColor colour, int lines, bool centred,
                            qreal spacing = 0)
{
    auto *t = new ui::TextBlockView(text, ui::TextStyle{px, weight, spacing}, colour, lines);
    t->setAlignment(centred ? Qt::AlignHCenter : Qt::AlignLeft);
    return t;
}

// A wrapping row whose lines sit centred (compact) or at the start. The row fills the width
// it is given, so a line that does not fit wraps inside the height the row asks for.
QWidget *heroFlow(const QList<QWidget *> &items, bool centred)
{
    auto *row = new QWidget;
    auto *flow = new ui::FlowLayout(ui::space::Px8, row);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setCentredAlong(centred);
    // A label shorter than the chips beside it sits on their middle line.
    flow->setCentredAcross(true);
    for (QWidget *w : items)
        flow->addWidget(w);
    return row;
}
} // namespace

// Each block below appends at most one spec, and buildText makes the widgets in list order, so the
// order of the blocks is the order on screen. The list is empty when the result has no XP, medal
// or time to show.
QList<ResultChipSpec> ResultHero::chipSpecs(const SimulationResultModel &result)
{
    QList<ResultChipSpec> out;
    // Missing XP counts as zero, and zero or less gives no chip.
    const qint64 xp = result.xpEarned.value_or(0);
    if (xp > 0) {
        ResultChipSpec spec{.glyph = result_glyph::Xp, .text = QStringLiteral("+%1 XP").arg(xp), .colour = ui::color::Gold, .emphasised = true};
        // The placement bonus is named as a part of the total, not added to it: 120 XP earned with
        // 20 for first place reads "+120 XP", and the tooltip says "Inclui +20 XP por ficar em 1º
        // na sala".
        if (result.placementXp >= 1)
            spec.tooltip = QStringLiteral("Inclui +%1 XP por ficar em %2º na sala").arg(result.placementXp).arg(result.placement.value_or(0));
        out.append(spec);
    }
    // Both values are required: a medal in a result without a standing gets no chip here. This
    // chip carries a picture asset where the other two carry a glyph.
    if (result.medal && result.standing) {
        const QColor colour = result_figures::medalColour(*result.medal);
        out.append({.pictureAsset = result_figures::medalAsset(*result.medal),
                    .text = result_figures::medalName(*result.medal),
                    .colour = colour,
                    .emphasised = true,
                    .textColour = colour,
                    .tooltip = QStringLiteral("Medalha da prova: nota contra o esperado")});
    }
    if (result.timeSpent) {
        const QString each = result_figures::fmtTime(result_figures::perQuestion(*result.timeSpent, result.total));
        out.append({.glyph = result_glyph::Time,
                    .text = result_figures::fmtTime(*result.timeSpent),
                    .colour = ui::color::Info,
                    .emphasised = false,
                    .tooltip = QStringLiteral("Tempo de prova. ") + each + QStringLiteral(" por questão, em média.")});
    }
    return out;
}

// m_headline is set in the initialiser list because buildText reads it while the body runs, and
// paintEvent takes its tint from it later. The layout is chosen once from compact; nothing here
// switches it afterwards.
ResultHero::ResultHero(const SimulationResultModel &result, bool compact, QWidget *parent)
    : QWidget(parent), m_compact(compact), m_headline(ResultHeadline::of(result))
{
    setObjectName(QStringLiteral("ResultHero"));
    setAccessibleName(m_headline.title);
    if (m_headline.subtitle)
        setAccessibleDescription(*m_headline.subtitle);
    QWidget *ring = buildRing(result);
    QWidget *text = buildText(result);
    // Stays null for a result without a standing, so standing() can return null and both layouts
    // test it.
    if (result.standing)
        m_standing = new ResultStandingCard(result);
    if (compact) {
        auto *col = new QVBoxLayout(this);
        col->setContentsMargins(kHeroPad, kHeroPad, kHeroPad, kHeroPad);
        col->setSpacing(ui::space::Px16);
        col->addWidget(ring, 0, Qt::AlignHCenter);
        col->addWidget(text);
        if (m_standing)
            col->addWidget(m_standing);
        return;
    }
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kHeroPad + 4, kHeroPad + 4, kHeroPad + 4, kHeroPad + 4);
    row->setSpacing(ui::space::Px24);
    row->addWidget(ring, 0, Qt::AlignTop);
    // The text column has the only stretch, so it takes the width left over by the ring and the
    // fixed-width standing card.
    row->addWidget(text, 1, Qt::AlignVCenter);
    if (m_standing) {
        m_standing->setFixedWidth(kStandingWidth);
        row->addWidget(m_standing, 0, Qt::AlignTop);
    }
}

// restart takes no value, so both widgets run again to the score that buildRing gave them.
// Restarting them in one call keeps the arc and the number starting together.
void ResultHero::replay()
{
    if (m_ring)
        m_ring->restart();
    if (m_count)
        m_count->restart();
}

// The percent and the "x de y" line are stacked in one widget, which is handed to the ring as its
// centre. A missing score or count of correct answers is shown as 0, so the ring is built even for
// a result without them.
QWidget *ResultHero::buildRing(const SimulationResultModel &result)
{
    const qint64 score = result.scorePct.value_or(0);
    auto *centre = new QWidget;
    auto *col = new QVBoxLayout(centre);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *count = m_count = SimCountUp::percent(score, ui::font(ui::TextStyle{m_compact ? 34.0 : 40.0, ui::FontWeight::Black}),
                                      ui::color::TextPrimary, sim_motion::kFill);
    col->addWidget(count, 0, Qt::AlignHCenter);
    col->addWidget(heroText(QStringLiteral("%1 de %2").arg(result.correct.value_or(0)).arg(result.total), 12, ui::FontWeight::Medium,
                            ui::color::TextBody, 1, true),
                   0, Qt::AlignHCenter);
    const int side = m_compact ? kHeroRingCompact : kHeroRingWide;
    m_ring = new SimScoreRing(double(score), result_figures::scoreBand(score), side, m_compact ? kHeroStrokeCompact : kHeroStrokeWide,
                              centre);
    // The accessible name is the final score, so it does not depend on how far the count has run.
    m_ring->setAccessibleName(QStringLiteral("%1%").arg(score));
    return m_ring;
}

// Fills the column from top to bottom: eyebrow, headline, optional subtitle, answer split, chips.
// It also fills m_chips, so it has to run once per hero; a second run would append the chips
// again.
QWidget *ResultHero::buildText(const SimulationResultModel &result)
{
    const bool centred = m_compact;
    auto *column = new QWidget;
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(ui::space::Px10);

    QList<QWidget *> eyebrow;
    const SimulationMode mode = SimulationModeExt::parse(result.mode);
    // Classic mode gets no chip, so its eyebrow starts with the label.
    if (mode != SimulationMode::classic)
        eyebrow.append(new SimModeChip(mode));
    auto *label = heroText(result.isEnem() ? QStringLiteral("ENEM") : QStringLiteral("RESULTADO"), 11, ui::FontWeight::Bold,
                           ui::color::Gold, 1, false, 2);
    eyebrow.append(label);
    if (result.timedOut)
        eyebrow.append(new SimTag(Responsive(column), QStringLiteral("Entregue no fim do tempo"), kHeroTimedOut.color()));
    // The label keeps the line's height of a chip when it stands alone.
    QWidget *eyebrowRow = heroFlow(eyebrow, centred);
    eyebrowRow->setMinimumHeight(kHeroEyebrowHeight);
    col->addWidget(eyebrowRow);

    auto *headline = new QWidget;
    auto *line = new QHBoxLayout(headline);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(ui::space::Px8);
    auto *icon = new ui::IconGlyphView(ui::IconGlyph{m_headline.icon, 24, m_headline.colour});
    icon->setFixedSize(26, 26);
    auto *title = heroText(m_headline.title, m_compact ? 22 : 26, ui::FontWeight::ExtraBold, ui::color::TextPrimary, 2, false);
    title->setObjectName(QStringLiteral("headlineTitle"));
    // In the compact layout equal stretches on both sides centre icon and title as a pair, and the
    // title gets no stretch of its own. In the wide one the title takes the rest of the line.
    if (centred)
        line->addStretch(1);
    line->addWidget(icon, 0, Qt::AlignVCenter);
    line->addWidget(title, centred ? 0 : 1);
    if (centred)
        line->addStretch(1);
    col->addWidget(headline);
    if (m_headline.subtitle) {
        auto *subtitle = heroText(*m_headline.subtitle, 13, ui::FontWeight::Regular, ui::color::TextBody, 0, centred);
        subtitle->setObjectName(QStringLiteral("headlineSubtitle"));
        col->addWidget(subtitle);
    }
    auto *split = new ResultAnswerSplit(result);
    col->addWidget(split, 0, centred ? Qt::AlignHCenter : Qt::AlignLeft);
    QList<QWidget *> chips;
    for (const ResultChipSpec &spec : chipSpecs(result)) {
        auto *chip = new ResultChip(spec);
        m_chips.append(chip);
        chips.append(chip);
    }
    // An empty row would still cost the column's spacing below the split, so none is added without
    // chips.
    if (!chips.isEmpty())
        col->addWidget(heroFlow(chips, centred));
    return column;
}

void ResultHero::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel of inset puts the 1 px border on whole pixels; on the widget's edge, half of it
    // would be cut off.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const ui::Rgba tint{m_headline.colour.rgba()};
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    QColor start = simhome::PanelSurface.color();
    const QColor mix = tint.color();
    // Moves each channel 14% of the way from the panel colour to the headline colour: a channel of
    // 20 with a tint of 220 becomes 20 + 200 * 0.14 = 48. The result is opaque, and the gradient
    // fades it to the plain panel colour at the opposite corner.
    start.setRgbF(start.redF() + (mix.redF() - start.redF()) * kHeroTint, start.greenF() + (mix.greenF() - start.greenF()) * kHeroTint,
                  start.blueF() + (mix.blueF() - start.blueF()) * kHeroTint);
    fill.setColorAt(0, start);
    fill.setColorAt(1, simhome::PanelSurface.color());
    p.setPen(QPen(tint.withAlpha(kHeroBorder).color(), 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, ui::radius::Px24, ui::radius::Px24);
    p.save();
    // The clip is set before the translate and rotate, so it stays the upright widget rectangle
    // and cuts the parts of the mark that reach past the edges.
    p.setClipRect(rect());
    p.setOpacity(kHeroMarkOpacity);
    // The origin moves to the centre of the mark, and the mark is drawn from minus half its side,
    // so the rotation turns it about its own middle.
    p.translate(width() - kHeroMarkSide / 2 - ui::space::Px8, kHeroMarkSide / 2 - ui::space::Px24);
    p.rotate(kHeroMarkTurn);
    QSvgRenderer mark(AppPaths::asset(QStringLiteral("app_icons/icon_svg/icon.svg")));
    mark.render(&p, QRectF(-kHeroMarkSide / 2, -kHeroMarkSide / 2, kHeroMarkSide, kHeroMarkSide));
    p.restore();
}

} // namespace kelvra

#include "moc_result_hero.cpp"
