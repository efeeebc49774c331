/*
 * Builds and places a panel of summary numbers, a button and a bar for each week, all as child
 * widgets positioned by hand instead of by a Qt layout. The constructor turns weeks into bars and
 * date cells through the free functions, which hold the rules for height, colour and text.
 * Afterwards only geometry changes: a resize runs the layout step, which shares its header height
 * with the height calculation so that both agree on where the bars begin. The content is fixed at
 * construction, so new data needs a new widget.
 */
#include "features/screens/timer/history/widgets/dashboard/focus_ranking_history.h"

#include "core/utils/dash_formats.h"
#include "core/utils/responsive.h"
#include "core/utils/study_day.h"
#include "features/screens/timer/history/widgets/dashboard/focus_bar_strip.h"
#include "features/screens/timer/history/widgets/dashboard/focus_history_glyphs.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace kelvra {

namespace {
constexpr int kFrhStatGap = 18;
constexpr int kFrhBarsGap = 14;
constexpr int kFrhDatesGap = 6;
constexpr int kFrhDatesHeight = 14;
constexpr int kFrhLabelLine = 16;
constexpr int kFrhButtonHeight = 30;
constexpr int kFrhButtonBelowGap = 8;
constexpr qreal kFrhPadding = 4;
constexpr qreal kFrhRadius = 4;
constexpr double kFrhOtherOpacity = 0.75;
// The last position that still counts as podium and gets the gold bar.
constexpr int kFrhPodium = 3;
const ui::TextStyle kFrhValue{20, ui::FontWeight::Bold};
const ui::TextStyle kFrhLabel{11, ui::FontWeight::Regular};
const ui::TextStyle kFrhButton{12, ui::FontWeight::SemiBold};
const ui::TextStyle kFrhEmpty{12, ui::FontWeight::Regular};

// One summary number: the value large over its label.
class FrhStat : public QWidget {
public:
    // The size is measured once from both texts and then fixed, so the texts must not change
    // later. The accessible name carries label and value together, since painted text is not
    // exposed to screen readers. Rounding up and adding one pixel keeps the wider text from being
    // cut.
    FrhStat(QString label, QString value) : m_label(std::move(label)), m_value(std::move(value))
    {
        setAccessibleName(m_label + QStringLiteral(": ") + m_value);
        const QFontMetricsF v(ui::font(kFrhValue)), l(ui::font(kFrhLabel));
        setFixedSize(int(std::ceil(std::max(v.horizontalAdvance(m_value), l.horizontalAdvance(m_label)))) + 1,
                     int(std::ceil(v.height() + l.height())));
    }
    [[nodiscard]] const QString &value() const { return m_value; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QFont vf = ui::font(kFrhValue), lf = ui::font(kFrhLabel);
        const qreal vh = QFontMetricsF(vf).height();
        p.setFont(vf);
        p.setPen(ui::color::TextPrimary.color());
        p.drawText(QRectF(0, 0, width(), vh), Qt::AlignLeft | Qt::AlignVCenter, m_value);
        p.setFont(lf);
        p.setPen(ui::color::TextMuted.color());
        p.drawText(QRectF(0, vh, width(), height() - vh), Qt::AlignLeft | Qt::AlignVCenter, m_label);
    }

private:
    QString m_label;
    QString m_value;
};

// A text button with an icon before its label, in gold.
class FrhButton : public QWidget {
public:
    // The width adds up what the painting uses: the label, a 16 px icon box, the gap between them
    // and a small margin on both sides. A change to one of these in the paint code must be made
    // here too.
    FrhButton(QString label, std::function<void()> onTap) : m_label(std::move(label)), m_onTap(std::move(onTap))
    {
        setAccessibleName(m_label);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        const qreal w = QFontMetricsF(ui::font(kFrhButton)).horizontalAdvance(m_label) + 16 + ui::space::GapTight + 2 * ui::space::GapSmall;
        setFixedSize(int(std::ceil(w)), kFrhButtonHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(ui::color::Gold.withAlpha(0.10).color());
            p.drawRoundedRect(QRectF(rect()), ui::radius::Control, ui::radius::Control);
        }
        const qreal x = ui::space::GapSmall;
        ui::IconGlyph{focusglyph::Trophy, 14, ui::color::Gold.color()}.paint(p, QRectF(x, (height() - 16) / 2.0, 16, 16));
        p.setFont(ui::font(kFrhButton));
        p.setPen(ui::color::Gold.color());
        p.drawText(QRectF(x + 16 + ui::space::GapTight, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, m_label);
    }
    // The hover background depends on the pointer being over the widget, so entering and leaving
    // must each trigger a repaint.
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Qt sends the release to the widget that got the press even when the pointer has left it,
        // so the position check lets the user cancel by dragging away.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap) {
            // The callback runs from a local copy, so it stays alive even if the tap leads to this
            // button being destroyed. Nothing may touch the members after the call.
            auto tap = m_onTap;
            tap();
        }
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Space || e->key() == Qt::Key_Enter) && m_onTap) {
            auto tap = m_onTap;
            tap();
            return;
        }
        // Other keys go to the base class, which ignores them so that a parent can handle them.
        QWidget::keyPressEvent(e);
    }

