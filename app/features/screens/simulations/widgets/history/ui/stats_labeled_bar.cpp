/*
 * Builds a text row, a bar and an optional caption once, in the constructor, and wraps them in an
 * entrance animation. The clamped fraction and the possibly faded colour are settled in the
 * initialiser list, before the body is built, because the value text and the bar both use them.
 * Nothing is updated afterwards; a changed value needs a new widget.
 */
#include "features/screens/simulations/widgets/history/ui/stats_labeled_bar.h"

#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"
#include "features/screens/simulations/widgets/shared/sim_entrance.h"
#include "features/screens/simulations/widgets/shared/sim_stat_bar.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace kelvra {

namespace {
constexpr double kLabeledBarLowSampleOpacity = 0.45;
constexpr int kLabeledBarBarHeight = 8;
} // namespace

// The mark is returned without a parent, so the caller must put it in a layout or otherwise own
// it.
QWidget *statsHelpMark(const QString &tooltip, double iconPx)
{
    auto *mark = new ui::IconGlyphView(ui::IconGlyph{stats::glyph::Help, iconPx, stats::TextSecondary});
    mark->setToolTip(tooltip);
    mark->setAccessibleName(tooltip);
    return mark;
}

double StatsLabeledBar::fractionOf(double value, double max)
{
    // Replacing a max of 0 or less avoids dividing by zero or turning the sign round. So 30 of 120
    // gives 0.25, 3 with a max of 0 gives 3 ÷ 1 clamped to 1, and −5 of 10 gives 0.
    const double full = max > 0 ? max : 1;
    return std::clamp(value / full, 0.0, 1.0);
}

StatsLabeledBar::StatsLabeledBar(const QString &label, double value, double max, QColor color, const QString &valueLabel,
                                 std::optional<QString> caption, bool lowSample, int entranceIndex, QWidget *parent)
    : QWidget(parent), m_fraction(fractionOf(value, max)), m_shown(lowSample ? ui::withAlpha(color, kLabeledBarLowSampleOpacity) : color)
{
    const Responsive rs = stats::rs(this);
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(ui::space::Px6);
    auto *top = new QHBoxLayout;
    top->setSpacing(ui::space::Px6);
    // Only the label has a stretch factor, so it takes the spare width and pushes the help mark
    // and the value to the right edge.
    top->addWidget(new ui::TextBlockView(label, {rs.text(13), ui::FontWeight::Medium},
                                         lowSample ? QColor(stats::TextTertiary) : QColor(ui::color::TextPrimary), 1),
                   1);
    if (lowSample)
        top->addWidget(statsHelpMark(kSmallSample, rs.icon(13)));
    top->addWidget(new ui::TextBlockView(valueLabel, {rs.text(13), ui::FontWeight::Bold}, m_shown, 1));
    col->addLayout(top);
    col->addWidget(new SimStatBar(m_fraction, m_shown, int(rs.space(kLabeledBarBarHeight))));
    if (caption)
        col->addWidget(new ui::TextBlockView(*caption, {rs.text(11), ui::FontWeight::Regular}, stats::TextSecondary, 1));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new SimEntrance(body, entranceIndex));
    setAccessibleName(label + QStringLiteral(": ") + valueLabel);
}

} // namespace kelvra

#include "moc_stats_labeled_bar.cpp"
