/*
 * Filters the groups down to the ones worth showing, then builds either an empty-state card or a
 * set of rings with a row per group beneath. The children are created once, in the constructor,
 * and a ring, its row and its group in m_kept share one index, so a tap on either resolves the
 * same way. Height and placement are worked out separately, in heightForWidth and resizeEvent, and
 * must add up the same parts.
 */
#include "features/screens/study_cycle/dashboard/widgets/charts/group_radial_chart.h"

#include "core/utils/dash_formats.h"
#include "core/utils/responsive.h"
#include "core/utils/study_day.h"
#include "core/widgets/dashboard/dash_card_empty.h"
#include "features/screens/study_cycle/dashboard/models/dash_record_views.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/cycle_chart_palette.h"
#include "features/screens/study_cycle/dashboard/widgets/shared/cycle_dash_glyphs.h"
#include "features/screens/study_cycle/models/study_cycle_visuals.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/radial_bar_chart.h"
#include "platform/ui/tokens.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kGrPillAlpha = 0.16;
const ui::TextStyle kGrLabel{13, ui::FontWeight::Medium};
const ui::TextStyle kGrTime{12, ui::FontWeight::Regular};
const ui::TextStyle kGrPill{11, ui::FontWeight::Bold};

// One group as a line: icon, label, time and the percent pill; a tap filters by it.
class GrGroupRow : public QWidget {
public:
    GrGroupRow(DashGroup group, std::function<void()> onTap) : m_group(std::move(group)), m_onTap(std::move(onTap))
    {
        setAccessibleName(m_group.label);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor color = dashGroupColor(m_group);
        const qreal h = height();
        ui::IconGlyph{StudyCycleVisuals::iconFor(m_group.iconName).codePoint, 16, color}.paint(p, QRectF(0, (h - 18) / 2, 18, 18));
        // The row is laid out from the right edge inwards: the pill, then the time, and the label
        // gets what remains. This variable holds the right edge of the space still free.
        qreal right = width();
        if (m_group.targetSeconds > 0) {
            // The ratio is passed on uncapped, unlike ringValue: 90 minutes against a target of 60
            // gives 1.5 here, while the ring stops at 100.
            const QString pct = fmtPercent(double(m_group.investedSeconds) / double(m_group.targetSeconds));
            const QFont f = ui::font(kGrPill);
            const qreal w = QFontMetricsF(f).horizontalAdvance(pct) + 16;
            const QRectF pill(right - w, (h - 20) / 2, w, 20);
            p.setPen(Qt::NoPen);
            p.setBrush(ui::withAlpha(color, kGrPillAlpha));
            p.drawRoundedRect(pill, 10, 10);
            p.setFont(f);
            p.setPen(color);
            p.drawText(pill, Qt::AlignCenter, pct);
            right = pill.left() - 8;
        }
        const QFont tf = ui::font(kGrTime);
        const QString time = formatStudyDuration(m_group.investedSeconds);
        const qreal tw = QFontMetricsF(tf).horizontalAdvance(time);
        p.setFont(tf);
        p.setPen(ui::color::TextBody.color());
        // The box is one pixel wider than the measured text, which leaves room for rounding.
        p.drawText(QRectF(right - tw, 0, tw + 1, h), Qt::AlignVCenter | Qt::AlignRight, time);
        right -= tw + 10;
        const QFont lf = ui::font(kGrLabel);
        p.setFont(lf);
        p.setPen(ui::color::TextPrimary.color());
        // The label starts at 26, after the 18 px icon box and a gap of 8. In a very narrow row
        // the width stops at 0 instead of going negative.
        const QRectF lr(26, 0, std::max<qreal>(0, right - 26), h);
        p.drawText(lr, Qt::AlignVCenter | Qt::AlignLeft, QFontMetricsF(lf).elidedText(m_group.label, Qt::ElideRight, lr.width()));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Letting go outside the row cancels the tap.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    DashGroup m_group;
    std::function<void()> m_onTap;
};
} // namespace

// Takes qualifying groups in the order given, without sorting: of eight that qualify, the last two
// are dropped. One second of either time or target is enough to qualify.
std::vector<DashGroup> GroupRadialChart::keptGroups(const std::vector<DashGroup> &groups)
{
    std::vector<DashGroup> out;
    for (const DashGroup &g : groups)
        if ((g.targetSeconds >= 1 || g.investedSeconds >= 1) && int(out.size()) < kMaxGroups)
            out.push_back(g);
    return out;
}

