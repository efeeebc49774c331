/*
 * Converts a dashboard snapshot to a box record and back. Writing sends each struct through an enc
 * function that flattens it into a list where position alone carries the meaning; reading sends
 * the list through the dec function, which takes the same positions through at() and the as...
 * converters. The two halves are tied together only by those positions and the field numbers, so a
 * value moved in an encoder must move in its decoder too. writeRecord emits two fields when there
 * is no dashboard, and readRecord recognises that form by the absence of the others.
 */
#include "core/db/study_cycle_dashboard_adapter.h"

#include "platform/storage/box_codec.h"
#include "platform/storage/box_fields.h"

#include "core/utils/local_midnights.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvra {

namespace {

// ---- writing ----

BoxValue msOf(const QDateTime &t)
{
    // An invalid time is written as an empty value instead of a number that would later read as a
    // real instant. On reading, asDt turns the empty value into the epoch and asDtOrNull into no
    // time.
    return t.isValid() ? BoxValue(t.toMSecsSinceEpoch()) : BoxValue();
}

BoxValue msOrNull(const std::optional<QDateTime> &t)
{
    // An absent time and a present but invalid one give the same empty value, so both read back as
    // absent.
    return t ? msOf(*t) : BoxValue();
}

// A calendar date travels as the instant of its local midnight (the first instant of
// the day where midnight itself is skipped by a clock change). One record's dates share
// the zone lookups: a dashboard holds hundreds of them.
class DateInstants {
public:
    [[nodiscard]] BoxValue operator()(const QDate &d) const { return d.isValid() ? BoxValue(m_midnights.msOf(d)) : BoxValue(); }
    [[nodiscard]] BoxValue orNull(const std::optional<QDate> &d) const { return d ? (*this)(*d) : BoxValue(); }

private:
    // Mutable because the call operators are const and the encoders receive this object by const
    // reference.
    mutable LocalMidnights m_midnights;
};

BoxValue encTotals(const DashTotals &t)
{
    // decTotals fills DashTotals by position, so this list must keep the order of the struct's
    // members. All eight are integers: two swapped entries would still compile and read back
    // without complaint, only with their meanings exchanged.
    return BoxList{t.investedSeconds, t.targetSeconds, t.manualSeconds, t.sessionsCount,
                   t.blocksPlanned, t.blocksDone, t.blocksSkipped, t.topicsCompleted};
}

BoxValue encSummary(const DashSummary &s)
{
    // The two totals are nested lists at positions 0 and 1. Adherence is written as an empty value
    // when unset, which keeps "unknown" apart from a real 0.0.
    return BoxList{encTotals(s.totals), encTotals(s.prev), s.weeksCount, s.activeDays, s.xp,
                   s.adherence ? BoxValue(*s.adherence) : BoxValue()};
}

BoxValue encWeek(const DashWeek &w, const DateInstants &dateMs)
{
    return BoxList{dateMs(w.weekStart), w.isCurrent, w.targetSeconds, w.investedSeconds, w.manualSeconds, w.sessionsCount,
                   w.blocksPlanned, w.blocksDone, w.blocksSkipped, w.topicsTotal, w.topicsCompleted};
}

BoxValue encDay(const DashDay &d, const DateInstants &dateMs)
{
    return BoxList{dateMs(d.day), d.investedSeconds, d.manualSeconds, d.sessionsCount, d.blocksDone, d.blocksSkipped};
}

BoxValue encWeekday(const DashWeekday &w)
{
    return BoxList{w.weekday, w.investedSeconds, w.activeDays};
}

BoxValue encGroup(const DashGroup &g)
{
    return BoxList{g.groupId, g.label, g.colorHex, g.iconName, g.isActive,
                   g.investedSeconds, g.targetSeconds, g.blocksDone, g.blocksPlanned};
}

BoxValue encSubject(const DashSubject &s)
{
    return BoxList{s.subjectId, s.name, s.groupLabel, s.investedSeconds, s.targetSeconds, s.topicsTotal, s.topicsCompleted};
}

BoxValue encIntent(const DashIntent &i)
{
    return BoxList{i.intent, i.seconds};
}

BoxValue encTopic(const DashTopic &t)
{
    // lastStudiedAt is a moment, not a calendar date, so it goes through msOrNull and keeps its
    // time of day instead of being moved to midnight.
    return BoxList{t.topicId, t.name, t.subjectName, t.groupLabel, t.groupColorHex,
                   t.investedSeconds, t.targetSeconds, t.sessionsCount, t.neverStudied, msOrNull(t.lastStudiedAt)};
}

BoxValue encPace(const DashPace &p, const DateInstants &dateMs)
{
    return BoxList{p.groupId, p.label, p.colorHex, dateMs(p.targetDate), p.daysUntil, p.weeksLeft,
                   p.topicsTotal, p.topicsNever, p.coverageRatio, p.currentWeekSeconds};
}

BoxValue encStreak(const DashStreak &s, const DateInstants &dateMs)
{
    return BoxList{s.current, s.longest, dateMs.orNull(s.lastDay)};
}

// Calls encode with the row alone. The encoders that also need the date converter are first
// wrapped by withDates in writeRecord.
template<typename T, typename Encoder>
BoxValue encRows(const std::vector<T> &rows, Encoder encode)
{
    BoxList out;
    out.reserve(rows.size());
    for (const T &row : rows)
        out.push_back(encode(row));
    return out;
}

// ---- lenient reading ----

// Position i of a row; a row that is shorter (or no row at all) has nothing there.
const BoxValue *at(const BoxList *row, std::size_t i)
{
    // The result points into the row and is valid only while that list lives. The null result is
    // what makes short rows work: each converter below accepts it and gives its default.
    return row && i < row->size() ? &(*row)[i] : nullptr;
}

qint64 asI(const BoxValue *v)
{
    if (!v)
        return 0;
    if (const qint64 *i = v->asInt())
        return *i;
    if (const double *d = v->asDouble()) {
        // Rounded to the nearest, halves away from zero; what no integer can hold is 0.
        if (!std::isfinite(*d) || std::fabs(*d) >= 9.2e18)
            return 0;
        // 2.5 gives 3 and -2.5 gives -3. The range test has to come first because llround has no
        // defined result for a value it cannot represent; the 9.2e18 limit lies just under 2^63,
        // about 9.223e18.
        return qint64(std::llround(*d));
    }
    return 0;
}

std::optional<double> asD(const BoxValue *v)
{
    if (!v)
        return std::nullopt;
    // A whole number stored as an integer is accepted where a real is expected: 1 reads as 1.0.
    if (const qint64 *i = v->asInt())
        return double(*i);
    if (const double *d = v->asDouble())
        return *d;
    return std::nullopt;
}

bool asB(const BoxValue *v)
{
    // The first asBool checks that the value is a flag, the second reads it. Anything else counts
    // as false.
    return v && v->asBool() && *v->asBool();
}

QString asText(const BoxValue *v)
{
    return v && v->isString() ? *v->asString() : QString();
}

// The other time and date readers all go through this one, so they share its rule that only an
// integer is a time. A real number is treated as absent.
std::optional<QDateTime> asDtOrNull(const BoxValue *v)
{
    if (v && v->isInt())
        return QDateTime::fromMSecsSinceEpoch(*v->asInt(), Qt::LocalTime);
    return std::nullopt;
}

QDateTime asDt(const BoxValue *v)
{
    // A required time that is missing becomes the epoch. Through asDate that is 1 January 1970 in
    // UTC, but the day before in zones behind UTC.
    return asDtOrNull(v).value_or(QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime));
}

