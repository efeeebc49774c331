#pragma once
// The maker's edge data service: public JSON that is the same for every user (service
// status, olympiad catalogue, calendar, room preview by invitation code).

#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/http_message.h"
#include "local_backend/server/server_clock.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <optional>

namespace kelvra::backend {

class EdgeService {
public:
    // Unknown invitation codes one address may try within the window before every
    // preview it asks is refused (429): the public preview must not serve as a way to
    // guess the codes of live rooms.
    static constexpr int kPreviewMissLimit = 20;
    static constexpr qint64 kPreviewMissWindowSecs = 10 * 60;

    EdgeService(Database &db, const ServerClock &clock, const ApiCatalogue &catalogue);

    // subPath: the part after the service's base path, without the leading "/".
    [[nodiscard]] HttpResponse handle(const HttpRequest &request, const QString &subPath);

    // A status document served instead of the seed one (its "now" is the server's).
    void setStatusOverride(std::optional<Json> document) { m_statusOverride = std::move(document); }
    // Rows served as they are for the years given ({"2026": [rows]}), instead of the seed;
    // none restores the seed for every year.
    void setCalendarOverride(std::optional<Json> years);
    // A file whose document, when it exists, is served instead of the seed one (below a
    // test's override). Read on every request, so it can be edited while the backend runs.
    void setStatusFile(QString path) { m_statusFile = std::move(path); }
    // The document served now, without its "v" and "now".
    [[nodiscard]] Json statusDocument() const;
    // Whether the document's whole-application window is in force at now.
    [[nodiscard]] bool isFullyDownAt(const QDateTime &now) const;

private:
    HttpResponse status();
    HttpResponse olympiads();
    HttpResponse calendar(const HttpRequest &request);
    [[nodiscard]] Json seededCalendar(int year) const;
    HttpResponse preview(const HttpRequest &request);

    Database &m_db;
    const ServerClock &m_clock;
    const ApiCatalogue &m_catalogue;
    Json m_statusSeed;
    std::optional<Json> m_statusOverride;
    std::optional<Json> m_calendarOverride; // rows by year text
    QString m_statusFile;
    QHash<QString, QList<QDateTime>> m_previewMisses; // by peer address, oldest first
};

} // namespace kelvra::backend
