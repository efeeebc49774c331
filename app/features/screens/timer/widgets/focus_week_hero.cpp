/*
 * Paints a week's focus time against its goal, with a bar for each day and a bonus line, from a
 * FocusWeek copied at construction. The text functions turn that copy, plus extra seconds not yet
 * in it, into strings; the headline and progress strings serve both the accessible name and
 * paintEvent. The layout is done by hand: heightForWidth adds up the same row constants by which
 * paintEvent moves y down, so a row changed in one must change in the other. The optional edit
 * button is a real child widget, which resizeEvent puts in the row left at the bottom.
 */
#include "features/screens/timer/widgets/focus_week_hero.h"

#include "core/utils/study_day.h"
#include "core/widgets/dashboard/dash_action_button.h"
#include "platform/ui/fonts.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kFwhHeadline = 30;
constexpr int kFwhProgressLine = 18;
constexpr int kFwhTrack = 8;
constexpr int kFwhDays = 56;
constexpr int kFwhDayLabel = 14;
constexpr int kFwhBonus = 18;
constexpr int kFwhGap = 10;
constexpr int kFwhEditRow = 30;
constexpr qreal kFwhDayPadding = 6;
constexpr qreal kFwhStub = 3;
const ui::TextStyle kFwhHeadlineStyle{24, ui::FontWeight::Bold};
const ui::TextStyle kFwhSmall{11, ui::FontWeight::Regular};
const ui::TextStyle kFwhSmallBold{11, ui::FontWeight::SemiBold};

const std::array<QString, 7> &fwhDays()
{
    // Index 0 is Sunday, the same order in which paintEvent walks m_week.days.
    static const std::array<QString, 7> d{QStringLiteral("dom"), QStringLiteral("seg"), QStringLiteral("ter"), QStringLiteral("qua"),
                                          QStringLiteral("qui"), QStringLiteral("sex"), QStringLiteral("sáb")};
    return d;
}
} // namespace

QString focusWeekHeadline(const FocusWeek &w, int extra)
{
    // Widened before the addition so that the sum can't overflow an int; the goal's minutes are
    // widened the same way before the multiplication.
    const QString done = formatStudyDuration(qint64(w.focusSeconds) + extra);
    if (w.goalMinutes < 1)
        return done;
    return done + QStringLiteral(" de ") + formatStudyDuration(qint64(w.goalMinutes) * 60);
}

QString focusWeekProgressText(const FocusWeek &w, int extra)
{
    if (w.goalMinutes < 1)
        return QStringLiteral("Sem meta definida");
    const double p = w.progress(extra);
    if (p >= 1)
        return QStringLiteral("Meta batida!");
    // Rounded down, so 0.996 reads 99% and the goal doesn't look reached early; from 1 upwards the
    // branch above has already answered.
    return QString::number(int(std::floor(p * 100))) + QStringLiteral("% da meta");
}

QString focusWeekBonusText(const FocusWeek &w)
{
    // The order matters: a paid bonus is reported first, so the line stays even if the goal is
    // later removed or lowered below the minimum.
    if (w.bonusPaid)
        return QStringLiteral("Bônus de +%1 XP recebido nesta semana").arg(w.bonusXp);
    if (w.goalMinutes < 1)
        return QStringLiteral("Defina uma meta semanal para ganhar bônus de XP");
    if (w.goalMinutes < w.bonusMinGoalMinutes)
        return QStringLiteral("Metas a partir de %1 rendem bônus de XP").arg(formatStudyDuration(qint64(w.bonusMinGoalMinutes) * 60));
    return QStringLiteral("Bata a meta e ganhe +%1 XP").arg(w.bonusXp);
}

FocusWeekHero::FocusWeekHero(const FocusWeek &week, int extraSeconds, std::function<void()> editGoal, QWidget *parent)
    : QWidget(parent), m_week(week), m_extra(extraSeconds)
{
    setObjectName(QStringLiteral("focusWeekHero"));
    setAccessibleName(focusWeekHeadline(m_week, m_extra) + QStringLiteral(" · ") + focusWeekProgressText(m_week, m_extra));
    // An empty function means no button: m_edit stays null and the height, the edit row and
    // resizeEvent all leave it out.
    if (editGoal) {
        const QString label = m_week.goalMinutes < 1 ? QStringLiteral("Definir meta") : QStringLiteral("Editar meta");
        auto *b = new DashActionButton(label, ui::color::Gold.color(), std::move(editGoal), this);
        b->setAccessibleName(label);
        m_edit = b;
    }
}

int FocusWeekHero::heightForWidth(int) const
{
    // The width plays no part. The rows come to 164 px without a button and to at least 204 px
    // with one.
    return kFwhHeadline + kFwhProgressLine + kFwhTrack + kFwhGap + kFwhDays + kFwhDayLabel + kFwhGap + kFwhBonus + (m_edit ? kFwhGap + editRow() : 0);
}

