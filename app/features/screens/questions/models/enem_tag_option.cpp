/*
 * Reads one tag row and turns its hyphenated name into display text. A missing name becomes empty
 * and a missing count zero.
 */
#include "features/screens/questions/models/enem_tag_option.h"

#include "core/models/question_json.h"
#include "core/models/question_parse_error.h"

#include <cmath>

namespace kelvra {

namespace qj = question_json;

EnemTagOption EnemTagOption::fromJson(const Json &json)
{
    EnemTagOption t;
    t.name = qj::optionalText(json, "name").value_or(QString());
    (void)qj::optionalText(json, "discipline");
    if (qj::present(json, "question_count")) {
        const Json &count = json.at("question_count");
        if (!count.is_number())
            throw QuestionParseError(QStringLiteral("\"question_count\" must be a number"));
        t.questionCount = qj::lenientInt(count);
    }
    return t;
}

QString EnemTagOption::label() const
{
    QString text = name;
    text.replace(QLatin1Char('-'), QLatin1Char(' '));
    // An empty string has no first character to index. Only that letter is raised; the others stay
    // as sent.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace kelvra
