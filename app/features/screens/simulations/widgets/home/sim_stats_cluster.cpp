/*
 * Turns one set of statistics into child widgets inside box layouts, in two arrangements that
 * share the same helpers. The simstats functions decide the text and the colour of the average and
 * the streak, so both arrangements show the same figures alike. Each constructor first tests the
 * statistics pointer: null leaves skeleton boxes, sets a flag and returns, and the code after that
 * return relies on the pointer being set. The statistics are read only during construction and not
 * kept, so new figures need a new widget. Medals paint themselves, with size and drawing worked
 * out from the same stored height and font.
 */
#include "features/screens/simulations/widgets/home/sim_stats_cluster.h"

#include "core/app/app_paths.h"
#include "core/utils/responsive.h"
#include "core/widgets/skeleton_box.h"
#include "features/screens/simulations/models/individual_stats.h"
#include "features/screens/simulations/widgets/home/sim_home_palette.h"
#include "features/screens/simulations/widgets/home/sim_kit_font.h"
#include "features/screens/simulations/widgets/home/sim_line_text.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/scaled_widget_group.h"
#include "platform/ui/tinted_svg.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {

constexpr char32_t kStatsTargetGlyph = 57728;
constexpr char32_t kStatsFlameGlyph = 57554;
// Design height before scaling; it is also the height from which SimMiniMedal picks its larger
// count font.
constexpr int kStatsShelfMedal = 26;
constexpr int kStatsRowMedal = 18;
// Least width the row's medals are laid out for, before scaling.
constexpr int kStatsRowDesign = 150;
const ui::Rgba kStatsBlockFill{0x59000000}; // dark, translucent over the hero

int statsPx(qreal v)
{
    return int(std::lround(v));
}

// The order must match medalCounts(), because the loops in both constructors pair picture i with
// count i.
const char *const kStatsMedalAssets[] = {"bradges/medal-gold.svg", "bradges/medal-silver.svg", "bradges/medal-bronze.svg"};

// `_StatBlock` and the shelf's box: a dark translucent rounded box.
class StatsBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ui::color::TextPrimary.withAlpha(0.06).color(), 1));
        p.setBrush(kStatsBlockFill.color());
        // The half-pixel inset puts the middle of the 1-wide outline on pixel centres, so it stays
        // sharp and isn't clipped at the widget's edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Card, ui::radius::Card);
    }
};

// The box is created without a parent; the layout it is added to gives it one, and with that its
// owner.
QWidget *statBlock(const Responsive &r, char32_t icon, const QColor &color, const QString &value, const QString &caption)
{
    auto *box = new StatsBox;
    box->setFixedHeight(statsPx(r.space(SimStatsCluster::kBlockHeight)));
    auto *col = new QVBoxLayout(box);
    const int pad = statsPx(r.space(ui::space::Px12));
    col->setContentsMargins(pad, pad, pad, pad);
    col->setSpacing(0);
    col->addWidget(new ui::IconGlyphView(ui::IconGlyph{icon, r.icon(18), color}), 0, Qt::AlignLeft);
    // Takes up the spare height of the fixed box, which keeps the icon at the top and the value
    // and caption at the bottom.
    col->addStretch(1);
    // The colour doubles as the sign for "nothing to show": ScoreNone dims the value, while any
    // other colour stays on the icon and the value keeps the primary text colour. A streak of 0
    // gets ScoreNone from streakColor(), so its number is dimmed as well.
    const QColor valueColor = color == QColor(simhome::ScoreNone.color()) ? simhome::TextTertiary.color() : ui::color::TextPrimary.color();
    auto *v = new SimLineText(value, simKitFont(r, 22, ui::FontWeight::Bold), valueColor);
    // Joins both texts so that the value is announced with its meaning, as in "72% nota média".
    v->setAccessibleName(value + QLatin1Char(' ') + caption);
    col->addWidget(v);
    col->addWidget(new SimLineText(caption, simKitFont(r, 11, ui::FontWeight::Regular), simhome::TextSecondary.color()));
    return box;
}

// Gold, silver, bronze: the same order as kStatsMedalAssets. Callers index it from 0 to 2, so it
// must keep three entries.
QList<qint64> medalCounts(const IndividualStats &stats)
{
    return {stats.medals.gold, stats.medals.silver, stats.medals.bronze};
}

