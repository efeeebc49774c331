#pragma once
// What a navigation resolved to, as builders, redirects and the unmatched-location
// handler see it.

#include <QHash>
#include <QString>
#include <QUrl>
#include <QVariant>

namespace kelvra {

enum class RouteError {
    None,
    NoMatch,          // no route of the table matches the path
    NoPage,           // only page-less (redirect-only) routes matched and none redirected
    TooManyRedirects, // more redirects in a row than the router follows
    RedirectLoop,     // a redirect led back to a location already visited in this chain
};

struct RouteState {
    // The requested location in canonical form: the path without trailing slashes
    // (except the root), then "?" and the query when there is one; no fragment.
    QString location;
    QUrl uri;
    // The part of the path this route matched, as written in the location (still
    // percent-encoded); for a nested route it includes its parents' parts.
    QString matchedLocation;
    // The route's pattern joined with its parents' ("/profile/:username/edit").
    QString fullPath;
    QString name;
    // Decoded values of every parameter of the whole match, parents' and children's.
    QHash<QString, QString> pathParameters;
    // Decoded ("+" is a space); the first occurrence of a repeated key wins.
    QHash<QString, QString> queryParameters;
    QVariant extra;
    QString pageKey;
    RouteError error = RouteError::None;

    // A missing parameter reads as the empty text.
    [[nodiscard]] QString pathParameter(const QString &name) const { return pathParameters.value(name); }
    [[nodiscard]] QString queryParameter(const QString &name, const QString &fallback = {}) const
    {
        return queryParameters.value(name, fallback);
    }
    [[nodiscard]] bool hasQueryParameter(const QString &name) const { return queryParameters.contains(name); }
    // The path part of location.
    [[nodiscard]] QString path() const;
};

// Splits a location into its canonical form, path and raw query. Returns false for a
// text that is no absolute path ("timer", "https://…", empty).
struct ParsedLocation {
    QString location;
    QString path;
    QString query;
};
[[nodiscard]] bool parseLocation(const QString &text, ParsedLocation &out);

// Query text ("a=1&b=x+y") to decoded values; the first occurrence of a key wins.
[[nodiscard]] QHash<QString, QString> parseQuery(QStringView query);

// Percent-decodes one path segment (UTF-8); "+" stays a plus in paths.
[[nodiscard]] QString decodePathSegment(QStringView segment);

} // namespace kelvra
