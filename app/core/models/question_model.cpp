/*
 * Builds a question from two JSON row forms, the full row and the feed row, and writes it back in
 * the full form. Both readers take the id first, then the shared fields, then their own way of
 * finding figures, tags and names, and last the student's answer marks. Faulty figures and
 * alternatives are dropped one by one, while a wrong type in a strictly read field throws
 * QuestionParseError and rejects the whole question. Difficulty and question type are normalised
 * on the way in, so users of the model see one scale and one spelling of the known types.
 */
#include "core/models/question_model.h"

#include "core/models/question_json.h"
#include "core/models/question_parse_error.h"
#include "platform/async/clock.h"

#include <algorithm>
#include <cmath>

namespace kelvra {

namespace qj = question_json;

namespace {

// A missing, null or unparsable date becomes the current time, so the field always holds a value;
// only a value that is not a text throws.
QDateTime createdAtOf(const Json &json)
{
    if (!qj::present(json, "created_at"))
        return Clock::now();
    const Json &v = json.at("created_at");
    if (!v.is_string())
        throw QuestionParseError(QStringLiteral("\"created_at\" must be a text"));
    return qj::parseIsoDate(v).value_or(Clock::now());
}

// Anything but an array counts as no figures.
QList<QuestionAssetModel> parseAssets(const Json &value)
{
    QList<QuestionAssetModel> out;
    if (!value.is_array())
        return out;
    for (const Json &e : value) {
        if (!e.is_object())
            continue;
        // The catch stays empty on purpose: a figure without its required texts is skipped and the
        // rest of the list survives.
        try {
            out << QuestionAssetModel::fromJson(e);
        } catch (const QuestionParseError &) {
        }
    }
    return out;
}

// The join form [{"tags": {"name": ...}}, ...]; none when the value is not in it.
std::optional<QStringList> tagsFromJoin(const Json &value)
{
    // The first element alone decides whether this is the join form. An empty array gives none,
    // not an empty list, so the caller goes on to the flat "tags".
    if (!value.is_array() || value.empty() || !value.front().is_object() || !value.front().contains("tags"))
        return std::nullopt;
    QStringList out;
    for (const Json &e : value) {
        if (!e.is_object())
            continue;
        const auto tag = e.find("tags");
        if (tag == e.end() || !tag->is_object())
            continue;
        // A name that is neither text nor null throws from here and fails the question; missing
        // and empty names are passed over.
        const auto name = qj::optionalText(*tag, "name");
        if (name && !name->isEmpty())
            out << *name;
    }
    return out;
}

// Elements need not be texts: a tag sent as the number 7 becomes "7".
QStringList flatTags(const Json &json)
{
    QStringList out;
    const auto it = json.find("tags");
    if (it == json.end() || !it->is_array())
        return out;
    for (const Json &e : *it)
        out << qj::textForm(e);
    return out;
}

// The nested object ("olympiads", "subjects"): an object or absent.
std::optional<Json> nested(const Json &json, const char *key)
{
    if (!qj::present(json, key))
        return std::nullopt;
    const Json &v = json.at(key);
    if (!v.is_object())
        throw QuestionParseError(QStringLiteral("\"%1\" must be an object").arg(QLatin1String(key)));
    return v;
}

// The nested name wins, and the flat one fills in when the object is absent or has a null name.
std::optional<QString> nestedOrFlat(const std::optional<Json> &object, const char *nestedKey, const Json &json,
                                    const char *flatKey)
{
    // Read before the choice is made, so a flat value of the wrong type throws even when the
    // nested one would be used.
    const std::optional<QString> flat = qj::optionalText(json, flatKey);
    if (object) {
        if (auto inner = qj::optionalText(*object, nestedKey))
            return inner;
    }
    return flat;
}

// The fields both row forms share, read under the same keys.
void readCommon(QuestionModel &q, const Json &json)
{
    // No olympiad is stored as an empty text rather than an absent value, and toJson writes it
    // that way.
    q.olympiadId = qj::optionalText(json, "olympiad_id").value_or(QString());
    q.subjectId = qj::optionalText(json, "subject_id");
    q.year = qj::lenientInt(json, "year");
    q.examName = qj::optionalText(json, "exam_name");
    q.modality = qj::optionalText(json, "modality");
    // The level may arrive as a number or a text; 2 and "2" are both stored as "2", which
    // levelNumber can parse.
    if (qj::present(json, "level"))
        q.level = qj::textForm(json.at("level"));
    q.customTerm = qj::optionalText(json, "custom_term");
    q.questionType = qj::present(json, "question_type") ? QuestionModel::normalizeQuestionType(json.at("question_type"))
                                                    : QStringLiteral("objective");
    q.statement = qj::optionalText(json, "statement");
    // A missing key is passed on as a null Json, so the default for no difficulty is decided in
    // one place, the parser.
    q.difficulty = QuestionModel::parseDifficultyValue(json.contains("difficulty") ? json.at("difficulty") : Json());
    q.questionNumber = qj::optionalLenientInt(json, "question_number");
    q.createdAt = createdAtOf(json);
    q.alternatives = QuestionModel::parseAlternatives(json.contains("alternatives") ? json.at("alternatives") : Json());
    q.isReview = qj::optionalBool(json, "is_review").value_or(false);
    q.priorityRank = qj::optionalLenientInt(json, "priority_rank");
}

void readMarks(QuestionModel &q, const Json &json)
{
    // Kept optional so that no recorded result stays distinct from a wrong answer.
    q.myLastIsCorrect = qj::optionalBool(json, "my_last_is_correct");
    // Read leniently, unlike the mark above: a value that is not a date gives none instead of
    // throwing.
    q.myLastAnsweredAt = json.contains("my_last_answered_at") ? qj::parseIsoDate(json.at("my_last_answered_at")) : std::nullopt;
    q.myAttemptCount = qj::lenientInt(json, "my_attempt_count");
    q.markdownContent = qj::optionalBool(json, "markdown_content").value_or(false);
}

} // namespace

// Brings numbers, decimal texts and difficulty words onto one scale from 0 to 10. Null, unknown
// words and other types give the middle value 5.
int QuestionModel::parseDifficultyValue(const Json &value)
{
    // Clamps in 64 bits before narrowing to int, so a huge number gives 10 instead of an arbitrary
    // truncated value.
    auto clamp = [](qint64 v) { return int(std::clamp<qint64>(v, 0, 10)); };
    if (value.is_null())
        return 5;
    if (value.is_number_integer())
        return clamp(value.get<qint64>());
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Converting a double outside the integer range is undefined, hence the first clamp: 1e300
        // becomes 1e9 and then 10, while 7.9 becomes 7.
        return std::isfinite(d) ? clamp(qint64(std::trunc(std::clamp(d, -1e9, 1e9)))) : 5;
    }
    if (value.is_string()) {
        const QString text = value.get<QString>();
        // Numbers are tried before words: "12" gives 10. "7.5" is not a decimal integer and
        // matches no word, so it ends at 5.
        if (const auto n = qj::parseDecimal(text))
            return clamp(*n);
        static const std::pair<const char *, int> kWords[] = {
            {"very_easy", 2}, {"easy", 4}, {"medium", 6}, {"hard", 8}, {"very_hard", 10}};
        for (const auto &[word, v] : kWords) {
            if (text == QLatin1String(word))
                return v;
        }
        return 5;
    }
    return 5;
}

