#pragma once
// What the announcement tests share: rows for the local backend's table (put there with
// its "announcements" control) and the service's outcome read as a value.

#include "features/screens/announcements/services/announcements_service.h"
#include "support/local_session.h"

#include <QString>
#include <variant>

namespace kelvra::test {

inline Json announcementRow(int n, const QString &created, const char *title = nullptr, bool active = true)
{
    return Json{{"id", QStringLiteral("an-%1").arg(n)},
                {"title", title ? QString::fromUtf8(title) : QStringLiteral("Comunicado %1").arg(n)},
                {"content", QStringLiteral("## Aviso %1\n\nTexto do **comunicado**.").arg(n)},
                {"created_at", created},
                {"updated_at", created},
                {"is_active", active}};
}

inline bool putAnnouncements(LocalSession &session, const Json &rows)
{
    return session.control(QStringLiteral("announcements"), Json{{"rows", rows}}) == 204;
}

// The list, or the exception's message and code.
struct FetchOutcome {
    QList<AnnouncementModel> list;
    QString message;
    std::optional<QString> code;
    bool failed = false;
};

inline QCoro::Task<FetchOutcome> fetchOutcome(AnnouncementsService &service, bool force)
{
    FetchOutcome out;
    try {
        out.list = co_await service.fetchAll(force);
    } catch (const AnnouncementsServiceException &e) {
        out.failed = true;
        out.message = e.message();
        out.code = e.code();
    }
    co_return out;
}

} // namespace kelvra::test
