/*
 * Builds a subject from its JSON object, reading the required id before the required name.
 */
#include "features/screens/questions/models/subject_option.h"

#include "core/models/question_json.h"

namespace kelvra {

namespace qj = question_json;

SubjectOption SubjectOption::fromJson(const Json &json)
{
    return {question_json::requiredText(json, "id"), question_json::requiredText(json, "name")};
}

} // namespace kelvra
