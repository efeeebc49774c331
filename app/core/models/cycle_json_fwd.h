#pragma once
// The cycle records' writer, declared for the record headers (cycle_json.h defines it).

namespace kelvra::cycle_json {
class FieldWriter;
} // namespace kelvra::cycle_json
