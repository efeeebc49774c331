/*
 * Derives a headline, a verdict and three figures from one pace record through static functions
 * that need no widget, then paints them with a progress ring and a bar. The colour and the verdict
 * are worked out once, in the constructor. Both heightForWidth and paintEvent take their vertical
 * positions from layoutFor, so the reported height and the drawing agree. The first show starts an
 * animation from 0 to 1 that scales the ring, its percentage and the bar, while the rest is drawn
 * at its final values from the start.
 */
#include "features/screens/study_cycle/dashboard/widgets/charts/pace_card.h"

#include "core/motion/app_motion.h"
#include "core/utils/br_numbers.h"
#include "core/utils/dash_formats.h"
#include "core/utils/responsive.h"
#include "features/screens/study_cycle/dashboard/models/dash_record_views.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/cycle_chart_palette.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kPcPastIcon = 0xE2BE;    // calendar-x
constexpr char32_t kPcEmptyIcon = 0xE082;   // circle-help
constexpr char32_t kPcAllSeenIcon = 0xE373; // trophy
constexpr char32_t kPcEasyIcon = 0xE18A;    // thumbs-up
constexpr char32_t kPcTightIcon = 0xE1BF;   // gauge
constexpr char32_t kPcLateIcon = 0xE2EF;    // siren
constexpr qreal kPcRingStroke = 5;
constexpr qreal kPcBar = 10;
constexpr qreal kPcVerdictPad = 12;
constexpr qreal kPcVerdictIcon = 18;
const ui::TextStyle kPcHead{24, ui::FontWeight::Bold};
const ui::TextStyle kPcSmall{12, ui::FontWeight::Regular};
const ui::TextStyle kPcStatValue{16, ui::FontWeight::Bold};
const ui::TextStyle kPcVerdictText{12.5, ui::FontWeight::Regular, 0, 1.4};
const ui::TextStyle kPcRingText{13, ui::FontWeight::Bold};

qint64 pcRound(double v)
{
    return std::llround(v); // halves away from zero
}

QString pcDecimal(double v)
{
    return brDecimal(v, 1);
}
} // namespace

// Vertical positions and sizes in pixels from the top of the card, worked out anew for each width
// and not stored in the widget.
struct PaceCard::Layout {
    double scale = 1;
    double ring = 54;
    double headHeight = 0;
    double barTop = 0;
    double statsTop = 0;
    double verdictTop = 0;
    double verdictHeight = 0;
    double total = 0;
};

double PaceCard::neededPerWeek(const DashPace &p)
{
    // With no weeks left, everything unseen counts as due in a single week, which also avoids
    // dividing by zero: 30 topics over 10 weeks need 3 a week, over 0 weeks 30.
    return p.weeksLeft > 0 ? double(p.topicsNever) / double(p.weeksLeft) : double(p.topicsNever);
}

// The first matching case wins, so the order matters. A date in the past overrides everything
// else, and a group without topics is caught before the check for nothing unseen, which it would
// otherwise pass and be praised for. The pace itself is judged only after these.
PaceVerdict PaceCard::verdictOf(const DashPace &p)
{
    const double needed = neededPerWeek(p);
    if (p.daysUntil < 0)
        return {1, ui::color::TextMuted, kPcPastIcon,
                QStringLiteral("A data desse grupo já passou. Vale definir um novo prazo para o ciclo voltar a dimensionar as metas.")};
    if (p.topicsTotal == 0)
        return {2, ui::color::TextMuted, kPcEmptyIcon, QStringLiteral("Esse grupo ainda não tem conteúdos para acompanhar.")};
    if (p.topicsNever == 0)
        return {3, ui::color::Success, kPcAllSeenIcon,
                QStringLiteral("Você já passou por todos os conteúdos ao menos uma vez. Daqui pra frente é aprofundar e revisar.")};
    // The limits are inclusive and compare the unrounded pace: 30 topics in 10 weeks is exactly 3
    // and still comfortable.
    if (needed <= 3)
        return {4, ui::color::Success, kPcEasyIcon,
                QStringLiteral("Faltam %1 conteúdos inéditos em %2 semanas. É um ritmo confortável, mantendo o plano, dá tempo.")
                    .arg(p.topicsNever)
                    .arg(p.weeksLeft)};
    if (needed <= 7)
        return {5, ui::color::Warning, kPcTightIcon,
                QStringLiteral("Para cobrir tudo você precisa estrear ~%1 conteúdos por semana. Dá, mas exige constância, ou mais horas na semana.")
                    .arg(pcRound(needed))};
    // The text rounds but the choice does not: 37 topics in 5 weeks need 7.4 a week, which lands
    // here although the sentence says ~7.
    return {6, ui::color::Danger, kPcLateIcon,
            QStringLiteral("No prazo atual seriam ~%1 conteúdos novos por semana. Vale aumentar as horas, cortar conteúdo do fim da trilha ou rever a data.")
                .arg(pcRound(needed))};
}

