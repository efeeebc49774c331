/*
 * Reads and writes an olympiad as JSON, strictly: the first value of the wrong type ends the read
 * with an exception that names its key. fromJson runs fromJsonLight and then adds the description
 * and the two dates, so a rule for a shared field is set once. The two writers don't share code,
 * and a new light field has to be added to both.
 */
#include "core/models/olympiad.h"

#include <stdexcept>

namespace kelvra {

namespace {

// Marked noreturn because the readers below go on to use the value right after their check, with
// no else branch.
[[noreturn]] void wrongType(const char *key)
{
    throw std::invalid_argument(std::string("olympiad: bad value for \"") + key + "\"");
}

// Missing, null and non-text values all fail alike; an empty text is accepted.
QString requiredText(const Json &json, const char *key)
{
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string())
        wrongType(key);
    return QString::fromStdString(it->get<std::string>());
}

std::optional<QString> optionalText(const Json &json, const char *key)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        wrongType(key);
    return QString::fromStdString(it->get<std::string>());
}

// Null counts as missing and takes the fallback. There is no conversion: a 1 or the text "true"
// throws.
bool flag(const Json &json, const char *key, bool fallback)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return fallback;
    if (!it->is_boolean())
        wrongType(key);
    return it->get<bool>();
}

// Null or a missing key leaves the date unset, but an empty text is a value that doesn't parse, so
// it throws.
std::optional<QDateTime> date(const Json &json, const char *key)
{
    const auto text = optionalText(json, key);
    if (!text)
        return std::nullopt;
    QDateTime t = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!t.isValid())
        wrongType(key);
    return t;
}

Json textOrNull(const std::optional<QString> &v)
{
    // Both branches are built as Json to give the conditional one type. The key is still written,
    // with null for an unset value.
    return v ? Json(*v) : Json(nullptr);
}

// Written to the millisecond, the finest step QDateTime holds.
Json dateOrNull(const std::optional<QDateTime> &v)
{
    return v ? Json(v->toString(Qt::ISODateWithMs)) : Json(nullptr);
}

} // namespace

Olympiad Olympiad::fromJsonLight(const Json &json)
{
    if (!json.is_object())
        throw std::invalid_argument("olympiad: not an object");
    Olympiad o;
    o.id = requiredText(json, "id");
    o.slug = requiredText(json, "slug");
    o.name = requiredText(json, "name");
    o.shortName = requiredText(json, "short_name");
    o.area = optionalText(json, "area");
    o.officialUrl = optionalText(json, "official_url");
    // These fallbacks repeat the member defaults in the struct. Change both together, or an
    // olympiad read without a key will differ from a freshly made one.
    o.active = flag(json, "active", true);
    o.isFree = flag(json, "is_free", false);
    o.inscAluno = flag(json, "insc_aluno", false);
    o.inscEscola = flag(json, "insc_escola", true);
    o.hasQuestions = flag(json, "has_questions", false);
    return o;
}

Olympiad Olympiad::fromJson(const Json &json)
{
    Olympiad o = fromJsonLight(json);
    o.descriptionMd = optionalText(json, "description_md");
    o.createdAt = date(json, "created_at");
    o.updatedAt = date(json, "updated_at");
    return o;
}

Json Olympiad::toJson() const
{
    return Json{{"id", id},
                {"slug", slug},
                {"name", name},
                {"short_name", shortName},
                {"area", textOrNull(area)},
                {"description_md", textOrNull(descriptionMd)},
                {"official_url", textOrNull(officialUrl)},
                {"active", active},
                {"is_free", isFree},
                {"insc_aluno", inscAluno},
                {"insc_escola", inscEscola},
                {"has_questions", hasQuestions},
                {"created_at", dateOrNull(createdAt)},
                {"updated_at", dateOrNull(updatedAt)}};
}

// fromJson can read this form too: the keys left out are optional there and come back unset.
Json Olympiad::toJsonLight() const
{
    return Json{{"id", id},
                {"slug", slug},
                {"name", name},
                {"short_name", shortName},
                {"area", textOrNull(area)},
                {"official_url", textOrNull(officialUrl)},
                {"active", active},
                {"is_free", isFree},
                {"insc_aluno", inscAluno},
                {"insc_escola", inscEscola},
                {"has_questions", hasQuestions}};
}

} // namespace kelvra
