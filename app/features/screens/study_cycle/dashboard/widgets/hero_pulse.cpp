/*
 * Draws the hero from a week and a streak that the widget copies at construction; with no setter
 * for either, new data needs a new widget. The constructor works out the finished figures, builds
 * the rings and the facts, and lays them out in a row or in a pager. The facts keep their finished
 * strings, so only the rings move. The first show starts a progress value from 0 to 1; each tick
 * repaints the rings, which scale their arcs by it and compute the centre figure again for that
 * moment.
 */
#include "features/screens/study_cycle/dashboard/widgets/hero_pulse.h"

#include "core/motion/app_motion.h"
#include "core/utils/responsive.h"
#include "core/utils/study_day.h"
#include "features/screens/study_cycle/dashboard/widgets/shared/cycle_dash_glyphs.h"
#include "platform/ui/page_switcher.h"
#include "platform/ui/page_view.h"
#include "platform/ui/text_block.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

// Each From/To pair is the gradient of one ring, from the top left of its box to the bottom right.
// The From colour also marks the same quantity in the legend and in the facts, so a change here
// keeps them matched.
constexpr QRgb kHeroMetaFrom = 0xFF8B45A3;
constexpr QRgb kHeroMetaTo = 0xFFAB68C4;
constexpr QRgb kHeroQueueFrom = 0xFF29B6F6;
constexpr QRgb kHeroQueueTo = 0xFF6FD3F7;
constexpr QRgb kHeroGold = 0xFFECC855;
constexpr QRgb kHeroTrack = 0xFF2E2E2E;
constexpr QRgb kPulseGrey = 0xFF808080;
constexpr QRgb kHeroDotIdle = 0xFF3D3D3D;

// One unit of responsive space serves as the scale factor, so it depends on where the widget sits
// when asked and can differ before and after it joins its window.
double heroScale(const QWidget *w)
{
    return Responsive(w).space(1.0);
}

// Paints the track first, then the lap, then the overflow, each over the last. A value of 0 leaves
// the bare track.
void heroRing(QPainter &p, QPointF centre, double radius, double stroke, QRgb from, QRgb to, double value)
{
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor::fromRgba(kHeroTrack), stroke, Qt::SolidLine, Qt::FlatCap));
    p.drawEllipse(box);
    const HeroRingSweep sweep = HeroRingSweep::of(value);
    if (sweep.lapDegrees > 0) {
        QLinearGradient g(box.topLeft(), box.bottomRight());
        g.setColorAt(0, QColor::fromRgba(from));
        g.setColorAt(1, QColor::fromRgba(to));
        p.setPen(QPen(QBrush(g), stroke, Qt::SolidLine, Qt::RoundCap));
        // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock.
        // Starting at 90 * 16 puts the start at the top, and the negative span runs clockwise: a
        // value of 0.25 gives 90 degrees, a span of -1440.
        p.drawArc(box, 90 * 16, -int(std::lround(sweep.lapDegrees * 16)));
    }
    if (sweep.overflowDegrees > 0) {
        // The overflow stroke is 0.55 of the ring's width, so the full lap stays visible on both
        // sides of the gold.
        p.setPen(QPen(QColor::fromRgba(kHeroGold), stroke * 0.55, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(box, 90 * 16, -int(std::lround(sweep.overflowDegrees * 16)));
    }
}

} // namespace

