/*
 * Reads typed values out of a JSON object, separating absent from wrong. Every keyed reader goes
 * through member, directly or by way of another reader, so missing and null are treated alike
 * everywhere; a present value of the wrong type ends in wrongType, which throws with the key's
 * name.
 */
#include "core/services/ranking/ranking_json.h"

#include "core/utils/iso_date_time.h"

#include <cmath>

namespace kelvra::ranking_json {

namespace {
// Marked as never returning, which lets optNumber end with this call and no return value.
[[noreturn]] void wrongType(std::string_view key)
{
    throw RankingParseError("field " + std::string(key) + " has the wrong type");
}
} // namespace

// The pointer leads into the given object, so it is valid only while that object lives and is not
// changed. A value that is not an object has no members here and does not throw.
const Json *member(const Json &object, std::string_view key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

std::optional<qint64> optNumber(const Json &object, std::string_view key)
{
    const Json *v = member(object, key);
    if (!v)
        return std::nullopt;
    if (v->is_number_integer())
        return v->get<qint64>();
    // The fraction is cut toward zero: 12.9 gives 12 and -12.9 gives -12. NaN and infinity have no
    // integer form and are refused.
    if (v->is_number_float()) {
        const double d = v->get<double>();
        if (!std::isfinite(d))
            wrongType(key);
        return qint64(std::trunc(d));
    }
    wrongType(key);
}

qint64 number(const Json &object, std::string_view key, qint64 fallback)
{
    return optNumber(object, key).value_or(fallback);
}

std::optional<QString> optText(const Json &object, std::string_view key)
{
    const Json *v = member(object, key);
    if (!v)
        return std::nullopt;
    if (!v->is_string())
        wrongType(key);
    return v->get<QString>();
}

// The fallback is for an absent text only; an empty string in the reply is kept.
QString text(const Json &object, std::string_view key, const QString &fallback)
{
    return optText(object, key).value_or(fallback);
}

bool flag(const Json &object, std::string_view key, bool fallback)
{
    const Json *v = member(object, key);
    if (!v)
        return fallback;
    if (!v->is_boolean())
        wrongType(key);
    return v->get<bool>();
}

std::optional<QDateTime> optTime(const Json &object, std::string_view key)
{
    const auto t = optText(object, key);
    if (!t)
        return std::nullopt;
    const QDateTime parsed = parseIsoLocal(*t);
    // A text that is no date counts as absent, so a bad date alone does not refuse the reply.
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

const Json *optObject(const Json &object, std::string_view key)
{
    const Json *v = member(object, key);
    if (v && !v->is_object())
        wrongType(key);
    return v;
}

// Needed before the readers run: member finds nothing in a list or a number, so such a reply would
// otherwise pass as an object full of defaults.
void requireObject(const Json &value, const char *what)
{
    if (!value.is_object())
        throw RankingParseError(std::string(what) + " is not an object");
}

Json textOrNull(const std::optional<QString> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

} // namespace kelvra::ranking_json