// Case and surrounding blanks are ignored for the known types, so " Objetiva " gives "objective".
QString QuestionModel::normalizeQuestionType(const Json &value)
{
    if (value.is_null())
        return QStringLiteral("objective");
    const QString raw = qj::textForm(value);
    const QString key = raw.toLower().trimmed();
    if (key == QLatin1String("objetiva") || key == QLatin1String("objective"))
        return QStringLiteral("objective");
    if (key == QLatin1String("dissertativa") || key == QLatin1String("discursive"))
        return QStringLiteral("discursive");
    // An unknown type passes through as received, with its case and blanks, not in the lowered
    // form used for matching.
    return raw;
}

QList<AlternativeModel> QuestionModel::parseAlternatives(const Json &value)
{
    QList<AlternativeModel> out;
    if (value.is_string()) {
        // Alternatives may arrive as a text that itself holds JSON. Each decoding recurses, so a
        // text encoded twice is unwrapped twice; a text that does not parse gives an empty list.
        const auto decoded = parseJson(value.get<QString>());
        return decoded ? parseAlternatives(*decoded) : out;
    }
    if (!value.is_array())
        return out;
    for (const Json &e : value) {
        // Elements without an id are left out before the alternative's own reader sees them.
        if (!e.is_object() || !qj::present(e, "id"))
            continue;
        try {
            out << AlternativeModel::fromJson(e);
        } catch (const QuestionParseError &) {
        }
    }
    return out;
}

