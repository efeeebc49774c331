/*
 * Parses the edge status JSON into window records, writes them back, and finds the window that
 * blocks at a given instant. MaintenanceStatus::fromJson hands "full" and each known feature's
 * value to MaintenanceWindow::fromJson: a window without a usable id or times is dropped alone, a
 * bad "v" or "now" rejects the document, and a mistyped text throws through both. The queries then
 * read only the parsed records and the instant passed in. toJson uses the keys that fromJson
 * reads, so a stored copy parses back.
 */
#include "core/services/maintenance_status.h"

#include "core/app/contact_addresses.h"

namespace kelvra {

namespace {

// A string gives its characters without JSON quotes, any other value its JSON text, so the number
// 42 and the string "42" yield the same id.
QString jsonTextForm(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

// ISO-8601 date and time converted to UTC (no zone designator: local time); none when
// absent, null or unparsable.
std::optional<QDateTime> windowInstant(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    // A value that is not a string does not throw here, unlike in windowText; its JSON text goes
    // to the date parser and reads as none when that fails.
    const QString text = jsonTextForm(*it);
    QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!t.isValid())
        t = QDateTime::fromString(text, Qt::ISODate);
    if (!t.isValid())
        return std::nullopt;
    return t.toUTC();
}

// The text at key: none for absent or null; a string otherwise, or the document is unreadable.
std::optional<QString> windowText(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw MaintenanceDocumentError(std::string("maintenance window field \"") + key + "\" is not a text");
    return QString::fromStdString(it->get<std::string>());
}

QString nonBlankOr(const std::optional<QString> &text, const QString &fallback)
{
    if (!text || text->trimmed().isEmpty())
        return fallback;
    return text->trimmed();
}

Json isoOrNull(const std::optional<QDateTime> &t)
{
    return t ? Json(t->toUTC().toString(Qt::ISODateWithMs)) : Json(nullptr);
}

} // namespace

std::optional<MaintenanceWindow> MaintenanceWindow::fromJson(const Json &value)
{
    if (!value.is_object())
        return std::nullopt;
    const auto id = value.find("id");
    if (id == value.end() || id->is_null())
        return std::nullopt;
    const auto starts = windowInstant(value, "starts_at");
    const auto ends = windowInstant(value, "ends_at");
    if (!starts || !ends)
        return std::nullopt;
    MaintenanceWindow w;
    w.id = jsonTextForm(*id);
    w.startsAt = *starts;
    w.endsAt = *ends;
    w.noticeFrom = windowInstant(value, "notice_from");
    // The texts are read only after the id and both times have passed: a window with a bad end
    // time is dropped even if its title is a number, whereas in a valid window that title throws.
    w.title = nonBlankOr(windowText(value, "title"), QStringLiteral("Estamos arrumando uma coisa"));
    w.summary = nonBlankOr(windowText(value, "summary"), QStringLiteral("Voltamos em breve. Seu progresso está salvo."));
    if (auto body = windowText(value, "body_md"); body && !body->trimmed().isEmpty())
        w.bodyMd = *body;
    w.contactEmail = nonBlankOr(windowText(value, "contact_email"), supportEmailAddress());
    return w;
}

Json MaintenanceWindow::toJson() const
{
    // The texts go out after their fallbacks, so a window received without a title reads back with
    // the default one as its own.
    return Json{{"id", id},
                {"starts_at", startsAt.toUTC().toString(Qt::ISODateWithMs)},
                {"ends_at", endsAt.toUTC().toString(Qt::ISODateWithMs)},
                {"notice_from", isoOrNull(noticeFrom)},
                {"title", title},
                {"summary", summary},
                {"body_md", bodyMd ? Json(*bodyMd) : Json(nullptr)},
                {"contact_email", contactEmail}};
}

std::chrono::milliseconds MaintenanceWindow::timeUntilStart(const QDateTime &t) const
{
    // Negative once the start has passed: for a start at 10:00, 09:55 gives 300000 ms and 10:01
    // gives -60000 ms.
    return std::chrono::milliseconds(startsAt.toMSecsSinceEpoch() - t.toMSecsSinceEpoch());
}

std::chrono::milliseconds MaintenanceWindow::timeUntilEnd(const QDateTime &t) const
{
    return std::chrono::milliseconds(endsAt.toMSecsSinceEpoch() - t.toMSecsSinceEpoch());
}

std::optional<MaintenanceStatus> MaintenanceStatus::fromJson(const Json &document)
{
    if (!document.is_object())
        return std::nullopt;
    const auto v = document.find("v");
    // The type test comes first because reading a string as a double would throw; 1 and 1.0 pass,
    // the string "1" does not.
    if (v == document.end() || !v->is_number() || v->get<double>() != 1.0)
        return std::nullopt;
    const auto now = windowInstant(document, "now");
    if (!now)
        return std::nullopt;
    std::optional<MaintenanceWindow> full;
    if (const auto f = document.find("full"); f != document.end())
        full = MaintenanceWindow::fromJson(*f);
    FeatureWindows features;
    if (const auto fs = document.find("features"); fs != document.end() && fs->is_object()) {
        for (auto it = fs->begin(); it != fs->end(); ++it) {
            const auto feature = maintenanceFeatureFromKey(QString::fromStdString(it.key()));
            // An unknown key is skipped before its window is parsed, so a mistyped text under it
            // cannot make the document unreadable.
            if (!feature)
                continue;
            auto window = MaintenanceWindow::fromJson(it.value());
            if (!window)
                continue;
            features.append({*feature, std::move(*window)});
        }
    }
    return MaintenanceStatus(*now, std::move(full), std::move(features));
}

Json MaintenanceStatus::toJson() const
{
    Json features = Json::object();
    for (const auto &[feature, window] : m_features)
        features[maintenanceFeatureKey(feature).toStdString()] = window.toJson();
    return Json{{"v", 1},
                {"now", m_now.toUTC().toString(Qt::ISODateWithMs)},
                {"full", m_full ? m_full->toJson() : Json(nullptr)},
                {"features", features}};
}

std::optional<MaintenanceWindow> MaintenanceStatus::featureWindow(MaintenanceFeature feature) const
{
    for (const auto &[f, window] : m_features) {
        if (f == feature)
            return window;
    }
    return std::nullopt;
}

QList<MaintenanceWindow> MaintenanceStatus::allWindows() const
{
    QList<MaintenanceWindow> out;
    QStringList ids;
    const auto add = [&](const MaintenanceWindow &w) {
        // The full window is added first, so its record is the one kept when a feature shares its
        // id: full A with features A, B, B gives A, B.
        if (ids.contains(w.id))
            return;
        ids << w.id;
        out << w;
    };
    if (m_full)
        add(*m_full);
    for (const auto &entry : m_features)
        add(entry.second);
    return out;
}

std::optional<MaintenanceWindow> MaintenanceStatus::blockingWindow(std::optional<MaintenanceFeature> feature,
                                                                   const QDateTime &t) const
{
    // With a full window from 14:00 to 16:00 and a feature window from 13:00 to 15:00, that
    // feature gets its own window at 13:30 and the full one at 14:00.
    if (m_full && m_full->isActiveAt(t))
        return m_full;
    if (feature) {
        if (auto w = featureWindow(*feature); w && w->isActiveAt(t))
            return w;
    }
    return std::nullopt;
}

QList<MaintenanceFeature> MaintenanceStatus::featuresOf(const MaintenanceWindow &window) const
{
    // Only ids are compared. An id found nowhere gives an empty list, which MaintenanceText words
    // as the whole application.
    if (m_full && m_full->id == window.id)
        return allMaintenanceFeatures();
    QList<MaintenanceFeature> out;
    for (const auto &[f, w] : m_features) {
        if (w.id == window.id)
            out << f;
    }
    return out;
}

} // namespace kelvra