QList<PaceStat> PaceCard::statsOf(const DashPace &p)
{
    // Kept within 0 and the total even if the counts disagree: 50 topics with 12 unseen give 38,
    // and more unseen than the total gives 0.
    const qint64 seen = std::min(std::max<qint64>(p.topicsTotal - p.topicsNever, 0), p.topicsTotal);
    // The weekly figure borrows the verdict's colour so that it matches the box below, and shows a
    // dash when no topic is left to start.
    return {
        {QStringLiteral("Já vistos"), QString::number(seen) + QLatin1Char('/') + QString::number(p.topicsTotal), ui::color::Success},
        {QStringLiteral("Nunca abertos"), QString::number(p.topicsNever), p.topicsNever > 0 ? ui::color::Warning.color() : ui::color::Success.color()},
        {QStringLiteral("Conteúdos novos/semana"), p.topicsNever == 0 ? QStringLiteral("—") : pcDecimal(neededPerWeek(p)), verdictOf(p).color},
    };
}

QString PaceCard::headline(const DashPace &p)
{
    if (p.daysUntil < 0)
        return QStringLiteral("A data já passou");
    // Day 0 does not count as past and reads "0 dias"; only 1 takes the singular.
    return QString::number(p.daysUntil) + (p.daysUntil == 1 ? QStringLiteral(" dia") : QStringLiteral(" dias"));
}

QString PaceCard::dateLine(const DashPace &p)
{
    return p.label + QStringLiteral(" · ") + fmtLongDate(p.targetDate);
}

QString PaceCard::coverageText(const DashPace &p)
{
    return fmtPercent(p.coverageRatio) + QStringLiteral(" da trilha visitada");
}

QString PaceCard::weeksText(const DashPace &p)
{
    return QString::number(p.weeksLeft) + (p.weeksLeft == 1 ? QStringLiteral(" semana") : QStringLiteral(" semanas")) +
           QStringLiteral(" restantes");
}