QDate asDate(const BoxValue *v)
{
    return asDt(v).date();
}

std::optional<QDate> asDateOrNull(const BoxValue *v)
{
    const auto t = asDtOrNull(v);
    return t ? std::optional<QDate>(t->date()) : std::nullopt;
}

const BoxList *asRow(const BoxValue *v)
{
    return v ? v->asList() : nullptr;
}

// Each element that is a list is a row; any other element is an empty row (all
// defaults); a value that is not a list gives no rows.
template<typename Decoder>
auto decRows(const BoxValue *v, Decoder decode) -> std::vector<decltype(decode(nullptr))>
{
    // The row type is deduced from what the decoder returns for a null row, so each decoder must
    // accept a null list. The result has as many rows as the list has elements.
    std::vector<decltype(decode(nullptr))> out;
    const BoxList *list = asRow(v);
    if (!list)
        return out;
    out.reserve(list->size());
    for (const BoxValue &e : *list)
        out.push_back(decode(e.asList()));
    return out;
}

DashTotals decTotals(const BoxList *r)
{
    // A null or short list is fine here: with six values, blocksSkipped and topicsCompleted
    // (positions 6 and 7) become 0.
    return {asI(at(r, 0)), asI(at(r, 1)), asI(at(r, 2)), asI(at(r, 3)),
            asI(at(r, 4)), asI(at(r, 5)), asI(at(r, 6)), asI(at(r, 7))};
}