// Only the centre figure follows t; the ratios and the three facts are the finished ones at any t.
// With 7200 s invested of 18000 s the ratio is 0.4, so the centre reads «20%» at t = 0.5 and «40%»
// at t = 1.
HeroPulseFigures HeroPulseFigures::of(const DashWeek &w, const DashStreak &streak, double t)
{
    HeroPulseFigures f;
    // A target below one second counts as none, which also keeps the division below from a zero
    // divisor.
    f.hasTarget = w.targetSeconds >= 1;
    f.timeRatio = f.hasTarget ? double(w.investedSeconds) / double(w.targetSeconds) : 0.0;
    f.queueRatio = w.blocksPlanned >= 1 ? double(w.blocksDone) / double(w.blocksPlanned) : 0.0;
    if (f.hasTarget) {
        f.centre = QString::number(std::llround(f.timeRatio * t * 100.0)) + QStringLiteral("%");
        f.centreCaption = QStringLiteral("da meta");
    } else {
        // Without a target there is no ratio to show, so the centre counts up the invested time
        // itself.
        f.centre = formatStudyDuration(std::llround(double(w.investedSeconds) * t));
        f.centreCaption = QStringLiteral("nesta semana");
    }
    f.timeFact = formatStudyDuration(w.investedSeconds);
    if (w.targetSeconds >= 1)
        f.timeFact += QStringLiteral(" de ") + formatStudyDuration(w.targetSeconds);
    f.queueFact = w.blocksPlanned < 1 ? QStringLiteral("sem blocos planejados")
                                      : QStringLiteral("%1 de %2 blocos").arg(w.blocksDone).arg(w.blocksPlanned);
    f.streakActive = streak.current >= 1;
    if (!f.streakActive) {
        f.streakFact = QStringLiteral("sem sequência ativa");
    } else {
        f.streakFact = QString::number(streak.current) + (streak.current == 1 ? QStringLiteral(" dia") : QStringLiteral(" dias"));
        // The record is added only while the current streak is below it; a streak that equals its
        // record shows the days alone.
        if (streak.current < streak.longest)
            f.streakFact += QStringLiteral(" · recorde ") + QString::number(streak.longest);
    }
    return f;
}

// Splits the value at 1: 0.4 gives a lap of 144 degrees and no overflow, 1.5 a full lap and 180
// degrees of overflow. From 2 upwards both stay at 360, so larger values look the same.
HeroRingSweep HeroRingSweep::of(double value)
{
    HeroRingSweep s;
    // Written as a negated test so that NaN, like zero and negatives, ends up with an empty sweep.
    if (!(value > 0))
        return s;
    s.lapDegrees = std::min(value, 1.0) * 360.0;
    if (value > 1)
        s.overflowDegrees = std::min(value - 1.0, 1.0) * 360.0;
    return s;
}

// At scale 0.8 the wide side would be 152 and is raised to 160; at scale 1.2 the narrow one would
// be 220.8 and is cut to 215.
int HeroPulse::ringSide(bool sideBySide, double scale)
{
    return int(std::lround(sideBySide ? std::clamp(190.0 * scale, 160.0, 230.0) : std::clamp(184.0 * scale, 165.0, 215.0)));
}

