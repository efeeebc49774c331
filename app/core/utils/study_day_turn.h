#pragma once
// Tells when the Brasília study day turns, for pages that show a day's data while they stay
// open. One call is armed for the next midnight on the application clock; check() covers
// what a timer may sleep through (a machine asleep at midnight): it runs on every return to
// the foreground, and owners call it where they come back into view.

#include <QDate>
#include <QObject>
#include <memory>

namespace kelvra {

class ScheduledCall;
class TimerSource;

class StudyDayTurn : public QObject {
    Q_OBJECT
public:
    explicit StudyDayTurn(TimerSource *timers = nullptr, QObject *parent = nullptr);
    ~StudyDayTurn() override;

    // The study day this watch last saw.
    [[nodiscard]] QDate day() const { return m_day; }
    // Tells turned() when the day is no longer the one last seen; arms the next call.
    void check();

Q_SIGNALS:
    void turned(QDate day);

private:
    void arm();

    TimerSource &m_timers;
    QDate m_day;
    std::unique_ptr<ScheduledCall> m_call;
};

} // namespace kelvra
