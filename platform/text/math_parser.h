#pragma once
// Formula source → noad list. Unknown commands and malformed input give an error with a
// message for the author instead of a partial result.

#include "platform/text/math_node.h"

#include <QString>

namespace kelvra::math {

struct ParseResult {
    NodeList list;
    QString error;  // empty when the source parsed
    int errorPosition = -1;

    [[nodiscard]] bool ok() const { return error.isEmpty(); }
};

[[nodiscard]] ParseResult parseFormula(const QString &source);

} // namespace kelvra::math