// The colour and verdict read m_pace because the parameter has already been moved from. Members
// are initialised in declaration order, so m_pace must stay declared before both.
PaceCard::PaceCard(DashPace pace, QWidget *parent)
    : QWidget(parent), m_pace(std::move(pace)), m_color(dashPaceColor(m_pace)), m_verdict(verdictOf(m_pace))
{
    setObjectName(QStringLiteral("paceCard"));
    setAccessibleName(headline(m_pace));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// Stacks header, bar with caption, figures and verdict. At scale 1, with the ring taller than the
// header text, the header is 54, the bar starts at 68, the figures at 68 + 10 + 6 + 16 + 14 = 114
// and the verdict at 114 + 40 + 12 = 166.
PaceCard::Layout PaceCard::layoutFor(double width) const
{
    Layout l;
    const Responsive r(this);
    l.scale = r.space(1);
    l.ring = std::clamp(54 * l.scale, 48.0, 66.0);
    const double headText = QFontMetricsF(ui::font(kPcHead)).height() + QFontMetricsF(ui::font(kPcSmall)).height();
    l.headHeight = std::max(l.ring, headText);
    l.barTop = l.headHeight + 14 * l.scale;
    // The 16 is the caption line under the bar and the 40 below is the height of a figure cell;
    // paintEvent uses the same numbers.
    l.statsTop = l.barTop + kPcBar + 6 * l.scale + 16 + 14 * l.scale;
    l.verdictTop = l.statsTop + 40 + 12 * l.scale;
    const QFontMetricsF vf(ui::font(kPcVerdictText));
    // What is left for the text beside the icon: a width of 320 gives 320 - 24 - 18 - 10 = 268.
    // The minimum of 40 keeps a usable wrapping width in a very narrow card.
    const double textWidth = std::max(40.0, width - 2 * kPcVerdictPad - kPcVerdictIcon - 10);
    // The height of 2000 is only room to measure in; the wrapped text's own height is what counts.
    const QRectF text = vf.boundingRect(QRectF(0, 0, textWidth, 2000), Qt::TextWordWrap, m_verdict.text);
    // Adds 12% of spare height to the measured text and never goes below the icon: 45 px of text
    // give 50.4 + 24 = 74.4, while a single short line gives 18 + 24 = 42.
    l.verdictHeight = std::max(kPcVerdictIcon, text.height() * 1.12) + 2 * kPcVerdictPad;
    l.total = l.verdictTop + l.verdictHeight;
    return l;
}

int PaceCard::heightForWidth(int width) const
{
    return int(std::ceil(layoutFor(width).total));
}

QSize PaceCard::sizeHint() const
{
    const int w = width() > 0 ? width() : 320;
    return {w, heightForWidth(w)};
}

void PaceCard::resizeEvent(QResizeEvent *event)
{
    if (event->oldSize().width() != width())
        updateGeometry(); // the verdict wraps by the width
}

void PaceCard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Showing the card again does not replay the animation.
    if (m_started)
        return;
    m_started = true;
    m_fill.start([this] { update(); }, 0, 1, AppMotion::duration(std::chrono::milliseconds(kFillMs)), {QEasingCurve::OutQuart});
}

void PaceCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Layout l = layoutFor(width());
    const double t = m_fill.value();
    // Limits the ring and the bar to a full turn and a full track; the caption under the bar
    // formats the ratio as it was given.
    const double cover = std::min(std::max(m_pace.coverageRatio, 0.0), 1.0);

    // Header: the days (or that the date passed) over the group and date; the ring right.
    const QRectF ringBox(width() - l.ring, l.headHeight - l.ring, l.ring, l.ring);
    const QFont head = ui::font(kPcHead), small = ui::font(kPcSmall);
    const QFontMetricsF hm(head), sm(small);
    const double textRight = ringBox.left() - 12;
    p.setFont(head);
    p.setPen(m_pace.daysUntil < 0 ? ui::color::TextMuted.color() : ui::color::TextPrimary.color());
    // The sentence for a past date is longer than a count of days, so it gets a smaller font. Its
    // box keeps the height of the larger one, and the bottom alignment holds it just above the
    // date line.
    if (m_pace.daysUntil < 0)
        p.setFont(ui::font({18, ui::FontWeight::Bold}));
    p.drawText(QRectF(0, l.headHeight - sm.height() - hm.height(), textRight, hm.height()), Qt::AlignLeft | Qt::AlignBottom, headline(m_pace));
    p.setFont(small);
    p.setPen(ui::color::TextMuted.color());
    p.drawText(QRectF(0, l.headHeight - sm.height(), textRight, sm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               sm.elidedText(dateLine(m_pace), Qt::ElideRight, textRight));

    // A pen is centred on its path, so the circle is inset by half the stroke to stay inside the
    // box: a box of 54 holds a circle of 49.
    const QRectF arc = ringBox.adjusted(kPcRingStroke / 2, kPcRingStroke / 2, -kPcRingStroke / 2, -kPcRingStroke / 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(cyclechart::Track.color(), kPcRingStroke));
    p.drawEllipse(arc);
    // Skipped at zero, where the round cap could still leave a dot.
    if (cover * t > 0) {
        p.setPen(QPen(m_color, kPcRingStroke, Qt::SolidLine, Qt::RoundCap));
        // Angles are in sixteenths of a degree: the arc starts at twelve o'clock, and the negative
        // span runs clockwise. Half coverage at the end of the animation gives -2880, which is 180
        // degrees.
        p.drawArc(arc, 90 * 16, -int(cover * t * 360 * 16));
    }
    p.setFont(ui::font(kPcRingText));
    p.setPen(ui::color::TextPrimary.color());
    p.drawText(ringBox, Qt::AlignCenter, QString::number(std::llround(cover * t * 100)) + QLatin1Char('%'));

    // Timeline.
    const QRectF track(0, l.barTop, width(), kPcBar);
    p.setPen(Qt::NoPen);
    p.setBrush(cyclechart::Track.color());
    p.drawRoundedRect(track, kPcBar / 2, kPcBar / 2);
    const double fill = track.width() * cover * t;
    if (fill > 0) {
        // The gradient spans the filled part and not the whole track, so the full colour sits at
        // the leading edge however short the fill is.
        QLinearGradient g(track.topLeft(), QPointF(fill, track.top()));
        g.setColorAt(0, ui::withAlpha(m_color, 0.7));
        g.setColorAt(1, m_color);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(0, l.barTop, fill, kPcBar), kPcBar / 2, kPcBar / 2);
    }
    p.setFont(small);
    p.setPen(ui::color::TextMuted.color());
    const QRectF under(0, track.bottom() + 6 * l.scale, width(), 16);
    p.drawText(under, Qt::AlignLeft | Qt::AlignVCenter, coverageText(m_pace));
    p.drawText(under, Qt::AlignRight | Qt::AlignVCenter, weeksText(m_pace));

    // Three figures in equal thirds.
    const QList<PaceStat> stats = statsOf(m_pace);
    const double third = width() / 3.0;
    const QFont value = ui::font(kPcStatValue);
    for (int i = 0; i < stats.size(); ++i) {
        // Each cell gives up 6 px on the right to keep neighbours apart; its 40 px hold a value
        // line of 22 and a label line of 18.
        const QRectF cell(i * third, l.statsTop, third - 6, 40);
        p.setFont(value);
        p.setPen(stats[i].color);
        p.drawText(QRectF(cell.left(), cell.top(), cell.width(), 22), Qt::AlignLeft | Qt::AlignVCenter, stats[i].value);
        p.setFont(small);
        p.setPen(ui::color::TextMuted.color());
        p.drawText(QRectF(cell.left(), cell.top() + 22, cell.width(), 18), Qt::AlignLeft | Qt::AlignVCenter,
                   sm.elidedText(stats[i].label, Qt::ElideRight, cell.width()));
    }

    // The verdict box.
    const QRectF box(0, l.verdictTop, width(), l.verdictHeight);
    p.setPen(QPen(ui::withAlpha(m_verdict.color, 0.28), 1));
    p.setBrush(ui::withAlpha(m_verdict.color, 0.10));
    // The half-pixel inset puts the one-pixel border on pixel centres and keeps it inside the
    // widget.
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    ui::IconGlyph{m_verdict.icon, kPcVerdictIcon, m_verdict.color}.paint(
        p, QRectF(box.left() + kPcVerdictPad, box.top() + kPcVerdictPad, kPcVerdictIcon, kPcVerdictIcon));
    p.setFont(ui::font(kPcVerdictText));
    p.setPen(ui::color::TextBody.color());
    // The text width that follows must equal the one in layoutFor, 268 for a card of 320;
    // otherwise the text could wrap into more lines than the box was measured for.
    const double tx = box.left() + kPcVerdictPad + kPcVerdictIcon + 10;
    p.drawText(QRectF(tx, box.top() + kPcVerdictPad, box.right() - kPcVerdictPad - tx, box.height() - 2 * kPcVerdictPad),
               Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, m_verdict.text);
}

} // namespace kelvra

#include "moc_pace_card.cpp"
