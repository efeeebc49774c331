/*
 * Turns each struct into numbered fields and back: writeRecord pairs an index with a value and
 * readRecord asks for the same indexes, so the two must change together.
 */
#pragma once
// Two small record types with their adapters, for the typed-record tests.

#include "platform/storage/box_codec.h"
#include "platform/storage/box_fields.h"
#include "platform/storage/box_adapter.h"

struct Point {
    qint64 x = 0;
    qint64 y = 0;
    QString label;
    bool operator==(const Point &) const = default;
};

struct Tag {
    QString name;
    bool operator==(const Tag &) const = default;
};

class PointAdapter : public kelvra::TypedBoxAdapter<Point> {
public:
    // A box store test looks for this number in an error text ("type id 7"), so changing it means
    // changing that test.
    static constexpr quint8 kTypeId = 7;
    quint8 typeId() const override { return kTypeId; }

protected:
    Point readRecord(kelvra::BoxReader &reader) const override
    {
        const auto f = kelvra::BoxFields::read(reader);
        // Fields 0 and 1 have to be present, while a missing label is read as an empty string.
        return {f.requireInt(0), f.requireInt(1), f.optionalString(2).value_or(QString())};
    }
    void writeRecord(kelvra::BoxWriter &writer, const Point &p) const override
    {
        kelvra::writeBoxFields(writer, {{0, p.x}, {1, p.y}, {2, p.label}});
    }
};

class TagAdapter : public kelvra::TypedBoxAdapter<Tag> {
public:
    static constexpr quint8 kTypeId = 3;
    quint8 typeId() const override { return kTypeId; }

protected:
    Tag readRecord(kelvra::BoxReader &reader) const override
    {
        return {kelvra::BoxFields::read(reader).requireString(0)};
    }
    void writeRecord(kelvra::BoxWriter &writer, const Tag &t) const override
    {
        kelvra::writeBoxFields(writer, {{0, t.name}});
    }
};
