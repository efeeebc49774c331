#pragma once
// A reference to an olympiad as profiles carry it. Two references are the same olympiad
// when their ids are equal.

#include "platform/json/json.h"

#include <QString>

namespace kelvra {

struct OlympiadRef {
    QString id;
    QString shortName;
    QString name;
    QString slug;

    // Raises ProfileParseError for a mistyped member.
    [[nodiscard]] static OlympiadRef fromJson(const Json &object);
    friend bool operator==(const OlympiadRef &a, const OlympiadRef &b) { return a.id == b.id; }
};

} // namespace kelvra
