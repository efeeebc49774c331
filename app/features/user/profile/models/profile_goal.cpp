/*
 * Builds a ProfileGoal from a JSON object and derives from it what a goal card shows. The "kind"
 * text selects one of two shapes, and parsing fills just that shape's fields, so the getters
 * branch on kind before they touch olympiad or metric data. reached() is the shared verdict that
 * the fill, the progress sentence and the expiry build on. Nothing is cached: the countdown and
 * the expiry ask for the study day's today on each call, so their answers can change when the day
 * turns.
 */
#include "features/user/profile/models/profile_goal.h"

#include "core/utils/counted_word.h"

#include "core/theme/app_theme.h"
#include "core/utils/study_day.h"
#include "features/user/profile/models/profile_json.h"
#include "features/user/profile/models/profile_number_format.h"

#include <algorithm>
#include <limits>

namespace kelvra {

namespace {
constexpr QRgb kMetricGoalColor = 0xFFECC855;

int goalYear(qint64 year)
{
    // Clamping before the cast keeps an oversized year at the int limit instead of letting it wrap
    // to an unrelated one.
    return int(std::clamp<qint64>(year, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QString goalLead(GoalTarget target)
{
    switch (target) {
    case GoalTarget::participar:
        return QStringLiteral("Fazer a ");
    case GoalTarget::classificar:
        return QStringLiteral("Passar de fase na ");
    case GoalTarget::mencao:
        return QStringLiteral("Menção honrosa na ");
    // The medal targets leave the switch and share the label form below. Without a default case, a
    // compiler can warn when a new target is not handled.
    case GoalTarget::bronze:
    case GoalTarget::prata:
    case GoalTarget::ouro:
        break;
    }
    return goalTargetLabel(target) + QStringLiteral(" na ");
}
} // namespace

qint64 NextExam::daysLeft() const
{
    return StudyDay::today().daysTo(StudyDay::dayOf(date));
}

QString NextExam::countdown() const
{
    const qint64 days = daysLeft();
    if (days < 1)
        return QStringLiteral("É hoje");
    if (days == 1)
        return QStringLiteral("É amanhã");
    return QStringLiteral("Faltam %1 dias").arg(days);
}

std::optional<ProfileGoal> ProfileGoal::fromJson(const Json &object)
{
    using namespace profile_json;
    ProfileGoal g;
    g.id = textOr(object, "id", {});
    const std::optional<qint64> year = strictInteger(object, "year");
    // An absent or null year falls back to the current study year, while a year of another JSON
    // type has already raised above.
    g.year = year ? goalYear(*year) : StudyDay::today().year();
    if (text(object, "kind") == QLatin1String("olympiad")) {
        g.kind = Kind::olympiad;
        // The call is qualified because the parameter named object hides the reader of the same
        // name.
        const Json *olympiad = profile_json::object(object, "olympiad");
        const std::optional<GoalTarget> target = goalTargetFromKey(text(object, "target_result"));
        // A next exam without a readable date is dropped and the goal is kept, since date()
        // returns none rather than raising.
        if (const Json *exam = profile_json::object(object, "next_exam"))
            if (const std::optional<QDateTime> when = date(*exam, "date"))
                g.nextExam = NextExam{*when};
        g.result = medalResultFromKey(text(object, "result"));
        // All members are read before this check, so a wrongly typed "result" raises even when the
        // goal would have been dropped here.
        if (!olympiad || !target)
            return std::nullopt;
        g.olympiad = OlympiadRef::fromJson(*olympiad);
        g.target = *target;
        return g;
    }
    // Every kind other than "olympiad" ends up here, an absent one included.
    g.kind = Kind::metric;
    const std::optional<GoalMetric> metric = goalMetricFromKey(text(object, "metric"));
    const std::optional<qint64> targetValue = strictInteger(object, "target_value");
    g.progress = strictInteger(object, "progress").value_or(0);
    if (!metric || !targetValue)
        return std::nullopt;
    g.metric = *metric;
    g.targetValue = *targetValue;
    return g;
}

bool ProfileGoal::reached() const
{
    // Without a result an olympiad goal is not reached; testing result first also guards the
    // dereference.
    if (kind == Kind::olympiad)
        return result && resultMeetsTarget(*result, target);
    return progress >= targetValue;
}

double ProfileGoal::fraction() const
{
    if (kind == Kind::olympiad)
        return reached() ? 1.0 : 0.0;
    // The ratio is formed for a positive target alone, which rules out a division by zero.
    // Progress 30 of 120 gives 0.25, and 150 of 120 clamps to 1.
    if (targetValue <= 0)
        return 0;
    return std::clamp(double(progress) / double(targetValue), 0.0, 1.0);
}

QString ProfileGoal::headline() const
{
    if (kind == Kind::metric)
        return goalMetricPhrase(metric, targetValue, year);
    return goalLead(target) + olympiad.shortName + QLatin1Char(' ') + QString::number(year);
}

QString ProfileGoal::progressLine() const
{
    if (kind == Kind::olympiad) {
        // The order matters. A reached olympiad goal is sure to have a result, which makes the
        // dereference valid; a result that misses the target comes next, and the exam date is used
        // just while there is no result.
        if (reached())
            return QStringLiteral("Conquistado: ") + medalResultLabel(*result);
        if (result)
            return QStringLiteral("Saiu ") + medalResultLabel(*result).toLower() + QStringLiteral(" desta vez");
        if (nextExam)
            return nextExam->countdown() + QStringLiteral(" para a prova");
        return QStringLiteral("Sem data de prova no calendário ainda");
    }
    const QString done = olympicMarkNumber(progress);
    const QString goal = olympicMarkNumber(targetValue);
    // Reached goals share one wording for all metrics, so the switch below phrases open goals
    // alone.
    if (reached())
        return QStringLiteral("Feito: ") + done + QStringLiteral(" de ") + goal;
    switch (metric) {
    case GoalMetric::level:
        return QStringLiteral("Nível ") + done + QStringLiteral(" de ") + goal;
    case GoalMetric::streak:
        return QStringLiteral("Maior ofensiva até hoje: ") + done + QLatin1Char(' ') + countedWord(progress, QStringLiteral("dia"), QStringLiteral("dias"));
    case GoalMetric::focusHours:
        return done + QStringLiteral("h de ") + goal + QStringLiteral("h");
    case GoalMetric::xp:
        return done + QStringLiteral(" XP de ") + goal + QStringLiteral(" XP");
    case GoalMetric::questions:
        return done + QStringLiteral(" questões de ") + goal + QStringLiteral(" questões");
    }
    return done;
}

bool ProfileGoal::expired() const
{
    // Streak and level goals carry the year they were made in, not a year of their own.
    if (kind == Kind::metric && (metric == GoalMetric::streak || metric == GoalMetric::level))
        return false;
    // The comparison is strict: an unreached goal for 2024 stays open through 2024 and expires
    // once the study day falls in 2025.
    return !reached() && year < StudyDay::today().year();
}

QColor ProfileGoal::color() const
{
    if (kind == Kind::olympiad)
        return AppTheme::olympiadAccent(olympiad.shortName);
    return QColor::fromRgba(kMetricGoalColor);
}

} // namespace kelvra
