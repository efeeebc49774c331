#pragma once
// Errors the box store raises to its callers. Reads of malformed records, values it
// cannot encode and failures of the database file each have their own type, so callers
// can fall back where a rule says so (the TTL cache stores unencodable values as text).

#include <stdexcept>
#include <string>

namespace kelvra {

class BoxStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A record or value ends before all of its bytes could be read.
class BoxRangeError : public BoxStoreError {
public:
    BoxRangeError() : BoxStoreError("Not enough bytes available.") {}
};

// A value is of another kind than a reader requires (a missing required field, a text
// where an integer belongs, a record of another type in a typed box).
class BoxTypeError : public BoxStoreError {
public:
    using BoxStoreError::BoxStoreError;
};

// A value the store's encoding cannot hold (an integer beyond 64 bits, nesting deeper
// than the decoder accepts, a record type without an adapter).
class BoxEncodeError : public BoxStoreError {
public:
    using BoxStoreError::BoxStoreError;
};

} // namespace kelvra
