#pragma once
// Numbered-field record framing shared by record adapters: one byte with the number of
// fields N, then N pairs of a field-index byte and a tagged value. Readers look fields
// up by index, so the order on disk does not matter and unknown indices are ignored.

#include "platform/storage/box_value.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace kelvra {

class BoxReader;
class BoxWriter;

using BoxFieldList = std::vector<std::pair<quint8, BoxValue>>;

void writeBoxFields(BoxWriter &writer, const BoxFieldList &fields);

class BoxFields {
public:
    // Throws BoxRangeError when the bytes end before the count byte or before the last
    // of the N pairs is complete.
    [[nodiscard]] static BoxFields read(BoxReader &reader);

    [[nodiscard]] const BoxValue *find(quint8 index) const;
    // Absent and null alike.
    [[nodiscard]] bool isAbsent(quint8 index) const;

    // Required fields: BoxTypeError when missing or of another kind.
    [[nodiscard]] QString requireString(quint8 index) const;
    [[nodiscard]] qint64 requireInt(quint8 index) const;

    // Optional fields: absent or null gives the fallback; another kind is a BoxTypeError.
    [[nodiscard]] bool optionalBool(quint8 index, bool fallback) const;
    [[nodiscard]] std::optional<QString> optionalString(quint8 index) const;
    [[nodiscard]] std::optional<qint64> optionalInt(quint8 index) const;

private:
    std::map<quint8, BoxValue> m_fields;
};

} // namespace kelvra
