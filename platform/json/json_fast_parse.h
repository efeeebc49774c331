#pragma once
// The fast path of parseJson and parseJsonStrict: simdjson validates and indexes the text,
// and the tree is built straight into Json (ordered objects, no per-key search while
// building). nlohmann's parser stays the reference: any text this path does not take
// whole comes back as nullopt, and the caller parses it again the old way, so errors, their
// offsets and the odd inputs (a byte-order mark, integers past 64 bits) behave as before.

#include "platform/json/json.h"

#include <QByteArrayView>
#include <optional>

namespace kelvra {

// Json for well-formed text; nullopt for anything else, and for text nested deeper than
// the tree builder's own bound.
[[nodiscard]] std::optional<Json> parseJsonFast(QByteArrayView bytes);

} // namespace kelvra