private:
    QString m_label;
    std::function<void()> m_onTap;
};

// Fills the bars' area when there are no weeks. The same text is painted and given as the
// accessible name.
class FrhEmpty : public QWidget {
public:
    FrhEmpty() { setAccessibleName(FocusRankingHistory::kEmpty); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(ui::font(kFrhEmpty));
        p.setPen(ui::color::TextMuted.color());
        p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, FocusRankingHistory::kEmpty);
    }
};
} // namespace

// Scales against the longest week in two passes, keeping the input order so that index i still
// means week i. Weeks of 3600 s and 7200 s give 0.5 and 1. If all are zero, each fraction is 0 and
// no division takes place.
std::vector<double> focusRankingFractions(const std::vector<FocusWeekResult> &weeks)
{
    int largest = 0;
    for (const FocusWeekResult &w : weeks)
        largest = std::max(largest, w.s);
    std::vector<double> out;
    for (const FocusWeekResult &w : weeks)
        out.push_back(largest < 1 ? 0 : double(w.s) / largest);
    return out;
}

QString focusRankingTooltip(const FocusWeekResult &w)
{
    QString s = QStringLiteral("semana de ") + fmtDayMonthYear(w.weekStart) + QStringLiteral(": ") + formatStudyDuration(w.s);
    if (w.position) {
        s += QStringLiteral(", ") + QString::number(*w.position) + QStringLiteral("º");
        // A position without a participant count says the position alone.
        if (w.participants)
            s += QStringLiteral(" de ") + QString::number(*w.participants);
    } else {
        s += QStringLiteral(", fora do ranking");
    }
    return s;
}

// Chooses the look from the position alone; the fraction only sets the height. A week without a
// position gets the hairline colour and no label above. Positions 1 to 3 are gold, while 4 and
// beyond get the translucent accent with a body-coloured label.
FocusStripBar focusRankingBar(const FocusWeekResult &w, double fraction)
{
    FocusStripBar b;
    b.fraction = fraction;
    b.tooltip = focusRankingTooltip(w);
    if (!w.position) {
        b.color = ui::color::Hairline.color();
    } else if (*w.position >= 1 && *w.position <= kFrhPodium) {
        b.color = ui::color::Gold.color();
        b.topLabel = QString::number(*w.position) + QStringLiteral("º");
        b.topLabelColor = ui::color::Gold.color();
    } else {
        b.color = ui::color::Accent.withAlpha(kFrhOtherOpacity).color();
        b.topLabel = QString::number(*w.position) + QStringLiteral("º");
        b.topLabelColor = ui::color::TextBody.color();
    }
    return b;
}

QString focusBestPositionText(const FocusRecords &r)
{
    return r.bestPosition ? QString::number(*r.bestPosition) + QStringLiteral("º") : QStringLiteral("ainda não");
}