// `_InlineStat`: the optional icon and value in the colour over a small grey caption.
QWidget *inlineStat(const Responsive &r, const QString &value, const QString &caption, const QColor &color, char32_t icon)
{
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *line = new QHBoxLayout;
    line->setSpacing(statsPx(r.space(ui::space::Px4)));
    // A code point of 0 means no icon, which is how the row shows its average.
    if (icon)
        line->addWidget(new ui::IconGlyphView(ui::IconGlyph{icon, r.icon(15), color}), 0, Qt::AlignVCenter);
    auto *v = new SimLineText(value, simKitFont(r, 16, ui::FontWeight::Bold), color);
    v->setAccessibleName(value + QLatin1Char(' ') + caption);
    line->addWidget(v);
    col->addLayout(line);
    col->addWidget(new SimLineText(caption, simKitFont(r, 11, ui::FontWeight::Regular), simhome::TextSecondary.color()));
    return w;
}

// `_InlineDivider`: a short faint vertical line.
QWidget *inlineDivider(const Responsive &r)
{
    auto *line = new QWidget;
    line->setFixedSize(1, statsPx(r.space(ui::space::Px28)));
    // A plain child widget doesn't fill its background by default; with this on, the palette's
    // Window colour set below becomes the visible line.
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, ui::color::TextPrimary.withAlpha(0.12).color());
    line->setPalette(pal);
    return line;
}

} // namespace

namespace simstats {

// Goes by the number of simulations and not by the score, so a real average of 0 still counts as
// data. Null is accepted and means no data.
bool hasData(const IndividualStats *stats)
{
    return stats && stats->summary.totalSimulations != 0;
}

// The test comes first so that the average of a student without simulations isn't given a score
// band.
QColor scoreColor(const IndividualStats &stats)
{
    return hasData(&stats) ? simhome::scoreColor(int(stats.summary.avgScore)).color() : simhome::ScoreNone.color();
}

// Looks at the current streak alone, without hasData(): 0 is grey, 1 or more is lit.
QColor streakColor(const IndividualStats &stats)
{
    return stats.weekStreak.current >= 1 ? QColor::fromRgba(StreakOn) : simhome::ScoreNone.color();
}

// An average of 0 over two simulations reads "0%"; the dash appears only when there are no
// simulations.
QString averageText(const IndividualStats &stats)
{
    return hasData(&stats) ? QString::number(stats.summary.avgScore) + QLatin1Char('%') : QStringLiteral("–");
}

} // namespace simstats

