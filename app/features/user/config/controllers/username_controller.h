#pragma once
// The settings' username block: the current and previous @username and the time of the
// last change (ProfilePageService), a live availability check of the typed name (lower-
// cased and trimmed, only for a name that follows the username rule and differs from the
// current one; 400 ms after the last edit, an answer for an older text dropped), the
// 7-day cooldown, and the change and the revert with their messages, which the section
// shows and then clears. Emits changed() on every change until disposed.

#include "platform/async/timer_source.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <chrono>
#include <optional>

namespace kelvra {

class UsernameController : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kCheckDelay{400};
    static constexpr int kCooldownDays = 7;

    explicit UsernameController(TimerSource &timers = TimerSource::system(), QObject *parent = nullptr);
    ~UsernameController() override;

    QCoro::Task<> load();
    void checkAvailability(const QString &typed);
    QCoro::Task<bool> changeUsername(QString newName);
    QCoro::Task<bool> revertUsername();
    void clearMessages();
    void dispose();

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isChanging() const { return m_changing; }
    [[nodiscard]] bool isChecking() const { return m_checking; }
    [[nodiscard]] const std::optional<bool> &availability() const { return m_available; }
    [[nodiscard]] const QString &username() const { return m_username; }
    [[nodiscard]] const std::optional<QString> &previousUsername() const { return m_previous; }
    [[nodiscard]] const std::optional<QDateTime> &lastChange() const { return m_lastChange; }
    [[nodiscard]] const std::optional<QString> &errorMessage() const { return m_error; }
    [[nodiscard]] const std::optional<QString> &successMessage() const { return m_success; }

    // On the application's clock.
    [[nodiscard]] bool canChange() const;
    // 0 when a change is allowed, else 1 to 7 (also for a last change after the clock).
    [[nodiscard]] int daysRemaining() const;
    [[nodiscard]] bool canRevert() const { return m_previous && !m_previous->isEmpty(); }
    // Whether the typed text may be submitted with the button.
    [[nodiscard]] bool canSubmit(const QString &typed) const;
    // Why the button stays off for the typed text, in words for the form; none while
    // nothing is typed, while the check runs and when the button is on.
    [[nodiscard]] std::optional<QString> blockedReason(const QString &typed) const;
    // The first part of the username rule the text breaks; none for a valid name.
    [[nodiscard]] static std::optional<QString> ruleProblem(const QString &text);

    // The error message of a refused change.
    [[nodiscard]] static QString messageFor(const QString &code, std::optional<int> daysRemaining);
    // The text as it is checked and sent: lower-cased and trimmed.
    [[nodiscard]] static QString normalized(const QString &typed) { return typed.trimmed().toLower(); }

Q_SIGNALS:
    void changed();

private:
    void notify();
    QCoro::Task<> runCheck(QString text);
    [[nodiscard]] std::optional<qint64> wholeDaysElapsed() const;

    TimerSource &m_timers;
    TimerSlot m_checkTimer;
    bool m_disposed = false;
    bool m_loading = true;
    bool m_changing = false;
    bool m_checking = false;
    std::optional<QString> m_error;
    std::optional<QString> m_success;
    QString m_username;
    std::optional<QString> m_previous;
    std::optional<QDateTime> m_lastChange;
    std::optional<bool> m_available;
    QString m_lastSent;
};

} // namespace kelvra