QSize FocusWeekHero::sizeHint() const
{
    return {280, heightForWidth(280)};
}

int FocusWeekHero::editRow() const
{
    // Grows past 30 px when the button asks for more, so that it isn't cut off.
    return m_edit ? std::max(kFwhEditRow, m_edit->sizeHint().height()) : 0;
}

void FocusWeekHero::resizeEvent(QResizeEvent *)
{
    if (m_edit) {
        const QSize s = m_edit->sizeHint();
        // Anchored to the bottom and centred in its row: in a widget 204 px high, a button 26 px
        // high starts at 204 - 30 + 2 = 176.
        m_edit->setGeometry(0, height() - editRow() + (editRow() - s.height()) / 2, s.width(), s.height());
    }
}

//  5h20 de 10h
//  53% da meta                    
//  ▕██████████░░░░░░░░░▏
//   ▂  ▆  █  ▁  ▁  ▁  ▁   the days, Sunday first, today's bucket included
//  dom seg ter qua qui sex sáb
//  Bata a meta e ganhe +50 XP
void FocusWeekHero::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = width();
    qreal y = 0;
    p.setFont(ui::font(kFwhHeadlineStyle));
    p.setPen(ui::color::TextPrimary.color());
    p.drawText(QRectF(0, y, w, kFwhHeadline), Qt::AlignLeft | Qt::AlignVCenter, focusWeekHeadline(m_week, m_extra));
    y += kFwhHeadline;
    // The goal is tested too, so a week without one doesn't turn green whatever progress()
    // returns.
    const bool met = m_week.goalMinutes >= 1 && m_week.progress(m_extra) >= 1;
    p.setFont(ui::font(kFwhSmallBold));
    p.setPen(met ? ui::color::Success.color() : ui::color::TextBody.color());
    p.drawText(QRectF(0, y, w, kFwhProgressLine), Qt::AlignLeft | Qt::AlignVCenter, focusWeekProgressText(m_week, m_extra));
    y += kFwhProgressLine;
    const QRectF track(0, y, w, kFwhTrack);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::color::Hairline.color());
    p.drawRoundedRect(track, kFwhTrack / 2.0, kFwhTrack / 2.0);
    const double progress = m_week.progress(m_extra);
    if (progress > 0) {
        p.setBrush(met ? ui::color::Success.color() : ui::color::Gold.color());
        // At least as wide as the track is thick, so the rounded ends keep their shape: 1% of 280
        // px would be 2.8 px and is drawn as 8.
        p.drawRoundedRect(QRectF(0, y, std::max<qreal>(kFwhTrack, w * progress), kFwhTrack), kFwhTrack / 2.0, kFwhTrack / 2.0);
    }
    y += kFwhTrack + kFwhGap;
    // Bars are scaled to the busiest day, not to the goal. Starting at 1 keeps the divisor
    // positive in an empty week.
    int largest = 1;
    for (int s : m_week.days)
        largest = std::max(largest, s);
    const qreal column = w / 7;
    const QFont small = ui::font(kFwhSmall);
    p.setFont(small);
    for (int i = 0; i < 7; ++i) {
        // A list shorter than seven days gives zeros for the rest. m_extra isn't added to the
        // bars.
        const int s = i < int(m_week.days.size()) ? m_week.days[size_t(i)] : 0;
        // With a busiest day of 7200 s, 3600 s gives 28 px, while 60 s would give under half a
        // pixel and is raised to 4. A day without focus gets a grey 3 px stub.
        const qreal h = s > 0 ? std::max<qreal>(4, kFwhDays * double(s) / largest) : kFwhStub;
        const QRectF bar(column * i + kFwhDayPadding, y + kFwhDays - h, column - 2 * kFwhDayPadding, h);
        p.setPen(Qt::NoPen);
        p.setBrush(s > 0 ? ui::color::Accent.color() : ui::color::Hairline.color());
        p.drawRoundedRect(bar, 3, 3);
        p.setPen(ui::color::TextMuted.color());
        p.drawText(QRectF(column * i, y + kFwhDays, column, kFwhDayLabel), Qt::AlignCenter, fwhDays()[size_t(i)]);
    }
    y += kFwhDays + kFwhDayLabel + kFwhGap;
    p.setPen(m_week.bonusPaid ? ui::color::Gold.color() : ui::color::TextBody.color());
    // The painter still has the small font from the day labels, the one the eliding measures with;
    // setting another font in between would make the cut wrong.
    p.drawText(QRectF(0, y, w, kFwhBonus), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(small).elidedText(focusWeekBonusText(m_week), Qt::ElideRight, w));
}

} // namespace kelvra

#include "moc_focus_week_hero.cpp"
