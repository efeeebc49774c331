/*
 * Turns a FocusRecords value into labelled text rows and paints them one below the other.
 * focusRecordRows does all the wording and formatting; the widget calls it once, in its
 * constructor, and derives its accessible text, its height and its painting from the stored rows.
 * The placeholder for a missing record is also a marker: paintEvent compares each value with it
 * and mutes the match, so a differently worded placeholder would look like a real record.
 */
#include "features/screens/timer/widgets/focus_records_list.h"

#include "core/utils/dash_formats.h"
#include "core/utils/study_day.h"
#include "platform/ui/fonts.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>

namespace kelvra {

namespace {
// The height and the painting both multiply by this, but the text offsets in paintEvent are fitted
// to 40 and do not scale with it.
constexpr int kFrlRow = 40;
const ui::TextStyle kFrlLabel{12, ui::FontWeight::Regular};
const ui::TextStyle kFrlValue{13, ui::FontWeight::Bold};
const ui::TextStyle kFrlDetail{10, ui::FontWeight::Regular};

QString frlNotYet()
{
    return QStringLiteral("ainda não");
}

QString frlDays(int n)
{
    return QString::number(n) + (n == 1 ? QStringLiteral(" dia") : QStringLiteral(" dias"));
}

// An absent record gives the placeholder and no detail. A record without a date still shows its
// duration, and the date formatter is then not called.
FocusRecordRow frlRecord(const QString &label, const std::optional<FocusRecord> &r, const std::function<QString(const QDate &)> &when)
{
    if (!r)
        return {label, frlNotYet(), {}};
    return {label, formatStudyDuration(r->seconds), r->date ? when(*r->date) : QString()};
}
} // namespace

std::vector<FocusRecordRow> focusRecordRows(const FocusRecords &r)
{
    const auto day = [](const QDate &d) -> QString { return fmtDayMonthYear(d); };
    // The focus week runs Sunday to Saturday, not Monday to Sunday as the league's and the
    // cycle's: the record names both of its ends, so it never reads as another week.
    const auto week = [](const QDate &d) -> QString {
        return QStringLiteral("semana de ") + fmtDayMonthYear(d) + QStringLiteral(" a ") + fmtDayMonthYear(d.addDays(6));
    };
    const auto month = [](const QDate &d) -> QString { return fmtMonthLong(d) + QStringLiteral(" de ") + QString::number(d.year()); };
    // The order of these calls is the order on screen and in the accessible name.
    std::vector<FocusRecordRow> rows;
    rows.push_back(frlRecord(QStringLiteral("Melhor dia"), r.bestDay, day));
    rows.push_back(frlRecord(QStringLiteral("Melhor semana"), r.bestWeek, week));
    rows.push_back(frlRecord(QStringLiteral("Melhor mês"), r.bestMonth, month));
    rows.push_back(frlRecord(QStringLiteral("Sessão mais longa"), r.longestSession, day));
    rows.push_back({QStringLiteral("Maior sequência"), r.bestStreakDays > 0 ? frlDays(r.bestStreakDays) : frlNotYet(), {}});
    rows.push_back({QStringLiteral("Sequência atual"), r.currentStreak > 0 ? frlDays(r.currentStreak) : frlNotYet(), {}});
    // Position and podiums are tested separately, so either may be shown without the other.
    rows.push_back({QStringLiteral("Melhor posição no ranking"), r.bestPosition ? QString::number(*r.bestPosition) + QStringLiteral("º") : frlNotYet(),
                    r.podiums > 0 ? QStringLiteral("%1 no pódio").arg(r.podiums) : QString()});
    rows.push_back({QStringLiteral("Tempo total de foco"), r.totalSeconds > 0 ? formatStudyDuration(r.totalSeconds) : frlNotYet(),
                    r.firstDay ? QStringLiteral("desde ") + fmtDayMonthYear(*r.firstDay) : QString()});
    return rows;
}

FocusRecordsList::FocusRecordsList(const FocusRecords &records, QWidget *parent) : QWidget(parent), m_rows(focusRecordRows(records))
{
    setObjectName(QStringLiteral("focusRecordsList"));
    QStringList lines;
    for (const FocusRecordRow &row : m_rows)
        lines << row.label + QStringLiteral(": ") + row.value;
    // The rows are painted rather than built from child labels, so the text for screen readers has
    // to be set here; the details are left out of it.
    setAccessibleName(lines.join(QStringLiteral("; ")));
    // Every row is drawn at its fixed height: a card that gave the list less cut the last one.
    setMinimumHeight(heightForWidth(0));
}

// Depends only on the row count: eight rows of 40 give 320 at any width, which is why the
// constructor may pass 0.
int FocusRecordsList::heightForWidth(int) const
{
    return int(m_rows.size()) * kFrlRow;
}

QSize FocusRecordsList::sizeHint() const
{
    return {260, heightForWidth(260)};
}

//  Melhor dia                 3h20
//  12/03                              (detail, small)
//  ─────────────────────────────────
void FocusRecordsList::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QFont lf = ui::font(kFrlLabel), vf = ui::font(kFrlValue), df = ui::font(kFrlDetail);
    const qreal w = width();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const FocusRecordRow &row = m_rows[i];
        const qreal top = qreal(i) * kFrlRow;
        const bool notYet = row.value == frlNotYet();
        const qreal valueW = QFontMetricsF(vf).horizontalAdvance(row.value) + 2;
        // With a detail, the label's centre rises from 20 to 40 × 0.38 = 15.2. The label's box
        // then spans 6.2 to 24.2 and the detail's 23.2 to 37.2, both inside the row.
        const qreal mid = row.detail.isEmpty() ? kFrlRow / 2.0 : kFrlRow * 0.38;
        p.setFont(lf);
        p.setPen(ui::color::TextBody.color());
        // A long label gives way to the value: it is shortened with an ellipsis, ending 8 before
        // the value's box.
        p.drawText(QRectF(0, top + mid - 9, w - valueW - 8, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(lf).elidedText(row.label, Qt::ElideRight, w - valueW - 8));
        if (!row.detail.isEmpty()) {
            p.setFont(df);
            p.setPen(ui::color::TextMuted.color());
            p.drawText(QRectF(0, top + mid + 8, w - valueW - 8, 14), Qt::AlignLeft | Qt::AlignVCenter, row.detail);
        }
        p.setFont(vf);
        p.setPen(notYet ? ui::color::TextMuted.color() : ui::color::TextPrimary.color());
        p.drawText(QRectF(w - valueW, top, valueW, kFrlRow), Qt::AlignRight | Qt::AlignVCenter, row.value);
        if (i + 1 < m_rows.size()) {
            p.setPen(QPen(ui::color::Hairline.color(), ui::space::Hairline));
            // The line lies just inside its own row, at 39.5 for the first one.
            p.drawLine(QPointF(0, top + kFrlRow - 0.5), QPointF(w, top + kFrlRow - 0.5));
        }
    }
}

} // namespace kelvra

#include "moc_focus_records_list.cpp"