FocusRankingHistory::FocusRankingHistory(const std::vector<FocusWeekResult> &weeks, const FocusRecords &records,
                                         std::function<void()> openRanking, int height, bool expand, QWidget *parent)
    : QWidget(parent), m_height(height), m_expand(expand)
{
    setObjectName(QStringLiteral("focusRankingHistory"));
    setSizePolicy(QSizePolicy::Expanding, expand ? QSizePolicy::Expanding : QSizePolicy::Preferred);
    // These three are the only entries, and the height code reads the first one, so the list must
    // be filled before the header is measured. All share the same two fonts and so the same
    // height.
    m_stats = {new FrhStat(QStringLiteral("Melhor posição"), focusBestPositionText(records)),
               new FrhStat(QStringLiteral("No pódio"), QString::number(records.podiums)),
               new FrhStat(QStringLiteral("Semanas no ranking"), QString::number(records.weeksRanked))};
    for (QWidget *s : m_stats)
        s->setParent(this);
    m_button = new FrhButton(QStringLiteral("Ranking desta semana"), std::move(openRanking));
    m_button->setParent(this);
    // Without weeks the bars and dates pointers stay null, and the layout code reads the null
    // dates row as no band to reserve. The area pointer is set in both branches.
    if (weeks.empty()) {
        m_area = new FrhEmpty;
    } else {
        const std::vector<double> fractions = focusRankingFractions(weeks);
        std::vector<FocusStripBar> bars;
        std::vector<FocusAxisCell> dates;
        // Bars and dates are filled in the same loop, one of each per week, so both rows have
        // equal counts.
        for (size_t i = 0; i < weeks.size(); ++i) {
            bars.push_back(focusRankingBar(weeks[i], fractions[i]));
            dates.push_back({fmtDayMonth(weeks[i].weekStart), {}, false});
        }
        m_bars = new FocusBarStrip(std::move(bars), {kFrhPadding, kFrhRadius, Responsive(this).space(kFrhLabelLine), {}});
        m_bars->setObjectName(QStringLiteral("rankingBars"));
        m_area = m_bars;
        m_dates = new FocusAxisRow(std::move(dates));
        m_dates->setParent(this);
    }
    m_area->setParent(this);
}

// Wide panels need the taller of numbers and button, narrow ones the sum with a gap. With numbers
// 40 px high that is 40 from the threshold up and 40 + 8 + 30 = 78 below it.
int FocusRankingHistory::headerHeight(int w) const
{
    const int stats = m_stats.front()->height();
    return w >= kButtonBesideFrom ? std::max(stats, kFrhButtonHeight) : stats + kFrhButtonBelowGap + kFrhButtonHeight;
}

// Adds header, gap, the requested bar height and, if there are weeks, the dates band. A 40 px
// header with 120 px bars gives 40 + 14 + 120 + 6 + 14 = 194. The terms must match those used when
// placing the children.
int FocusRankingHistory::heightForWidth(int w) const
{
    return headerHeight(w) + kFrhBarsGap + m_height + (m_dates ? kFrhDatesGap + kFrhDatesHeight : 0);
}

QSize FocusRankingHistory::sizeHint() const
{
    return {kButtonBesideFrom, heightForWidth(width() > 0 ? width() : kButtonBesideFrom)};
}

void FocusRankingHistory::resizeEvent(QResizeEvent *)
{
    relayout();
}

void FocusRankingHistory::relayout()
{
    const int w = width();
    const int statGap = int(Responsive(this).space(kFrhStatGap));
    const int header = headerHeight(w);
    int x = 0;
    // Beside the button the numbers are centred in the header; stacked, they start at the top.
    const int statsTop = w >= kButtonBesideFrom ? (header - m_stats.front()->height()) / 2 : 0;
    for (QWidget *s : m_stats) {
        s->move(x, statsTop);
        x += s->width() + statGap;
    }
    if (w >= kButtonBesideFrom)
        m_button->move(w - m_button->width(), (header - kFrhButtonHeight) / 2);
    else
        m_button->move(0, m_stats.front()->height() + kFrhButtonBelowGap);
    const int top = header + kFrhBarsGap;
    const int datesBand = m_dates ? kFrhDatesGap + kFrhDatesHeight : 0;
    // When expanded, the area takes what the header and dates leave: 300 px high with a 40 px
    // header gives 300 - 54 - 20 = 226. The clamp stops a very low panel from producing a negative
    // height. Otherwise the requested height is used as is.
    const int areaH = m_expand ? std::max(0, height() - top - datesBand) : m_height;
    m_area->setGeometry(0, top, w, areaH);
    if (m_dates)
        m_dates->setGeometry(0, top + areaH + kFrhDatesGap, w, kFrhDatesHeight);
}

} // namespace kelvra

#include "moc_focus_ranking_history.cpp"