// The rings with the centre figure and, under them, the legend.
class HeroPulse::Rings : public QWidget {
public:
    explicit Rings(HeroPulse *hero) : m_hero(hero)
    {
        // Uses the finished figures, so a screen reader gets the final value even during the
        // sweep. The hero's m_figures must therefore be set before the rings are created.
        setAccessibleName(QStringLiteral("Pulso: ") + hero->m_figures.centre + QLatin1Char(' ') + hero->m_figures.centreCaption);
    }
    [[nodiscard]] int side() const { return ringSide(m_hero->m_sideBySide, heroScale(this)); }
    [[nodiscard]] int legendGap() const { return int(8 * heroScale(this)); }
    // The square, the gap and an 18 px legend line; paintEvent subtracts the same 18 when it fits
    // the square, so the two must change together.
    [[nodiscard]] QSize sizeHint() const override { return {side(), side() + legendGap() + 18}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        updateGeometry(); // the scale of the window it now belongs to
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double t = m_hero->m_progress.value();
        const HeroPulseFigures &f = m_hero->m_figures;
        // The scale is known only inside the window; the square never outgrows the box it got.
        const int s = std::max(0, std::min({side(), width(), height() - legendGap() - 18}));
        const QPointF centre((width()) / 2.0, s / 2.0);
        // The 8 px inset holds the half of the 11 px stroke that lies outside the radius. For s =
        // 190 the outer ring has R = 87 and covers 81.5 to 92.5; the inner one, at 72 with a 7 px
        // stroke, covers 68.5 to 75.5, which leaves 6 px between them.
        const double R = s / 2.0 - 8;
        heroRing(p, centre, R, 11, kHeroMetaFrom, kHeroMetaTo, f.hasTarget ? f.timeRatio * t : 0.0);
        heroRing(p, centre, R - 15, 7, kHeroQueueFrom, kHeroQueueTo, f.queueRatio * t);

        // Computed again for this frame because the centre text depends on t; the ratios above
        // come from the finished figures and are multiplied by t instead.
        const HeroPulseFigures now = HeroPulseFigures::of(m_hero->m_week, m_hero->m_streak, t);
        ui::TextBlock figure(now.centre, {f.hasTarget ? 30.0 : 24.0, ui::FontWeight::Bold, 0, 0});
        figure.setAlignment(Qt::AlignHCenter);
        figure.setMaxLines(1);
        // The text width is the diameter at R - 26, which lies inside the inner ring's stroke: 122
        // px for s = 190.
        const qreal inner = 2 * (R - 26);
        figure.layout(inner);
        ui::TextBlock caption(now.centreCaption, {12, ui::FontWeight::Medium, 0, 0});
        caption.setAlignment(Qt::AlignHCenter);
        caption.layout(inner);
        // Figure and caption are centred as one block, so the figure alone sits above the middle
        // of the rings.
        const qreal top = centre.y() - (figure.height() + caption.height()) / 2;
        figure.paint(p, {centre.x() - inner / 2, top}, ui::color::TextPrimary.color());
        caption.paint(p, {centre.x() - inner / 2, top + figure.height()}, ui::color::TextMuted.color());

        // Legend: «● Meta   ● Fila», centred under the square.
        const QFont font = ui::font({12, ui::FontWeight::Medium, 0, 0});
        p.setFont(font);
        const QFontMetricsF fm(font);
        const QString meta = QStringLiteral("Meta"), queue = QStringLiteral("Fila");
        const qreal dot = 8, gap = 6, between = 16;
        const qreal total = dot + gap + fm.horizontalAdvance(meta) + between + dot + gap + fm.horizontalAdvance(queue);
        qreal x = (width() - total) / 2;
        const qreal y = s + legendGap();
        // Draws one dot with its label and moves the shared x past both, so the order of the calls
        // is the order on screen. The space added after the last label is not part of total, which
        // keeps the legend centred.
        auto key = [&](QRgb color, const QString &label) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(color));
            p.drawEllipse(QRectF(x, y + (18 - dot) / 2, dot, dot));
            x += dot + gap;
            p.setPen(ui::color::TextBody.color());
            p.drawText(QRectF(x, y, fm.horizontalAdvance(label) + 1, 18), Qt::AlignVCenter | Qt::AlignLeft, label);
            x += fm.horizontalAdvance(label) + between;
        };
        key(kHeroMetaFrom, meta);
        key(kHeroQueueFrom, queue);
    }

private:
    HeroPulse *m_hero;
};

