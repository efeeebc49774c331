#pragma once
// What the timer page does with a captured session when the student taps "Salvar": the
// length rules first (a session they refuse is never sent), then the local-first save, and
// the toast that tells how it went. The copy kept on the device goes once the session is
// stored here or refused by the server; a save that stored nothing keeps it.

#include "core/db/activity_item.h"
#include "core/db/timer_session_entry.h"
#include "features/screens/timer/services/timer_sync_service.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <functional>

namespace kelvra {

struct CaptureSaveReply {
    enum class Kind { warning, success, info, error };
    Kind kind = Kind::error;
    QString message;
    bool settled = false; // the captured session is done with (saved, queued or refused)

    bool operator==(const CaptureSaveReply &) const = default;
};

using SessionSaver = std::function<QCoro::Task<SessionSaveOutcome>(TimerSessionEntry)>;

inline const QString kSessionQueuedMessage = QStringLiteral("Sessão guardada. Vai para o servidor quando a conexão voltar.");

// creditedTodaySeconds: the focus seconds the server already credited with XP today.
QCoro::Task<CaptureSaveReply> saveCapturedSession(TimerSessionEntry entry, int creditedTodaySeconds, SessionSaver save);

// What the timer page reaches beyond its controller; the defaults are the real services
// (TimerSyncService::saveSession, UserActivityService), tests give their own.
struct TimerPageServices {
    SessionSaver save;
    std::function<QList<ActivityItem>()> activities;
    std::function<void(QObject *context, std::function<void()> onChange)> watchActivities;

    [[nodiscard]] static TimerPageServices defaults();
};

} // namespace kelvra
