// The readers of the opened cycle and of a search page.

#include "features/screens/study_cycle/models/library_item_detail.h"
#include "features/screens/study_cycle/models/library_json.h"
#include "features/screens/study_cycle/models/library_page.h"

#include <algorithm>

namespace kelvra {

LibrarySubject LibrarySubject::fromJson(const Json &o)
{
    using namespace libjson;
    LibrarySubject s;
    s.name = text(o, "name");
    // An absent difficulty becomes 5; one outside the scale is pulled to its nearer end, so 14
    // gives 10 and 0 gives 1.
    s.difficulty = std::clamp(integer(o, "difficulty", 5), 1, 10);
    s.examPhase2 = isTrue(o, "is_exam_phase_2");
    // The weight is not kept, but a mistyped one still fails the whole reading.
    checkNumber(o, "weight");
    for (const Json &t : list(o, "topics")) {
        if (!t.is_object())
            continue;
        checkNumber(t, "size");
        // Unlike the difficulty, the priority is kept as sent, with no clamp.
        s.topics.push_back({text(t, "name"), integer(t, "priority", 2)});
    }
    return s;
}

LibraryItemDetail LibraryItemDetail::fromJson(const Json &o)
{
    LibraryItemDetail detail;
    // The item's own keys sit beside "subjects" in the same object, so both readers get o.
    detail.item = LibraryItem::fromJson(o);
    for (const Json &s : libjson::list(o, "subjects"))
        if (s.is_object())
            detail.subjects.push_back(LibrarySubject::fromJson(s));
    libjson::checkNumber(o, "exam_minutes");
    detail.canManage = libjson::isTrue(o, "can_manage");
    return detail;
}

LibraryPage LibraryPage::fromJson(const Json &o)
{
    LibraryPage page;
    if (!o.is_object())
        return page;
    for (const Json &item : libjson::list(o, "items"))
        if (item.is_object())
            page.items.push_back(LibraryItem::fromJson(item));
    page.hasMore = libjson::isTrue(o, "has_more");
    // The counts stay unset unless "categories" is an object; an empty object gives a set but
    // empty map.
    if (const auto counts = o.find("categories"); counts != o.end() && counts->is_object()) {
        QMap<LibraryCategory, int> map;
        for (auto it = counts->begin(); it != counts->end(); ++it) {
            // Null passes this check and is counted as 0 by integer().
            if (!it->is_null() && !it->is_number())
                throw StudyCycleParseError(QStringLiteral("library reply: a category count is not a number"));
            // Insert replaces: when two keys map to the same category, the later count wins and
            // they are not summed.
            map.insert(libraryCategoryFromWire(QString::fromStdString(it.key())), libjson::integer(*it));
        }
        page.counts = map;
    }
    return page;
}

} // namespace kelvra
