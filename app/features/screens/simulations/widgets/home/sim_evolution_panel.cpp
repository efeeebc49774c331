#include "features/screens/simulations/widgets/home/sim_evolution_panel.h"

#include "core/utils/responsive.h"
#include "core/widgets/skeleton_box.h"
#include "features/screens/simulations/widgets/home/sim_home_actions.h"
#include "features/screens/simulations/widgets/home/sim_home_palette.h"
#include "features/screens/simulations/widgets/home/sim_kit_font.h"
#include "features/screens/simulations/widgets/home/sim_line_text.h"
#include "features/screens/simulations/widgets/home/sim_panel.h"
#include "features/screens/simulations/widgets/home/sim_section_header.h"
#include "platform/async/async.h"
#include "platform/ui/text_block_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

constexpr char32_t kEvolutionGlyph = 0xE068; // bar-chart
constexpr qreal kEvolutionLabel = 10;
const ui::Rgba kEvolutionEmptyFill{0xFF2B2432};

int evolutionPx(qreal v)
{
    return int(std::lround(v));
}

// Earlier when both have a time and a's is earlier; a point without a time is equal to
// every other.
bool evolutionEarlier(const ScoreHistoryPoint &a, const ScoreHistoryPoint &b)
{
    if (!a.completedAt || !b.completedAt)
        return false;
    return *a.completedAt < *b.completedAt;
}

// A quiet panel over its child: the faint background of the empty block.
class EvolutionEmpty : public QWidget {
public:
    explicit EvolutionEmpty(const Responsive &r)
    {
        setObjectName(QStringLiteral("SimEvolutionEmpty"));
        setFixedHeight(SimEvolutionBars::kHeight);
        auto *col = new QVBoxLayout(this);
        const int pad = evolutionPx(r.space(ui::space::Px16));
        col->setContentsMargins(pad, 0, pad, 0);
        auto *text = new ui::TextBlockView(QString::fromUtf8(SimEvolutionPanel::kEmptyText), {r.text(12), ui::FontWeight::Regular},
                                           simhome::TextSecondary.color());
        text->setAlignment(Qt::AlignHCenter);
        col->addWidget(text, 0, Qt::AlignVCenter);
        setAccessibleName(QString::fromUtf8(SimEvolutionPanel::kEmptyText));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kEvolutionEmptyFill.withAlpha(0.5).color());
        p.drawRoundedRect(QRectF(rect()), ui::radius::Px16, ui::radius::Px16);
    }
};

// `_Fact`: the value in white, bold, over its small grey label.
QWidget *fact(const Responsive &r, const QString &value, const QString &label)
{
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *v = new SimLineText(value, simKitFont(r, 16, ui::FontWeight::Bold), ui::color::TextPrimary.color());
    v->setAccessibleName(label + QStringLiteral(": ") + value);
    col->addWidget(v);
    col->addWidget(new SimLineText(label, simKitFont(r, 11, ui::FontWeight::Regular), simhome::TextSecondary.color()));
    return w;
}

} // namespace

QList<ScoreHistoryPoint> simEvolutionPoints(QList<ScoreHistoryPoint> points)
{
    // Insertion sort: each point moves left past the points it is strictly earlier than
    // and stops at the first it is not, so equal points keep their order.
    for (qsizetype i = 1; i < points.size(); ++i) {
        qsizetype j = i;
        while (j > 0 && evolutionEarlier(points.at(j), points.at(j - 1))) {
            points.swapItemsAt(j, j - 1);
            --j;
        }
    }
    if (points.size() > SimEvolutionBars::kMaxBars)
        points = points.mid(points.size() - SimEvolutionBars::kMaxBars);
    return points;
}

SimEvolutionBars::SimEvolutionBars(QList<ScoreHistoryPoint> points, QWidget *parent) : ChartView(parent)
{
    setObjectName(QStringLiteral("SimEvolutionBars"));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_points = simEvolutionPoints(std::move(points));
    for (int i = 0; i < m_points.size(); ++i)
        m_from << 0;
}

QSize SimEvolutionBars::sizeHint() const
{
    return {240, kHeight};
}

int SimEvolutionBars::slotCount() const
{
    return std::max(int(m_points.size()), kMinSlots);
}

qreal SimEvolutionBars::barHeight(qint64 score)
{
    return kBarMax * std::clamp(qreal(score) / 100.0, kFloor, 1.0);
}

QColor SimEvolutionBars::barColor(qint64 score)
{
    if (score < 40)
        return simhome::ScorePoor.color();
    return score < 70 ? simhome::ScoreMiddling.color() : simhome::ScoreGood.color();
}

QRectF SimEvolutionBars::slotRect(int index) const
{
    const int slots = slotCount();
    const qreal w = (width() - kGap * (slots - 1)) / slots;
    return {index * (w + kGap), 0, w, qreal(height())};
}

void SimEvolutionBars::setPoints(QList<ScoreHistoryPoint> points)
{
    // Each slot moves from the height it shows now.
    QList<qreal> now;
    for (int i = 0; i < m_points.size(); ++i)
        now << blend(m_from.value(i), barHeight(m_points.at(i).scorePct), m_grow.value());
    m_points = simEvolutionPoints(std::move(points));
    m_from.clear();
    for (int i = 0; i < m_points.size(); ++i)
        m_from << now.value(i, 0);
    if (m_shown)
        grow();
    else
        inputsChanged(false);
}

void SimEvolutionBars::showEvent(QShowEvent *event)
{
    ChartView::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    grow();
}