double GroupRadialChart::ringValue(const DashGroup &g)
{
    // Without a target there is nothing to divide by, so the ring stays empty even when time was
    // invested. With a target of 3600 s, 2700 s give 75 and 5400 s give 100.
    if (g.targetSeconds < 1)
        return 0;
    return std::min(std::max(double(g.investedSeconds) / double(g.targetSeconds) * 100.0, 0.0), 100.0);
}

double GroupRadialChart::innerShare(int count)
{
    // More rings need a thicker band, so the hole shrinks: one ring gives 96 - 24 = 72, or 0.72;
    // three give 96 - 39 = 57, or 0.57; from five on the band stays at 58, which leaves 0.38.
    return std::clamp(96.0 - std::clamp(13.0 * count, 24.0, 58.0), 38.0, 84.0) / 100.0;
}

GroupRadialChart::GroupRadialChart(const std::vector<DashGroup> &groups, std::function<void(const DashGroup &)> onGroupTap,
                                   bool animate, QWidget *parent)
    : QWidget(parent), m_kept(keptGroups(groups)), m_onTap(std::move(onGroupTap))
{
    setObjectName(QStringLiteral("groupRadialChart"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (m_kept.empty()) {
        // Returning here leaves m_rings null and m_rows empty; the height and resize code test
        // m_empty first and use only this card.
        m_empty = new DashCardEmpty(cycledashglyph::Groups, QStringLiteral("Nenhum grupo com tempo registrado neste período."), 140, this);
        return;
    }
    const bool anyTarget = std::any_of(m_kept.begin(), m_kept.end(), [](const DashGroup &g) { return g.targetSeconds > 0; });
    // Shared by rings and rows. It looks the group up in m_kept at tap time, so the order of
    // m_kept must not change once the children exist.
    auto tapAt = [this](size_t i) {
        if (i < m_kept.size() && m_onTap)
            m_onTap(m_kept[i]);
    };
    if (anyTarget) {
        m_rings = new ui::RadialBarChart(this);
        m_rings->setObjectName(QStringLiteral("groupRings"));
        QList<ui::RadialBarRing> rings;
        // A group without a target still gets a ring, of value 0. Skipping it would shift the
        // later ring indexes away from m_kept and make a tap filter by the wrong group.
        for (const DashGroup &g : m_kept)
            rings << ui::RadialBarRing{ringValue(g), dashGroupColor(g)};
        ui::RadialBarStyle style;
        style.track = cyclechart::Track.withAlpha(cyclechart::LighterShare);
        style.innerShare = innerShare(int(m_kept.size()));
        style.gapShare = kRingGapShare;
        m_rings->setRings(rings, style, animate);
        m_rings->onRingTap = [tapAt](int ring) {
            if (ring >= 0)
                tapAt(size_t(ring));
        };
    }
    for (size_t i = 0; i < m_kept.size(); ++i) {
        auto *row = new GrGroupRow(m_kept[i], [tapAt, i] { tapAt(i); });
        // The parent deletes the row; m_rows only keeps the order for layout.
        row->setParent(this);
        m_rows << row;
    }
}

int GroupRadialChart::ringsHeight() const
{
    return m_rings ? int(std::clamp(Responsive(this).space(190), 170.0, 240.0)) : 0;
}

int GroupRadialChart::rowHeight() const
{
    return int(std::round(Responsive(this).space(26)));
}

int GroupRadialChart::rowGap() const
{
    return int(std::round(Responsive(this).space(6)));
}

// The width is ignored because each row is a single line with an elided label. If space() returned
// its argument unchanged, rings and three rows would need 190 + 12 + 3 * 26 + 2 * 6 = 292.
int GroupRadialChart::heightForWidth(int) const
{
    if (m_empty)
        return 140;
    const int rows = int(m_rows.size());
    const int ringsPart = m_rings ? ringsHeight() + int(Responsive(this).space(12)) : 0;
    return ringsPart + rows * rowHeight() + std::max(0, rows - 1) * rowGap();
}

QSize GroupRadialChart::sizeHint() const
{
    return {320, heightForWidth(320)};
}

void GroupRadialChart::resizeEvent(QResizeEvent *)
{
    if (m_empty) {
        m_empty->setGeometry(rect());
        return;
    }
    // The same heights and gaps as in heightForWidth, stacked from the top; a change to one must
    // be made in the other, or the last rows fall outside the widget.
    int y = 0;
    if (m_rings) {
        m_rings->setGeometry(0, 0, width(), ringsHeight());
        y = ringsHeight() + int(Responsive(this).space(12));
    }
    for (QWidget *row : m_rows) {
        row->setGeometry(0, y, width(), rowHeight());
        y += rowHeight() + rowGap();
    }
}

} // namespace kelvra

#include "moc_group_radial_chart.cpp"
