/*
 * Turns a breakdown reply into three lists of slices and derives from them titled groups, a
 * strongest area and a weakest one. fromJson runs the same reader over each list, with a small
 * descriptor naming the JSON members to use. strongest draws on the pooled significant slices;
 * weakest looks at subjects first, falls back to that pool and then checks its pick against
 * strongest. A single subject stays out of the pool and out of the displayed groups, yet weakest
 * can still pick it.
 */
#include "features/user/profile/models/performance_breakdown.h"

#include "features/user/profile/models/profile_json.h"

namespace kelvra {

namespace {
// An accuracy of exactly 75 is not weak, as the test in weakest is >=.
constexpr double kWeakBelowPct = 75;

struct SliceSource {
    const char *list;
    PerformanceKind kind;
    const char *nameKey;
    const char *idKey;
};

QString enemAreaName(const QString &code)
{
    if (code == QLatin1String("ciencias-humanas"))
        return QStringLiteral("Ciências Humanas");
    if (code == QLatin1String("ciencias-natureza"))
        return QStringLiteral("Ciências da Natureza");
    if (code == QLatin1String("linguagens"))
        return QStringLiteral("Linguagens");
    if (code == QLatin1String("matematica"))
        return QStringLiteral("Matemática");
    // An unknown code is shown as it came.
    return code;
}

QList<PerformanceSlice> readSlices(const Json &reply, const SliceSource &source)
{
    using namespace profile_json;
    QList<PerformanceSlice> out;
    const Json *list = member(reply, source.list);
    if (!list)
        return out;
    if (!list->is_array())
        fail(source.list);
    for (const Json &item : *list) {
        if (!item.is_object())
            fail(source.list);
        PerformanceSlice s;
        s.kind = source.kind;
        s.name = textOr(item, source.nameKey, QStringLiteral("—"));
        if (const Json *id = member(item, source.idKey))
            s.id = textForm(*id);
        s.totalAttempts = strictInteger(item, "total_attempts").value_or(0);
        s.correctCount = strictInteger(item, "correct_count").value_or(0);
        s.accuracyPct = strictReal(item, "accuracy_pct").value_or(0);
        if (source.kind == PerformanceKind::olympiad)
            s.olympiadShortName = text(item, "olympiad_short_name");
        // The skip comes after the reads, so a mistyped member raises an error even in a row that
        // would be dropped. A missing attempt count reads as 0 and drops the row too.
        if (s.totalAttempts <= 0)
            continue;
        // Only the name is translated: for "matematica" the id keeps the code and the name becomes
        // "Matemática".
        if (source.kind == PerformanceKind::enem)
            s.name = enemAreaName(s.name);
        out.append(std::move(s));
    }
    return out;
}

// The lowest accuracy of the list, the earlier among equals; none below `minimum` slices.
std::optional<PerformanceSlice> lowestOf(const QList<PerformanceSlice> &slices, qsizetype minimum = 1)
{
    if (slices.isEmpty() || slices.size() < minimum)
        return std::nullopt;
    const PerformanceSlice *low = &slices.first();
    for (const PerformanceSlice &s : slices)
        if (s.accuracyPct < low->accuracyPct)
            low = &s;
    return *low;
}
} // namespace

PerformanceBreakdown PerformanceBreakdown::fromJson(const Json &reply)
{
    using namespace profile_json;
    PerformanceBreakdown b;
    if (!reply.is_object())
        throw ProfileParseError("the breakdown reply is not an object");
    (void)flag(reply, "found");
    (void)flag(reply, "is_owner");
    b.visible = flagOr(reply, "visible", false);
    b.olympiads = readSlices(reply, {"olympiads", PerformanceKind::olympiad, "olympiad_name", "olympiad_id"});
    // The discipline code serves as both name and id.
    b.enem = readSlices(reply, {"enem", PerformanceKind::enem, "discipline", "discipline"});
    b.subjects = readSlices(reply, {"subjects", PerformanceKind::subject, "subject_name", "subject_id"});
    return b;
}

bool PerformanceBreakdown::hasAnyData() const
{
    return !olympiads.isEmpty() || !enem.isEmpty() || !subjects.isEmpty();
}

QList<PerformanceSlice> PerformanceBreakdown::significantSlices() const
{
    QList<PerformanceSlice> out;
    const auto take = [&out](const QList<PerformanceSlice> &list) {
        for (const PerformanceSlice &s : list)
            if (s.isSignificant())
                out.append(s);
    };
    // This order settles ties, because strongest and lowestOf keep the earlier slice: an olympiad
    // wins over an ENEM area of equal accuracy.
    take(olympiads);
    take(enem);
    if (subjects.size() > 1)
        take(subjects);
    return out;
}

std::optional<PerformanceSlice> PerformanceBreakdown::strongest() const
{
    const QList<PerformanceSlice> significant = significantSlices();
    if (significant.isEmpty())
        return std::nullopt;
    const PerformanceSlice *top = &significant.first();
    for (const PerformanceSlice &s : significant)
        if (s.accuracyPct > top->accuracyPct)
            top = &s;
    return *top;
}

std::optional<PerformanceSlice> PerformanceBreakdown::weakest() const
{
    // Filtered here rather than through significantSlices, which would drop a lone subject.
    QList<PerformanceSlice> subjectsWithAttempts;
    for (const PerformanceSlice &s : subjects)
        if (s.isSignificant())
            subjectsWithAttempts.append(s);
    std::optional<PerformanceSlice> found = lowestOf(subjectsWithAttempts);
    // Used only when no subject has 5 attempts. If the lowest such subject is at 80, the result is
    // none, even with an olympiad at 50.
    if (!found)
        found = lowestOf(significantSlices(), 2);
    if (!found || found->accuracyPct >= kWeakBelowPct)
        return std::nullopt;
    const std::optional<PerformanceSlice> top = strongest();
    // Names are compared, not ids, so a subject and an ENEM area both named "Matemática" count as
    // the same.
    if (top && top->name == found->name)
        return std::nullopt;
    return found;
}

QList<PerformanceDimension> PerformanceBreakdown::displayDimensions() const
{
    QList<PerformanceDimension> out;
    if (!olympiads.isEmpty())
        out.append({QStringLiteral("Por olimpíada"), olympiads});
    if (!enem.isEmpty())
        out.append({QStringLiteral("Por área do ENEM"), enem});
    if (subjects.size() > 1)
        out.append({QStringLiteral("Por matéria"), subjects});
    return out;
}

} // namespace kelvra
