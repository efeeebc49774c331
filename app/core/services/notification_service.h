#pragma once
// Local notifications. Until the desktop back end lands this is the inert form: it
// starts, remembers the navigator key and delivers nothing.

#include <QCoroTask>
#include <QObject>

namespace kelvra {

class NavigatorKey;

class NotificationService : public QObject {
    Q_OBJECT
public:
    static NotificationService &instance();
    // Prepares the channels; a back end that can't start degrades to inert, never failing start-up.
    static QCoro::Task<> init(NavigatorKey &navigatorKey);
    [[nodiscard]] bool initialized() const { return m_initialized; }

private:
    bool m_initialized = false;
    NavigatorKey *m_navigatorKey = nullptr;
};

} // namespace kelvra
