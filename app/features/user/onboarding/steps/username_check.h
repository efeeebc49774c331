#pragma once
// The @ field's availability check: the pattern first, then the profile service asked
// 400 ms after the last change (at once for a restored @), an answer applied only while
// the field still holds the text it was asked about.

#include "platform/async/timer_source.h"

#include <QCoroTask>
#include <QObject>
#include <chrono>
#include <optional>

namespace kelvra {

class UsernameCheck : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDebounce{400};

    // timers: the system's unless given (tests move a manual source).
    explicit UsernameCheck(TimerSource *timers = nullptr, QObject *parent = nullptr);

    // The field's text; immediately: skip the wait (a restored @).
    void setText(const QString &text, bool immediately = false);

    // The backend refused the text in the field after all (taken in the meantime): not
    // available, with its reason, until the text changes.
    void refuse(const QString &message);

    [[nodiscard]] bool isChecking() const { return m_checking; }
    // None while not asked.
    [[nodiscard]] std::optional<bool> available() const { return m_available; }
    [[nodiscard]] std::optional<QString> message() const { return m_message; }

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> ask(QString text);

    QString m_text;
    TimerSource &m_timers;
    TimerSlot m_debounce;
    bool m_checking = false;
    std::optional<bool> m_available;
    std::optional<QString> m_message;
};

} // namespace kelvra
