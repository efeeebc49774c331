#pragma once
// What the practice tab's tests share: calendar events made from rows like the edge
// service's, a Brasília day to read them on, and a calendar source the test opens and
// fails by hand.

#include "features/pages/practice/practice_controller.h"
#include "core/models/calendar_event.h"
#include "platform/async/async.h"

#include <QObject>
#include <QPointer>
#include <QTimeZone>
#include <memory>
#include <stdexcept>

namespace kelvra::test {

// Wednesday 2026-03-11, 12:00 in Brasília (15:00 UTC).
inline QDateTime practiceNow()
{
    return QDateTime(QDate(2026, 3, 11), QTime(15, 0), Qt::UTC);
}

inline QDate practiceToday()
{
    return QDate(2026, 3, 11);
}

// An event from start to end (local days), of an olympiad unless its slug is empty.
inline CalendarEvent practiceEvent(const QString &id, QDate start, QDate end, const QString &title = QStringLiteral("Inscrições"),
                                   const QString &slug = QStringLiteral("obmep"), const QString &shortName = QStringLiteral("OBMEP"))
{
    Json row{{"id", id},
             {"olympiad_id", slug.isEmpty() ? QStringLiteral("geral") : slug},
             {"year", start.year()},
             {"type", "inscricao"},
             {"title", title},
             {"start_date", QString(start.toString(Qt::ISODate) + QStringLiteral("T00:00:00"))},
             {"end_date", QString(end.toString(Qt::ISODate) + QStringLiteral("T23:59:00"))},
             {"all_day", true},
             {"is_active", true},
             {"created_at", "2026-01-01T00:00:00Z"},
             {"updated_at", "2026-01-01T00:00:00Z"}};
    if (!slug.isEmpty())
        row["olympiads"] = Json{{"id", slug}, {"name", shortName}, {"short_name", shortName}, {"slug", slug}};
    return CalendarEvent::fromJson(row);
}

// A calendar the test answers: each load waits until answer() or fail().
class PracticeGate : public QObject {
    Q_OBJECT
public:
    int asked = 0;
    void answer(QList<CalendarEvent> events)
    {
        m_events = std::move(events);
        m_fail = false;
        Q_EMIT released();
    }
    void fail()
    {
        m_fail = true;
        Q_EMIT released();
    }
    PracticeController::EventsLoader loader()
    {
        return [this](int, int) -> QCoro::Task<QList<CalendarEvent>> { return wait(); };
    }

Q_SIGNALS:
    void released();

private:
    QCoro::Task<QList<CalendarEvent>> wait()
    {
        ++asked;
        // A gate gone before its release, or between its release and the loader's turn
        // (the test ended), answers nothing and reads nothing of itself. Awaited into a named
        // local: tested inside the condition, GCC 12 resumes a freed frame.
        const QPointer<PracticeGate> self(this);
        const bool released = co_await waitForSignal(this, &PracticeGate::released);
        if (!released || !self)
            throw std::runtime_error("gate closed");
        if (self->m_fail)
            throw std::runtime_error("calendar down");
        co_return self->m_events;
    }
    QList<CalendarEvent> m_events;
    bool m_fail = false;
};

} // namespace kelvra::test
