/*
 * Reduces the intents to entries with a duration and a relative weight, then paints them as a
 * segmented bar with a legend below. The entries are fixed at construction; if there are none, a
 * card takes the whole area and nothing else is painted. Measuring and painting share
 * legendLayout, so the height reported for a width matches the lines drawn at that width. The
 * first show starts the animation whose value paintEvent uses as the bar's opacity.
 */
#include "features/screens/study_cycle/dashboard/widgets/charts/intent_split.h"

#include "core/motion/app_motion.h"
#include "core/utils/responsive.h"
#include "core/utils/study_day.h"
#include "core/widgets/dashboard/dash_card_empty.h"
#include "features/screens/study_cycle/dashboard/models/dash_record_views.h"
#include "features/screens/study_cycle/dashboard/widgets/shared/cycle_dash_glyphs.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QResizeEvent>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kIsBar = 14;
constexpr qreal kIsRadius = 8;
constexpr qreal kIsSegmentGap = 1.5;
constexpr qreal kIsSwatch = 9;
constexpr qreal kIsLine = 18;
const ui::TextStyle kIsLabel{12, ui::FontWeight::Regular};
const ui::TextStyle kIsValue{12, ui::FontWeight::SemiBold};

// Swatch, gap of 6, label, gap of 6, duration: a label of 40 and a duration of 50 give 9 + 6 + 40
// + 6 + 50 = 111. paintEvent places the parts with the same gaps, so the two must change together.
double isItemWidth(const IntentSplitEntry &e)
{
    const QFontMetricsF lf(ui::font(kIsLabel)), vf(ui::font(kIsValue));
    return kIsSwatch + 6 + lf.horizontalAdvance(IntentSplit::labelOf(e.intent)) + 6 + vf.horizontalAdvance(formatStudyDuration(e.seconds));
}
} // namespace

QString IntentSplit::labelOf(BlockIntent intent)
{
    switch (intent) {
    case BlockIntent::teoria: return QStringLiteral("Teoria");
    case BlockIntent::questoes: return QStringLiteral("Questões");
    case BlockIntent::revisao: return QStringLiteral("Revisão");
    case BlockIntent::correcao: return QStringLiteral("Correção");
    case BlockIntent::resumo: return QStringLiteral("Resumo");
    case BlockIntent::simulado: return QStringLiteral("Simulado");
    }
    // Reached only by a value outside the cases above. With no default label, a compiler that
    // checks switches over enums can report a case left out.
    return QStringLiteral("Teoria");
}

QColor IntentSplit::colorOf(BlockIntent intent)
{
    switch (intent) {
    case BlockIntent::teoria: return ui::color::Info;
    case BlockIntent::questoes: return ui::color::Accent;
    case BlockIntent::revisao: return ui::color::Gold;
    case BlockIntent::correcao: return ui::color::Warning;
    case BlockIntent::resumo: return ui::color::AccentLight;
    case BlockIntent::simulado: return ui::color::Success;
    }
    return ui::color::Info;
}

std::vector<IntentSplitEntry> IntentSplit::entriesOf(const std::vector<DashIntent> &intents)
{
    std::vector<IntentSplitEntry> out;
    qint64 total = 0;
    // Only positive times enter, so the total is above 0 whenever there is an entry to divide for.
    // Entries keep the input order and are not merged when two map to the same intent.
    for (const DashIntent &i : intents)
        if (i.seconds > 0) {
            out.push_back({dashIntentOf(i), i.seconds, 0});
            total += i.seconds;
        }
    // Needs the full total, hence the second pass: 3600 s and 1800 s become 667 and 333. One
    // second out of 36,000 rounds to 0 and is raised to 1, so the weights need not add up to 1000.
    for (IntentSplitEntry &e : out)
        e.weight = int(std::clamp<qint64>(std::llround(double(e.seconds) * 1000.0 / double(total)), 1, 100000));
    return out;
}

