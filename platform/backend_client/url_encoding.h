#pragma once
// Query strings the way the backend parses them: every value percent-encoded (a "+" in a
// timestamp is a plus, not a space), and filter values of in.() lists quoted when they
// hold characters the filter grammar reserves.

#include "platform/json/json.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <utility>

namespace kelvra::backend_client {

using QueryItems = QList<std::pair<QString, QString>>;

class UrlEncoding {
public:
    // Percent-encodes everything but the unreserved characters and the filter grammar's
    // own punctuation ( , ( ) * : ), which the server reads the same either way.
    [[nodiscard]] static QByteArray encodeComponent(const QString &text);
    [[nodiscard]] static QByteArray encodeQuery(const QueryItems &items);
    // base (with or without a trailing slash or a path of its own) + path + query.
    [[nodiscard]] static QUrl join(const QUrl &base, const QString &path, const QueryItems &query = {});

    // A JSON value as a filter operand: text as it is, numbers and booleans as JSON, null
    // as "null".
    [[nodiscard]] static QString filterValue(const Json &value);
    // One element of an in.() list, double-quoted (with \ and " escaped) when it holds a
    // reserved character, white space, or nothing.
    [[nodiscard]] static QString listItem(const QString &text);
    // "(a,b,\"c,d\")" for in.() from a JSON array (a single value makes a list of one).
    [[nodiscard]] static QString inList(const Json &values);
    // A select list without the white space outside double quotes ("id, name" → "id,name").
    [[nodiscard]] static QString compactColumns(const QString &columns);
};

} // namespace kelvra::backend_client
