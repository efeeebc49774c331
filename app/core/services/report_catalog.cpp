/*
 * Builds the report catalog from JSON, descending from kinds to their subkinds and tags through
 * one generic list reader. Codes and labels are required, while hints, flags and lists may be
 * absent or null. A field of the wrong type throws std::invalid_argument through all levels, so no
 * half-read catalog comes out.
 */
#include "core/services/report_catalog.h"

#include <stdexcept>
#include <type_traits>

namespace kelvra {

namespace {

QString catalogText(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        throw std::invalid_argument(std::string("report catalog: \"") + key + "\" is required");
    return QString::fromStdString(it->get<std::string>());
}

// An absent hint and an empty one look the same to the caller.
QString catalogHint(const Json &object)
{
    const auto it = object.find("hint");
    if (it == object.end() || it->is_null())
        return {};
    if (!it->is_string())
        throw std::invalid_argument("report catalog: \"hint\" is not a text");
    return QString::fromStdString(it->get<std::string>());
}

bool catalogFlag(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return false;
    if (!it->is_boolean())
        throw std::invalid_argument(std::string("report catalog: \"") + key + "\" is not a boolean");
    return it->get<bool>();
}

// The objects of an array field; a missing field gives none, a field that is not an
// array is unreadable.
template<typename Read>
auto catalogObjects(const Json &object, const char *key, Read read) -> QList<std::invoke_result_t<Read &, const Json &>>
{
    // The element type follows from the reader: readSubkind gives a QList of ReportSubkind.
    QList<std::invoke_result_t<Read &, const Json &>> out;
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return out;
    if (!it->is_array())
        throw std::invalid_argument(std::string("report catalog: \"") + key + "\" is not a list");
    for (const Json &element : *it) {
        if (element.is_object())
            out.append(read(element));
    }
    return out;
}

ReportSubkind readSubkind(const Json &o)
{
    // Filled by position, so the order must follow the struct; needs_text and urgent are both
    // bool, and a swap would still compile.
    return ReportSubkind{catalogText(o, "code"), catalogText(o, "label"), catalogHint(o), catalogFlag(o, "needs_text"),
                         catalogFlag(o, "urgent")};
}

ReportTag readTag(const Json &o)
{
    return ReportTag{catalogText(o, "code"), catalogText(o, "label")};
}

ReportKind readKind(const Json &o)
{
    return ReportKind{catalogText(o, "code"), catalogText(o, "label"), catalogHint(o), catalogObjects(o, "subkinds", readSubkind),
                      catalogObjects(o, "tags", readTag)};
}

} // namespace

ReportCatalog ReportCatalog::fromJson(const Json &json)
{
    if (!json.is_object())
        throw std::invalid_argument("report catalog: not an object");
    // An object without "kinds" gives an empty catalog, not an error.
    return ReportCatalog{catalogObjects(json, "kinds", readKind)};
}

// Returns a copy; the match is exact and case-sensitive, and the first of two equal codes wins.
std::optional<ReportKind> ReportCatalog::kind(const QString &code) const
{
    for (const ReportKind &k : kinds) {
        if (k.code == code)
            return k;
    }
    return std::nullopt;
}

} // namespace kelvra
