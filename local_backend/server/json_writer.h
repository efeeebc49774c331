#pragma once
// The backend's replies as JSON bytes: the same text as the JSON library's compact dump
// (no spaces, UTF-8 kept as it is, invalid UTF-8 replaced by U+FFFD), written straight
// into the body. The library's own writer escapes every string byte by byte, which a
// large reply (the study cycle's state is about two megabytes) pays for on every call;
// here a run of bytes that needs no escape is copied at once.

#include "platform/json/json.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvra::backend {

[[nodiscard]] QByteArray writeJsonBytes(const Json &value);

// A JSON text kept in a reply as it is: the reply writer copies it verbatim (it rides in
// the library's binary type under its own subtype, which no reply otherwise holds). For a
// reply's large parts, written with JsonTextWriter instead of built as a tree.
inline constexpr std::uint8_t kRawJsonSubtype = 0x4a;
[[nodiscard]] Json rawJson(const QByteArray &text);

// JSON text written in order, with the reply writer's forms: values in an array or an
// object are separated as they come, a key is followed by its value.
class JsonTextWriter {
public:
    JsonTextWriter &beginObject();
    JsonTextWriter &endObject();
    JsonTextWriter &beginArray();
    JsonTextWriter &endArray();
    JsonTextWriter &key(std::string_view name);
    JsonTextWriter &value(const Json &v);
    JsonTextWriter &value(const QString &text);
    JsonTextWriter &value(qint64 n);
    JsonTextWriter &value(int n) { return value(qint64(n)); }
    JsonTextWriter &value(double x);
    JsonTextWriter &value(bool b);
    JsonTextWriter &null();
    [[nodiscard]] QByteArray take();

private:
    void separate();
    std::string m_out;
    std::vector<bool> m_open; // per open container: whether it holds a value yet
    bool m_afterKey = false;
};

} // namespace kelvra::backend