DashSummary decSummary(const BoxList *r)
{
    DashSummary s;
    s.totals = decTotals(asRow(at(r, 0)));
    s.prev = decTotals(asRow(at(r, 1)));
    s.weeksCount = asI(at(r, 2));
    s.activeDays = asI(at(r, 3));
    s.xp = asI(at(r, 4));
    // Kept optional, so a missing adherence stays unknown and does not turn into 0.
    s.adherence = asD(at(r, 5));
    return s;
}

DashWeek decWeek(const BoxList *r)
{
    return {asDate(at(r, 0)), asB(at(r, 1)), asI(at(r, 2)), asI(at(r, 3)), asI(at(r, 4)), asI(at(r, 5)),
            asI(at(r, 6)), asI(at(r, 7)), asI(at(r, 8)), asI(at(r, 9)), asI(at(r, 10))};
}

DashDay decDay(const BoxList *r)
{
    return {asDate(at(r, 0)), asI(at(r, 1)), asI(at(r, 2)), asI(at(r, 3)), asI(at(r, 4)), asI(at(r, 5))};
}

DashWeekday decWeekday(const BoxList *r)
{
    return {asI(at(r, 0)), asI(at(r, 1)), asI(at(r, 2))};
}

DashGroup decGroup(const BoxList *r)
{
    return {asText(at(r, 0)), asText(at(r, 1)), asText(at(r, 2)), asText(at(r, 3)), asB(at(r, 4)),
            asI(at(r, 5)), asI(at(r, 6)), asI(at(r, 7)), asI(at(r, 8))};
}

DashSubject decSubject(const BoxList *r)
{
    return {asText(at(r, 0)), asText(at(r, 1)), asText(at(r, 2)), asI(at(r, 3)), asI(at(r, 4)), asI(at(r, 5)), asI(at(r, 6))};
}

DashIntent decIntent(const BoxList *r)
{
    return {asText(at(r, 0)), asI(at(r, 1))};
}

DashTopic decTopic(const BoxList *r)
{
    return {asText(at(r, 0)), asText(at(r, 1)), asText(at(r, 2)), asText(at(r, 3)), asText(at(r, 4)),
            asI(at(r, 5)), asI(at(r, 6)), asI(at(r, 7)), asB(at(r, 8)), asDtOrNull(at(r, 9))};
}

DashPace decPace(const BoxList *r)
{
    // coverageRatio is a plain number, so unlike adherence a missing one becomes 0.0.
    return {asText(at(r, 0)), asText(at(r, 1)), asText(at(r, 2)), asDate(at(r, 3)), asI(at(r, 4)), asI(at(r, 5)),
            asI(at(r, 6)), asI(at(r, 7)), asD(at(r, 8)).value_or(0.0), asI(at(r, 9))};
}

DashStreak decStreak(const BoxList *r)
{
    return {asI(at(r, 0)), asI(at(r, 1)), asDateOrNull(at(r, 2))};
}

// The range readRecord probes to decide whether a record holds a dashboard. A field added after 19
// must raise the upper bound, or a record carrying only that field would read as having no
// dashboard.
constexpr quint8 kFirstDashboardField = 2;
constexpr quint8 kLastDashboardField = 19;

} // namespace

