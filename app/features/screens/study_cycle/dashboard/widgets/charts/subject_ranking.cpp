/*
 * Filters the given subjects, takes one common scale from those kept and creates a child bar for
 * each, stacked from top to bottom. The bars call the static functions while painting to turn
 * invested and target seconds into a colour, a fill share and a mark position. The parent owns a
 * single linear clock; each bar reads it through a pointer and works out its own delayed, eased
 * growth. The first show starts that clock, and its ticks repaint the bars. When no subject is
 * kept, a placeholder fills the widget instead and no bars exist.
 */
#include "features/screens/study_cycle/dashboard/widgets/charts/subject_ranking.h"

#include "core/motion/app_motion.h"
#include "core/utils/responsive.h"
#include "core/utils/study_day.h"
#include "core/widgets/dashboard/dash_card_empty.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/cycle_chart_palette.h"
#include "features/screens/study_cycle/dashboard/widgets/shared/cycle_dash_glyphs.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kSrMetIcon = 0xE226; // circle-check
constexpr qreal kSrBar = 8;
constexpr qreal kSrRadius = 4;
constexpr qreal kSrTopLine = 18;
constexpr int kSrGrowMs = 900;
const ui::TextStyle kSrName{13, ui::FontWeight::Medium};
const ui::TextStyle kSrTime{12, ui::FontWeight::Bold};

// One subject's bar; its growth reads the ranking's shared clock.
class SrSubjectBar : public QWidget {
public:
    // The bar keeps a pointer to the parent's animation, not a copy of its value, so a plain
    // repaint is enough to pick up the current growth.
    SrSubjectBar(DashSubject subject, qint64 scale, int position, const ui::ValueAnimation *grow, std::function<void()> onTap)
        : m_subject(std::move(subject)), m_scale(scale), m_position(position), m_grow(grow), m_onTap(std::move(onTap))
    {
        setAccessibleName(m_subject.name);
        setCursor(Qt::PointingHandCursor);
    }
    // Rescales the shared clock to the part left after this bar's start, then eases it. Position 2
    // starts at 0.1, so at clock 0.55 it gets 0.45 / 0.9 = 0.5, which OutQuart turns into 0.9375.
    // Before its start a bar stays at 0, and all bars reach 1 together when the clock does.
    [[nodiscard]] double growth() const
    {
        const double start = SubjectRanking::startShare(m_position);
        const double t = std::clamp((m_grow->value() - start) / (1 - start), 0.0, 1.0);
        return QEasingCurve(QEasingCurve::OutQuart).valueForProgress(t);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor status = SubjectRanking::statusColor(m_subject);
        const auto ratio = SubjectRanking::ratioOf(m_subject);
        const QFont tf = ui::font(kSrTime);
        const QString time = formatStudyDuration(m_subject.investedSeconds);
        const qreal tw = QFontMetricsF(tf).horizontalAdvance(time);
        p.setFont(tf);
        p.setPen(status);
        p.drawText(QRectF(width() - tw - 1, 0, tw + 1, kSrTopLine), Qt::AlignVCenter | Qt::AlignRight, time);
        // The top line is laid out from right to left: the time takes its full width, the met mark
        // takes 20 px if present, and the name is elided into whatever remains.
        qreal right = width() - tw - 6;
        if (ratio && *ratio >= 1) {
            ui::IconGlyph{kSrMetIcon, 13, ui::color::Success}.paint(p, QRectF(right - 14, (kSrTopLine - 14) / 2, 14, 14));
            right -= 20;
        }
        const QFont nf = ui::font(kSrName);
        p.setFont(nf);
        p.setPen(ui::color::TextPrimary.color());
        p.drawText(QRectF(0, 0, std::max<qreal>(0, right), kSrTopLine), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(nf).elidedText(m_subject.name, Qt::ElideRight, std::max<qreal>(0, right)));

        const qreal y = kSrTopLine + Responsive(this).space(6);
        const QRectF track(0, y, width(), kSrBar);
        p.setPen(Qt::NoPen);
        p.setBrush(cyclechart::Track.color());
        p.drawRoundedRect(track, kSrRadius, kSrRadius);
        // Only the fill is scaled by the growth; the track and the target mark are at their final
        // place from the first frame.
        const double fill = SubjectRanking::fillShare(m_subject, m_scale) * growth() * track.width();
        if (fill > 0) {
            // The gradient ends where the fill ends, not at the track's end, so the tip shows the
            // full status colour at any length.
            QLinearGradient g(track.topLeft(), QPointF(track.left() + fill, track.top()));
            g.setColorAt(0, ui::withAlpha(status, 0.75));
            g.setColorAt(1, status);
            p.setBrush(g);
            p.drawRoundedRect(QRectF(track.left(), y, fill, kSrBar), kSrRadius, kSrRadius);
        }
        if (const auto mark = SubjectRanking::markLeft(m_subject, m_scale, track.width()))
            p.fillRect(QRectF(*mark, y, 2, kSrBar), ui::color::Gold.color());
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A release outside the bar does nothing, so a press can be abandoned by dragging away.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    DashSubject m_subject;
    qint64 m_scale;
    int m_position;
    const ui::ValueAnimation *m_grow;
    std::function<void()> m_onTap;
};
} // namespace

// The limit counts kept subjects only: entries without time or target are skipped and use up no
// place. Nothing is sorted here, so the caller's order decides which subjects survive the limit.
std::vector<DashSubject> SubjectRanking::keptSubjects(const std::vector<DashSubject> &subjects, int limit)
{
    std::vector<DashSubject> out;
    for (const DashSubject &s : subjects)
        if ((s.investedSeconds >= 1 || s.targetSeconds >= 1) && int(out.size()) < limit)
            out.push_back(s);
    return out;
}

