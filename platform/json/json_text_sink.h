#pragma once
// Compact JSON text written as the values come, byte for byte what toJsonBytes gives for
// the same tree (nlohmann's dump: its escapes, its shortest reals with ".0" on whole ones,
// "null" for a non-finite real, invalid UTF-8 replaced), without building the tree.

#include "platform/json/json_sink.h"

#include <string>

namespace kelvra {

class JsonTextSink final : public JsonSink {
public:
    explicit JsonTextSink(std::size_t reserve = 0) { m_out.reserve(reserve); }

    void key(std::string_view name) override;
    void beginObject() override { open('{'); }
    void endObject() override { close('}'); }
    void beginArray() override { open('['); }
    void endArray() override { close(']'); }
    void null() override;
    void boolean(bool value) override;
    void integer(qint64 value) override;
    void real(double value) override;
    void string(std::string_view utf8) override;
    void string(const QString &text) override;
    void value(const Json &value) override;

    [[nodiscard]] const std::string &text() const { return m_out; }
    [[nodiscard]] std::string take() { return std::move(m_out); }

private:
    void separate()
    {
        if (m_comma)
            m_out.push_back(',');
        m_comma = true;
    }
    void open(char bracket)
    {
        separate();
        m_out.push_back(bracket);
        m_comma = false;
    }
    void close(char bracket)
    {
        m_out.push_back(bracket);
        m_comma = true;
    }
    void quoted(std::string_view utf8);
    // quoted() for text known to be well-formed UTF-8.
    void quotedWellFormed(std::string_view utf8);

    std::string m_out;
    bool m_comma = false; // a value was written at this level: the next one needs a comma
};

} // namespace kelvra
