#pragma once
// One refresh signal merged from any number of sources: each (object, signal) pair
// connected here re-emits as refreshRequested(), whatever arguments it carries. The
// router re-runs its redirects on it.

#include <QObject>

namespace kelvra {

class RefreshListenable : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The connection ends when either the source or this object is destroyed.
    template<typename Sender, typename Signal>
    void listen(const Sender *source, Signal signal)
    {
        connect(source, signal, this, [this] { Q_EMIT refreshRequested(); });
    }

Q_SIGNALS:
    void refreshRequested();
};

} // namespace kelvra
