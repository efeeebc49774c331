/*
 * Serves JSON for four read-only resources: status, olympiads, calendar and the preview of a
 * simulation room. handle checks method and Accept header, routes by sub-path and passes every
 * reply through one helper that adds the CORS and cache headers. Status and calendar look for an
 * override first and fall back on seed data, while olympiads and calendar also read the database.
 * The one thing requests change is the list of failed preview codes per peer address, which limits
 * guessing.
 */
#include "local_backend/services/edge_service.h"

#include "local_backend/server/log_categories.h"
#include "local_backend/services/seed_files.h"

#include <QFile>

#include <QUuid>

#include <cstdlib>
#include <string>

namespace kelvra::backend {

namespace {

bool acceptsJson(const HttpRequest &request)
{
    const QByteArray accept = request.header("accept").toLower();
    // A request without an Accept header takes any type.
    if (accept.isEmpty())
        return true;
    for (const QByteArray &part : accept.split(',')) {
        // Parameters are cut off, so "application/json;q=0.9" matches and quality values play no
        // part.
        const QByteArray type = part.split(';').first().trimmed();
        if (type == "application/json" || type == "application/*" || type == "*/*")
            return true;
    }
    return false;
}

// The olympiad row in the catalogue's full form and key order.
Json olympiadDocument(const Json &row)
{
    Json o = Json::object();
    // A column the row lacks becomes null, so the reply has the same keys whatever columns the
    // table has.
    for (const char *key : {"id", "slug", "name", "short_name", "area", "description_md", "official_url"})
        o[key] = row.contains(key) ? row[key] : Json(nullptr);
    // These flags are stored as numbers: 0 gives false, any other number true. A missing or null
    // column stays null, which keeps "unknown" apart from "no".
    for (const char *key : {"active", "is_free", "insc_aluno", "insc_escola", "has_questions"})
        o[key] = row.contains(key) && row[key].is_number() ? Json(row[key].get<qint64>() != 0) : Json(nullptr);
    for (const char *key : {"created_at", "updated_at"})
        o[key] = row.contains(key) ? row[key] : Json(nullptr);
    return o;
}

} // namespace

// The seed status document is loaded once here; statusDocument falls back on it.
EdgeService::EdgeService(Database &db, const ServerClock &clock, const ApiCatalogue &catalogue)
    : m_db(db), m_clock(clock), m_catalogue(catalogue), m_statusSeed(seed::json(QStringLiteral("status.json")))
{
}

HttpResponse EdgeService::handle(const HttpRequest &request, const QString &subPath)
{
    const QByteArray origin = request.header("origin");
    // Error replies go through here too, since a browser hides a cross-origin reply without these
    // headers from the page. The origin is echoed, so Vary stops a cache from reusing the reply
    // for another origin.
    auto withCors = [&](HttpResponse r) {
        // Browsers of the maker's web application read these replies too.
        if (!origin.isEmpty()) {
            r.setHeader("Access-Control-Allow-Origin", origin);
            r.setHeader("Vary", "Origin");
        }
        r.setHeader("Cache-Control", "no-cache");
        return r;
    };
    // Comes before the method and Accept tests, because a preflight only asks for permission and
    // would fail both checks for no reason. The browser may reuse the answer for 600 seconds.
    if (request.method == "OPTIONS") {
        HttpResponse r = HttpResponse::empty(204);
        r.setHeader("Access-Control-Allow-Methods", "GET, OPTIONS");
        r.setHeader("Access-Control-Allow-Headers", "Accept, Cache-Control, Content-Type");
        r.setHeader("Access-Control-Max-Age", "600");
        return withCors(r);
    }
    if (request.method != "GET" && request.method != "HEAD")
        return withCors(serviceError(405, QStringLiteral("Método não permitido.")));
    if (!acceptsJson(request))
        return withCors(serviceError(406, QStringLiteral("Este serviço responde apenas em JSON.")));
    // A failed query in one of these calls ends as a plain 500 without its details.
    try {
        if (subPath == QLatin1String("status"))
            return withCors(status());
        if (subPath == QLatin1String("olympiads"))
            return withCors(olympiads());
        if (subPath == QLatin1String("calendar"))
            return withCors(calendar(request));
        if (subPath == QLatin1String("simulations/preview"))
            return withCors(preview(request));
    } catch (const DatabaseError &) {
        return withCors(serviceError(500, QStringLiteral("Erro interno do servidor.")));
    }
    return withCors(serviceError(404, QStringLiteral("Recurso não encontrado.")));
}

// Looks at the override, then the file, then the seed. An override that is not an object gives an
// empty document and does not fall through. The file is read on each call, so an edit counts from
// the next request; a file that does not exist is passed over silently, while one that cannot be
// opened or parsed is logged.
Json EdgeService::statusDocument() const
{
    if (m_statusOverride)
        return m_statusOverride->is_object() ? *m_statusOverride : Json::object();
    if (!m_statusFile.isEmpty()) {
        QFile file(m_statusFile);
        if (file.exists()) {
            if (file.open(QIODevice::ReadOnly)) {
                if (auto doc = parseJson(file.readAll()); doc && doc->is_object())
                    return *doc;
            }
            qCWarning(lcBackend) << "the status file" << m_statusFile << "is not a JSON object; serving the seed document";
        }
    }
    return m_statusSeed.is_object() ? m_statusSeed : Json::object();
}

// True inside the "full" window, which includes its start and excludes its end: from 10:00 to
// 11:00, 10:00 is down and 11:00 is not. If either time is not valid there is no window.
bool EdgeService::isFullyDownAt(const QDateTime &now) const
{
    const Json doc = statusDocument();
    const auto full = doc.find("full");
    if (full == doc.end() || !full->is_object())
        return false;
    const QDateTime start = parseTimestamp(readString(*full, "starts_at"));
    const QDateTime end = parseTimestamp(readString(*full, "ends_at"));
    return start.isValid() && end.isValid() && now >= start && now < end;
}

HttpResponse EdgeService::status()
{
    const Json doc = statusDocument();
    Json out{{"v", 1}, {"now", isoUtc(m_clock.now())}};
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        // The time comes from the server clock, so a "now" in the document is dropped. Its "v" is
        // copied after the loop and replaces the default 1.
        if (it.key() != "v" && it.key() != "now")
            out[it.key()] = it.value();
    }
    if (doc.contains("v"))
        out["v"] = doc["v"];
    return HttpResponse::json(200, out);
}