void SimEvolutionBars::grow()
{
    m_grow.start([this] { inputsChanged(false); }, 0, 1, kGrowth, {.easing = QEasingCurve::OutCubic});
}

void SimEvolutionBars::paintChart(QPainter &p, double) const
{
    p.setRenderHint(QPainter::Antialiasing);
    const double t = m_grow.value();
    QFont label = ui::font(ui::TextStyle{kEvolutionLabel, ui::FontWeight::Medium});
    QFont labelLast = ui::font(ui::TextStyle{kEvolutionLabel, ui::FontWeight::Bold});
    const QFontMetricsF fm(label);
    for (int i = 0; i < m_points.size(); ++i) {
        const qint64 score = m_points.at(i).scorePct;
        const bool last = i == m_points.size() - 1;
        const QRectF slot = slotRect(i);
        const qreal h = blend(m_from.value(i), barHeight(score), t);
        const QRectF bar(slot.left(), slot.bottom() - h, slot.width(), h);
        const QColor c = barColor(score);
        QLinearGradient fill(bar.bottomLeft(), bar.topLeft());
        fill.setColorAt(0, ui::withAlpha(c, last ? 0.55 : 0.25));
        fill.setColorAt(1, ui::withAlpha(c, last ? 1.0 : 0.55));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        const qreal radius = std::min<qreal>(ui::radius::Px4 + 2, std::min(bar.width(), bar.height()) / 2);
        p.drawRoundedRect(bar, radius, radius);
        p.setFont(last ? labelLast : label);
        p.setPen(last ? ui::color::TextPrimary.color() : simhome::TextSecondary.color());
        p.drawText(QRectF(slot.left(), bar.top() - fm.height() - 2, slot.width(), fm.height()), Qt::AlignCenter, QString::number(score));
    }
}

int SimEvolutionBars::hitTest(QPointF point) const
{
    for (int i = 0; i < m_points.size(); ++i)
        if (slotRect(i).contains(point))
            return i;
    return -1;
}

ui::chart::Tooltip SimEvolutionBars::tooltipFor(int index) const
{
    if (index < 0 || index >= m_points.size())
        return {};
    const ScoreHistoryPoint &pt = m_points.at(index);
    return {{{pt.title + QStringLiteral(": ") + QString::number(pt.scorePct) + QLatin1Char('%'), ui::color::TextPrimary.color()}}};
}

QPointF SimEvolutionBars::tooltipAnchor(int index) const
{
    const QRectF slot = slotRect(index);
    return {slot.center().x(), slot.bottom() - barHeight(m_points.value(index).scorePct)};
}

SimEvolutionPanel::SimEvolutionPanel(const Responsive &r, std::shared_ptr<const IndividualStats> stats, QWidget *parent)
    : QWidget(parent), m_stats(std::move(stats))
{
    setAccessibleName(QStringLiteral("Sua evolução"));
    auto *holder = new QWidget;
    m_column = new QVBoxLayout(holder);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(evolutionPx(r.space(ui::space::Px16)));
    const QPointer<QWidget> self(this);
    m_column->addWidget(new SimSectionHeader(r, {.title = QStringLiteral("Sua evolução"),
                                                 .icon = {kEvolutionGlyph},
                                                 .color = simhome::LightBlue.color(),
                                                 .actionLabel = QStringLiteral("Dashboard"),
                                                 .onAction = [self] {
                                                     if (self)
                                                         fireAndForget(SimHomeActions::dashboard(self), "hub dashboard");
                                                 }}));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    const int pad = evolutionPx(r.space(ui::space::Px16));
    outer->addWidget(new SimPanel(holder, QMargins(pad, pad, pad, pad)));
    build(r);
}

QWidget *SimEvolutionPanel::facts(const Responsive &r) const
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    const IndividualSummary &s = m_stats->summary;
    row->addWidget(fact(r, QString::number(s.bestScore) + QLatin1Char('%'), QStringLiteral("Melhor nota")), 1);
    row->addWidget(fact(r, QStringLiteral("%1 de %2").arg(s.totalCorrect).arg(s.totalQuestions), QStringLiteral("Acerto geral")), 1);
    return w;
}

void SimEvolutionPanel::build(const Responsive &r)
{
    for (QWidget *old : {m_body, m_facts})
        if (old) {
            old->hide();
            old->deleteLater();
        }
    m_body = nullptr;
    m_facts = nullptr;
    m_bars = nullptr;
    m_skeleton = !m_stats;
    m_empty = m_stats && m_stats->scoreHistory.isEmpty();
    if (m_skeleton) {
        m_body = new SkeletonBox(std::nullopt, SimEvolutionBars::kHeight, ui::radius::Card);
    } else if (m_empty) {
        m_body = new EvolutionEmpty(r);
    } else {
        m_bars = new SimEvolutionBars(m_stats->scoreHistory);
        m_body = m_bars;
        m_facts = facts(r);
    }
    m_column->addWidget(m_body);
    if (m_facts)
        m_column->addWidget(m_facts);
}

void SimEvolutionPanel::setStats(const Responsive &r, std::shared_ptr<const IndividualStats> stats)
{
    if (stats == m_stats)
        return;
    m_stats = std::move(stats);
    if (m_bars && m_stats && !m_stats->scoreHistory.isEmpty()) {
        // The bars stay and move to the new scores; the facts are made again.
        m_bars->setPoints(m_stats->scoreHistory);
        if (m_facts) {
            m_facts->hide();
            m_facts->deleteLater();
        }
        m_facts = facts(r);
        m_column->addWidget(m_facts);
        return;
    }
    build(r);
}

} // namespace kelvra

#include "moc_sim_evolution_panel.cpp"
