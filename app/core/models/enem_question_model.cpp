/*
 * Turns a loosely typed JSON object into an ENEM question and back again. fromRpc passes the whole
 * object to one reader after another; numbers and lists fall back to 0 or an empty list when their
 * key is missing, while optional fields stay unset. A QuestionParseError that escapes a reader
 * ends the whole read, and only the entries of the alternatives list are guarded one by one.
 * toJson writes the names fromRpc reads, so a renamed key has to change in both.
 */
#include "core/models/enem_question_model.h"

#include "core/models/question_json.h"
#include "core/models/question_parse_error.h"

#include <algorithm>

namespace kelvra {

namespace qj = question_json;

namespace {

// null 0; an integer as it is; a real truncated; a decimal text with blanks around it
// and an optional sign; anything else 0.
qint64 enemSafeInt(const Json &object, const char *key)
{
    // A missing key also gives 0, so the result can't tell an absent number from a real 0. Callers
    // that care must check for the key first, as fromRpc does for the difficulty.
    const auto it = object.find(key);
    if (it == object.end())
        return 0;
    if (it->is_string())
        return qj::parseDecimal(it->get<QString>().trimmed()).value_or(0);
    return qj::lenientInt(*it);
}

// Takes the figures either as an array or as text that itself holds a JSON array. The two forms
// differ on blanks: the array ["a", ""] gives one file, while the same array written as text gives
// two, the second empty.
QStringList enemFiles(const Json &json)
{
    QStringList out;
    const auto it = json.find("files");
    if (it == json.end() || it->is_null())
        return out;
    if (it->is_array()) {
        for (const Json &e : *it) {
            const QString text = qj::textForm(e);
            if (!text.isEmpty())
                out << text;
        }
        return out;
    }
    if (it->is_string() && !it->get<QString>().isEmpty()) {
        // The JSON text form keeps its elements as written, empty ones included.
        const std::optional<Json> decoded = parseJson(it->get<QString>());
        // Text that doesn't decode, or decodes to something other than an array, leaves the list
        // empty and raises no error.
        if (decoded && decoded->is_array()) {
            for (const Json &e : *decoded)
                out << qj::textForm(e);
        }
    }
    return out;
}

// The "alternatives" value as a list, or nothing (absent, null, empty or undecodable text).
std::optional<Json> alternativesList(const Json &json)
{
    const auto it = json.find("alternatives");
    if (it == json.end())
        return std::nullopt;
    // An empty array is returned as a list, not as nothing. enemAlternatives still moves on to the
    // flat keys then, because it looks at what it collected and not at whether a list was found.
    if (it->is_array())
        return *it;
    if (it->is_string() && !it->get<QString>().isEmpty()) {
        std::optional<Json> decoded = parseJson(it->get<QString>());
        if (decoded && decoded->is_array())
            return decoded;
    }
    return std::nullopt;
}

// Tries the list first and reads the flat keys alt_a to alt_e only if the list yields no usable
// entry, so the two sources are never mixed. An object with an empty "alternatives" array and an
// "alt_b" text gives the single alternative B.
QList<EnemAlternativeModel> enemAlternatives(const Json &json)
{
    QList<EnemAlternativeModel> out;
    if (const std::optional<Json> list = alternativesList(json)) {
        for (const Json &e : *list) {
            if (!e.is_object())
                continue;
            // The try sits inside the loop so that an entry with a badly typed letter or text
            // costs only itself; the entries around it and the question are kept.
            try {
                // An entry without a letter becomes "A", so letters aren't guaranteed to be unique
                // in the result.
                out << EnemAlternativeModel{qj::optionalText(e, "letter").value_or(QStringLiteral("A")),
                                            qj::optionalText(e, "text").value_or(QString())};
            } catch (const QuestionParseError &) {
            }
        }
        if (!out.isEmpty()) {
            // Stable, so entries that share a letter keep the order they were listed in. The
            // comparison is by character code, which puts a lower-case "a" after "E".
            std::stable_sort(out.begin(), out.end(),
                             [](const EnemAlternativeModel &a, const EnemAlternativeModel &b) { return a.letter < b.letter; });
            return out;
        }
    }
    static constexpr const char *kFlat[] = {"alt_a", "alt_b", "alt_c", "alt_d", "alt_e"};
    for (int i = 0; i < 5; ++i) {
        // No try here, unlike in the list above: a parse error from a flat key leaves this
        // function and fails the question.
        const std::optional<QString> text = qj::optionalText(json, kFlat[i]);
        // The letter comes from the key's position, not from how many were found: with alt_b
        // empty, alt_c (i = 2) is still "C". The keys are visited in letter order, so no sort is
        // needed.
        if (text && !text->isEmpty())
            out << EnemAlternativeModel{QString(QLatin1Char(char('A' + i))), *text};
    }
    return out;
}

// Keeps only text entries that aren't blank. Trimming serves the test alone, so " bio " is stored
// with its blanks. Other kinds of entry are dropped, where enemFiles would convert them to text.
QStringList enemTags(const Json &json)
{
    QStringList out;
    const auto it = json.find("tags");
    if (it == json.end() || !it->is_array())
        return out;
    for (const Json &e : *it) {
        if (e.is_string() && !e.get<QString>().trimmed().isEmpty())
            out << e.get<QString>();
    }
    return out;
}

} // namespace

EnemQuestionModel EnemQuestionModel::fromRpc(const Json &json)
{
    if (!json.is_object())
        throw QuestionParseError(QStringLiteral("an ENEM question must be an object"));
    EnemQuestionModel q;
    q.id = enemSafeInt(json, "id");
    q.year = enemSafeInt(json, "year");
    q.index = enemSafeInt(json, "index");
    q.discipline = qj::optionalText(json, "discipline").value_or(QString());
    q.language = qj::optionalText(json, "language");
    q.context = qj::optionalText(json, "context");
    q.files = enemFiles(json);
    q.alternatives = enemAlternatives(json);
    q.alternativesIntroduction = qj::optionalText(json, "alternatives_introduction");
    q.userAttemptCount = enemSafeInt(json, "user_attempt_count");
    q.userLastIsCorrect = qj::optionalBool(json, "user_last_is_correct");
    // Without this check enemSafeInt would turn a missing difficulty into 0; leaving the optional
    // unset lets toJson write null.
    if (qj::present(json, "difficulty"))
        q.difficulty = enemSafeInt(json, "difficulty");
    q.tags = enemTags(json);
    return q;
}

Json EnemQuestionModel::toJson() const
{
    // Started as an explicit array because a default Json is null, and a question without files
    // would then be written as null instead of []. The local name hides the member, hence
    // this->files in the loop.
    Json files = Json::array();
    for (const QString &f : this->files)
        files.push_back(f);
    Json alts = Json::array();
    for (const EnemAlternativeModel &a : alternatives)
        alts.push_back(a.toJson());
    Json tagList = Json::array();
    for (const QString &t : tags)
        tagList.push_back(t);
    return Json{{"id", id},
                {"year", year},
                {"index", index},
                {"discipline", discipline},
                {"language", qj::nullableText(language)},
                {"context", qj::nullableText(context)},
                {"files", files},
                {"alternatives", alts},
                {"alternatives_introduction", qj::nullableText(alternativesIntroduction)},
                {"user_attempt_count", userAttemptCount},
                {"user_last_is_correct", userLastIsCorrect ? Json(*userLastIsCorrect) : Json(nullptr)},
                {"difficulty", qj::nullableInt(difficulty)},
                {"tags", tagList}};
}

// An unset change means "keep the current value", so this can't set userLastIsCorrect back to
// unset; it can only replace it with true or false.
EnemQuestionModel EnemQuestionModel::copyWith(const Changes &c) const
{
    EnemQuestionModel q = *this;
    if (c.userAttemptCount)
        q.userAttemptCount = *c.userAttemptCount;
    if (c.userLastIsCorrect)
        q.userLastIsCorrect = c.userLastIsCorrect;
    return q;
}

} // namespace kelvra