IntentSplit::IntentSplit(const std::vector<DashIntent> &intents, QWidget *parent) : QWidget(parent), m_entries(entriesOf(intents))
{
    setObjectName(QStringLiteral("intentSplit"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (m_entries.empty())
        m_empty = new DashCardEmpty(cycledashglyph::Layers,
                                    QStringLiteral("O recorte por intenção aparece assim que você concluir blocos com tempo registrado."),
                                    110, this);
}

double IntentSplit::legendLayout(double width, QList<QPointF> *at) const
{
    const Responsive r(this);
    const double itemGap = r.space(14), lineGap = r.space(7);
    double x = 0, y = 0;
    for (const IntentSplitEntry &e : m_entries) {
        const double w = isItemWidth(e);
        // An item moves to a new line only if something already stands on the current one, so an
        // item wider than the whole width does not leave an empty line above it. With width 200,
        // gaps of 14 and items of 90, the second ends at 194 and fits; the third would start at
        // 208 and wraps.
        if (x > 0 && x + w > width) {
            x = 0;
            y += kIsLine + lineGap;
        }
        // Callers that only want the height pass null.
        if (at)
            *at << QPointF(x, y);
        x += w + itemGap;
    }
    return m_entries.empty() ? 0 : y + kIsLine;
}

int IntentSplit::heightForWidth(int width) const
{
    if (m_empty)
        return 110;
    // Rounded up so that a fraction of a pixel does not cut into the last legend line.
    return int(std::ceil(kIsBar + Responsive(this).space(12) + legendLayout(width, nullptr)));
}

QSize IntentSplit::sizeHint() const
{
    const int w = width() > 0 ? width() : 320;
    return {w, heightForWidth(w)};
}

void IntentSplit::resizeEvent(QResizeEvent *event)
{
    if (m_empty)
        m_empty->setGeometry(rect());
    if (event->oldSize().width() != width())
        updateGeometry(); // the legend wraps by the width
}

void IntentSplit::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    m_fade.start([this] { update(); }, 0, 1, AppMotion::duration(std::chrono::milliseconds(900)), {QEasingCurve::OutQuart});
}

void IntentSplit::paintEvent(QPaintEvent *)
{
    if (m_empty)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bar(0, 0, width(), kIsBar);
    // The segments are plain rectangles; this clip gives the bar its rounded ends.
    QPainterPath clip;
    clip.addRoundedRect(bar, kIsRadius, kIsRadius);
    int weights = 0;
    for (const IntentSplitEntry &e : m_entries)
        weights += e.weight;
    p.save();
    p.setClipPath(clip);
    // Applies to the bar alone: the restore below brings back full opacity and drops the clip
    // before the legend is drawn.
    p.setOpacity(m_fade.value());
    double x = 0;
    for (const IntentSplitEntry &e : m_entries) {
        // Divides by the real sum of the weights, because rounding and the minimum of 1 can move
        // it off 1000. In a bar of 300, weights 667 and 333 take about 200 and 100.
        const double w = bar.width() * e.weight / std::max(1, weights);
        // The gap is taken out of the segment's own width while x advances by the full share, so
        // gaps do not push later segments along. The lower bound keeps a very thin share from
        // getting a negative width.
        p.fillRect(QRectF(x, 0, std::max(0.0, w - kIsSegmentGap), kIsBar), colorOf(e.intent));
        x += w;
    }
    p.restore();

    QList<QPointF> at;
    // Positions come back in entry order, one per entry, so the index below serves both lists.
    legendLayout(width(), &at);
    const double top = kIsBar + Responsive(this).space(12);
    const QFont lf = ui::font(kIsLabel), vf = ui::font(kIsValue);
    for (int i = 0; i < at.size(); ++i) {
        const IntentSplitEntry &e = m_entries[size_t(i)];
        const QPointF o = at[i] + QPointF(0, top);
        p.setPen(Qt::NoPen);
        p.setBrush(colorOf(e.intent));
        p.drawRoundedRect(QRectF(o.x(), o.y() + (kIsLine - kIsSwatch) / 2, kIsSwatch, kIsSwatch), 2, 2);
        const QString label = labelOf(e.intent);
        const double lw = QFontMetricsF(lf).horizontalAdvance(label);
        p.setFont(lf);
        p.setPen(ui::color::TextBody.color());
        p.drawText(QRectF(o.x() + kIsSwatch + 6, o.y(), lw + 1, kIsLine), Qt::AlignVCenter | Qt::AlignLeft, label);
        p.setFont(vf);
        p.setPen(ui::color::TextPrimary.color());
        p.drawText(QRectF(o.x() + kIsSwatch + 12 + lw, o.y(), 120, kIsLine), Qt::AlignVCenter | Qt::AlignLeft,
                   formatStudyDuration(e.seconds));
    }
}

} // namespace kelvra

#include "moc_intent_split.cpp"
