/*
 * Turns a request's query items into SQL text with "?" marks and the values bound to them, for one
 * declared table. RestQuery::parse walks the items: plain filters go to comparison, while "or" and
 * "and" go to logicTree, which works through logicItem and comes back to itself for nested groups.
 * Each fragment carries its values in the order of its marks, so whoever joins two fragments must
 * append text and values in the same order. Input that does not fit throws RestError, so no
 * half-built query comes back. The value functions at the end convert between query text, JSON
 * bodies and the stored form.
 */
#include "local_backend/server/rest_query.h"

#include "local_backend/server/server_clock.h"

#include <QHash>

namespace kelvra::backend {

namespace {

[[noreturn]] void parseFailure(const QString &what, const QString &text)
{
    // Both texts go in with one arg call, so a "%2" inside the client's text is not taken for a
    // place marker.
    throw RestError(400, QStringLiteral("PGRST100"), QStringLiteral("\"failed to parse %1 (%2)\"").arg(what, text));
}

// Column names sent by the client pass through here before they reach any SQL; an undeclared one
// ends the request with Postgres's code for an undefined column.
const ColumnSpec &requireColumn(const TableSpec &table, const QString &name)
{
    const ColumnSpec *c = table.column(name);
    if (!c)
        throw RestError(400, QStringLiteral("42703"), QStringLiteral("column %1.%2 does not exist").arg(table.name, name));
    return *c;
}

QString typeName(ColumnType t)
{
    switch (t) {
    case ColumnType::Integer: return QStringLiteral("bigint");
    case ColumnType::Real: return QStringLiteral("double precision");
    case ColumnType::Boolean: return QStringLiteral("boolean");
    case ColumnType::Json: return QStringLiteral("jsonb");
    case ColumnType::Timestamp: return QStringLiteral("timestamp with time zone");
    default: return QStringLiteral("text");
    }
}

[[noreturn]] void badValue(const ColumnSpec &c, const QString &text)
{
    // Postgres keeps a code of its own for malformed dates and times, 22007; the other types share
    // 22P02.
    const QString code = c.type == ColumnType::Timestamp ? QStringLiteral("22007") : QStringLiteral("22P02");
    throw RestError(400, code, QStringLiteral("invalid input syntax for type %1: \"%2\"").arg(typeName(c.type), text));
}

// Splits at commas outside double quotes and parentheses.
QStringList splitTopLevel(const QString &text)
{
    // The text a,"b,c",(d,e) gives three items: a, then "b,c" with its quotes, then (d,e). Quotes
    // stay on, for unquote to take off later. An empty text gives one empty item, not an empty
    // list.
    QStringList out;
    QString current;
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        // Inside quotes a backslash and the character after it are copied unread, so an escaped
        // quote does not end the quoted part. The backslash stays in the item until unquote drops
        // it.
        if (ch == QLatin1Char('\\') && quoted && i + 1 < text.size()) {
            current += ch;
            current += text[++i];
            continue;
        }
        if (ch == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && ch == QLatin1Char('('))
            ++depth;
        else if (!quoted && ch == QLatin1Char(')'))
            --depth;
        if (ch == QLatin1Char(',') && depth == 0 && !quoted) {
            out << current;
            current.clear();
            continue;
        }
        current += ch;
    }
    // A quote left open or parentheses that do not balance would have hidden commas from the
    // split, so the list is refused rather than cut in the wrong places.
    if (quoted || depth != 0)
        parseFailure(QStringLiteral("list"), text);
    out << current;
    return out;
}

// Text without a quote at both ends comes back as it is, backslashes included. Between quotes each
// backslash is dropped and the character after it kept, so "a\"b" becomes a"b.
QString unquote(const QString &text)
{
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'))) {
        QString inner = text.mid(1, text.size() - 2);
        QString out;
        for (qsizetype i = 0; i < inner.size(); ++i) {
            if (inner[i] == QLatin1Char('\\') && i + 1 < inner.size())
                ++i;
            out += inner[i];
        }
        return out;
    }
    return text;
}

// The query language writes its wildcard as "*", which needs no escaping in an address: "ab*"
// becomes "ab%". A "%" or "_" sent by the client is left alone and so works as a wildcard too.
QString likePattern(const QString &text)
{
    QString p = text;
    p.replace(QLatin1Char('*'), QLatin1Char('%'));
    return p;
}

