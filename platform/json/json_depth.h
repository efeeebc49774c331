#pragma once
// Whether JSON text opens more than maxDepth arrays or objects inside one another, told
// before parsing (deep nesting would exhaust the parser's stack).

#include <QByteArrayView>

namespace kelvra {

[[nodiscard]] bool jsonNestedDeeperThan(QByteArrayView text, int maxDepth);

} // namespace kelvra
