#pragma once
// A value adapter: writes one record type to the store's bytes and reads it back. Its
// type id goes onto the disk with every record, so an id, once given, is never reused
// for another record type nor renumbered.

#include <QtGlobal>
#include <any>
#include <typeindex>
#include <typeinfo>

namespace kelvra {

class BoxReader;
class BoxWriter;

class BoxAdapter {
public:
    virtual ~BoxAdapter() = default;
    [[nodiscard]] virtual quint8 typeId() const = 0;
    [[nodiscard]] virtual std::type_index recordType() const = 0;
    // Reads one record from the bytes the adapter wrote; throws BoxRangeError when they
    // end early and BoxTypeError for a field of the wrong kind.
    [[nodiscard]] virtual std::any read(BoxReader &reader) const = 0;
    virtual void write(BoxWriter &writer, const std::any &record) const = 0;
};

// Adapters are equal when they are of the same class with the same type id.
inline bool operator==(const BoxAdapter &a, const BoxAdapter &b)
{
    return typeid(a) == typeid(b) && a.typeId() == b.typeId();
}
inline size_t qHash(const BoxAdapter &adapter, size_t seed = 0)
{
    return ::qHash(adapter.typeId(), seed);
}

// The usual base: a concrete adapter implements readRecord and writeRecord for T.
template<typename T>
class TypedBoxAdapter : public BoxAdapter {
public:
    [[nodiscard]] std::type_index recordType() const final { return typeid(T); }
    [[nodiscard]] std::any read(BoxReader &reader) const final { return std::any(readRecord(reader)); }
    void write(BoxWriter &writer, const std::any &record) const final
    {
        writeRecord(writer, std::any_cast<const T &>(record));
    }

protected:
    [[nodiscard]] virtual T readRecord(BoxReader &reader) const = 0;
    virtual void writeRecord(BoxWriter &writer, const T &record) const = 0;
};

} // namespace kelvra