// One "op.value" or "not.op.value" against a declared column.
SqlFragment comparison(const TableSpec &table, const ColumnSpec &column, const QString &expr, bool inLogicTree)
{
    QString rest = expr;
    bool negate = false;
    if (rest.startsWith(QLatin1String("not."))) {
        negate = true;
        rest = rest.mid(4);
    }
    // Only the first dot separates, so the value may hold dots: "eq.1.5" is the operator eq with
    // the value 1.5. A text with no dot, or one that begins with a dot, has no operator and is
    // refused.
    const qsizetype dot = rest.indexOf(QLatin1Char('.'));
    if (dot <= 0)
        parseFailure(QStringLiteral("filter"), expr);
    const QString op = rest.left(dot);
    QString value = rest.mid(dot + 1);
    // In a logic tree a value may be quoted to protect its commas and parentheses. A plain filter
    // is a whole query item and needs no such protection, so quotes there belong to the value.
    if (inLogicTree)
        value = unquote(value);
    const QString ident = quoteIdent(column.name);
    SqlFragment f;
    static const QHash<QString, QString> compare{{QStringLiteral("eq"), QStringLiteral("=")},
                                                 {QStringLiteral("neq"), QStringLiteral("<>")},
                                                 {QStringLiteral("gt"), QStringLiteral(">")},
                                                 {QStringLiteral("gte"), QStringLiteral(">=")},
                                                 {QStringLiteral("lt"), QStringLiteral("<")},
                                                 {QStringLiteral("lte"), QStringLiteral("<=")}};
    if (const auto it = compare.find(op); it != compare.end()) {
        if (column.type == ColumnType::Json)
            throw RestError(400, QStringLiteral("42883"), QStringLiteral("operator does not exist: jsonb %1 unknown").arg(*it));
        f.sql = ident + QLatin1Char(' ') + *it + QStringLiteral(" ?");
        f.args.push_back(filterValue(table, column, value));
    } else if (op == QLatin1String("like") || op == QLatin1String("ilike")) {
        if (column.type != ColumnType::Text)
            throw RestError(400, QStringLiteral("42883"),
                            QStringLiteral("operator does not exist: %1 ~~ unknown").arg(typeName(column.type)));
        // The escape character is named because SQLite has none by default, while Postgres takes
        // the backslash. For ilike, column and pattern are lowered by the same function, so that
        // they can be compared.
        f.sql = op == QLatin1String("like") ? ident + QStringLiteral(" LIKE ? ESCAPE '\\'")
                                            : QStringLiteral("unicode_lower(%1) LIKE unicode_lower(?) ESCAPE '\\'").arg(ident);
        f.args.push_back(likePattern(value));
    } else if (op == QLatin1String("in")) {
        if (!value.startsWith(QLatin1Char('(')) || !value.endsWith(QLatin1Char(')')))
            parseFailure(QStringLiteral("filter"), expr);
        const QString inner = value.mid(1, value.size() - 2);
        // "in.()" has nothing to compare with and becomes the constant 0, which matches no row;
        // "not.in.()" becomes NOT (0) further down and matches every row.
        if (inner.trimmed().isEmpty()) {
            f.sql = QStringLiteral("0");
        } else {
            QStringList marks;
            // One mark and one value per item: in.("a,b",c) gives IN (?,?) with the values a,b and
            // c. Each item is converted to the column's type, so one bad item refuses the whole
            // filter.
            for (const QString &item : splitTopLevel(inner)) {
                marks << QStringLiteral("?");
                f.args.push_back(filterValue(table, column, unquote(item)));
            }
            f.sql = ident + QStringLiteral(" IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        }
    } else if (op == QLatin1String("is")) {
        // These tests bind no value, and they write their own negation, so they return before the
        // NOT wrapper below. Unlike "=", IS gives a plain yes or no for null: "not.is.true" also
        // finds rows where the column is null.
        const QString v = value.toLower();
        if (v == QLatin1String("null") || v == QLatin1String("unknown")) {
            f.sql = ident + (negate ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL"));
        } else if ((v == QLatin1String("true") || v == QLatin1String("false")) && column.type == ColumnType::Boolean) {
            f.sql = ident + (negate ? QStringLiteral(" IS NOT ") : QStringLiteral(" IS ")) + (v == QLatin1String("true") ? QLatin1Char('1') : QLatin1Char('0'));
        } else {
            parseFailure(QStringLiteral("filter"), expr);
        }
        return f;
    } else {
        parseFailure(QStringLiteral("filter"), expr);
    }
    // SQL's rule for nulls still holds inside NOT: "not.eq.5" does not find rows whose column is
    // null, since the comparison is then neither true nor false.
    if (negate)
        f.sql = QStringLiteral("NOT (") + f.sql + QLatin1Char(')');
    return f;
}

// Declared ahead because logicItem and logicTree call each other.
SqlFragment logicTree(const TableSpec &table, const QString &joiner, const QString &listText, bool negate);

// One element of a logic tree: a nested and(...)/or(...) or "column.op.value".
SqlFragment logicItem(const TableSpec &table, const QString &item)
{
    QString text = item.trimmed();
    bool negate = false;
    // A "not." counts here only in front of a group. In "a.not.eq.1" it comes after the column
    // name and is left to comparison.
    if (text.startsWith(QLatin1String("not.and(")) || text.startsWith(QLatin1String("not.or("))) {
        negate = true;
        text = text.mid(4);
    }
    // Only the word is cut off and the opening parenthesis kept, since logicTree expects its list
    // in parentheses.
    if (text.startsWith(QLatin1String("and(")))
        return logicTree(table, QStringLiteral(" AND "), text.mid(3), negate);
    if (text.startsWith(QLatin1String("or(")))
        return logicTree(table, QStringLiteral(" OR "), text.mid(2), negate);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot <= 0)
        parseFailure(QStringLiteral("logic tree"), item);
    return comparison(table, requireColumn(table, text.left(dot)), text.mid(dot + 1), true);
}

// Builds one group. With the joiner AND, (a.eq.1,or(b.gt.2,c.is.null)) becomes ("a" = ?) AND (("b"
// > ?) OR ("c" IS NULL)) with the values 1 and 2. The parentheses round each part matter because
// AND binds tighter than OR. An empty list "()" is refused, as its single empty item has no
// column.
SqlFragment logicTree(const TableSpec &table, const QString &joiner, const QString &listText, bool negate)
{
    if (!listText.startsWith(QLatin1Char('(')) || !listText.endsWith(QLatin1Char(')')))
        parseFailure(QStringLiteral("logic tree"), listText);
    SqlFragment out;
    QStringList parts;
    for (const QString &item : splitTopLevel(listText.mid(1, listText.size() - 2))) {
        SqlFragment f = logicItem(table, item);
        parts << QLatin1Char('(') + f.sql + QLatin1Char(')');
        out.args.insert(out.args.end(), f.args.begin(), f.args.end());
    }
    out.sql = parts.join(joiner);
    if (negate)
        out.sql = QStringLiteral("NOT (") + out.sql + QLatin1Char(')');
    return out;
}

// Zero is accepted. Empty text, a fraction, a negative number and one too large for 64 bits are
// refused.
qint64 nonNegative(const QString &what, const QString &text)
{
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (!ok || v < 0)
        parseFailure(what + QStringLiteral(" parameter"), text);
    return v;
}

// Reads a comma-separated list of declared columns, keeping the client's order and any repeats.
// "*" stands for the declared columns only where allowStar says so.
QStringList columnNames(const TableSpec &table, const QString &text, bool allowStar)
{
    QStringList out;
    for (QString part : text.split(QLatin1Char(','))) {
        part = unquote(part.trimmed());
        if (part == QLatin1String("*") && allowStar) {
            for (const ColumnSpec &c : table.columns)
                out << c.name;
            continue;
        }
        // A parenthesis or colon would be PostgREST's syntax for embedding, casts or renaming,
        // which is not read here; an empty name, as in "a,,b", is refused as well.
        if (part.isEmpty() || part.contains(QLatin1Char('(')) || part.contains(QLatin1Char(':')))
            parseFailure(QStringLiteral("select parameter"), text);
        out << requireColumn(table, part).name;
    }
    return out;
}

} // namespace

// The base class is initialised before the members, so message is read for it before being moved
// into m_message.
RestError::RestError(int status, QString code, QString message, Json details, Json hint)
    : std::runtime_error(message.toStdString()), m_status(status), m_code(std::move(code)), m_message(std::move(message)),
      m_details(std::move(details)), m_hint(std::move(hint))
{
}

Json RestError::body() const
{
    return restErrorBody(m_code, m_message, m_details, m_hint);
}

Json restErrorBody(const QString &code, const QString &message, const Json &details, const Json &hint)
{
    // All four keys are written even without details or a hint, which then stand as null.
    return Json{{"code", code}, {"details", details}, {"hint", hint}, {"message", message}};
}

// Values are brought to the form bodyValue stores: booleans as 1 or 0, timestamps through
// timestampText. Without that, a filter could miss a row that holds the same value written in
// another way. JSON and text columns take the text unchanged.
SqlValue filterValue(const TableSpec &, const ColumnSpec &column, const QString &text)
{
    bool ok = false;
    switch (column.type) {
    case ColumnType::Integer: {
        const qint64 v = text.trimmed().toLongLong(&ok);
        if (!ok)
            badValue(column, text);
        return QVariant(v);
    }
    case ColumnType::Real: {
        const double v = text.trimmed().toDouble(&ok);
        if (!ok)
            badValue(column, text);
        return QVariant(v);
    }
    case ColumnType::Boolean: {
        const QString t = text.trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("t") || t == QLatin1String("1"))
            return QVariant(qint64(1));
        if (t == QLatin1String("false") || t == QLatin1String("f") || t == QLatin1String("0"))
            return QVariant(qint64(0));
        badValue(column, text);
    }
    case ColumnType::Timestamp: {
        const QDateTime t = parseTimestamp(text);
        if (!t.isValid())
            badValue(column, text);
        return QVariant(timestampText(t));
    }
    default:
        return QVariant(text);
    }
}

