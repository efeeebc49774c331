#pragma once
// One shared cycle opened for reading and installing ("get_study_cycle_library_item"):
// its id and title, its subjects as the engine sent them, and whether the student may
// take it off the library.

#include "platform/json/json.h"

#include <QList>
#include <QString>

namespace kelvra {

struct LibraryItemDetail {
    QString id;
    QString title;
    QList<Json> subjects; // the object entries of "subjects"
    bool canManage = false;

    // Raises StudyCycleParseError when "id" is not text.
    [[nodiscard]] static LibraryItemDetail fromJson(const Json &object);
};

} // namespace kelvra