HttpResponse EdgeService::olympiads()
{
    Json list = Json::array();
    // Without the table the answer is an empty list, not an error.
    if (m_db.tableExists(QStringLiteral("olympiads"))) {
        for (const Json &row : m_db.rows(QStringLiteral("SELECT * FROM olympiads ORDER BY name")))
            list.push_back(olympiadDocument(row));
    }
    return HttpResponse::json(200, list);
}

HttpResponse EdgeService::calendar(const HttpRequest &request)
{
    bool ok = false;
    const int year = request.queryValue(QStringLiteral("year")).toInt(&ok);
    // Both limits are allowed. A missing or non-numeric year fails the conversion and gets the
    // same 400.
    if (!ok || year < 2000 || year > 2100)
        return serviceError(400, QStringLiteral("Informe um ano válido."));
    const std::string yearKey = std::to_string(year);
    // An overridden year is sent just as it was set, with no dates moved and no olympiads looked
    // up.
    if (m_calendarOverride && m_calendarOverride->contains(yearKey))
        return HttpResponse::json(200, (*m_calendarOverride)[yearKey]);
    return HttpResponse::json(200, seededCalendar(year));
}

// No value clears every override. Otherwise the given years are merged in: each replaces that
// year's whole entry, and years set earlier but not named now stay.
void EdgeService::setCalendarOverride(std::optional<Json> years)
{
    if (!years) {
        m_calendarOverride.reset();
        return;
    }
    if (!m_calendarOverride)
        m_calendarOverride = Json::object();
    for (auto it = years->begin(); it != years->end(); ++it)
        (*m_calendarOverride)[it.key()] = it.value();
}