// The three facts, one above the other.
class HeroPulse::Facts : public QWidget {
public:
    Facts(const HeroPulseFigures &f, bool large) : m_large(large)
    {
        // These rows feed both the painting and the accessible name, so the spoken and the visible
        // facts agree. The icon and accent of the streak row turn on streakActive only for the
        // colour: gold when active, grey otherwise.
        m_rows = {{cycledashglyph::Clock, kHeroMetaFrom, QStringLiteral("Tempo desta semana"), f.timeFact},
                  {cycledashglyph::ListChecks, kHeroQueueFrom, QStringLiteral("Fila da semana"), f.queueFact},
                  {cycledashglyph::Flame, f.streakActive ? kHeroGold : kPulseGrey, QStringLiteral("Dias seguidos no ciclo"), f.streakFact}};
        QStringList names;
        for (const Row &r : m_rows)
            names << r.label + QStringLiteral(": ") + r.value;
        setAccessibleName(names.join(QStringLiteral("; ")));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    [[nodiscard]] int rowHeight() const { return m_large ? 52 : 44; }
    [[nodiscard]] int rowGap() const { return m_large ? 14 : 10; }
    // The height assumes three rows, as blockHeight does in paintEvent: 184 when large, 152
    // otherwise. Another row needs both changed.
    [[nodiscard]] QSize sizeHint() const override { return {220, 3 * rowHeight() + 2 * rowGap()}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {120, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal box = m_large ? 44 : 38;
        const QFont valueFont = ui::font({m_large ? 16.0 : 14.0, ui::FontWeight::Bold, 0, 0});
        const QFont labelFont = ui::font({m_large ? 13.0 : 12.0, ui::FontWeight::Regular, 0, 0});
        const qreal blockHeight = 3 * rowHeight() + 2 * rowGap();
        // Centres the rows in spare height; when the widget is too short they start at the top and
        // the lower ones are cut.
        qreal y = std::max<qreal>(0, (height() - blockHeight) / 2);
        for (const Row &r : m_rows) {
            const qreal top = y + (rowHeight() - box) / 2;
            p.setPen(Qt::NoPen);
            p.setBrush(ui::withAlpha(QColor::fromRgba(r.accent), 0.14));
            p.drawRoundedRect(QRectF(0, top, box, box), 10, 10);
            p.setFont(ui::iconFont(box * 0.48));
            p.setPen(QColor::fromRgba(r.accent));
            p.drawText(QRectF(0, top, box, box), Qt::AlignCenter, QString::fromUcs4(&r.icon, 1));
            // The text gets the width left beside the icon box and a 12 px gap; value and label
            // are each elided to it rather than wrapped, which keeps the row height fixed.
            const qreal x = box + 12, w = width() - x;
            const QFontMetricsF vm(valueFont), lm(labelFont);
            const qreal textTop = y + (rowHeight() - vm.height() - lm.height()) / 2;
            p.setFont(valueFont);
            p.setPen(ui::color::TextPrimary.color());
            p.drawText(QRectF(x, textTop, w, vm.height()), Qt::AlignLeft | Qt::AlignVCenter, vm.elidedText(r.value, Qt::ElideRight, w));
            p.setFont(labelFont);
            p.setPen(ui::color::TextMuted.color());
            p.drawText(QRectF(x, textTop + vm.height(), w, lm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       lm.elidedText(r.label, Qt::ElideRight, w));
            y += rowHeight() + rowGap();
        }
    }

private:
    struct Row {
        char32_t icon;
        QRgb accent;
        QString label;
        QString value;
    };
    QList<Row> m_rows;
    bool m_large;
};

// Two page dots: the visible page's a 16 × 5 purple pill, the other a 5 × 5 grey dot.
class HeroPulse::Dots : public QWidget {
public:
    Dots() { setFixedHeight(5); }
    // The page index is itself the animation's target, so this works for pages 0 and 1 only. Each
    // tick repaints the dots.
    void setPage(int page)
    {
        m_grow.animateTo([this] { update(); }, page, AppMotion::duration(std::chrono::milliseconds(220)),
                         {QEasingCurve::OutCubic});
    }
    [[nodiscard]] QSize sizeHint() const override { return {16 + 5 + 6, 5}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double t = m_grow.value(); // 0: first page, 1: second
        // The two widths add up to 21 at any t, so the pair stays centred while one shrinks and
        // the other grows: at t = 0.25 they are 13.25 and 7.75.
        const double w0 = 5 + 11 * (1 - t), w1 = 5 + 11 * t;
        qreal x = (width() - (w0 + w1 + 6)) / 2;
        p.setPen(Qt::NoPen);
        p.setBrush(ui::blend(QColor::fromRgba(kHeroMetaFrom), QColor::fromRgba(kHeroDotIdle), t));
        p.drawRoundedRect(QRectF(x, 0, w0, 5), 3, 3);
        x += w0 + 6;
        p.setBrush(ui::blend(QColor::fromRgba(kHeroDotIdle), QColor::fromRgba(kHeroMetaFrom), t));
        p.drawRoundedRect(QRectF(x, 0, w1, 5), 3, 3);
    }

private:
    ui::ValueAnimation m_grow{0};
};

HeroPulse::HeroPulse(DashWeek week, DashStreak streak, bool sideBySide, bool animate, QWidget *parent)
    : QWidget(parent), m_week(week), m_streak(streak), m_sideBySide(sideBySide), m_animate(animate),
      m_figures(HeroPulseFigures::of(week, streak))
{
    setObjectName(QStringLiteral("heroPulse"));
    // Set before the first paint: without animation the rings are drawn complete at once,
    // otherwise they wait empty for showEvent.
    m_progress.jumpTo(animate ? 0.0 : 1.0);
    m_rings = new Rings(this);
    const double scale = heroScale(this);
    if (sideBySide) {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(int(22 * scale));
        row->addWidget(m_rings, 0, Qt::AlignVCenter);
        row->addWidget(new Facts(m_figures, false), 1, Qt::AlignVCenter);
        // The row layout ends here, so m_pager and m_dots stay null and pager() returns null in
        // this mode.
        return;
    }
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(int(10 * scale));
    m_pager = new ui::PageView;
    m_pager->setObjectName(QStringLiteral("heroPager"));
    auto *ringsPage = new QWidget;
    auto *rp = new QHBoxLayout(ringsPage);
    rp->setContentsMargins(0, 0, 0, 0);
    rp->addWidget(m_rings, 0, Qt::AlignCenter);
    auto *factsPage = new QWidget;
    auto *fp = new QHBoxLayout(factsPage);
    fp->setContentsMargins(16, 0, 16, 0);
    fp->addWidget(new Facts(m_figures, true), 1, Qt::AlignVCenter);
    m_pager->addPage(ringsPage);
    m_pager->addPage(factsPage);
    // The pager is kept at least as tall as the rings and their legend, by the size hint they have
    // at construction.
    m_pager->setMinimumHeight(m_rings->sizeHint().height());
    m_dots = new Dots;
    col->addWidget(m_pager, 1);
    col->addWidget(m_dots);
    // A repeated signal for the current page is dropped, so the dots animate only on a real
    // change. m_page and the dots both start at 0, which matches the first page added.
    connect(m_pager, &ui::PageView::pageChanged, this, [this](int page) {
        if (page == m_page)
            return;
        m_page = page;
        m_dots->setPage(page);
    });
}

// The wide hint leaves 240 px for the gap and the facts. The narrow one adds the column's spacing
// and the 5 px height of the dots.
QSize HeroPulse::sizeHint() const
{
    const QSize rings = m_rings->sizeHint();
    if (m_sideBySide)
        return {rings.width() + 240, rings.height()};
    return {rings.width(), rings.height() + int(10 * heroScale(this)) + 5};
}

void HeroPulse::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_started keeps the sweep to the first show, so hiding and showing the widget again does not
    // replay it.
    if (m_started || !m_animate)
        return;
    m_started = true;
    // The tick callback holds a guarded pointer, so a tick that comes after the rings are
    // destroyed does nothing.
    QPointer<Rings> rings = m_rings;
    m_progress.start([rings] { if (rings) rings->update(); }, 0.0, 1.0, AppMotion::duration(std::chrono::milliseconds(kSweepMs)),
                     {QEasingCurve::OutQuart});
}

} // namespace kelvra

#include "moc_hero_pulse.cpp"
