/*
 * Answers for olympiad lists and details from the cheapest source that will do: memory first, then
 * a stored copy that is young enough, then the edge service. A successful fetch fills both memory
 * and the settings store, so later calls need no request. When the service fails, the stored copy
 * is used whatever its age. The study list stands apart: it goes to the backend on each call and
 * touches neither cache.
 */
#include "features/screens/olympiads/services/olympiads_service.h"

#include "core/app/log_categories.h"
#include "core/db/app_storage.h"
#include "core/services/cloudflare_service.h"
#include "core/supabase/supabase_backend.h"
#include "platform/async/clock.h"

#include <QDebug>

namespace kelvra {

namespace {

const QString kOlympiadsPath = QStringLiteral("/olympiads");

// Each stored copy takes two settings entries, the text and its time of saving:
// "olympiads_list_v2" is stamped under "_ts_olympiads_list_v2".
QString stampKey(const QString &key)
{
    return QLatin1String(OlympiadsService::kStampPrefix) + key;
}

QString detailKey(const QString &slug)
{
    return QLatin1String(OlympiadsService::kDetailKeyPrefix) + slug;
}

struct StoredCopy {
    Json json;
    qint64 savedAtMs = 0;
    // The limit itself still counts as young: a list saved exactly 21,600,000 ms (six hours) ago
    // passes. A stamp in the future gives a negative age and passes too.
    [[nodiscard]] bool youngerThan(qint64 maxAgeMs) const { return Clock::nowMs() - savedAtMs <= maxAgeMs; }
};

// Gives a copy only when text and stamp are both there and the text parses. Age is not judged
// here, because an old copy is still wanted as the fallback.
std::optional<StoredCopy> loadCopy(const QString &key)
{
    SettingsStore &settings = AppStorage::settings();
    const auto text = settings.getString(key);
    const auto stamp = settings.getInt(stampKey(key));
    if (!text || !stamp)
        return std::nullopt;
    auto json = parseJson(*text);
    if (!json)
        return std::nullopt;
    return StoredCopy{std::move(*json), *stamp};
}

void saveCopy(const QString &key, const Json &json)
{
    SettingsStore &settings = AppStorage::settings();
    // Text goes before stamp: if the second write does not happen, new text sits under the old
    // stamp and merely looks older than it is.
    settings.setString(key, toJsonText(json));
    settings.setInt(stampKey(key), Clock::nowMs());
}

// All or nothing: one entry that fails to parse discards the whole stored list, so a partial
// catalogue is not passed off as complete.
std::optional<QList<Olympiad>> listFrom(const StoredCopy &copy)
{
    if (!copy.json.is_array())
        return std::nullopt;
    try {
        QList<Olympiad> list;
        for (const Json &item : copy.json)
            list.append(Olympiad::fromJsonLight(item));
        return list;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

std::optional<Olympiad> detailFrom(const StoredCopy &copy)
{
    try {
        return Olympiad::fromJson(copy.json);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

OlympiadsService &OlympiadsService::instance()
{
    static OlympiadsService service;
    return service;
}

void OlympiadsService::resetForTests()
{
    // The copies in the settings store stay, so the next call may still be answered from there.
    m_list.reset();
    m_details.clear();
}

QCoro::Task<QList<Olympiad>> OlympiadsService::getList(bool forceRefresh)
{
    // The memory list carries no age: once set, it serves every unforced call until a fetch
    // replaces it or it is reset.
    if (!forceRefresh && m_list) {
        QList<Olympiad> copy = *m_list;
        co_return copy;
    }
    std::optional<QList<Olympiad>> stored;
    // The stored copy is read even on a forced refresh, since it is also the fallback if the fetch
    // fails; forcing only skips the early return.
    if (const auto copy = loadCopy(QLatin1String(kListKey))) {
        stored = listFrom(*copy);
        if (!forceRefresh && stored && copy->youngerThan(kListMaxAgeMs)) {
            m_list = stored;
            QList<Olympiad> fresh = *stored;
            co_return fresh;
        }
    }
    // Only a CloudflareException leads to the saved copy; any other exception passes to the
    // caller.
    try {
        QList<Olympiad> fresh = co_await fetchList();
        co_return fresh;
    } catch (const CloudflareException &e) {
        qCWarning(lcOlympiads) << "⚠️ olympiad catalogue unavailable, using the saved copy:" << e.toString();
    }
    // The fallback is not put in m_list, so the next call tries the service again. With no usable
    // copy the result is an empty list, which looks the same as an empty catalogue.
    QList<Olympiad> fallback = stored.value_or(QList<Olympiad>{});
    co_return fallback;
}

QCoro::Task<QList<Olympiad>> OlympiadsService::fetchList()
{
    const QString path = kOlympiadsPath;
    CloudflareService::Query query;
    const QList<Json> objects = co_await CloudflareService::instance().getList(path, std::move(query));
    QList<Olympiad> list;
    list.reserve(objects.size());
    for (const Json &o : objects)
        list.append(Olympiad::fromJsonLight(o));
    // Reached only after every entry has parsed, so an exception above leaves the previous memory
    // and stored lists as they were.
    m_list = list;
    Json saved = Json::array();
    for (const Olympiad &o : std::as_const(list))
        saved.push_back(o.toJsonLight());
    saveCopy(QLatin1String(kListKey), saved);
    co_return list;
}

QCoro::Task<std::optional<Olympiad>> OlympiadsService::getBySlug(QString slug, bool forceRefresh)
{
    const QString key = detailKey(slug);
    if (!forceRefresh) {
        if (const auto it = m_details.constFind(slug); it != m_details.constEnd()) {
            std::optional<Olympiad> hit = *it;
            co_return hit;
        }
    }
    std::optional<Olympiad> stored;
    if (const auto copy = loadCopy(key)) {
        stored = detailFrom(*copy);
        if (!forceRefresh && stored && copy->youngerThan(kDetailMaxAgeMs)) {
            m_details.insert(slug, *stored);
            co_return stored;
        }
    }
    try {
        // A slug absent from a fetched catalogue gives none here, even if a stored copy exists;
        // that copy answers only when the service fails.
        std::optional<Olympiad> fresh = co_await fetchBySlug(slug);
        co_return fresh;
    } catch (const CloudflareException &e) {
        qCWarning(lcOlympiads) << "⚠️ olympiad details unavailable, using the saved copy:" << e.toString();
    }
    co_return stored;
}

// Fetches the whole catalogue and takes the first entry whose slug matches, passing over entries
// with a missing or non-text slug. The slug is taken by value because it is compared after the
// suspension, when a reference could have gone stale.
QCoro::Task<std::optional<Olympiad>> OlympiadsService::fetchBySlug(QString slug)
{
    const QString path = kOlympiadsPath;
    CloudflareService::Query query;
    const QList<Json> objects = co_await CloudflareService::instance().getList(path, std::move(query));
    for (const Json &o : objects) {
        const auto s = o.find("slug");
        if (s == o.end() || !s->is_string() || QString::fromStdString(s->get<std::string>()) != slug)
            continue;
        Olympiad found = Olympiad::fromJson(o);
        m_details.insert(slug, found);
        saveCopy(detailKey(slug), found.toJson());
        std::optional<Olympiad> result = found;
        co_return result;
    }
    co_return std::nullopt;
}

QCoro::Task<QList<Olympiad>> OlympiadsService::getStudyList()
{
    const backend_client::QueryResult result = co_await SupabaseBackend::client()
                                                   .from(QStringLiteral("olympiads"))
                                                   .select(QStringLiteral("id, slug, name, short_name, area, official_url, active, is_free, "
                                                                          "insc_aluno, insc_escola, has_questions"))
                                                   .eq(QStringLiteral("active"), true)
                                                   .eq(QStringLiteral("has_questions"), true)
                                                   .order(QStringLiteral("name"), true)
                                                   .execute();
    QList<Olympiad> list;
    // An answer that is not an array yields an empty list.
    if (result.data.is_array()) {
        for (const Json &row : result.data)
            list.append(Olympiad::fromJsonLight(row));
    }
    co_return list;
}

} // namespace kelvra
