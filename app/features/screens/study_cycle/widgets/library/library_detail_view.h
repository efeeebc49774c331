#pragma once
// One opened library cycle: its icon, title and author, the figure line, the installed
// note, the description, the tags (each filters the library by itself) and the subjects,
// each an expandable tile with its numbered topics.

#include "core/utils/responsive.h"
#include "features/screens/study_cycle/models/library_item_detail.h"
#include "platform/ui/pressable.h"

#include <functional>

namespace kelvra {

[[nodiscard]] QWidget *libraryDetailView(const Responsive &r, const LibraryItemDetail &detail, std::function<void(QString)> onTag);

// A subject of the opened cycle; a tap on its header shows or hides its topics.
class LibrarySubjectTile : public QWidget {
public:
    LibrarySubjectTile(const Responsive &r, const LibrarySubject &subject, StudyGroupMode mode);
    [[nodiscard]] bool expanded() const { return m_expanded; }
    void toggle();

private:
    QWidget *m_topics = nullptr;
    bool m_expanded = false;
};

} // namespace kelvra