qint64 SubjectRanking::scaleOf(const std::vector<DashSubject> &kept)
{
    // Starting at 1 keeps the scale a valid divisor even for an empty list.
    qint64 scale = 1;
    for (const DashSubject &s : kept)
        scale = std::max({scale, s.investedSeconds, s.targetSeconds});
    return scale;
}

// No value means there is no target, which differs from a ratio of 0, where a target exists but no
// time was spent.
std::optional<double> SubjectRanking::ratioOf(const DashSubject &s)
{
    if (s.targetSeconds < 1)
        return std::nullopt;
    return double(s.investedSeconds) / double(s.targetSeconds);
}

// Without a target there is nothing to fall short of, so the colour is the neutral accent. With a
// target of 3600 s, 3600 s gives success, 2160 s (0.6) accent and 2159 s warning.
QColor SubjectRanking::statusColor(const DashSubject &s)
{
    const auto ratio = ratioOf(s);
    if (!ratio)
        return ui::color::Accent;
    if (*ratio >= 1)
        return ui::color::Success;
    if (*ratio >= 0.6)
        return ui::color::Accent;
    return ui::color::Warning;
}

// With a scale of 7200 s, 5400 s invested gives 0.75, or 225 px on a 300 px track once grown.
double SubjectRanking::fillShare(const DashSubject &s, qint64 scale)
{
    return std::min(std::max(double(s.investedSeconds) / double(std::max<qint64>(scale, 1)), 0.0), 1.0);
}

std::optional<double> SubjectRanking::markLeft(const DashSubject &s, qint64 scale, double barWidth)
{
    if (s.targetSeconds < 1)
        return std::nullopt;
    const double share = std::min(double(s.targetSeconds) / double(std::max<qint64>(scale, 1)), 1.0);
    // The mark is 2 px wide, so 1 is subtracted to centre it on the target: 3600 s on a scale of
    // 7200 s and a 300 px bar gives 149. The clamp keeps both of its edges inside the bar, even
    // for a target at full scale.
    return std::clamp(share * barWidth - 1, 0.0, std::max(0.0, barWidth - 2));
}

double SubjectRanking::startShare(int position)
{
    // Each position adds 0.05 of the 900 ms, which is 45 ms. From position 8 on the start stays at
    // 0.4, leaving every bar time to grow and the divisor in growth() well above zero.
    return std::clamp(position * 0.05, 0.0, 0.4);
}

// The scale is computed from m_kept, which works because the header declares m_kept before
// m_scale; swapping them there would read an unbuilt vector.
SubjectRanking::SubjectRanking(const std::vector<DashSubject> &subjects, int limit, std::function<void(const DashSubject &)> onSubjectTap,
                               QWidget *parent)
    : QWidget(parent), m_kept(keptSubjects(subjects, limit)), m_scale(scaleOf(m_kept))
{
    setObjectName(QStringLiteral("subjectRanking"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (m_kept.empty()) {
        m_empty = new DashCardEmpty(cycledashglyph::BookOpen, QStringLiteral("Nenhuma matéria com tempo ou meta neste período."), 140, this);
        return;
    }
    for (size_t i = 0; i < m_kept.size(); ++i) {
        const DashSubject s = m_kept[i];
        // The lambda holds its own copies of the callback and the subject, so a tap does not
        // depend on the caller's list, and an empty callback is allowed.
        auto *bar = new SrSubjectBar(s, m_scale, int(i), &m_grow, [onSubjectTap, s] {
            if (onSubjectTap)
                onSubjectTap(s);
        });
        bar->setParent(this);
        m_bars << bar;
    }
}

// Must match the vertical layout in SrSubjectBar::paintEvent: top line, spacing, track. Rounding
// up keeps the track's last pixel row from being cut off.
int SubjectRanking::barHeight() const
{
    return int(std::ceil(kSrTopLine + Responsive(this).space(6) + kSrBar));
}

int SubjectRanking::gap() const
{
    return int(std::round(Responsive(this).space(12)));
}

int SubjectRanking::heightForWidth(int) const
{
    if (m_empty)
        return 140;
    const int n = int(m_bars.size());
    // Gaps lie between bars only: with 32 px bars and 12 px gaps, three bars need 3 * 32 + 2 * 12
    // = 120.
    return n * barHeight() + std::max(0, n - 1) * gap();
}

QSize SubjectRanking::sizeHint() const
{
    return {320, heightForWidth(320)};
}

void SubjectRanking::resizeEvent(QResizeEvent *)
{
    if (m_empty) {
        m_empty->setGeometry(rect());
        return;
    }
    int y = 0;
    for (QWidget *bar : m_bars) {
        bar->setGeometry(0, y, width(), barHeight());
        y += barHeight() + gap();
    }
}

void SubjectRanking::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The flag makes the growth run once; hiding and showing the widget again leaves the bars as
    // they are.
    if (m_started)
        return;
    m_started = true;
    m_grow.start(
        [this] {
            // The bars are separate widgets that read the clock in their own paint, so each one
            // needs its own update.
            for (QWidget *b : m_bars)
                b->update();
        },
        0, 1, AppMotion::duration(std::chrono::milliseconds(kSrGrowMs)), {QEasingCurve::Linear});
}

} // namespace kelvra

#include "moc_subject_ranking.cpp"
