#pragma once
// One subject the bank can filter by.

#include "platform/json/json.h"

#include <QString>

namespace kelvra {

struct SubjectOption {
    QString id;
    QString name;

    // Throws QuestionParseError unless both texts are there.
    [[nodiscard]] static SubjectOption fromJson(const Json &json);
    [[nodiscard]] Json toJson() const { return Json{{"id", id}, {"name", name}}; }
    // A subject no list knows is shown by its id.
    [[nodiscard]] static SubjectOption standIn(const QString &id) { return {id, id}; }

    friend bool operator==(const SubjectOption &, const SubjectOption &) = default;
};

} // namespace kelvra
