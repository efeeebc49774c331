/*
 * Translates SQL written for SQLite into PostgreSQL statements by editing tokens, with no syntax
 * tree. toPostgres() lexes the text, cuts it at top-level semicolons and gives each piece to a
 * Rewriter of its own, which returns none, one or two statements. Structural rewrites (triggers,
 * table definitions, conflict clauses) come first, because they look for SQLite's own words; the
 * pass over placeholders, operators, functions and types follows, and joining the tokens gives the
 * text. Keys and columns come from the caller's lookup; without it, REPLACE becomes an insert that
 * skips conflicts.
 */
#include "local_backend/server/sql_dialect.h"

#include <algorithm>
#include <vector>

namespace kelvra::backend {

namespace {

enum class Tok { Word, Quoted, String, Number, Param, Symbol, Space };

// Rewriting changes text and leaves kind alone, so indexes found earlier stay valid. A token whose
// text is cleared keeps its kind, and next() still stops on it.
struct Token {
    Tok kind;
    QString text;
};
using Tokens = std::vector<Token>;

bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Strings and quoted names keep their quotes; comments become spaces.
Tokens lex(const QString &sql)
{
    Tokens out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Gives the index just past the closing quote, or the end of the text when there is none. A
    // doubled quote is part of the content: 'it''s' is one token of seven characters.
    auto until = [&](qsizetype from, QChar quote) {
        qsizetype j = from + 1;
        while (j < n) {
            if (sql[j] == quote) {
                if (j + 1 < n && sql[j + 1] == quote) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n;
    };
    while (i < n) {
        const QChar c = sql[i];
        qsizetype j = i + 1;
        Tok kind = Tok::Symbol;
        if (c.isSpace()) {
            while (j < n && sql[j].isSpace())
                ++j;
            kind = Tok::Space;
        } else if (c == QLatin1Char('-') && j < n && sql[j] == QLatin1Char('-')) {
            while (j < n && sql[j] != QLatin1Char('\n'))
                ++j;
            // A space stands in for the comment so the words on either side stay apart; the
            // newline is left for the next round to read as space.
            out.push_back({Tok::Space, QStringLiteral(" ")});
            i = j;
            continue;
        } else if (c == QLatin1Char('/') && j < n && sql[j] == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), j + 1);
            j = end < 0 ? n : end + 2;
            out.push_back({Tok::Space, QStringLiteral(" ")});
            i = j;
            continue;
        } else if (c == QLatin1Char('\'')) {
            j = until(i, c);
            kind = Tok::String;
        } else if (c == QLatin1Char('"')) {
            j = until(i, c);
            kind = Tok::Quoted;
        } else if (c.isDigit() || (c == QLatin1Char('.') && j < n && sql[j].isDigit())) {
            while (j < n && (sql[j].isDigit() || sql[j] == QLatin1Char('.')))
                ++j;
            // An e belongs to the number only when digits follow, with or without a sign: 1.5e-3
            // is one token, while 2em is the number 2 and the word em.
            if (j < n && (sql[j] == QLatin1Char('e') || sql[j] == QLatin1Char('E'))) {
                qsizetype k = j + 1;
                if (k < n && (sql[k] == QLatin1Char('+') || sql[k] == QLatin1Char('-')))
                    ++k;
                if (k < n && sql[k].isDigit()) {
                    j = k;
                    while (j < n && sql[j].isDigit())
                        ++j;
                }
            }
            kind = Tok::Number;
        } else if (isWordStart(c)) {
            while (j < n && isWordPart(sql[j]))
                ++j;
            kind = Tok::Word;
        } else if (c == QLatin1Char('?')) {
            while (j < n && sql[j].isDigit())
                ++j;
            kind = Tok::Param;
        } else {
            static const char *const pairs[] = {"->>", "||", "<=", ">=", "<>", "!=", "==", "->", "<<", ">>"};
            for (const char *p : pairs) {
                if (QStringView(sql).mid(i).startsWith(QLatin1String(p))) {
                    j = i + qsizetype(qstrlen(p));
                    break;
                }
            }
        }
        out.push_back({kind, sql.mid(i, j - i)});
        i = j;
    }
    return out;
}

bool isWord(const Token &t, const char *word)
{
    // Only bare words count, so a column quoted as "end" or "trigger" is not mistaken for a
    // keyword.
    return t.kind == Tok::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool isSymbol(const Token &t, const char *symbol)
{
    return t.kind == Tok::Symbol && t.text == QLatin1String(symbol);
}

// The next token that is not a space, from i on (tokens.size() when none).
size_t next(const Tokens &t, size_t i)
{
    while (i < t.size() && t[i].kind == Tok::Space)
        ++i;
    return i;
}

size_t previous(const Tokens &t, size_t i)
{
    while (i > 0) {
        --i;
        if (t[i].kind != Tok::Space)
            return i;
    }
    return t.size();
}

// The parenthesis closing the one at open (tokens.size() when unbalanced).
size_t closing(const Tokens &t, size_t open)
{
    int depth = 0;
    for (size_t i = open; i < t.size(); ++i) {
        if (isSymbol(t[i], "("))
            ++depth;
        else if (isSymbol(t[i], ")") && --depth == 0)
            return i;
    }
    return t.size();
}

// The commas at the top level of the parenthesis at open.
std::vector<size_t> topCommas(const Tokens &t, size_t open, size_t close)
{
    std::vector<size_t> out;
    int depth = 0;
    for (size_t i = open + 1; i < close; ++i) {
        if (isSymbol(t[i], "("))
            ++depth;
        else if (isSymbol(t[i], ")"))
            --depth;
        else if (depth == 0 && isSymbol(t[i], ","))
            out.push_back(i);
    }
    return out;
}

QString join(const Tokens &t, size_t from = 0, size_t to = size_t(-1))
{
    QString out;
    for (size_t i = from; i < std::min(to, t.size()); ++i)
        out += t[i].text;
    return out.trimmed();
}

QString unquoted(const Token &t)
{
    if (t.kind != Tok::Quoted)
        return t.text;
    return t.text.mid(1, t.text.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

QString quotedName(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Statements at the top level; a trigger's body (BEGIN ... END) is one with its trigger.
std::vector<Tokens> statements(const Tokens &all)
{
    std::vector<Tokens> out;
    Tokens current;
    bool trigger = false;
    int block = 0; // BEGIN and CASE opened in a trigger, not closed yet
    auto flush = [&] {
        // Pieces of nothing but spaces are dropped, as after a final semicolon, so statement() can
        // index its first token without a check.
        if (next(current, 0) < current.size())
            out.push_back(std::move(current));
        current.clear();
        trigger = false;
        block = 0;
    };
    for (const Token &t : all) {
        if (t.kind == Tok::Word && !trigger && isWord(t, "TRIGGER")) {
            // Only a statement that starts with CREATE has a body to keep whole; DROP TRIGGER ends
            // at its first semicolon.
            const size_t first = next(current, 0);
            trigger = first < current.size() && isWord(current[first], "CREATE");
        }
        // CASE counts because it closes with END too. For BEGIN ... CASE ... END; END; the depth
        // goes 1, 2, 1, 0, so the first semicolon stays in the body and the last one ends the
        // statement.
        if (trigger && (isWord(t, "BEGIN") || isWord(t, "CASE")))
            ++block;
        if (trigger && isWord(t, "END"))
            --block;
        if (isSymbol(t, ";") && block <= 0) {
            flush();
            continue;
        }
        current.push_back(t);
    }
    flush();
    return out;
}

// Rewrites one top-level statement, a trigger's body included. The placeholder count lives as long
// as the instance, so a new statement needs a new one to start again at $1.
class Rewriter {
public:
    explicit Rewriter(const TableKeysLookup &keys) : m_keys(keys) {}

    std::vector<PostgresStatement> statement(Tokens t)
    {
        const size_t first = next(t, 0);
        PostgresStatement out;
        // Read from the tokens as written, before createTable() can add a rowid the source never
        // names.
        out.hidesRowid = std::none_of(t.begin(), t.end(), [](const Token &k) { return isWord(k, "rowid"); });
        if (isWord(t[first], "PRAGMA"))
            return {};
        // Whatever follows the word is dropped, so BEGIN IMMEDIATE becomes a plain BEGIN. END
        // closes a transaction in SQLite and is written as COMMIT.
        if (isWord(t[first], "BEGIN") || isWord(t[first], "END"))
            return {{isWord(t[first], "BEGIN") ? QStringLiteral("BEGIN") : QStringLiteral("COMMIT"), true}};
        const size_t second = next(t, first + 1);
        if (isWord(t[first], "CREATE") && second < t.size()) {
            size_t kind = second;
            if (isWord(t[kind], "TEMP") || isWord(t[kind], "TEMPORARY"))
                kind = next(t, kind + 1);
            if (kind < t.size() && isWord(t[kind], "TRIGGER"))
                return trigger(t, kind);
            // Has to run before tokens(), which turns INTEGER into BIGINT and would hide the
            // column createTable() looks for.
            if (kind < t.size() && isWord(t[kind], "TABLE"))
                createTable(t, kind);
        }
        if (isWord(t[first], "DROP") && second < t.size() && isWord(t[second], "TRIGGER"))
            return {{dropTrigger(t, second), true}};
        if (isWord(t[first], "INSERT") || isWord(t[first], "REPLACE")) {
            insertConflicts(t, first);
            qualifyUpsert(t, first);
        }
        tokens(t);
        out.text = join(t);
        return {out};
    }

private:
    // Token by token: placeholders, operators, functions and type names.
    void tokens(Tokens &t)
    {
        for (size_t i = 0; i < t.size(); ++i) {
            Token &k = t[i];
            if (k.kind == Tok::Param) {
                // A bare ? takes one more than the highest number so far, as SQLite counts: ?3, ?
                // becomes $3, $4, and a later ?1 is $1 without lowering the count.
                const int number = k.text.size() > 1 ? k.text.mid(1).toInt() : m_parameter + 1;
                m_parameter = std::max(m_parameter, number);
                k.text = QLatin1Char('$') + QString::number(number);
            } else if (isSymbol(k, "==")) {
                k.text = QStringLiteral("=");
            } else if (k.kind == Tok::Word) {
                word(t, i);
            }
        }
    }

    void word(Tokens &t, size_t i)
    {
        Token &k = t[i];
        const QString name = k.text.toLower();
        const size_t after = next(t, i + 1);
        const bool call = after < t.size() && isSymbol(t[after], "(");
        const size_t before = previous(t, i);
        const bool qualified = before < t.size() && isSymbol(t[before], ".");
        // main.users loses its prefix and dot and becomes users; temp.users becomes pg_temp.users,
        // PostgreSQL's name for the session's temporary schema.
        if ((name == QLatin1String("main") || name == QLatin1String("temp")) && after < t.size() && isSymbol(t[after], ".")) {
            k.text = name == QLatin1String("temp") ? QStringLiteral("pg_temp") : QString();
            if (k.text.isEmpty())
                t[after].text.clear();
            return;
        }
        // SQLite's INTEGER holds 64 bits and its REAL is a double, while PostgreSQL's types of
        // those names are half as wide. A name followed by a parenthesis is left alone.
        if (name == QLatin1String("integer") && !call)
            k.text = QStringLiteral("BIGINT");
        else if (name == QLatin1String("real") && !call)
            k.text = QStringLiteral("DOUBLE PRECISION");
        else if (name == QLatin1String("blob") && !call)
            k.text = QStringLiteral("BYTEA");
        else if (name == QLatin1String("glob")) {
            // One operator carries the negation, so the NOT in front is cleared: a NOT GLOB b
            // becomes a #!~# b. Neither operator is built into PostgreSQL; the database has to
            // define both.
            const bool negated = before < t.size() && isWord(t[before], "NOT");
            if (negated)
                t[before].text.clear();
            k.text = negated ? QStringLiteral("#!~#") : QStringLiteral("#~#");
        } else if (name == QLatin1String("is")) {
            // SQLite's IS compares two values and counts nulls as equal; PostgreSQL takes IS only
            // before certain keywords. So a IS b becomes a IS NOT DISTINCT FROM b, and a IS NOT b
            // becomes a IS DISTINCT FROM b, while IS NULL and IS NOT NULL stay.
            size_t operand = after;
            const bool negated = operand < t.size() && isWord(t[operand], "NOT");
            if (negated)
                operand = next(t, operand + 1);
            if (operand < t.size() && !isWord(t[operand], "NULL") && !isWord(t[operand], "TRUE") && !isWord(t[operand], "FALSE")
                && !isWord(t[operand], "DISTINCT")) {
                if (negated)
                    t[after].text = QStringLiteral("DISTINCT FROM");
                else
                    k.text = QStringLiteral("IS NOT DISTINCT FROM");
            }
        } else if (call && !qualified) {
            function(t, i, after, name);
        }
    }

    void function(Tokens &t, size_t i, size_t open, const QString &name)
    {
        Token &k = t[i];
        const size_t close = closing(t, open);
        if (close >= t.size())
            return;
        // Renames that keep the arguments as they are. The sqlite_ names are no PostgreSQL
        // built-ins, so the database must hold them before this SQL runs.
        static const std::pair<const char *, const char *> renamed[] = {
            {"json_object", "json_build_object"}, {"ifnull", "coalesce"}, {"json_each", "sqlite_json_each"},
            {"random", "sqlite_random"}, {"last_insert_rowid", "lastval"}, {"date", "sqlite_date"},
            {"datetime", "sqlite_datetime"}, {"time", "sqlite_time"}};
        for (const auto &[from, to] : renamed) {
            if (name == QLatin1String(from)) {
                k.text = QString::fromLatin1(to);
                return;
            }
        }
        const std::vector<size_t> commas = topCommas(t, open, close);
        // With two or more arguments, SQLite's max and min compare them within a row; with one
        // they aggregate. max(a, 0) becomes sqlite_max(a, 0), while max(coalesce(a, 0)) has no
        // top-level comma and stays.
        if ((name == QLatin1String("max") || name == QLatin1String("min")) && !commas.empty()) {
            k.text = name == QLatin1String("max") ? QStringLiteral("sqlite_max") : QStringLiteral("sqlite_min");
        } else if (name == QLatin1String("json_group_array")) {
            // json_agg gives null over no rows where SQLite gives an empty array, so the result is
            // coalesce(json_agg(x), '[]'::json).
            k.text = QStringLiteral("coalesce(json_agg");
            t[close].text = QStringLiteral("), '[]'::json)");
        } else if (name == QLatin1String("group_concat")) {
            k.text = QStringLiteral("string_agg");
            // string_agg needs text and an explicit separator: group_concat(n) becomes
            // string_agg((n)::text, ','), and group_concat(n, ';') becomes string_agg((n)::text,
            // ';'). The inner parentheses make the cast cover the whole expression.
            t[open].text = QStringLiteral("((");
            if (commas.empty())
                t[close].text = QStringLiteral(")::text, ',')");
            else
                t[commas.front()].text = QStringLiteral(")::text,");
        }
    }

    // INSERT OR IGNORE and OR REPLACE (and REPLACE INTO) as ON CONFLICT clauses.
    void insertConflicts(Tokens &t, size_t first)
    {
        bool replace = isWord(t[first], "REPLACE");
        bool ignore = false;
        if (replace) {
            t[first].text = QStringLiteral("INSERT");
        } else {
            const size_t orWord = next(t, first + 1);
            const size_t what = next(t, orWord + 1);
            if (orWord >= t.size() || what >= t.size() || !isWord(t[orWord], "OR"))
                return;
            ignore = isWord(t[what], "IGNORE");
            replace = isWord(t[what], "REPLACE");
            if (!ignore && !replace)
                return;
            t[orWord].text.clear();
            t[what].text.clear();
        }
        // The clause goes before RETURNING, or last.
        size_t end = t.size();
        int depth = 0;
        for (size_t i = first; i < t.size(); ++i) {
            if (isSymbol(t[i], "("))
                ++depth;
            else if (isSymbol(t[i], ")"))
                --depth;
            else if (depth == 0 && isWord(t[i], "RETURNING")) {
                end = i;
                break;
            }
        }
        QString clause = QStringLiteral(" ON CONFLICT DO NOTHING ");
        if (replace)
            clause = replaceClause(t, first);
        // The clause goes in as one Space token, so qualifyUpsert() and tokens(), which run next,
        // pass over its finished text.
        t.insert(t.begin() + qsizetype(end), Token{Tok::Space, clause});
    }

    // The table written, after INSERT ... INTO (size: none).
    static size_t insertTable(const Tokens &t, size_t first)
    {
        size_t into = first;
        while (into < t.size() && !isWord(t[into], "INTO"))
            ++into;
        size_t table = next(t, into + 1);
        if (table < t.size() && next(t, table + 1) < t.size() && isSymbol(t[next(t, table + 1)], ".")) // main.name
            table = next(t, next(t, table + 1) + 1);
        return table;
    }

    // In DO UPDATE SET, a bare column is the table's or excluded's to PostgreSQL, which
    // refuses it as ambiguous; SQLite reads it as the table's: it is named so.
    void qualifyUpsert(Tokens &t, size_t first)
    {
        size_t set = t.size();
        for (size_t i = first; i + 1 < t.size(); ++i) {
            if (isWord(t[i], "UPDATE") && isWord(t[next(t, i + 1)], "SET")) {
                set = next(t, i + 1);
                break;
            }
        }
        const size_t table = insertTable(t, first);
        if (set >= t.size() || table >= t.size() || !m_keys)
            return;
        const QString name = unquoted(t[table]);
        const QStringList columns = m_keys(name).columns;
        // For a table t with column n, SET n = n + excluded.n becomes SET n = "t".n + excluded.n.
        // The first n is a target, which PostgreSQL wants bare, and the last is already qualified.
        for (size_t i = set + 1; i < t.size() && !isWord(t[i], "RETURNING"); ++i) {
            if (t[i].kind != Tok::Word && t[i].kind != Tok::Quoted)
                continue;
            if (!columns.contains(unquoted(t[i])))
                continue;
            const size_t before = previous(t, i);
            const size_t after = next(t, i + 1);
            const bool qualified = before < t.size() && isSymbol(t[before], ".");
            const bool qualifier = after < t.size() && isSymbol(t[after], ".");
            const bool call = after < t.size() && isSymbol(t[after], "(");
            const bool target = after < t.size() && isSymbol(t[after], "=") && before < t.size()
                                && (before == set || isSymbol(t[before], ","));
            if (!qualified && !qualifier && !call && !target)
                t[i].text = quotedName(name) + QLatin1Char('.') + t[i].text;
        }
    }

    QString replaceClause(const Tokens &t, size_t first)
    {
        const size_t table = insertTable(t, first);
        if (table >= t.size() || !m_keys)
            return QStringLiteral(" ON CONFLICT DO NOTHING ");
        const TableKeys keys = m_keys(unquoted(t[table]));
        QStringList columns;
        const size_t open = next(t, table + 1);
        if (open < t.size() && isSymbol(t[open], "(")) {
            for (size_t i = open + 1; i < closing(t, open); ++i) {
                if (t[i].kind == Tok::Word || t[i].kind == Tok::Quoted)
                    columns << unquoted(t[i]);
            }
        } else {
            // Without a column list the values fill the table's columns in order, so all count as
            // given.
            columns = keys.columns;
        }
        // No key means no row to replace; the INSERT goes out without a clause.
        if (keys.key.isEmpty())
            return QStringLiteral(" ");
        QStringList key;
        QStringList set;
        for (const QString &c : keys.key)
            key << quotedName(c);
        // REPLACE writes a new row, so a column the insert leaves out falls back to its default
        // and does not keep the old value. With key id and columns id, a, b, inserting (id, a)
        // gives SET "a" = excluded."a", "b" = DEFAULT.
        for (const QString &c : keys.columns.isEmpty() ? columns : keys.columns) {
            if (keys.key.contains(c))
                continue;
            if (columns.contains(c))
                set << QStringLiteral("%1 = excluded.%1").arg(quotedName(c));
            else
                set << QStringLiteral("%1 = DEFAULT").arg(quotedName(c));
        }
        // A replaced row gets a new rowid in SQLite; DEFAULT draws the next identity number.
        if (keys.hiddenRowid)
            set << QStringLiteral("rowid = DEFAULT");
        if (set.isEmpty())
            return QStringLiteral(" ON CONFLICT (%1) DO NOTHING ").arg(key.join(QStringLiteral(", ")));
        return QStringLiteral(" ON CONFLICT (%1) DO UPDATE SET %2 ").arg(key.join(QStringLiteral(", ")), set.join(QStringLiteral(", ")));
    }

    // Column types of SQLite's: an INTEGER PRIMARY KEY numbers its rows, and every other
    // table gets a hidden rowid that does.
    void createTable(Tokens &t, size_t tableWord)
    {
        size_t open = tableWord;
        while (open < t.size() && !isSymbol(t[open], "(") && !isWord(t[open], "AS"))
            ++open;
        if (open >= t.size() || !isSymbol(t[open], "("))
            return;
        const size_t close = closing(t, open);
        if (close >= t.size())
            return;
        bool numbered = false;
        std::vector<size_t> starts{open};
        for (size_t comma : topCommas(t, open, close))
            starts.push_back(comma);
        for (size_t start : starts) {
            const size_t nameAt = next(t, start + 1);
            const size_t typeAt = next(t, nameAt + 1);
            const size_t primary = next(t, typeAt + 1);
            const size_t keyAt = next(t, primary + 1);
            // keyAt lies furthest along, so its bound covers the other indexes. The words must
            // follow each other directly: id INTEGER PRIMARY KEY AUTOINCREMENT becomes id BIGINT
            // GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY.
            if (keyAt >= close || !isWord(t[typeAt], "INTEGER") || !isWord(t[primary], "PRIMARY") || !isWord(t[keyAt], "KEY"))
                continue;
            numbered = true;
            // BY DEFAULT lets an insert still give its own id; ALWAYS would refuse one.
            t[typeAt].text = QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY");
            const size_t autoAt = next(t, keyAt + 1);
            if (autoAt < close && isWord(t[autoAt], "AUTOINCREMENT"))
                t[autoAt].text.clear();
        }
        bool withoutRowid = false;
        for (size_t i = close + 1; i < t.size(); ++i) {
            if (isWord(t[i], "WITHOUT") || isWord(t[i], "ROWID") || isWord(t[i], "STRICT")) {
                withoutRowid = withoutRowid || isWord(t[i], "ROWID");
                t[i].text.clear();
            } else if (isSymbol(t[i], ",")) {
                t[i].text.clear();
            }
        }
        // An INTEGER PRIMARY KEY is the rowid itself in SQLite, and WITHOUT ROWID tables have
        // none; other tables get one here, added by rewriting the closing parenthesis.
        if (!numbered && !withoutRowid)
            t[close].text = QStringLiteral(", rowid BIGINT GENERATED BY DEFAULT AS IDENTITY)");
    }

    // CREATE [TEMP] TRIGGER [IF NOT EXISTS] name timing event ON table [FOR EACH ROW]
    // [WHEN condition] BEGIN statements END.
    std::vector<PostgresStatement> trigger(const Tokens &t, size_t triggerWord)
    {
        size_t i = next(t, triggerWord + 1);
        if (isWord(t[i], "IF"))
            i = next(t, next(t, next(t, i + 1) + 1) + 1);
        if (i + 1 < t.size() && isSymbol(t[next(t, i + 1)], "."))
            i = next(t, next(t, i + 1) + 1);
        const QString name = unquoted(t[i]);
        size_t on = i;
        while (on < t.size() && !isWord(t[on], "ON"))
            ++on;
        const QString timing = join(t, i + 1, on);
        size_t table = next(t, on + 1);
        if (table + 1 < t.size() && isSymbol(t[next(t, table + 1)], "."))
            table = next(t, next(t, table + 1) + 1);
        const QString tableName = quotedName(unquoted(t[table]));
        size_t body = next(t, table + 1);
        while (body < t.size() && !isWord(t[body], "WHEN") && !isWord(t[body], "BEGIN"))
            ++body;
        QString condition;
        if (body < t.size() && isWord(t[body], "WHEN")) {
            size_t begin = body;
            while (begin < t.size() && !isWord(t[begin], "BEGIN"))
                ++begin;
            // The condition becomes an IF inside the function, so it gets the operator and
            // function rewrites here on its own.
            Tokens when(t.begin() + qsizetype(body + 1), t.begin() + qsizetype(begin));
            tokens(when);
            condition = join(when);
            body = begin;
        }
        // The body's statements, up to its last END.
        size_t end = t.size();
        // Afterwards end - 1 is the trigger's own END, and the slice below leaves out both it and
        // BEGIN.
        while (end > body && !isWord(t[end - 1], "END"))
            --end;
        QStringList lines;
        for (Tokens &s : statements(Tokens(t.begin() + qsizetype(body + 1), t.begin() + qsizetype(end - 1)))) {
            const size_t head = next(s, 0);
            // PL/pgSQL refuses a SELECT whose result goes nowhere; PERFORM runs it and discards
            // the rows.
            if (isWord(s[head], "SELECT"))
                s[head].text = QStringLiteral("PERFORM");
            // Back through statement(), so an INSERT OR IGNORE in the body gets its conflict
            // clause too.
            for (const PostgresStatement &inner : statement(std::move(s)))
                lines << QStringLiteral("  ") + inner.text + QLatin1Char(';');
        }
        const bool before = timing.startsWith(QLatin1String("BEFORE"), Qt::CaseInsensitive);
        const bool deletes = timing.contains(QLatin1String("DELETE"), Qt::CaseInsensitive);
        const QString function = quotedName(QStringLiteral("sqlite_trigger_") + name);
        QString code = lines.join(QLatin1Char('\n'));
        if (!condition.isEmpty())
            code = QStringLiteral("  IF %1 THEN\n%2\n  END IF;").arg(condition, code);
        // What a BEFORE trigger returns decides the row: NULL would skip the operation, and a
        // DELETE has no NEW to return. After the event the value is ignored.
        const QString returned = !before ? QStringLiteral("NULL") : deletes ? QStringLiteral("OLD") : QStringLiteral("NEW");
        // The function comes first because the trigger names it. Dollar quoting lets the body keep
        // its quotes, and one arg() call with all the values keeps a %1 inside the body, as in a
        // LIKE pattern, from being filled in.
        return {{QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $sqlite$\nBEGIN\n%2\n  RETURN %3;\nEND\n$sqlite$")
                     .arg(function, code, returned),
                 true},
                {QStringLiteral("CREATE OR REPLACE TRIGGER %1 %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %4()")
                     .arg(quotedName(name), timing, tableName, function),
                 true}};
    }

    QString dropTrigger(const Tokens &t, size_t triggerWord)
    {
        size_t i = next(t, triggerWord + 1);
        if (isWord(t[i], "IF"))
            i = next(t, next(t, i + 1) + 1);
        if (i + 1 < t.size() && isSymbol(t[next(t, i + 1)], "."))
            i = next(t, next(t, i + 1) + 1);
        QString name = unquoted(t[i]);
        // PostgreSQL's DROP TRIGGER wants the table, which SQLite's does not give, so a function
        // in the database gets the name, as a string with its single quotes doubled.
        return QStringLiteral("SELECT sqlite_drop_trigger('%1')").arg(name.replace(QLatin1Char('\''), QStringLiteral("''")));
    }

    // Held by reference: the caller's lookup must outlive the rewriter. It may be empty, which the
    // methods using it test first.
    const TableKeysLookup &m_keys;
    int m_parameter = 0;
};

} // namespace

std::vector<PostgresStatement> toPostgres(const QString &sql, const TableKeysLookup &keys)
{
    std::vector<PostgresStatement> out;
    for (Tokens &s : statements(lex(sql))) {
        Rewriter rewriter(keys);
        for (PostgresStatement &p : rewriter.statement(std::move(s)))
            out.push_back(std::move(p));
    }
    return out;
}

} // namespace kelvra::backend
