/*
 * Reads a question's answer statistics from JSON and derives the share of wrong answers. Counts
 * are accepted as whole numbers, fractions or text, so a badly typed value does not fail the
 * reading.
 */
#include "core/models/community_stats.h"

#include "core/models/question_json.h"

#include <cmath>

namespace kelvra {

namespace qj = question_json;

CommunityStats CommunityStats::fromJson(const Json &json)
{
    CommunityStats s;
    s.totalAttempts = qj::lenientInt(json, "total_attempts");
    s.correctAttempts = qj::lenientInt(json, "correct_attempts");
    const auto counts = json.find("alternative_counts");
    if (counts != json.end() && counts->is_object()) {
        for (auto it = counts->begin(); it != counts->end(); ++it) {
            const Json &v = it.value();
            const QString key = QString::fromStdString(it.key());
            // A fraction is cut toward zero (3.9 counts as 3), and a non-finite number or
            // unparsable text counts as 0. Null, boolean and nested values add no entry at all.
            if (v.is_number_integer())
                s.alternativeCounts.insert(key, v.get<qint64>());
            else if (v.is_number_float())
                s.alternativeCounts.insert(key, std::isfinite(v.get<double>()) ? qint64(std::trunc(v.get<double>())) : 0);
            else if (v.is_string())
                s.alternativeCounts.insert(key, qj::parseDecimal(v.get<QString>()).value_or(0));
        }
    }
    return s;
}

double CommunityStats::incorrectRate() const
{
    // Guards the division; with 10 attempts and 7 correct the result is 3 / 10 = 0.3.
    if (totalAttempts < 1)
        return 0.0;
    return double(totalAttempts - correctAttempts) / double(totalAttempts);
}

} // namespace kelvra
