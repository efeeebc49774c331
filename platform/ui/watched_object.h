#pragma once
// An object watched by another (an event filter, a callback's guard), held as a plain
// QObject. A filter still hears the watched widget while it is being destroyed (its own
// class's destructor has run, QWidget's has not: hide and focus-out events, children
// removed), and a pointer of the widget's own type is then no longer valid to compare, cast
// or call through; a QPointer of that type stays set until ~QObject. `is` compares QObject
// addresses only; `as<T>` hands the object out with qobject_cast, which gives null once
// destruction has gone past T.

#include <QObject>
#include <QPointer>

namespace kelvra::ui {

class WatchedObject {
public:
    WatchedObject() = default;
    // Taken while the object is whole, before any filter runs.
    explicit WatchedObject(QObject *object) : m_object(object) {}
    WatchedObject &operator=(QObject *object)
    {
        m_object = object;
        return *this;
    }

    [[nodiscard]] bool is(const QObject *watched) const { return watched && watched == m_object.data(); }
    template <class T>
    [[nodiscard]] T *as() const
    {
        return qobject_cast<T *>(m_object.data());
    }

private:
    QPointer<QObject> m_object;
};

} // namespace kelvra::ui
