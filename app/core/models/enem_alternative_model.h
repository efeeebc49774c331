#pragma once
// One alternative of an ENEM question: its letter ("A" to "E") and its Markdown text.

#include "platform/json/json.h"

#include <QString>

namespace kelvra {

struct EnemAlternativeModel {
    QString letter;
    QString text;

    [[nodiscard]] Json toJson() const { return Json{{"letter", letter}, {"text", text}}; }

    friend bool operator==(const EnemAlternativeModel &, const EnemAlternativeModel &) = default;
};

} // namespace kelvra
