/*
 * Splits a location into path and query and decodes their parts. Percent escapes survive
 * parseLocation(); decoding works on a single segment, key or value after the split, so an escaped
 * separator such as %2F or %26 stays data.
 */
#include "platform/router/route_state.h"

namespace kelvra {

QString RouteState::path() const
{
    const qsizetype q = location.indexOf(QLatin1Char('?'));
    return q < 0 ? location : location.left(q);
}

// "/a/b/?x=1#top" gives path "/a/b", query "x=1" and location "/a/b?x=1". Text that does not start
// with "/" fails and leaves out untouched.
bool parseLocation(const QString &text, ParsedLocation &out)
{
    QStringView view(text);
    const qsizetype hash = view.indexOf(QLatin1Char('#'));
    // The fragment goes first, so a "?" inside it starts no query.
    if (hash >= 0)
        view = view.left(hash);
    const qsizetype q = view.indexOf(QLatin1Char('?'));
    QStringView path = q < 0 ? view : view.left(q);
    const QStringView query = q < 0 ? QStringView() : view.mid(q + 1);
    if (!path.startsWith(QLatin1Char('/')))
        return false;
    // The size check keeps the root "/" from becoming empty.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    out.path = path.toString();
    out.query = query.toString();
    out.location = query.isEmpty() ? out.path : out.path + QLatin1Char('?') + out.query;
    return true;
}

namespace {
QString decodeComponent(QStringView text, bool plusIsSpace)
{
    const bool hasPercent = text.contains(QLatin1Char('%'));
    const bool hasPlus = plusIsSpace && text.contains(QLatin1Char('+'));
    if (!hasPercent && !hasPlus)
        return text.toString();
    QByteArray bytes = text.toUtf8();
    // Plus signs are replaced before the escapes are decoded, so "a+b%2Bc" becomes "a b+c".
    if (hasPlus)
        bytes.replace('+', ' ');
    return hasPercent ? QString::fromUtf8(QByteArray::fromPercentEncoding(bytes)) : QString::fromUtf8(bytes);
}
} // namespace

QString decodePathSegment(QStringView segment)
{
    return decodeComponent(segment, false);
}

QHash<QString, QString> parseQuery(QStringView query)
{
    QHash<QString, QString> out;
    qsizetype start = 0;
    while (start <= query.size()) {
        qsizetype end = query.indexOf(QLatin1Char('&'), start);
        if (end < 0)
            end = query.size();
        const QStringView pair = query.mid(start, end - start);
        if (!pair.isEmpty()) {
            const qsizetype eq = pair.indexOf(QLatin1Char('='));
            const QString key = decodeComponent(eq < 0 ? pair : pair.left(eq), true);
            // The first value of a repeated key wins: "a=1&a=2&b" gives a as "1" and b as a null
            // string.
            if (!key.isEmpty() && !out.contains(key))
                out.insert(key, eq < 0 ? QString() : decodeComponent(pair.mid(eq + 1), true));
        }
        start = end + 1;
    }
    return out;
}

} // namespace kelvra
