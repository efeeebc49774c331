/*
 * Converts between a question bank link and its parameters. Reading splits and decodes the query
 * into a table, then turns each comma-separated list into a set through a reader for its type.
 * Writing goes the other way: sets become joined key texts, collected as key and value pairs and
 * percent-encoded at the very end. The key names and key texts on both sides must stay in step, or
 * a written link would not read back to the same filter.
 */
#include "features/screens/questions/models/questions_route_params.h"

#include "core/models/query_component.h"
#include "core/models/question_json.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

namespace kelvra {

namespace qj = question_json;

namespace {

// Decoded query values; the first occurrence of a key wins, as in the router.
QHash<QString, QString> decodedQuery(const QUrl &location)
{
    QHash<QString, QString> out;
    // Kept encoded until the split is done: an encoded "&" or "=" inside a value would otherwise
    // be taken for a separator.
    const QString query = location.query(QUrl::FullyEncoded);
    for (const QString &pair : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        // Only the first "=" separates, so later ones belong to the value. A pair without "=" is
        // still recorded, with a null value, and so counts as present in fromUri.
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        const QString key = decodeQueryComponent(eq < 0 ? pair : pair.left(eq));
        const QString value = eq < 0 ? QString() : decodeQueryComponent(pair.mid(eq + 1));
        if (!out.contains(key))
            out.insert(key, value);
    }
    return out;
}

// The trimmed items of a list value; none for an absent or empty value.
QStringList items(const QHash<QString, QString> &query, const char *key)
{
    const QString value = query.value(QString::fromLatin1(key));
    if (value.isEmpty())
        return {};
    QStringList out;
    // Decoding has already happened, so a comma that was percent-encoded in the link splits the
    // list too. Empty items are kept here and left to the reader.
    for (const QString &item : value.split(QLatin1Char(',')))
        out << item.trimmed();
    return out;
}

template<typename T, typename Read>
OrderedSet<T> readSet(const QHash<QString, QString> &query, const char *key, Read read)
{
    OrderedSet<T> out;
    for (const QString &item : items(query, key)) {
        // An item the reader refuses is skipped without losing the rest: "level=1,9,3" gives
        // levels 1 and 3.
        if (const std::optional<T> v = read(item))
            out.insert(*v);
    }
    return out;
}

std::optional<qint64> decimal(const QString &item)
{
    return question_json::parseDecimal(item);
}

template<typename T, typename KeyText>
std::optional<QString> linkValue(const OrderedSet<T> &set, KeyText keyText)
{
    // nullopt makes toQueryString leave the key out, instead of writing it with an empty value.
    if (set.isEmpty())
        return std::nullopt;
    QStringList texts;
    // Members keep their insertion order here, unlike in the filter's cache key, so the same
    // choices made in another order can give another link.
    for (const T &v : set)
        texts << keyText(v);
    return texts.join(QLatin1Char(','));
}

} // namespace

const QuestionsRouteParams &QuestionsRouteParams::defaults()
{
    static const QuestionsRouteParams none;
    return none;
}

QuestionsRouteParams QuestionsRouteParams::fromUri(const QUrl &location)
{
    const QHash<QString, QString> q = decodedQuery(location);
    QuestionsRouteParams p;
    QuestionFilterState &f = p.filter;
    f.selectedLevels = readSet<OlympiadLevel>(q, "level", [](const QString &i) {
        const auto n = decimal(i);
        return n ? OlympiadLevelExt::fromDbInt(*n) : std::nullopt;
    });
    // Any number of a band selects the whole band: "difficulty=1" gives facil, which toQueryString
    // writes back as 3.
    f.selectedDifficulties = readSet<OlympiadDifficulty>(q, "difficulty", [](const QString &i) {
        const auto n = decimal(i);
        return n ? OlympiadDifficultyExt::fromDbValue(*n) : std::nullopt;
    });
    f.selectedStatuses = readSet<QuestionStatus>(q, "status", QuestionStatusExt::fromKey);
    f.selectedQuestionTypes = readSet<QuestionType>(q, "type", QuestionTypeExt::fromKey);
    f.selectedStages = readSet<OlympiadStage>(q, "stage", [](const QString &i) {
        const auto n = decimal(i);
        return n ? OlympiadStageExt::fromDbInt(*n) : std::nullopt;
    });
    // Ids are not checked against known olympiads or subjects; only empty items, as from "a,,b",
    // are dropped.
    const auto idItem = [](const QString &i) { return i.isEmpty() ? std::nullopt : std::optional<QString>(i); };
    f.selectedOlympiadIds = readSet<QString>(q, "olympiad", idItem);
    f.selectedSubjectIds = readSet<QString>(q, "subject", idItem);
    f.selectedYears = readSet<qint64>(q, "year", decimal);

    // Presence decides, not content: "id=" sets an empty id, which still counts as a focus in
    // isEmpty. An empty search is stored as well, but hasSearch ignores it.
    if (q.contains(QStringLiteral("id")))
        p.focusedQuestionId = q.value(QStringLiteral("id"));
    if (q.contains(QStringLiteral("search")))
        p.search = q.value(QStringLiteral("search"));
    p.attach = q.value(QStringLiteral("attach")) == QLatin1String("1");
    const auto limit = decimal(q.value(QStringLiteral("limit")));
    // Clamped as a 64-bit number before narrowing, so a huge value becomes 3 instead of wrapping.
    // 0 becomes 1, and an unreadable value gives 1.
    p.limit = limit ? int(std::clamp<qint64>(*limit, 1, 3)) : 1;
    return p;
}

QString QuestionsRouteParams::toQueryString() const
{
    QList<std::pair<const char *, QString>> pairs;
    if (focusedQuestionId)
        pairs.append({"id", *focusedQuestionId});
    if (hasSearch())
        pairs.append({"search", *search});
    // The limit travels only with attach; without it, a limit of 2 is not written and reads back
    // as 1.
    if (attach) {
        pairs.append({"attach", QStringLiteral("1")});
        pairs.append({"limit", QString::number(limit)});
    }
    const auto add = [&](const char *key, const std::optional<QString> &value) {
        if (value)
            pairs.append({key, *value});
    };
    const auto id = [](const QString &s) { return s; };
    add("olympiad", linkValue(filter.selectedOlympiadIds, id));
    add("subject", linkValue(filter.selectedSubjectIds, id));
    add("level", linkValue(filter.selectedLevels, OlympiadLevelExt::keyText));
    add("difficulty", linkValue(filter.selectedDifficulties, OlympiadDifficultyExt::keyText));
    add("year", linkValue(filter.selectedYears, [](qint64 y) { return QString::number(y); }));
    add("type", linkValue(filter.selectedQuestionTypes, QuestionTypeExt::keyText));
    add("stage", linkValue(filter.selectedStages, OlympiadStageExt::keyText));
    add("status", linkValue(filter.selectedStatuses, QuestionStatusExt::keyText));
    if (pairs.isEmpty())
        return QStringLiteral("/questions");
    QStringList parts;
    // The whole joined list is encoded as one value, commas included, and fromUri decodes it
    // before splitting.
    for (const auto &[key, value] : pairs)
        parts << encodeQueryComponent(QString::fromLatin1(key)) + QLatin1Char('=') + encodeQueryComponent(value);
    return QStringLiteral("/questions?") + parts.join(QLatin1Char('&'));
}

QuestionsRouteParams QuestionsRouteParams::copyWith(const Changes &c) const
{
    QuestionsRouteParams p = *this;
    if (c.focusedQuestionId)
        p.focusedQuestionId = c.focusedQuestionId;
    // Runs after the new id is assigned, which is what lets the clear flag win; the search below
    // follows the same order.
    if (c.clearFocused)
        p.focusedQuestionId.reset();
    if (c.search)
        p.search = c.search;
    if (c.clearSearch)
        p.search.reset();
    if (c.filter)
        p.filter = *c.filter;
    return p;
}

} // namespace kelvra