SqlValue bodyValue(const TableSpec &, const ColumnSpec &column, const Json &value)
{
    // Tested before the type, so a JSON null in a JSON column is stored as an SQL null and not as
    // the text "null".
    if (value.is_null())
        return QVariant();
    auto shown = [&] { return value.is_string() ? QString::fromStdString(value.get<std::string>()) : toJsonText(value); };
    switch (column.type) {
    case ColumnType::Integer:
        if (value.is_number_integer())
            return QVariant(value.get<qint64>());
        // A float with no fraction counts as an integer: 3.0 is stored as 3, while 3.5 falls
        // through to badValue.
        if (value.is_number_float() && value.get<double>() == double(qint64(value.get<double>())))
            return QVariant(qint64(value.get<double>()));
        if (value.is_string()) {
            bool ok = false;
            const qint64 v = shown().trimmed().toLongLong(&ok);
            if (ok)
                return QVariant(v);
        }
        badValue(column, shown());
    case ColumnType::Real:
        if (value.is_number())
            return QVariant(value.get<double>());
        if (value.is_string()) {
            bool ok = false;
            const double v = shown().trimmed().toDouble(&ok);
            if (ok)
                return QVariant(v);
        }
        badValue(column, shown());
    case ColumnType::Boolean:
        // Stricter than a filter: only JSON true or false will do, not "true" or 1.
        if (value.is_boolean())
            return QVariant(qint64(value.get<bool>() ? 1 : 0));
        badValue(column, shown());
    case ColumnType::Json:
        // The value is stored as JSON text, so a JSON string keeps its quotes; outputValue parses
        // it back.
        return QVariant(toJsonText(value));
    case ColumnType::Timestamp: {
        if (!value.is_string())
            badValue(column, shown());
        const QDateTime t = parseTimestamp(shown());
        if (!t.isValid())
            badValue(column, shown());
        return QVariant(timestampText(t));
    }
    case ColumnType::Text:
        if (value.is_string())
            return QVariant(shown());
        // A text column takes numbers and booleans as their JSON text, 5 becoming "5"; objects and
        // arrays are refused.
        if (value.is_number() || value.is_boolean())
            return QVariant(toJsonText(value));
        badValue(column, shown());
    }
    return QVariant();
}

