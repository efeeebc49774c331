/*
 * Walks the nested route table depth first into full patterns, and turns a pattern into an
 * openable location.
 */
#include "screen_sweep/sweep_routes.h"

#include <QUrl>

namespace kelvra::test {

namespace {

void collectPatterns(const std::vector<Route> &routes, const QString &parent, QStringList &out)
{
    for (const Route &r : routes) {
        // Under "/simulations", "results" becomes "/simulations/results"; a parent of "/" adds no
        // second slash.
        const QString full = r.path.startsWith(u'/') ? r.path : (parent == QLatin1String("/") ? parent : parent + u'/') + r.path;
        if (r.builder)
            out << full;
        collectPatterns(r.routes, full, out);
    }
}

} // namespace

QStringList pagePatterns(const std::vector<Route> &routes)
{
    QStringList out;
    collectPatterns(routes, QString(), out);
    return out;
}

QString filledLocation(const QString &pattern, const QHash<QString, QString> &values)
{
    QStringList segments = pattern.split(u'/');
    for (QString &s : segments) {
        if (!s.startsWith(u':'))
            continue;
        const QString value = values.value(s.mid(1));
        if (value.isEmpty())
            return {};
        // Encoded so that a value stays one segment: "a/b" becomes "a%2Fb".
        s = QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    return segments.join(u'/');
}

} // namespace kelvra::test
