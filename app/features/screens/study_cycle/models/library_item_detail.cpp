/*
 * Builds the detail in one pass over the reply: a missing or non-string id throws, while a title
 * or subject list of another type is passed over and leaves its field as it was.
 */
#include "features/screens/study_cycle/models/library_item_detail.h"

#include "features/screens/study_cycle/models/study_cycle_parse_error.h"

namespace kelvra {

LibraryItemDetail LibraryItemDetail::fromJson(const Json &o)
{
    if (!o.is_object() || !o.contains("id") || !o.at("id").is_string())
        throw StudyCycleParseError(QStringLiteral("library item without an id"));
    LibraryItemDetail detail;
    detail.id = QString::fromStdString(o.at("id").get<std::string>());
    if (const auto title = o.find("title"); title != o.end() && title->is_string())
        detail.title = QString::fromStdString(title->get<std::string>());
    if (const auto subjects = o.find("subjects"); subjects != o.end() && subjects->is_array()) {
        for (const Json &s : *subjects)
            if (s.is_object())
                detail.subjects.push_back(s);
    }
    // Compared with JSON true itself, so 1 or "true" reads as false.
    detail.canManage = o.value("can_manage", Json()) == Json(true);
    return detail;
}

} // namespace kelvra
