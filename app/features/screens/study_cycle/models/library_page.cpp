/*
 * Turns a search reply into a page: a reply that is not an object yields an empty page, and a list
 * or count map of an unexpected type is passed over.
 */
#include "features/screens/study_cycle/models/library_page.h"

namespace kelvra {

LibraryPage LibraryPage::fromJson(const Json &o)
{
    LibraryPage page;
    if (!o.is_object())
        return page;
    if (const auto items = o.find("items"); items != o.end() && items->is_array()) {
        for (const Json &item : *items)
            if (item.is_object())
                page.items.push_back(item);
    }
    page.hasMore = o.value("has_more", Json()) == Json(true);
    if (const auto counts = o.find("categories"); counts != o.end() && counts->is_object()) {
        QMap<LibraryCategory, int> map;
        for (auto it = counts->begin(); it != counts->end(); ++it) {
            // A count that is not a number becomes 0, and a fraction is cut, so 3.9 gives 3.
            const int n = it->is_number() ? int(it->get<double>()) : 0;
            map.insert(libraryCategoryFromWire(QString::fromStdString(it.key())), n);
        }
        page.counts = map;
    }
    return page;
}

} // namespace kelvra
