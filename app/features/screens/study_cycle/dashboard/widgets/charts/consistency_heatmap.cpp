/*
 * Turns one list of day records into two views of the same days: a lookup from date to full
 * record, and a map from date to seconds studied. The inner heat map is given the seconds and
 * reports a tap by its date, which is resolved through the lookup before the caller's callback
 * runs. The widget paints nothing itself; it hands its whole area to the child and asks the child
 * for its height.
 */
#include "features/screens/study_cycle/dashboard/widgets/charts/consistency_heatmap.h"

#include "core/widgets/dashboard/dash_heatmap.h"

#include <QResizeEvent>

namespace kelvra {

QHash<QDate, DashDay> ConsistencyHeatmap::recordsByDay(const std::vector<DashDay> &days)
{
    QHash<QDate, DashDay> out;
    for (const DashDay &d : days)
        if (d.day.isValid())
            out.insert(d.day, d);
    return out;
}

HeatmapValues ConsistencyHeatmap::secondsByDay(const std::vector<DashDay> &days)
{
    HeatmapValues out;
    for (const DashDay &d : days)
        if (d.day.isValid()) {
            // A later record of 0 s also erases an earlier one, so the last record wins here as it
            // does in recordsByDay: 600 s and then 0 s for one day leave no entry.
            if (d.investedSeconds > 0)
                out.insert(d.day, d.investedSeconds);
            else
                out.remove(d.day);
        }
    return out;
}

ConsistencyHeatmap::ConsistencyHeatmap(const std::vector<DashDay> &days, const QDate &first, const QDate &last, bool fitWidth,
                                       std::function<void(const DashDay &)> onDayTap, QWidget *parent)
    : QWidget(parent), m_records(recordsByDay(days)), m_onDayTap(std::move(onDayTap))
{
    setObjectName(QStringLiteral("consistencyHeatmap"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_heatmap = new DashHeatmap(secondsByDay(days), first, last, fitWidth, [this](const QDate &day, qint64) { tapDay(day); }, this);
}

void ConsistencyHeatmap::tapDay(const QDate &day)
{
    const auto it = m_records.constFind(day);
    if (it != m_records.constEnd() && m_onDayTap)
        m_onDayTap(*it);
}

int ConsistencyHeatmap::heightForWidth(int width) const
{
    return m_heatmap->heightForWidth(width);
}

QSize ConsistencyHeatmap::sizeHint() const
{
    const int w = width() > 0 ? width() : m_heatmap->sizeHint().width();
    return {w, heightForWidth(w)};
}

void ConsistencyHeatmap::resizeEvent(QResizeEvent *event)
{
    m_heatmap->setGeometry(rect());
    if (event->oldSize().width() != width())
        updateGeometry(); // the height follows the width
}

} // namespace kelvra

#include "moc_consistency_heatmap.cpp"