void StudyCycleDashboardAdapter::writeRecord(BoxWriter &writer, const StudyCycleDashboardSnapshot &s) const
{
    if (!s.dashboard) {
        writeBoxFields(writer, {{0, StudyCycleDashboardSnapshot::kSchema}, {1, msOf(s.savedAt)}});
        return;
    }
    const StudyCycleDashboard &d = *s.dashboard;
    const DateInstants dateMs;
    // Turns an encoder of a row and dates into one of a row alone, as encRows needs. The inner
    // lambda keeps a reference to dateMs, so it must not outlive this function.
    const auto withDates = [&dateMs](auto encode) { return [&dateMs, encode](const auto &row) { return encode(row, dateMs); }; };
    writeBoxFields(writer, {
                               {0, StudyCycleDashboardSnapshot::kSchema},
                               {1, msOf(s.savedAt)},
                               {2, d.weeksRequested},
                               {3, dateMs(d.weekStart)},
                               {4, dateMs(d.rangeFrom)},
                               {5, dateMs(d.today)},
                               {7, d.groupId ? BoxValue(*d.groupId) : BoxValue()},
                               {8, msOf(d.generatedAt)},
                               {9, encSummary(d.summary)},
                               {10, encRows(d.weeks, withDates(encWeek))},
                               {11, encRows(d.days, withDates(encDay))},
                               {12, encRows(d.weekday, encWeekday)},
                               {13, encRows(d.groups, encGroup)},
                               {14, encRows(d.subjects, encSubject)},
                               {15, encRows(d.intents, encIntent)},
                               {16, encRows(d.top, encTopic)},
                               {17, encRows(d.neglected, encTopic)},
                               {18, encRows(d.pace, withDates(encPace))},
                               {19, encStreak(d.streak, dateMs)},
                           });
}

StudyCycleDashboardSnapshot StudyCycleDashboardAdapter::readRecord(BoxReader &reader) const
{
    const BoxFields f = BoxFields::read(reader);
    StudyCycleDashboardSnapshot s;
    const qint64 schema = asI(f.find(0));
    // The clamp only keeps the conversion to int in range: 5000000000 is reported as 2147483647.
    // The test below uses the unclamped number, and a missing schema reads as 0, which also gives
    // no dashboard.
    s.schema = int(std::clamp<qint64>(schema, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    s.savedAt = asDt(f.find(1));
    if (schema != StudyCycleDashboardSnapshot::kSchema)
        return s;
    bool carriesDashboard = false;
    // Stops at the first field found. Presence is enough: a dashboard field of the wrong type
    // still yields a dashboard, with defaults in its place.
    for (quint8 i = kFirstDashboardField; i <= kLastDashboardField && !carriesDashboard; ++i)
        carriesDashboard = f.find(i) != nullptr;
    if (!carriesDashboard)
        return s;

    StudyCycleDashboard d;
    d.weeksRequested = asI(f.find(2));
    d.weekStart = asDate(f.find(3));
    d.rangeFrom = asDate(f.find(4));
    d.today = asDate(f.find(5));
    // Only a text sets the group. Null or another type leaves it unset, which is different from an
    // empty id.
    if (const BoxValue *g = f.find(7); g && g->isString())
        d.groupId = *g->asString();
    d.generatedAt = asDt(f.find(8));
    d.summary = decSummary(asRow(f.find(9)));
    d.weeks = decRows(f.find(10), decWeek);
    d.days = decRows(f.find(11), decDay);
    d.weekday = decRows(f.find(12), decWeekday);
    d.groups = decRows(f.find(13), decGroup);
    d.subjects = decRows(f.find(14), decSubject);
    d.intents = decRows(f.find(15), decIntent);
    d.top = decRows(f.find(16), decTopic);
    d.neglected = decRows(f.find(17), decTopic);
    d.pace = decRows(f.find(18), decPace);
    d.streak = decStreak(asRow(f.find(19)));
    s.dashboard = std::move(d);
    return s;
}

} // namespace kelvra