// The height arrives already scaled and is used as pixels, whereas the font is scaled here: size
// 14 from a height of 26, size 12 below it.
SimMiniMedal::SimMiniMedal(const Responsive &r, QString asset, qint64 count, int height, QWidget *parent)
    : QWidget(parent), m_asset(std::move(asset)), m_count(count), m_height(height),
      m_font(simKitFont(r, height >= kStatsShelfMedal ? 14 : 12, ui::FontWeight::Bold))
{
    setAccessibleName(QString::number(count));
    // Keeps the medal at its sizeHint(), so spare width in a row goes to the neighbours and the
    // medals stay close together.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor SimMiniMedal::countColor() const
{
    return m_count < 1 ? simhome::ScoreNone.color() : ui::color::TextPrimary.color();
}

// Must match the layout in paintEvent(): picture, gap, number. Text sizes are rounded up so the
// last digit isn't cut; a number 13.2 wide counts as 14. The height is the larger of picture and
// text.
QSize SimMiniMedal::sizeHint() const
{
    const QFontMetricsF fm(m_font);
    const QSize pic = ui::TintedSvg::sizeForHeight(AppPaths::asset(m_asset), m_height);
    return {pic.width() + ui::space::Px4 + int(std::ceil(fm.horizontalAdvance(QString::number(m_count)))),
            std::max(m_height, int(std::ceil(fm.height())))};
}

void SimMiniMedal::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QString path = AppPaths::asset(m_asset);
    const QSize pic = ui::TintedSvg::sizeForHeight(path, m_height);
    // Rendered for the screen's pixel ratio and then drawn into a rectangle of logical size, which
    // keeps the picture sharp on dense screens.
    const QPixmap pm = ui::TintedSvg::pixmap(path, pic, {}, devicePixelRatioF());
    p.setOpacity(pictureOpacity());
    p.drawPixmap(QRectF(0, (height() - pic.height()) / 2.0, pic.width(), pic.height()), pm, QRectF(pm.rect()));
    // Only the picture is dimmed; the count shows its state through countColor() and would
    // otherwise fade twice.
    p.setOpacity(1);
    p.setFont(m_font);
    p.setPen(countColor());
    p.drawText(QRectF(pic.width() + ui::space::Px4, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, QString::number(m_count));
}

SimStatsCluster::SimStatsCluster(const Responsive &r, std::shared_ptr<const IndividualStats> stats, QWidget *parent) : QWidget(parent)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    const int gap = statsPx(r.space(ui::space::Px10));
    col->setSpacing(gap);
    auto *top = new QHBoxLayout;
    top->setSpacing(gap);
    col->addLayout(top);
    if (!stats) {
        m_placeholders = true;
        // The skeletons use the heights of the real blocks and shelf, so the page doesn't jump
        // when the statistics arrive.
        for (int i = 0; i < 2; ++i)
            top->addWidget(new SkeletonBox(std::nullopt, statsPx(r.space(kBlockHeight)), ui::radius::Card), 1);
        col->addWidget(new SkeletonBox(std::nullopt, statsPx(r.space(kShelfHeight)), ui::radius::Card));
        return;
    }
    const qint64 streak = stats->weekStreak.current;
    top->addWidget(statBlock(r, kStatsTargetGlyph, simstats::scoreColor(*stats), simstats::averageText(*stats), QStringLiteral("nota média")), 1);
    // Only exactly 1 takes the singular, so 0 reads "semanas seguidas".
    top->addWidget(statBlock(r, kStatsFlameGlyph, simstats::streakColor(*stats), QString::number(streak),
                             streak == 1 ? QStringLiteral("semana seguida") : QStringLiteral("semanas seguidas")),
                   1);

    // `_MedalShelf`.
    auto *shelf = new StatsBox;
    shelf->setFixedHeight(statsPx(r.space(kShelfHeight)));
    auto *row = new QHBoxLayout(shelf);
    const int pad = statsPx(r.space(ui::space::Px12));
    row->setContentsMargins(pad, 0, pad, 0);
    row->setSpacing(statsPx(r.space(ui::space::Px10)));
    auto *words = new QVBoxLayout;
    words->setSpacing(0);
    words->addWidget(new SimLineText(QStringLiteral("Medalhas"), simKitFont(r, 13, ui::FontWeight::SemiBold), ui::color::TextPrimary.color()));
    words->addWidget(new SimLineText(QStringLiteral("nota acima do esperado"), simKitFont(r, 11, ui::FontWeight::Regular),
                                     simhome::TextSecondary.color()));
    // The words take the free width, which pushes the medals to the right edge.
    row->addLayout(words, 1);
    const QList<qint64> counts = medalCounts(*stats);
    for (int i = 0; i < 3; ++i)
        row->addWidget(new SimMiniMedal(r, QString::fromLatin1(kStatsMedalAssets[i]), counts.at(i), statsPx(r.space(kStatsShelfMedal))));
    col->addWidget(shelf);
}

SimStatsRow::SimStatsRow(const Responsive &r, std::shared_ptr<const IndividualStats> stats, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    if (!stats) {
        m_placeholder = true;
        row->addWidget(new SkeletonBox(std::nullopt, statsPx(r.space(kRowHeight)), ui::radius::Card));
        return;
    }
    const int gap = statsPx(r.space(ui::space::Px14));
    row->setSpacing(gap);
    const qint64 streak = stats->weekStreak.current;
    row->addWidget(inlineStat(r, simstats::averageText(*stats), QStringLiteral("média"), simstats::scoreColor(*stats), 0));
    row->addWidget(inlineDivider(r));
    row->addWidget(inlineStat(r, QString::number(streak), streak == 1 ? QStringLiteral("semana") : QStringLiteral("semanas"),
                              simstats::streakColor(*stats), kStatsFlameGlyph));
    row->addWidget(inlineDivider(r));
    // The medals take what is left, left-aligned, scaled down when too wide.
    auto *medals = new QWidget;
    auto *line = new QHBoxLayout(medals);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(statsPx(r.space(ui::space::Px8)));
    const QList<qint64> counts = medalCounts(*stats);
    for (int i = 0; i < 3; ++i)
        line->addWidget(new SimMiniMedal(r, QString::fromLatin1(kStatsMedalAssets[i]), counts.at(i), statsPx(r.space(kStatsRowMedal))));
    // Absorbs the width the medals don't need, so they stay at the left.
    line->addStretch(1);
    // Never narrower than the medals ask for, so large counts aren't cut. At a scale of 1, medals
    // needing 120 give 150, and medals needing 170 give 170.
    const int design = std::max(statsPx(r.space(kStatsRowDesign)), medals->sizeHint().width());
    auto *fit = new ui::ScaledWidgetGroup(medals, design);
    row->addWidget(fit, 1);
}

} // namespace kelvra

#include "moc_sim_stats_cluster.cpp"
