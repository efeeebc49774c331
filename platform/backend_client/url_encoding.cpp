/*
 * Builds URLs as bytes that are already percent-encoded, so that QUrl parses them instead of
 * choosing its own encoding. join encodes the path segment by segment and leaves the query to
 * encodeQuery. filterValue, listItem and inList work a step earlier: they turn JSON into filter
 * text that still has to be percent-encoded.
 */
#include "platform/backend_client/url_encoding.h"

namespace kelvra::backend_client {

QByteArray UrlEncoding::encodeComponent(const QString &text)
{
    return QUrl::toPercentEncoding(text, QByteArrayLiteral(",()*:"));
}

QByteArray UrlEncoding::encodeQuery(const QueryItems &items)
{
    QByteArray out;
    for (const auto &[key, value] : items) {
        // Each pair adds at least "=", so out is empty only before the first one.
        if (!out.isEmpty())
            out += '&';
        out += encodeComponent(key);
        out += '=';
        out += encodeComponent(value);
    }
    return out;
}

QUrl UrlEncoding::join(const QUrl &base, const QString &path, const QueryItems &query)
{
    QByteArray encoded = base.toEncoded(QUrl::StripTrailingSlash | QUrl::RemoveQuery | QUrl::RemoveFragment);
    // Empty parts are skipped, so leading, doubled and trailing slashes vanish. A "%" in path is
    // encoded as "%25", so path must be given unencoded.
    for (const QString &segment : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        encoded += '/';
        encoded += QUrl::toPercentEncoding(segment);
    }
    if (!query.isEmpty()) {
        encoded += '?';
        encoded += encodeQuery(query);
    }
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

QString UrlEncoding::filterValue(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string &>());
    if (value.is_null())
        return QStringLiteral("null");
    return toJsonText(value);
}

QString UrlEncoding::listItem(const QString &text)
{
    static const QString reserved = QStringLiteral(",.:()\"\\");
    bool quote = text.isEmpty();
    for (const QChar c : text) {
        if (reserved.contains(c) || c.isSpace()) {
            quote = true;
            break;
        }
    }
    if (!quote)
        return text;
    QString escaped = text;
    // Backslashes go first; otherwise the ones added before quotes would be doubled too. The text
    // a"b becomes "a\"b".
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString UrlEncoding::inList(const Json &values)
{
    QStringList items;
    // An empty array gives "()", whereas an array holding one empty string gives "("")".
    if (values.is_array()) {
        for (const Json &v : values)
            items << listItem(filterValue(v));
    } else {
        items << listItem(filterValue(values));
    }
    return QLatin1Char('(') + items.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString UrlEncoding::compactColumns(const QString &columns)
{
    QString out;
    out.reserve(columns.size());
    bool quoted = false;
    for (const QChar c : columns) {
        // A doubled quote inside a quoted name flips the flag twice and so leaves it as it was.
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (!quoted && c.isSpace())
            continue;
        out += c;
    }
    return out;
}

} // namespace kelvra::backend_client
