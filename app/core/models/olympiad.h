#pragma once
// One scientific olympiad. The full form carries everything the edge service sends; the
// light form (lists, the settings copy, the backend's study list) leaves out the
// description and the two dates.

#include "platform/json/json.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace kelvra {

struct Olympiad {
    QString id;
    QString slug;
    QString name;
    QString shortName;
    std::optional<QString> area;
    std::optional<QString> descriptionMd;
    std::optional<QString> officialUrl;
    bool active = true;
    bool isFree = false;
    bool inscAluno = false;   // registration by the student
    bool inscEscola = true;   // registration by the school
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    bool hasQuestions = false;

    // Both throw std::invalid_argument when a required text is missing or a value has the
    // wrong type (a date that is not ISO-8601 included); a missing boolean takes its default.
    [[nodiscard]] static Olympiad fromJson(const Json &json);
    [[nodiscard]] static Olympiad fromJsonLight(const Json &json);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] Json toJsonLight() const;

    friend bool operator==(const Olympiad &, const Olympiad &) = default;
};

} // namespace kelvra
