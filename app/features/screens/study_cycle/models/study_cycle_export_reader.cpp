// The lenient reader of the cycle exchange document: every value is checked, repaired,
// clamped or capped; only four flaws refuse the file. Files come from other students and
// from AI assistants, so nothing here trusts a type.

#include "features/screens/study_cycle/models/study_cycle_export_file.h"
#include "features/screens/study_cycle/models/study_cycle_visuals.h"
#include "platform/async/clock.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace kelvra {

namespace {

// Caps on what one file may bring in. Lists are cut at their limit and texts are shortened, mostly
// without a warning; a link over its limit is dropped instead.
constexpr int kExportMaxSubjects = 30;
constexpr int kExportMaxTopicsPerSubject = 150;
// Shared by all subjects of the group. Thirty subjects with 150 topics each would pass the two
// caps above with 4500 topics, so StudyCycleExportGroup::fromJson applies this total as well.
constexpr int kExportTopicBudget = 800;
constexpr int kExportMaxCommitments = 7;
constexpr int kExportMaxWindows = 21;
constexpr int kExportMaxDays = 7;
constexpr int kExportLabelMax = 40;
constexpr int kExportSubjectNameMax = 60;
constexpr int kExportTopicNameMax = 80;
constexpr int kExportNoteMax = 280;
constexpr int kExportLinkMax = 300;
constexpr int kExportSignatureMax = 40;
constexpr char kExportDefaultColor[] = "#8B45A3";

// U+FEFF is a format character, not white space, so isSpace() alone would leave a byte order mark
// at the start of a text.
bool isTrimmedAway(QChar c) { return c.isSpace() || c == QChar(0xFEFF); }

// Trimming as the document means it: white space and U+FEFF at both ends.
QString trimmedText(const QString &text)
{
    // The two ends move towards each other and stop when they meet, so a text of nothing but white
    // space gives an empty result.
    qsizetype a = 0, z = text.size();
    while (a < z && isTrimmedAway(text.at(a)))
        ++a;
    while (z > a && isTrimmedAway(text.at(z - 1)))
        --z;
    return text.mid(a, z - a);
}

// The first max units, one fewer when the cut would leave half a surrogate pair.
QString cut(const QString &text, int max)
{
    if (text.size() <= max)
        return text;
    // text.at(max - 1) is the last unit that would be kept. If it is a high surrogate, its partner
    // falls outside: with max 40 and a pair at 39 and 40, only 39 units stay. max must be at least
    // 1.
    const int keep = text.at(max - 1).isHighSurrogate() ? max - 1 : max;
    return text.left(keep);
}

// A value of another type gives an empty text, so callers that compare it with known names treat a
// wrong type like an absent key.
QString jsonText(const Json &v) { return v.is_string() ? QString::fromStdString(v.get_ref<const std::string &>()) : QString(); }

// Raised as std::domain_error, so a caller of StudyCycleExportFile::fromJson that catches only
// StudyCycleImportException will not stop it.
[[noreturn]] void nonFinite() { throw std::domain_error("non-finite number in a cycle file"); }

qint64 saturated(double d)
{
    // NaN and infinity have no integer part and must be stopped before the conversion below.
    if (!std::isfinite(d))
        nonFinite();
    const double t = std::trunc(d);
    // Converting a double outside the 64-bit range is undefined, so both ends are tested first.
    // The literal rounds up to 2^63 as a double, which is why the test is >= and not >. In range,
    // the fraction is cut towards zero: 7.9 gives 7.
    if (t >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (t <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(t);
}

// A number's integer part; a text read as an integer, else as a decimal; else absent.
std::optional<qint64> readInteger(const Json &v)
{
    if (v.is_number_integer()) {
        // The JSON library keeps non-negative integers as unsigned 64-bit values; one above the
        // signed maximum would turn negative in a plain cast, so it stops at the maximum.
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            return u > std::uint64_t(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(u);
        }
        return v.get<qint64>();
    }
    if (v.is_number_float())
        return saturated(v.get<double>());
    if (!v.is_string())
        return std::nullopt;
    const QString text = trimmedText(jsonText(v));
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    // Tried before the decimal route because a double cannot hold each 64-bit integer exactly.
    const qint64 whole = text.toLongLong(&ok, 10);
    if (ok)
        return whole;
    // These exact spellings raise an error like a non-finite number does, while any other word is
    // simply absent.
    if (text == QLatin1String("NaN") || text == QLatin1String("Infinity") || text == QLatin1String("-Infinity")
        || text == QLatin1String("+Infinity"))
        nonFinite();
    static const QRegularExpression kDecimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!kDecimal.match(text).hasMatch()) {
        // Digits alone that overflow the integer range read as a decimal too.
        return std::nullopt;
    }
    const double d = text.toDouble(&ok);
    // A decimal too large for a double comes back as infinity with ok false. It is let through
    // here so that saturated() raises, instead of the value passing as absent.
    if (!ok && !std::isinf(d))
        return std::nullopt;
    return saturated(d);
}

// Clamps in 64 bits before narrowing; the other order could wrap a huge value into the allowed
// range.
int clampedInt(qint64 v, int lo, int hi) { return int(std::clamp<qint64>(v, lo, hi)); }

std::optional<int> readClamped(const Json &object, const char *key, int lo, int hi)
{
    // Absent or unreadable stays absent, but a readable value outside the range moves to the
    // nearest end: a topic size of 9 becomes 4. Json::value() throws when it is not called on an
    // object, so callers must have checked that first.
    const auto v = readInteger(object.value(key, Json()));
    return v ? std::optional<int>(clampedInt(*v, lo, hi)) : std::nullopt;
}

std::optional<QString> exchangeOptionalText(const Json &v)
{
    if (!v.is_string())
        return std::nullopt;
    // A text of white space alone counts as absent, so an optional field never holds an empty
    // string.
    const QString t = trimmedText(jsonText(v));
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

QString truncatedText(const Json &v, int max, const QString &fallback)
{
    QString text;
    if (v.is_string())
        text = jsonText(v);
    else if (!v.is_null())
        text = QString::fromStdString(v.dump(-1, ' ', false, Json::error_handler_t::replace));
    // Trimmed before the cut, so leading white space does not use up the limit.
    text = trimmedText(text);
    if (text.isEmpty())
        return fallback;
    return cut(text, max);
}

int clampWeight(const Json &v, int factor)
{
    const qint64 read = readInteger(v).value_or(6);
    // The product is formed only within half of the 64-bit range, which is enough because factor
    // is 1 or 2. Beyond that the value goes straight to the extreme of its sign, and the clamp
    // brings it to 1 or 10.
    const qint64 scaled = read > std::numeric_limits<qint64>::max() / 2 || read < std::numeric_limits<qint64>::min() / 2
        ? (read > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min())
        : read * factor;
    return clampedInt(scaled, 1, 10);
}

// Picks the allowed value nearest to the one read. A pause of 7 is 2 away from 5 and 3 away from
// 10, so it becomes 5 and the warning reads «a pausa (7 → 5)». A block of 55 lies midway between
// 50 and 60 and becomes 50. The list must not be empty.
std::optional<int> snapped(const Json &v, std::initializer_list<int> allowed, QStringList &warnings, const char *what)
{
    const auto read = readInteger(v);
    // An absent or unreadable value gives no warning, since nothing was replaced.
    if (!read)
        return std::nullopt;
    int best = *allowed.begin();
    for (int a : allowed) {
        if (a == *read)
            return a;
        // Distances in 64 bits: a huge value must not overflow; ties keep the earlier one.
        if (std::abs(qint64(a) - std::clamp<qint64>(*read, -1'000'000'000'000LL, 1'000'000'000'000LL))
            < std::abs(qint64(best) - std::clamp<qint64>(*read, -1'000'000'000'000LL, 1'000'000'000'000LL)))
            best = a;
    }
    warnings << QStringLiteral("%1 (%2 → %3)").arg(QString::fromUtf8(what)).arg(*read).arg(best);
    return best;
}

std::optional<int> validBlockMinutes(const Json &v)
{
    // Unlike snapped(), this drops a value that is not in the list: 40 leaves the subject without
    // a block length of its own, and no warning is added.
    const auto read = readInteger(v);
    if (!read)
        return std::nullopt;
    for (int a : {25, 30, 45, 50, 60, 90})
        if (*read == a)
            return a;
    return std::nullopt;
}

QString colorOrDefault(const Json &v, QStringList &warnings)
{
    const QString text = v.is_string() ? trimmedText(jsonText(v)) : QString();
    // A missing, blank or non-text colour takes the default silently; only a text that is no valid
    // colour is reported as a repair.
    if (text.isEmpty())
        return QString::fromLatin1(kExportDefaultColor);
    static const QRegularExpression kSix(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    static const QRegularExpression kThree(QStringLiteral("^#([0-9A-Fa-f]{3})$"));
    if (kSix.match(text).hasMatch())
        return text.toUpper();
    // The short form doubles each digit, so "#abc" becomes "#AABBCC". Both forms end up as six
    // upper-case digits.
    if (const auto m = kThree.match(text); m.hasMatch()) {
        QString out = QStringLiteral("#");
        for (QChar c : m.captured(1))
            out += QString(2, c.toUpper());
        return out;
    }
    warnings << QStringLiteral("a cor do grupo");
    return QString::fromLatin1(kExportDefaultColor);
}

QString iconOrDefault(const Json &v, QStringList &warnings)
{
    const QString text = v.is_string() ? trimmedText(jsonText(v)) : QString();
    if (text.isEmpty())
        return QStringLiteral("target");
    // The name must match a known icon exactly, case included. As with the colour, only an unknown
    // name is reported, not a missing one.
    for (const StudyCycleIcon &icon : StudyCycleVisuals::icons())
        if (text == QLatin1String(icon.name))
            return text;
    warnings << QStringLiteral("o ícone do grupo");
    return QStringLiteral("target");
}

std::optional<QString> httpsLink(const Json &v)
{
    if (!v.is_string())
        return std::nullopt;
    const QString text = trimmedText(jsonText(v));
    static const QRegularExpression kHttps(QStringLiteral("^https://\\S+$"));
    // A link that is too long is dropped rather than cut, because a shortened address would lead
    // somewhere else. White space inside it or any other scheme drops it too.
    if (text.isEmpty() || text.size() > kExportLinkMax || !kHttps.match(text).hasMatch())
        return std::nullopt;
    return text;
}

bool isOneOf(const QString &text, std::initializer_list<const char *> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char *n) { return text == QLatin1String(n); });
}

// Returns a reference and copies nothing, so the object must outlive the result. The static null
// stands in for a missing key or a parent that is no object, which lets callers chain lookups
// without checks.
const Json &member(const Json &object, const char *key)
{
    static const Json kNull;
    if (!object.is_object())
        return kNull;
    const auto it = object.find(key);
    return it == object.end() ? kNull : *it;
}

} // namespace

std::optional<StudyCycleExportCommitment> StudyCycleExportCommitment::tryParse(const Json &value, const QString &defaultFrequency)
{
    if (!value.is_object())
        return std::nullopt;
    const auto weekday = readInteger(member(value, "weekday"));
    const auto minutes = readInteger(member(value, "minutes"));
    // A weekday outside 0..6 drops the whole entry, since clamping would move the commitment to
    // another day. Minutes are only clamped: 5 becomes 15 and 500 becomes 360.
    if (!weekday || *weekday < 0 || *weekday > 6 || !minutes)
        return std::nullopt;
    StudyCycleExportCommitment c;
    c.weekday = int(*weekday);
    c.minutes = clampedInt(*minutes, 15, 360);
    const QString intent = jsonText(member(value, "intent"));
    c.intent = isOneOf(intent, {"teoria", "questoes", "revisao", "correcao", "resumo", "simulado"}) ? intent : QStringLiteral("questoes");
    const QString frequency = jsonText(member(value, "frequency"));
    // The caller's default replaces a missing or unknown frequency: weekly for a subject's
    // commitments, auto for the exam event.
    c.frequency = isOneOf(frequency, {"weekly", "biweekly", "monthly", "auto"}) ? frequency : defaultFrequency;
    return c;
}

StudyCycleExportTopic StudyCycleExportTopic::fromJson(const Json &object, int factor)
{
    StudyCycleExportTopic t;
    // A readable size wins. Without one, the size is derived from the difficulty, brought to the
    // 1..10 scale first: 4 in a file on the five-point scale becomes 8, hence size 3. Size and
    // priority themselves are never scaled by factor.
    if (const auto size = readClamped(object, "size", 1, 4))
        t.size = *size;
    else if (object.contains("difficulty")) {
        const int d = clampWeight(member(object, "difficulty"), factor);
        t.size = d <= 3 ? 1 : d <= 6 ? 2 : d <= 8 ? 3 : 4;
    }
    if (const auto priority = readClamped(object, "priority", 1, 3))
        t.priority = *priority;
    else if (object.contains("weight")) {
        const int w = clampWeight(member(object, "weight"), factor);
        // Weights 1 to 4 give priority 1, 5 to 7 give 2, and 8 to 10 give 3.
        t.priority = w <= 4 ? 1 : w <= 7 ? 2 : 3;
    }
    // Only a text counts as a note; unlike the name, a number or list is not turned into one.
    const QString note = trimmedText(jsonText(member(object, "note")));
    if (!note.isEmpty())
        t.note = cut(note, kExportNoteMax);
    t.name = truncatedText(member(object, "name"), kExportTopicNameMax, QStringLiteral("Conteúdo"));
    t.link = httpsLink(member(object, "link"));
    const Json &archived = member(object, "archived");
    // Accepts the boolean or the exact text "true"; anything else, the number 1 included, leaves
    // the topic active.
    t.archived = (archived.is_boolean() && archived.get<bool>()) || jsonText(archived) == QLatin1String("true");
    return t;
}

StudyCycleExportSubject StudyCycleExportSubject::fromJson(const Json &object, int factor)
{
    StudyCycleExportSubject s;
    const Json &topics = member(object, "topics");
    if (topics.is_array()) {
        for (const Json &t : topics) {
            // Counts accepted topics, so entries that are no objects are skipped without using up
            // the cap.
            if (s.topics.size() >= kExportMaxTopicsPerSubject)
                break;
            if (t.is_object())
                s.topics << StudyCycleExportTopic::fromJson(t, factor);
        }
    }
    s.name = truncatedText(member(object, "name"), kExportSubjectNameMax, QStringLiteral("Matéria"));
    s.weight = clampWeight(member(object, "weight"), factor);
    s.difficulty = clampWeight(member(object, "difficulty"), factor);
    s.lockedMinutesWeek = readClamped(object, "lockedMinutesWeek", 15, 3000);
    s.sessionsPerRound = readClamped(object, "sessionsPerRound", 1, 20);
    s.blockMinutes = validBlockMinutes(member(object, "blockMinutes"));
    // The only phase stored is 2. Any other value, or none, leaves the field absent.
    if (readInteger(member(object, "examPhase")) == 2)
        s.examPhase = 2;
    const Json &commitments = member(object, "commitments");
    if (commitments.is_array()) {
        int seen = 0;
        for (const Json &c : commitments) {
            // Counts each entry looked at, rejected ones too, so a valid commitment after the
            // seventh position is not read.
            if (seen++ >= kExportMaxCommitments)
                break;
            if (auto parsed = StudyCycleExportCommitment::tryParse(c))
                s.commitments << *parsed;
        }
    }
    return s;
}

StudyCycleExportGroup StudyCycleExportGroup::fromJson(const Json &object, int factor)
{
    StudyCycleExportGroup g;
    const QString focus = exchangeOptionalText(member(object, "focusKind")).value_or(QString());
    g.focusKind = isOneOf(focus, {"olympiad", "enem", "custom"}) ? focus : QStringLiteral("custom");
    const Json &subjects = member(object, "subjects");
    if (subjects.is_array()) {
        for (const Json &s : subjects) {
            if (g.subjects.size() >= kExportMaxSubjects)
                break;
            if (s.is_object())
                g.subjects << StudyCycleExportSubject::fromJson(s, factor);
        }
    }
    // Spent in file order. With subjects of 150 topics each, five use 750, the sixth is cut to 50,
    // and the subjects after it are removed whole, even those without topics.
    int budget = kExportTopicBudget;
    for (qsizetype i = 0; i < g.subjects.size(); ++i) {
        if (budget < 1) {
            g.subjects.resize(i);
            break;
        }
        QList<StudyCycleExportTopic> &topics = g.subjects[i].topics;
        if (topics.size() > budget)
            topics.resize(budget);
        budget -= int(topics.size());
    }
    g.label = truncatedText(member(object, "label"), kExportLabelMax, QStringLiteral("Meu ciclo"));
    // The olympiad id is kept only for that focus, so another kind of group never carries one.
    if (g.focusKind == QLatin1String("olympiad"))
        g.focusOlympiadId = exchangeOptionalText(member(object, "focusOlympiadId"));
    // The icon is read before the colour because both append to the same list, and that order is
    // the one the student reads.
    g.iconName = iconOrDefault(member(object, "iconName"), g.fixes);
    g.colorHex = colorOrDefault(member(object, "colorHex"), g.fixes);
    g.templateSlug = exchangeOptionalText(member(object, "templateSlug"));
    const Json &target = member(object, "targetDate");
    if (!target.is_null()) {
        // A date alone and a date with a time both give the day. A text that is neither leaves the
        // target absent, without a warning.
        const QString text = truncatedText(target, 64, QString());
        QDate d = QDate::fromString(text, Qt::ISODate);
        if (!d.isValid())
            d = QDateTime::fromString(text, Qt::ISODateWithMs).date();
        if (d.isValid())
            g.targetDate = d;
    }
    const Json &weight = member(object, "weight");
    g.weight = weight.is_null() ? clampedInt(qint64(5) * factor, 1, 10) : clampWeight(weight, factor);
    const QString mode = jsonText(member(object, "mode"));
    g.mode = isOneOf(mode, {"lista", "rodizio", "planejado"}) ? mode : QStringLiteral("planejado");
    // Only the exact text "off" switches the phases off; every other value means auto.
    g.phaseMode = jsonText(member(object, "phaseMode")) == QLatin1String("off") ? QStringLiteral("off") : QStringLiteral("auto");
    g.examMinutes = readClamped(object, "examMinutes", 15, 360);
    g.examEvent = StudyCycleExportCommitment::tryParse(member(object, "examEvent"), QStringLiteral("auto"));
    return g;
}

StudyCycleExportPreferences StudyCycleExportPreferences::fromJson(const Json &object, QStringList &warnings)
{
    StudyCycleExportPreferences p;
    // The warnings follow the order of these calls. The start of the day is the exception: it is
    // clamped to 0..1439 without a warning.
    p.blockMinutes = snapped(member(object, "blockMinutes"), {25, 30, 45, 50, 60, 90}, warnings, "a duração do bloco");
    p.breakMinutes = snapped(member(object, "breakMinutes"), {5, 10, 15, 20}, warnings, "a pausa");
    p.dayStartMinute = readClamped(object, "dayStartMinute", 0, 1439);
    p.reviewMinutes = snapped(member(object, "reviewMinutes"), {10, 15, 20, 30}, warnings, "a revisão curta");
    p.sessionGroupBlocks = snapped(member(object, "sessionGroupBlocks"), {1, 2, 3, 4}, warnings, "os blocos seguidos");
    return p;
}

StudyCycleExportFile StudyCycleExportFile::fromJson(const Json &object, const QStringList &warnings)
{
    if (jsonText(member(object, "format")) != QLatin1String("kvx"))
        throw StudyCycleImportException(QStringLiteral("Esse arquivo não é um .kvx válido."));
    // A missing or unreadable version becomes 0 and is refused by the range check.
    const qint64 version = readInteger(member(object, "version")).value_or(0);
    if (version < 1 || version > 3)
        throw StudyCycleImportException(QStringLiteral("Esse arquivo foi criado por uma versão do Kelvra que não reconhecemos."));
    StudyCycleExportFile f;
    f.version = int(version);
    // A file that names no scale is taken as five-point in version 1 and ten-point later.
    const qint64 scale = readInteger(member(object, "scale")).value_or(version == 1 ? 5 : 10);
    f.scale = clampedInt(scale, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    // Weights on a scale up to 5 are doubled to reach 1..10, so 3 becomes 6. The unclamped scale
    // is used here; f.scale only records it.
    const int factor = scale > 5 ? 1 : 2;
    const Json &group = member(object, "group");
    if (!group.is_object())
        throw StudyCycleImportException(QStringLiteral("O arquivo não tem um grupo válido dentro dele."));
    f.group = StudyCycleExportGroup::fromJson(group, factor);
    // Checked after reading, so a list whose entries are all no objects is refused like an empty
    // one.
    if (f.group.subjects.isEmpty())
        throw StudyCycleImportException(QStringLiteral("Esse arquivo não tem nenhuma matéria/conteúdo para importar."));

    // Routine keys may sit in a "routine" object or directly at the top level; without such an
    // object the document itself is searched.
    const Json &routine = member(object, "routine").is_object() ? member(object, "routine") : object;
    if (const Json &windows = member(routine, "windows"); windows.is_array()) {
        QList<StudyWindow> list;
        for (const Json &w : windows) {
            if (list.size() >= kExportMaxWindows)
                break;
            if (w.is_object())
                list << StudyWindow::fromJson(w);
        }
        // An empty list is still stored, so "windows given but none" stays distinct from "no
        // windows in the file". The same holds for dailyMinutes.
        f.windows = list;
    }
    if (const Json &days = member(routine, "dailyMinutes"); days.is_array()) {
        QList<StudyAvailabilityDay> list;
        for (const Json &d : days) {
            if (list.size() >= kExportMaxDays)
                break;
            if (!d.is_object())
                continue;
            // Minutes are held to 0..960, sixteen hours a day. Repeated weekdays are kept as
            // separate entries and not merged here.
            list << StudyAvailabilityDay{clampedInt(readInteger(member(d, "weekday")).value_or(0), 0, 6),
                                         clampedInt(readInteger(member(d, "minutes")).value_or(0), 0, 960)};
        }
        f.dailyMinutes = list;
    }
    // Must come before the preferences are read: they append to this same list, and a later
    // assignment would erase their warnings.
    f.readFixes = warnings;
    if (const Json &prefs = member(routine, "preferences"); prefs.is_object())
        f.preferences = StudyCycleExportPreferences::fromJson(prefs, f.readFixes);
    f.exportedWith = exchangeOptionalText(member(object, "exportedWith"));
    const Json &at = member(object, "exportedAt");
    const QDateTime when = at.is_null() ? QDateTime() : QDateTime::fromString(truncatedText(at, 64, QString()), Qt::ISODateWithMs);
    // A missing or unreadable time falls back to the current local time, so exportedAt is set
    // either way.
    f.exportedAt = when.isValid() ? when : Clock::now().toLocalTime();
    if (const auto by = exchangeOptionalText(member(object, "exportedBy")))
        f.exportedBy = cut(*by, kExportSignatureMax);
    return f;
}

} // namespace kelvra
