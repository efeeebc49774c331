/*
 * Puts together one SQL script from fixed blocks and a generated set of operators. The date, time,
 * strftime and julianday functions all go through sqlite_instant, which reads the value, applies
 * its modifiers from left to right and gives NULL for what it cannot read. JSON functions turn a
 * path such as $.a[0] into a jsonpath or a key array, glob patterns become anchored regular
 * expressions, and mixed comparisons go through sqlite_numeric. The script can run again over an
 * earlier copy: it replaces functions, drops operators and the aggregate before creating them, and
 * keeps a table or collation that exists.
 */
#include "local_backend/server/postgres_compat.h"

#include <QStringList>

namespace kelvra::backend::postgres_compat {

namespace {

// Times as SQLite reads them: ISO text (a zone, if any, taken to UTC; none: UTC), "now",
// or a Julian day number; then its modifiers in turn. Text it cannot read is NULL, as
// in SQLite.
constexpr char kTimes[] = R"SQL(
CREATE OR REPLACE FUNCTION kelvra_sqlite.sqlite_instant(value text, modifiers text[]) RETURNS timestamp
LANGUAGE plpgsql STABLE AS $$
DECLARE
  t timestamp;
  m text;
  n int;
  first boolean := true;
BEGIN
  IF value IS NULL THEN RETURN NULL; END IF;
  BEGIN
    IF modifiers IS NOT NULL AND array_length(modifiers, 1) > 0 AND lower(modifiers[1]) = 'unixepoch' THEN
      t := to_timestamp(value::double precision) AT TIME ZONE 'UTC';
    ELSIF lower(value) = 'now' THEN
      t := now() AT TIME ZONE 'UTC';
    ELSIF value ~ '^\s*[0-9]+(\.[0-9]*)?\s*$' THEN
      t := to_timestamp((value::double precision - 2440587.5) * 86400) AT TIME ZONE 'UTC';
    ELSE
      t := value::timestamptz AT TIME ZONE 'UTC';
    END IF;
  EXCEPTION WHEN others THEN
    RETURN NULL;
  END;
  FOREACH m IN ARRAY coalesce(modifiers, ARRAY[]::text[]) LOOP
    m := lower(trim(m));
    IF first AND m = 'unixepoch' THEN
      first := false;
      CONTINUE;
    END IF;
    first := false;
    IF m IS NULL THEN RETURN NULL;
    ELSIF m = 'start of day' THEN t := date_trunc('day', t);
    ELSIF m = 'start of month' THEN t := date_trunc('month', t);
    ELSIF m = 'start of year' THEN t := date_trunc('year', t);
    ELSIF m IN ('utc', 'localtime', 'auto', 'subsec', 'subsecond') THEN NULL;
    ELSIF m ~ '^weekday [0-6]$' THEN
      n := substr(m, 9)::int;
      t := t + (((n - extract(dow FROM t)::int) + 7) % 7) * interval '1 day';
    ELSE
      BEGIN
        t := t + m::interval;
      EXCEPTION WHEN others THEN
        RETURN NULL;
      END;
    END IF;
  END LOOP;
  RETURN t;
END
$$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.sqlite_date(value text, VARIADIC modifiers text[]) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT to_char(kelvra_sqlite.sqlite_instant(value, modifiers), 'YYYY-MM-DD') $$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.sqlite_date(value text) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT to_char(kelvra_sqlite.sqlite_instant(value, ARRAY[]::text[]), 'YYYY-MM-DD') $$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.sqlite_date(value double precision, VARIADIC modifiers text[]) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT kelvra_sqlite.sqlite_date(value::text, VARIADIC modifiers) $$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.sqlite_date(value double precision) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT kelvra_sqlite.sqlite_date(value::text) $$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.sqlite_datetime(value text, VARIADIC modifiers text[]) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT to_char(kelvra_sqlite.sqlite_instant(value, modifiers), 'YYYY-MM-DD HH24:MI:SS') $$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.sqlite_datetime(value text) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT to_char(kelvra_sqlite.sqlite_instant(value, ARRAY[]::text[]), 'YYYY-MM-DD HH24:MI:SS') $$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.sqlite_time(value text, VARIADIC modifiers text[]) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT to_char(kelvra_sqlite.sqlite_instant(value, modifiers), 'HH24:MI:SS') $$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.sqlite_time(value text) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT to_char(kelvra_sqlite.sqlite_instant(value, ARRAY[]::text[]), 'HH24:MI:SS') $$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.julianday(value text, VARIADIC modifiers text[]) RETURNS double precision
LANGUAGE sql STABLE AS $$
  SELECT extract(epoch FROM kelvra_sqlite.sqlite_instant(value, modifiers))::double precision / 86400 + 2440587.5
$$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.julianday(value text) RETURNS double precision
LANGUAGE sql STABLE AS $$ SELECT kelvra_sqlite.julianday(value, VARIADIC ARRAY[]::text[]) $$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.strftime(format text, value text, VARIADIC modifiers text[]) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  t timestamp := kelvra_sqlite.sqlite_instant(value, modifiers);
  out text := '';
  i int := 1;
  c text;
BEGIN
  IF t IS NULL OR format IS NULL THEN RETURN NULL; END IF;
  WHILE i <= length(format) LOOP
    c := substr(format, i, 1);
    IF c = '%' AND i < length(format) THEN
      i := i + 1;
      c := substr(format, i, 1);
      out := out || CASE c
        WHEN 'Y' THEN to_char(t, 'YYYY') WHEN 'm' THEN to_char(t, 'MM') WHEN 'd' THEN to_char(t, 'DD')
        WHEN 'H' THEN to_char(t, 'HH24') WHEN 'M' THEN to_char(t, 'MI') WHEN 'S' THEN to_char(t, 'SS')
        WHEN 'f' THEN to_char(t, 'SS.MS') WHEN 'j' THEN to_char(t, 'DDD')
        WHEN 's' THEN floor(extract(epoch FROM t))::bigint::text
        WHEN 'w' THEN extract(dow FROM t)::int::text
        WHEN 'u' THEN extract(isodow FROM t)::int::text
        WHEN 'W' THEN lpad(((extract(doy FROM t)::int + 6 - ((extract(dow FROM t)::int + 6) % 7)) / 7)::text, 2, '0')
        WHEN 'J' THEN (extract(epoch FROM t)::double precision / 86400 + 2440587.5)::text
        WHEN '%' THEN '%'
        ELSE '%' || c END;
    ELSE
      out := out || c;
    END IF;
    i := i + 1;
  END LOOP;
  RETURN out;
END
$$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.strftime(format text, value text) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT kelvra_sqlite.strftime(format, value, VARIADIC ARRAY[]::text[]) $$;;
)SQL";

// JSON as SQLite gives it: json() checks its text (and marks it JSON, so that the builders
// nest it), json_extract answers text for strings and the JSON text of anything else.
constexpr char kJson[] = R"SQL(
CREATE OR REPLACE FUNCTION kelvra_sqlite.json(value text) RETURNS json
LANGUAGE sql IMMUTABLE AS $$ SELECT value::json $$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.sqlite_json_path(path text) RETURNS jsonpath
LANGUAGE sql IMMUTABLE AS $$
  SELECT ('strict ' || regexp_replace(path, '\.([A-Za-z_][A-Za-z0-9_]*)', '."\1"', 'g'))::jsonpath
$$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.json_extract(document text, path text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v jsonb;
BEGIN
  IF document IS NULL OR path IS NULL THEN RETURN NULL; END IF;
  v := jsonb_path_query_first(document::jsonb, kelvra_sqlite.sqlite_json_path(path));
  IF v IS NULL OR jsonb_typeof(v) = 'null' THEN RETURN NULL; END IF;
  IF jsonb_typeof(v) = 'string' THEN RETURN v #>> '{}'; END IF;
  IF jsonb_typeof(v) = 'boolean' THEN RETURN CASE WHEN v = 'true'::jsonb THEN '1' ELSE '0' END; END IF;
  RETURN v::text;
EXCEPTION WHEN others THEN
  RETURN NULL;
END
$$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.json_extract(document json, path text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT kelvra_sqlite.json_extract(document::text, path) $$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.json_valid(document text) RETURNS boolean
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  RETURN document IS NOT NULL AND document::json IS NOT NULL;
EXCEPTION WHEN others THEN
  RETURN false;
END
$$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.sqlite_json_keys(path text) RETURNS text[]
LANGUAGE sql IMMUTABLE AS $$
  SELECT array_agg(k ORDER BY n) FROM regexp_matches(path, '[.]([A-Za-z_0-9]+)|\[([0-9]+)\]', 'g') WITH ORDINALITY AS m(p, n),
         LATERAL (SELECT coalesce(p[1], p[2]) AS k) AS key
$$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.json_set(document text, path text, value jsonb) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT jsonb_set(document::jsonb, kelvra_sqlite.sqlite_json_keys(path), coalesce(value, 'null'::jsonb), true)::text
$$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.json_set(document text, path text, value text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT kelvra_sqlite.json_set(document, path, to_jsonb(value)) $$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.json_set(document text, path text, value json) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT kelvra_sqlite.json_set(document, path, value::jsonb) $$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.json_set(document text, path text, value bigint) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT kelvra_sqlite.json_set(document, path, to_jsonb(value)) $$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.json_set(document text, path text, value double precision) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT kelvra_sqlite.json_set(document, path, to_jsonb(value)) $$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.sqlite_json_each(document text)
RETURNS TABLE (key text, value text, type text, atom text, id bigint, fullkey text, path text)
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  d json;
BEGIN
  IF document IS NULL THEN RETURN; END IF;
  d := document::json;
  IF json_typeof(d) = 'array' THEN
    RETURN QUERY SELECT (e.n - 1)::text, kelvra_sqlite.sqlite_json_scalar(e.v), kelvra_sqlite.sqlite_json_type(e.v),
                        kelvra_sqlite.sqlite_json_scalar(e.v), e.n, '$[' || (e.n - 1) || ']', '$'::text
                 FROM json_array_elements(d) WITH ORDINALITY AS e(v, n);
  ELSIF json_typeof(d) = 'object' THEN
    RETURN QUERY SELECT e.k, kelvra_sqlite.sqlite_json_scalar(e.v), kelvra_sqlite.sqlite_json_type(e.v),
                        kelvra_sqlite.sqlite_json_scalar(e.v), e.n, '$.' || e.k, '$'::text
                 FROM json_each(d) WITH ORDINALITY AS e(k, v, n);
  ELSE
    RETURN QUERY SELECT NULL::text, kelvra_sqlite.sqlite_json_scalar(d), kelvra_sqlite.sqlite_json_type(d),
                        kelvra_sqlite.sqlite_json_scalar(d), 0::bigint, '$'::text, '$'::text;
  END IF;
END
$$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.sqlite_json_each(document json)
RETURNS TABLE (key text, value text, type text, atom text, id bigint, fullkey text, path text)
LANGUAGE sql IMMUTABLE AS $$ SELECT * FROM kelvra_sqlite.sqlite_json_each(document::text) $$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.sqlite_json_scalar(v json) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE json_typeof(v) WHEN 'string' THEN v #>> '{}' WHEN 'null' THEN NULL
              WHEN 'boolean' THEN CASE WHEN v::text = 'true' THEN '1' ELSE '0' END ELSE v::text END
$$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.sqlite_json_type(v json) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE json_typeof(v) WHEN 'string' THEN 'text' WHEN 'boolean' THEN v::text
              WHEN 'number' THEN CASE WHEN v::text ~ '^-?[0-9]+$' THEN 'integer' ELSE 'real' END
              ELSE json_typeof(v) END
$$;;
)SQL";

// Text, bytes and numbers.
constexpr char kScalars[] = R"SQL(
CREATE OR REPLACE FUNCTION kelvra_sqlite.unicode_lower(value text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT lower(value) $$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.instr(haystack text, needle text) RETURNS bigint
LANGUAGE sql IMMUTABLE AS $$ SELECT strpos(haystack, needle)::bigint $$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.substr(value text, start bigint) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT substr(value, start::int) $$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.substr(value text, start bigint, count bigint) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT substr(value, start::int, count::int) $$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.hex(value bytea) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT upper(encode(value, 'hex')) $$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.hex(value text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT upper(encode(convert_to(value, 'UTF8'), 'hex')) $$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.randomblob(n bigint) RETURNS bytea
LANGUAGE sql VOLATILE AS $$
  SELECT substring(decode(string_agg(replace(gen_random_uuid()::text, '-', ''), ''), 'hex') FROM 1 FOR greatest(n, 1)::int)
  FROM generate_series(1, (greatest(n, 1) + 15) / 16)
$$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.sqlite_random() RETURNS bigint
LANGUAGE sql VOLATILE AS $$ SELECT floor((random() * 2 - 1) * 9223372036854775807)::bigint $$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.round(value double precision, digits bigint) RETURNS double precision
LANGUAGE sql IMMUTABLE AS $$ SELECT round(value::numeric, digits::int)::double precision $$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.sqlite_max(VARIADIC v anycompatiblearray) RETURNS anycompatible
LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN array_position(v, NULL) IS NULL THEN (SELECT max(x) FROM unnest(v) AS x) END $$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.sqlite_min(VARIADIC v anycompatiblearray) RETURNS anycompatible
LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN array_position(v, NULL) IS NULL THEN (SELECT min(x) FROM unnest(v) AS x) END $$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.sqlite_last_insert_rowid() RETURNS bigint
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  RETURN lastval();
EXCEPTION WHEN others THEN
  RETURN 0;
END
$$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.sqlite_bool_sum(state bigint, value boolean) RETURNS bigint
LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN value IS NULL THEN state ELSE coalesce(state, 0) + value::int END $$;;
DROP AGGREGATE IF EXISTS kelvra_sqlite.sum(boolean);;
CREATE AGGREGATE kelvra_sqlite.sum(boolean) (SFUNC = kelvra_sqlite.sqlite_bool_sum, STYPE = bigint);;
CREATE OR REPLACE FUNCTION kelvra_sqlite.sqlite_glob_regex(pattern text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  out text := '^';
  i int := 1;
  c text;
  in_class boolean := false;
BEGIN
  WHILE i <= length(pattern) LOOP
    c := substr(pattern, i, 1);
    IF in_class THEN
      IF c = ']' THEN in_class := false; END IF;
      out := out || CASE WHEN c = '\' THEN '\\' ELSE c END;
    ELSIF c = '*' THEN out := out || '.*';
    ELSIF c = '?' THEN out := out || '.';
    ELSIF c = '[' THEN in_class := true; out := out || '[';
    ELSIF c ~ '[.^$+(){}|\\]' THEN out := out || '\' || c;
    ELSE out := out || c;
    END IF;
    i := i + 1;
  END LOOP;
  RETURN out || '$';
END
$$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.sqlite_glob(value text, pattern text) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$ SELECT value ~ kelvra_sqlite.sqlite_glob_regex(pattern) $$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.sqlite_not_glob(value text, pattern text) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$ SELECT NOT (value ~ kelvra_sqlite.sqlite_glob_regex(pattern)) $$;;
DROP OPERATOR IF EXISTS kelvra_sqlite.#~# (text, text);;
CREATE OPERATOR kelvra_sqlite.#~# (LEFTARG = text, RIGHTARG = text, FUNCTION = kelvra_sqlite.sqlite_glob);;
DROP OPERATOR IF EXISTS kelvra_sqlite.#!~# (text, text);;
CREATE OPERATOR kelvra_sqlite.#!~# (LEFTARG = text, RIGHTARG = text, FUNCTION = kelvra_sqlite.sqlite_not_glob);;
CREATE OR REPLACE FUNCTION kelvra_sqlite.sqlite_drop_trigger(name text) RETURNS void
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  r record;
BEGIN
  FOR r IN SELECT t.tgname, t.tgrelid::regclass AS rel FROM pg_trigger t WHERE t.tgname = name AND NOT t.tgisinternal LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS %I ON %s', r.tgname, r.rel);
  END LOOP;
END
$$;;
CREATE OR REPLACE FUNCTION kelvra_sqlite.sqlite_numeric(value text) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  RETURN value::numeric;
EXCEPTION WHEN others THEN
  RETURN NULL;
END
$$;;
)SQL";

// Comparisons between a number and text, which SQLite makes by converting the text: a
// json_each value or a json_extract result against an integer column.
QString mixedComparisons()
{
    // Six operators, three number types and two operand orders make 36 pairs of operands to cover.
    // Each pair takes three statements (the function, the drop, the operator), so the loops below
    // write 108 statements.
    const struct {
        // Written into the SQL twice: as the name of the new operator, and inside the function's
        // body, where it stands between two numerics.
        const char *op;
        // A function name cannot hold a symbol such as "<=" unquoted, so this word stands for it.
        // It must differ from row to row: the six functions of one type and order take the same
        // arguments, and CREATE OR REPLACE would let the last of them overwrite the others.
        const char *name;
        const char *negator;
    } ops[] = {{"=", "eq", "<>"}, {"<>", "ne", "="}, {"<", "lt", ">="}, {"<=", "le", ">"}, {">", "gt", "<="}, {">=", "ge", "<"}};
    // PostgreSQL chooses an operator by the types of both operands. Declaring one for each of
    // these types gives an exact match, so neither side has to be cast implicitly for the operator
    // to be found. A type that is not in the list gets no operator of its own here.
    const char *numbers[] = {"bigint", "integer", "double precision"};
    // Holds whole statements without any semicolon or end mark; those are added by the join at the
    // end. Their order counts, since an operator can only be created after its function.
    QStringList out;
    for (const char *number : numbers) {
        const QString type = QString::fromLatin1(number);
        // Gives "big", "int" and "dou", which unlike "double precision" hold no space and so fit
        // into a function name. The tag only keeps the names readable: PostgreSQL tells functions
        // of one name apart by their argument types anyway.
        const QString tag = type.left(3);
        for (const auto &op : ops) {
            // Both orders are declared because PostgreSQL does not swap the operands to find a
            // match. With the number first only, id = json_extract(doc, '$.id') would work on an
            // integer id, while json_extract(doc, '$.id') = id would find no operator.
            for (const bool numberFirst : {true, false}) {
                // For "<" on bigint this gives kelvra_sqlite.sqlite_cmp_lt_big_nt when the number
                // comes first and kelvra_sqlite.sqlite_cmp_lt_big_tn when the text does.
                const QString fn = QStringLiteral("kelvra_sqlite.sqlite_cmp_%1_%2_%3").arg(QLatin1String(op.name), tag, numberFirst ? QStringLiteral("nt") : QStringLiteral("tn"));
                // left and right are the SQL types of a and b. The function, the drop and the
                // operator below all take them in this order, and they must agree: CREATE OPERATOR
                // looks its function up by exactly these two types.
                const QString left = numberFirst ? type : QStringLiteral("text");
                const QString right = numberFirst ? QStringLiteral("text") : type;
                // Both sides become numeric, so the body uses numeric's own operator and does not
                // call this one again. The text '9' is then less than 10, although as text it
                // sorts after '10', and '12.0' equals 12. Text that is no number turns into NULL
                // in sqlite_numeric; the comparison is then NULL too, which a WHERE clause takes
                // as no match, for "<>" as much as for "=".
                const QString body = numberFirst ? QStringLiteral("a::numeric %1 kelvra_sqlite.sqlite_numeric(b)").arg(QLatin1String(op.op))
                                                 : QStringLiteral("kelvra_sqlite.sqlite_numeric(a) %1 b::numeric").arg(QLatin1String(op.op));
                // All four values go in with one arg() call, so nothing inside an inserted text is
                // read as another place to fill. For "=" on integer with the text first, the body
                // is kelvra_sqlite.sqlite_numeric(a) = b::numeric. Replacing the function instead
                // of dropping it matters on a second install: the operator made by the first one
                // still depends on it, and PostgreSQL would refuse the drop.
                out << QStringLiteral("CREATE OR REPLACE FUNCTION %1(a %2, b %3) RETURNS boolean LANGUAGE sql IMMUTABLE AS $$ SELECT %4 $$")
                           .arg(fn, left, right, body);
                // CREATE OPERATOR has no OR REPLACE form, so the operator of an earlier install
                // has to go first; IF EXISTS lets the first install pass. There is no CASCADE, so
                // the drop is refused while something in the database, such as a view, depends on
                // the operator.
                out << QStringLiteral("DROP OPERATOR IF EXISTS kelvra_sqlite.%1 (%2, %3)").arg(QLatin1String(op.op), left, right);
                // An operator is known by its name together with both operand types, so this
                // leaves the built-in "=" of two integers or two texts as it is. Queries write the
                // bare symbol, which finds these operators only while kelvra_sqlite is on the
                // session's search path.
                out << QStringLiteral("CREATE OPERATOR kelvra_sqlite.%1 (LEFTARG = %2, RIGHTARG = %3, FUNCTION = %4)")
                           .arg(QLatin1String(op.op), left, right, fn);
            }
        }
    }
    // join() puts the mark between statements only, so one more is added after the last. Without
    // it the final CREATE OPERATOR would run straight into the CREATE TABLE of the block that
    // follows, with not even a semicolon between them.
    return out.join(QStringLiteral("\n;;\n")) + QStringLiteral("\n;;\n");
}

// Realtime changes are captured into each session's own temporary table (server/
// change_log.cpp); a write of a session that has none (another tool, a start before its
// table is made) finds this one, which keeps nothing.
constexpr char kChanges[] = R"SQL(
CREATE TABLE IF NOT EXISTS kelvra_sqlite.kelvra_realtime_changes (
  seq BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, tbl TEXT NOT NULL, kind TEXT NOT NULL, new_row TEXT, old_row TEXT);;
CREATE OR REPLACE RULE keep_nothing AS ON INSERT TO kelvra_sqlite.kelvra_realtime_changes DO INSTEAD NOTHING;;
)SQL";

} // namespace

// Takes no input and reads nothing from the database, so each call gives the same text. Statements
// end in two ways: the generated ones with ";;" on a line of its own, those of the fixed blocks
// with ";;" at the end of their last line. Splitting at the first kind therefore leaves some
// pieces that hold many statements, and these have to be run by a call that accepts several at
// once, as PQexec does.
QString script()
{
    // The schema comes first because every later name is qualified with it. The collation sorts by
    // Brazilian Portuguese rules at ICU's second level, where accents count and case does not; its
    // DO block swallows only duplicate_object, so a second install passes while another failure,
    // such as a server built without ICU, still stops the script. kScalars stands before the
    // generated operators, whose functions call its sqlite_numeric, and kChanges needs nothing but
    // the schema.
    return QStringLiteral("CREATE SCHEMA IF NOT EXISTS kelvra_sqlite\n;;\n")
           + QStringLiteral("DO $$ BEGIN CREATE COLLATION kelvra_sqlite.pt_br (provider = icu, locale = 'pt-BR-u-ks-level2'); "
                            "EXCEPTION WHEN duplicate_object THEN NULL; END $$\n;;\n")
           + QString::fromLatin1(kTimes) + QString::fromLatin1(kJson) + QString::fromLatin1(kScalars) + mixedComparisons()
           + QString::fromLatin1(kChanges);
}

} // namespace kelvra::backend::postgres_compat