// Undoes what storing did to the type: 1 in a boolean column becomes true, and a whole number in a
// real column becomes a floating-point one.
Json outputValue(const ColumnSpec &column, const Json &stored)
{
    if (stored.is_null())
        return nullptr;
    switch (column.type) {
    case ColumnType::Boolean:
        return stored.is_number() ? Json(stored.get<qint64>() != 0) : stored;
    case ColumnType::Real:
        return stored.is_number() ? Json(stored.get<double>()) : stored;
    case ColumnType::Json:
        if (stored.is_string()) {
            // Stored text that does not parse as JSON is returned as a plain string and does not
            // fail the read.
            if (auto parsed = parseJson(QByteArray::fromStdString(stored.get<std::string>())))
                return *parsed;
        }
        return stored;
    default:
        return stored;
    }
}

// Filters add up, so age=gte.1 and age=lt.5 both apply; for the other parameters the last one
// given wins. Reserved names are tested before columns, so a column called "limit" can be filtered
// only inside a logic tree.
RestQuery RestQuery::parse(const TableSpec &table, const QList<QPair<QString, QString>> &items)
{
    RestQuery q;
    QStringList conditions;
    for (const auto &[key, value] : items) {
        if (key == QLatin1String("select")) {
            q.select = columnNames(table, value.isEmpty() ? QStringLiteral("*") : value, true);
        } else if (key == QLatin1String("order")) {
            QStringList terms;
            for (const QString &term : value.split(QLatin1Char(','))) {
                const QStringList parts = term.trimmed().split(QLatin1Char('.'));
                const ColumnSpec &c = requireColumn(table, parts.first());
                bool desc = false;
                // Left unset until the client says where nulls go, so that the default can follow
                // the final direction whatever the order of the words.
                std::optional<bool> nullsFirst;
                for (qsizetype i = 1; i < parts.size(); ++i) {
                    if (parts[i] == QLatin1String("asc"))
                        desc = false;
                    else if (parts[i] == QLatin1String("desc"))
                        desc = true;
                    else if (parts[i] == QLatin1String("nullsfirst"))
                        nullsFirst = true;
                    else if (parts[i] == QLatin1String("nullslast"))
                        nullsFirst = false;
                    else
                        parseFailure(QStringLiteral("order"), value);
                }
                // Postgres puts nulls last when ascending and first when descending.
                const bool first = nullsFirst.value_or(desc);
                // "name.desc" gives "name" DESC NULLS FIRST. The collation is added only for
                // columns declared with wordOrder.
                terms << quoteIdent(c.name) + (c.wordOrder ? QStringLiteral(" COLLATE pt_br") : QString()) + (desc ? QStringLiteral(" DESC") : QStringLiteral(" ASC"))
                             + (first ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" NULLS LAST"));
            }
            q.orderBy = terms.join(QStringLiteral(", "));
        } else if (key == QLatin1String("limit")) {
            q.limit = nonNegative(QStringLiteral("limit"), value);
        } else if (key == QLatin1String("offset")) {
            q.offset = nonNegative(QStringLiteral("offset"), value);
        } else if (key == QLatin1String("on_conflict")) {
            q.onConflict = columnNames(table, value, false);
        } else if (key == QLatin1String("columns")) {
            q.columns = columnNames(table, value, false);
        } else if (key == QLatin1String("or") || key == QLatin1String("and")) {
            SqlFragment f = logicTree(table, key == QLatin1String("or") ? QStringLiteral(" OR ") : QStringLiteral(" AND "), value, false);
            conditions << QLatin1Char('(') + f.sql + QLatin1Char(')');
            q.where.args.insert(q.where.args.end(), f.args.begin(), f.args.end());
        } else if (key == QLatin1String("apikey")) {
            continue;
        } else {
            SqlFragment f = comparison(table, requireColumn(table, key), value, false);
            conditions << QLatin1Char('(') + f.sql + QLatin1Char(')');
            q.where.args.insert(q.where.args.end(), f.args.begin(), f.args.end());
        }
    }
    // Without filters the text stays empty, which the callers take as "no WHERE".
    q.where.sql = conditions.join(QStringLiteral(" AND "));
    // No select was given, so the declared columns are returned in their declared order.
    if (q.select.isEmpty()) {
        for (const ColumnSpec &c : table.columns)
            q.select << c.name;
    }
    return q;
}

} // namespace kelvra::backend
