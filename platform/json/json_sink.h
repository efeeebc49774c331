#pragma once
// A receiver of JSON written value by value, so that one description of a record can build
// a Json tree (JsonTreeSink) or write its text straight (JsonTextSink). Inside an object
// key() names the next value; inside an array values follow one another. Keys are written
// as given: the caller keeps them distinct.

#include "platform/json/json.h"

#include <string_view>
#include <vector>

namespace kelvra {

class JsonSink {
public:
    virtual ~JsonSink() = default;

    virtual void key(std::string_view name) = 0;
    virtual void beginObject() = 0;
    virtual void endObject() = 0;
    virtual void beginArray() = 0;
    virtual void endArray() = 0;
    virtual void null() = 0;
    virtual void boolean(bool value) = 0;
    virtual void integer(qint64 value) = 0;
    virtual void real(double value) = 0;
    // UTF-8 text.
    virtual void string(std::string_view utf8) = 0;
    virtual void string(const QString &text) = 0;
    // A whole value, for the rare piece held as a tree.
    virtual void value(const Json &value) = 0;
};

// Builds the tree Json's own insertion would give, without its look-up for an existing key.
class JsonTreeSink final : public JsonSink {
public:
    void key(std::string_view name) override { m_key.assign(name); }
    void beginObject() override { m_open.push_back(&place(Json::object())); }
    void endObject() override { m_open.pop_back(); }
    void beginArray() override { m_open.push_back(&place(Json::array())); }
    void endArray() override { m_open.pop_back(); }
    void null() override { place(Json(nullptr)); }
    void boolean(bool value) override { place(Json(value)); }
    void integer(qint64 value) override { place(Json(value)); }
    void real(double value) override { place(Json(value)); }
    void string(std::string_view utf8) override { place(Json(std::string(utf8))); }
    void string(const QString &text) override { place(Json(text.toStdString())); }
    void value(const Json &value) override { place(Json(value)); }

    [[nodiscard]] Json take() { return std::move(m_root); }

private:
    Json &place(Json &&value);

    Json m_root;
    // The open containers, innermost last. A container only grows while it is innermost,
    // so the pointers to the ones around it stay valid.
    std::vector<Json *> m_open;
    std::string m_key;
};

} // namespace kelvra
