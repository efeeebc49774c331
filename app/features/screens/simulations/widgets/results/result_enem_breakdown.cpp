/*
 * Turns the per-area scores of a result into a titled panel with one painted row for each area.
 * ResultEnemBreakdown reads the scores once, builds a ResultDisciplineBar for each and wraps the
 * column in a SimPanel; later changes to the result don't reach the rows. Each row copies its
 * score and resolves label, icon and colour from the area key up front, so painting needs no
 * further lookups.
 */
#include "features/screens/simulations/widgets/results/result_enem_breakdown.h"

#include "core/theme/app_theme.h"
#include "core/utils/responsive.h"
#include "features/screens/simulations/theme/enem_palette.h"
#include "features/screens/simulations/widgets/home/sim_panel.h"
#include "features/screens/simulations/widgets/home/sim_section_header.h"
#include "features/screens/simulations/widgets/results/result_glyphs.h"
#include "core/motion/sim_motion.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace kelvra {

namespace {
constexpr int kAreaRowHeight = 62;
constexpr qreal kAreaPad = 12;
constexpr qreal kAreaIcon = 16;
constexpr qreal kAreaBar = 6;
constexpr double kAreaBorder = 0.18;
constexpr ui::Rgba kAreaBox{0xFF1C1820};
} // namespace

ResultDisciplineBar::ResultDisciplineBar(const QString &areaKey, const DisciplineScore &score, QWidget *parent)
    : QWidget(parent),
      m_label(sim_theme::EnemPalette::labelFor(areaKey)),
      m_icon(sim_theme::EnemPalette::iconFor(areaKey)),
      m_colour(AppTheme::enemDisciplineColor(areaKey)),
      m_score(score)
{
    // countText() and pct() read m_score, so this has to run after the member initialisers.
    setAccessibleName(m_label + QStringLiteral(": ") + countText() + QStringLiteral(", %1%").arg(pct()));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kAreaRowHeight);
}

QString ResultDisciplineBar::countText() const
{
    return QStringLiteral("%1/%2").arg(m_score.correct).arg(m_score.total);
}

double ResultDisciplineBar::share() const
{
    // An area without questions counts as 0 and avoids the division. The clamp keeps the bar
    // inside its track even if the right answers exceed the total; 30 of 45 gives about 0.67.
    return m_score.total == 0 ? 0 : std::clamp(double(m_score.correct) / double(m_score.total), 0.0, 1.0);
}

QSize ResultDisciplineBar::sizeHint() const
{
    return {240, kAreaRowHeight};
}

void ResultDisciplineBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ui::Rgba base{m_colour.rgba()};
    p.setPen(QPen(base.withAlpha(kAreaBorder).color(), 1));
    p.setBrush(kAreaBox.color());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Card, ui::radius::Card);
    const qreal lineH = 22;
    const qreal top = kAreaPad;
    // Centres the icon on the text line: (22 - 16) / 2 puts it 3 px below the line's top.
    ui::IconGlyph{m_icon, kAreaIcon, m_colour}.paint(p, QRectF(kAreaPad, top + (lineH - kAreaIcon) / 2, kAreaIcon, kAreaIcon));
    const QFont pctFont = ui::font(ui::TextStyle{11, ui::FontWeight::Regular});
    const QFont countFont = ui::font(ui::TextStyle{13, ui::FontWeight::Bold});
    const QString pctText = QStringLiteral("%1%").arg(pct());
    const qreal pctW = QFontMetricsF(pctFont).horizontalAdvance(pctText);
    const qreal countW = QFontMetricsF(countFont).horizontalAdvance(countText());
    // The line is filled from the right: percent first, then the count 8 px before it, and the
    // label gets what remains. Both figures are measured beforehand because their widths decide
    // where the label must end.
    const qreal right = width() - kAreaPad;
    p.setFont(pctFont);
    p.setPen(ui::color::TextMuted.color());
    p.drawText(QRectF(right - pctW, top, pctW, lineH), Qt::AlignRight | Qt::AlignVCenter, pctText);
    p.setFont(countFont);
    p.setPen(m_colour);
    p.drawText(QRectF(right - pctW - 8 - countW, top, countW, lineH), Qt::AlignRight | Qt::AlignVCenter, countText());
    const qreal labelX = kAreaPad + kAreaIcon + 8;
    // The 16 covers two gaps of 8, between count and percent and between label and count. In a row
    // 240 wide with a percent of 24 and a count of 34, the label gets 228 - 24 - 16 - 34 - 36 =
    // 118 before it is elided.
    const qreal labelW = right - pctW - 16 - countW - labelX;
    p.setFont(ui::font(ui::TextStyle{13, ui::FontWeight::SemiBold}));
    p.setPen(ui::color::TextPrimary.color());
    p.drawText(QRectF(labelX, top, labelW, lineH), Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(m_label, Qt::ElideRight, int(labelW)));
    // Anchored to the bottom edge: at a height of 62 the track starts at 44, 10 px under the text
    // line that ends at 34.
    const QRectF track(kAreaPad, height() - kAreaPad - kAreaBar, width() - 2 * kAreaPad, kAreaBar);
    p.setPen(Qt::NoPen);
    p.setBrush(sim_motion::kTrack);
    p.drawRoundedRect(track, kAreaBar / 2, kAreaBar / 2);
    // A share of 0 leaves the bare track, with no fill drawn at zero width.
    if (share() > 0) {
        p.setBrush(m_colour);
        p.drawRoundedRect(QRectF(track.topLeft(), QSizeF(track.width() * share(), kAreaBar)), kAreaBar / 2, kAreaBar / 2);
    }
}

ResultEnemBreakdown::ResultEnemBreakdown(const SimulationResultModel &result, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ResultEnemBreakdown"));
    const DisciplineScores scores = result.enemDisciplineScores();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Returning here leaves m_rows empty, which is what isEmpty() reports, and the zero height
    // makes the block collapse in its parent's layout. No heading, panel or accessible name is set
    // up in that case.
    if (scores.empty()) {
        setFixedHeight(0);
        return;
    }
    const Responsive sizes(this);
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(int(std::lround(sizes.space(10))));
    col->addWidget(new SimSectionHeader(sizes, {.title = QStringLiteral("Por área"), .icon = {result_glyph::Areas}, .color = ui::color::Info}));
    for (const auto &[key, score] : scores) {
        auto *row = new ResultDisciplineBar(key, score);
        // These are plain pointers for rows(); ownership goes to body, to which the layout
        // reparents each row.
        m_rows.append(row);
        col->addWidget(row);
    }
    const int pad = int(std::lround(sizes.space(ui::space::Px16)));
    outer->addWidget(new SimPanel(body, QMargins(pad, pad, pad, pad)));
    setAccessibleName(QStringLiteral("Por área"));
}

} // namespace kelvra

#include "moc_result_enem_breakdown.cpp"