// Reads the full row, whose related names may sit in nested objects or flat beside the other
// fields. It also accepts what toJson writes.
QuestionModel QuestionModel::fromJson(const Json &json)
{
    QuestionModel q;
    q.id = qj::requiredText(json, "id");
    readCommon(q, json);
    // A non-null "question_assets" wins even when it is empty; "assets" is consulted only when the
    // first key is absent or null.
    q.questionAssets = parseAssets(qj::present(json, "question_assets") ? json.at("question_assets")
                                                                    : (json.contains("assets") ? json.at("assets") : Json()));
    // Once the join form is recognised its result stands, even an empty list, and the flat tags
    // are not merged in.
    const std::optional<QStringList> joined = json.contains("question_tags") ? tagsFromJoin(json.at("question_tags")) : std::nullopt;
    q.tags = joined ? *joined : flatTags(json);
    const auto olympiads = nested(json, "olympiads");
    const auto subjects = nested(json, "subjects");
    q.olympiadName = nestedOrFlat(olympiads, "name", json, "olympiad_name");
    q.olympiadShortName = nestedOrFlat(olympiads, "short_name", json, "olympiad_short_name");
    q.subjectName = nestedOrFlat(subjects, "name", json, "subject_name");
    readMarks(q, json);
    return q;
}

// The feed row carries its id as "question_id" and its names flat, so neither nested objects nor
// joined tags are looked for here.
QuestionModel QuestionModel::fromFeedJson(const Json &json)
{
    QuestionModel q;
    q.id = qj::requiredText(json, "question_id");
    readCommon(q, json);
    q.questionAssets = parseAssets(json.contains("assets") ? json.at("assets") : Json());
    q.tags = flatTags(json);
    q.olympiadName = qj::optionalText(json, "olympiad_name");
    q.olympiadShortName = qj::optionalText(json, "olympiad_short_name");
    q.subjectName = qj::optionalText(json, "subject_name");
    readMarks(q, json);
    return q;
}

// Writes the full form whichever reader built the question. A question from the feed must
// therefore be read back with fromJson, since its id now stands under "id".
Json QuestionModel::toJson() const
{
    Json alts = Json::array();
    for (const AlternativeModel &a : alternatives)
        alts.push_back(a.toJson());
    Json assets = Json::array();
    for (const QuestionAssetModel &a : questionAssets)
        assets.push_back(a.toJson());
    Json tagList = Json::array();
    for (const QString &t : tags)
        tagList.push_back(t);
    // Tags and names go out flat, the fallback fromJson takes when the joined forms are absent.
    // Absent values are written as null, so the set of keys stays the same.
    return Json{{"id", id},
                {"olympiad_id", olympiadId},
                {"subject_id", qj::nullableText(subjectId)},
                {"year", year},
                {"exam_name", qj::nullableText(examName)},
                {"modality", qj::nullableText(modality)},
                {"level", qj::nullableText(level)},
                {"custom_term", qj::nullableText(customTerm)},
                {"question_type", questionType},
                {"statement", qj::nullableText(statement)},
                {"difficulty", difficulty},
                {"question_number", qj::nullableInt(questionNumber)},
                {"created_at", qj::isoText(createdAt)},
                {"alternatives", alts},
                {"question_assets", assets},
                {"tags", tagList},
                {"olympiad_name", qj::nullableText(olympiadName)},
                {"olympiad_short_name", qj::nullableText(olympiadShortName)},
                {"subject_name", qj::nullableText(subjectName)},
                {"is_review", isReview},
                {"priority_rank", qj::nullableInt(priorityRank)},
                {"markdown_content", markdownContent},
                {"my_last_is_correct", myLastIsCorrect ? Json(*myLastIsCorrect) : Json(nullptr)},
                {"my_last_answered_at", myLastAnsweredAt ? Json(qj::isoText(*myLastAnsweredAt)) : Json(nullptr)},
                {"my_attempt_count", myAttemptCount}};
}

// Only a level that is a whole decimal number counts: "2" gives 2, while a text such as "Nível 2"
// gives 0, as does an absent level.
int QuestionModel::levelNumber() const
{
    if (!level)
        return 0;
    return int(qj::parseDecimal(*level).value_or(0));
}

} // namespace kelvra
