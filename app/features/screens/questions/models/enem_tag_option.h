#pragma once
// One content tag the ENEM tag picker offers, with how many questions carry it.

#include "platform/json/json.h"

#include <QString>

namespace kelvra {

struct EnemTagOption {
    QString name;
    qint64 questionCount = 0;

    // Throws QuestionParseError when "name" or "discipline" is neither a text nor null.
    [[nodiscard]] static EnemTagOption fromJson(const Json &json);
    // "genetica-molecular" reads "Genetica molecular".
    [[nodiscard]] QString label() const;

    friend bool operator==(const EnemTagOption &, const EnemTagOption &) = default;
};

} // namespace kelvra
