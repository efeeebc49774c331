#pragma once
// A minor's guardian link and controls. This form holds no link: AI and reminders are
// allowed, as they are for every account without guardian controls.

#include <QObject>

namespace kelvra {

class GuardianStatusService : public QObject {
    Q_OBJECT
public:
    static GuardianStatusService &instance();
    [[nodiscard]] bool aiAllowed() const { return true; }
    [[nodiscard]] bool remindersAllowed() const { return true; }
    void clear() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
};

} // namespace kelvra