// The seeded year nearest to the one asked, its dates moved by whole years to it: a
// calendar for any year, with the days of the seed.
Json EdgeService::seededCalendar(int year) const
{
    const Json &seeded = seed::calendar();
    // One branch is a stored value and the other a temporary, so the reference binds to a copy
    // that lives as long as the reference does.
    const Json &years = seeded.contains("years") ? seeded["years"] : Json::object();
    int source = 0;
    for (auto it = years.begin(); it != years.end(); ++it) {
        const int seeded = QString::fromStdString(it.key()).toInt();
        // 0 stands for "none found yet". With seeds for 2020 and 2026, 2024 takes 2026 (2 years
        // away against 4) and the shift is -2. On a tie the year met first stays.
        if (source == 0 || std::abs(seeded - year) < std::abs(source - year))
            source = seeded;
    }
    if (source == 0)
        return Json::array();
    const int shift = year - source;
    QHash<QString, Json> olympiads;
    // Without the table the map stays empty, every event below is skipped and the calendar comes
    // out empty.
    if (m_db.tableExists(QStringLiteral("olympiads"))) {
        for (const Json &row : m_db.rows(QStringLiteral("SELECT id, name, short_name, slug, area FROM olympiads")))
            olympiads.insert(readString(row, "slug"), row);
    }
    // The event id is derived from this namespace, the event key and the year, so an event keeps
    // its id from one request to the next. Changing the namespace or a key changes the ids.
    static const QUuid ns = QUuid::fromString(QStringLiteral("{6f1f6c52-2c57-4d51-9d4a-1f0f4c3a9b10}"));
    const QString y = QString::number(year);
    // The date part moves; the time and the offset after it stay.
    auto shifted = [shift](const QString &text) {
        // With a shift of 1, "2026-03-10T09:00" becomes "2027-03-10T09:00". 29 February moves to
        // 28 February when the target year has none, and text without a leading date is returned
        // unchanged.
        const QDate day = QDate::fromString(text.left(10), Qt::ISODate);
        return day.isValid() ? day.addYears(shift).toString(Qt::ISODate) + text.mid(10) : text;
    };
    // A fixed moment in the year before, so repeated requests give equal documents.
    const QString created = QStringLiteral("%1-11-01T12:00:00.000Z").arg(year - 1);
    Json events = Json::array();
    // Looking up a key in a const object requires it to exist, so the seed's year keys must be
    // plain digits, just as to_string writes them.
    for (const Json &t : years[std::to_string(source)]) {
        const auto o = olympiads.constFind(readString(t, "olympiad"));
        // An event whose olympiad slug is not in the database is left out, as it would have no id
        // to refer to.
        if (o == olympiads.constEnd())
            continue;
        const QString id = QUuid::createUuidV5(ns, readString(t, "key") + QLatin1Char(':') + y).toString(QUuid::WithoutBraces);
        const QString start = shifted(readString(t, "start_date"));
        // A detached event gets null for the embedded olympiad but keeps its olympiad_id.
        const bool detached = readBool(t, "detached");
        Json e{{"id", id},
               {"olympiad_id", (*o)["id"]},
               {"olympiads", detached ? Json(nullptr)
                                      : Json{{"id", (*o)["id"]}, {"name", (*o)["name"]}, {"short_name", (*o)["short_name"]},
                                             {"slug", (*o)["slug"]}, {"area", (*o)["area"]}}},
               {"year", year},
               {"type", t.value("type", Json("outro"))},
               {"stage", t.value("stage", Json(nullptr))},
               {"title", t.value("title", Json(""))},
               {"description", t.value("description", Json(nullptr))},
               {"start_date", start},
               {"end_date", t.contains("end_date") ? shifted(readString(t, "end_date")) : start},
               {"all_day", t.value("all_day", Json(true))},
               {"official_url", t.value("official_url", Json(nullptr))},
               {"is_active", true},
               {"is_free", t.value("is_free", Json(false))},
               {"is_national", t.value("is_national", Json(true))},
               {"insc_aluno", t.value("insc_aluno", Json(false))},
               {"created_at", created},
               {"updated_at", created}};
        events.push_back(e);
    }
    return events;
}

// Only codes that find no room count as misses; a blank code or a hit adds nothing. Misses are
// kept per peer address.
HttpResponse EdgeService::preview(const HttpRequest &request)
{
    const QString code = request.queryValue(QStringLiteral("code")).trimmed();
    if (code.isEmpty())
        return serviceError(400, QStringLiteral("Informe o código do convite."));
    const QDateTime now = m_clock.now();
    QList<QDateTime> &misses = m_previewMisses[request.peerAddress];
    // Misses are appended in time order, so dropping from the front until one is recent enough
    // clears all expired ones.
    while (!misses.isEmpty() && misses.first().secsTo(now) >= kPreviewMissWindowSecs)
        misses.removeFirst();
    // Tested before the lookup, so even a right code is refused while the limit holds. The refusal
    // adds no miss, so the block ends once enough old misses expire.
    if (misses.size() >= kPreviewMissLimit)
        return HttpResponse::json(429, Json{{"success", false}, {"error", "too_many_attempts"}});
    // With no lookup registered, any code counts as a miss and gets the 404.
    if (const auto &lookup = m_catalogue.roomPreview()) {
        if (auto room = lookup(m_db, code))
            return HttpResponse::json(200, Json{{"success", true}, {"room", *room}});
    }
    misses.append(now);
    return HttpResponse::json(404, Json{{"success", false}, {"error", "Sala não encontrada."}});
}

} // namespace kelvra::backend
