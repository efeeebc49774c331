/*
 * Reads olympiad rows strictly, writes them back, and folds rows sharing an id into one option.
 * Parsing accepts both a subject list and a single subject, so a row of either shape ends up with
 * the same set for mergeRows to join.
 */
#include "features/screens/questions/models/olympiad_option.h"

#include "core/models/question_json.h"
#include "core/models/question_parse_error.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace qj = question_json;

namespace {
// A list of numbers, each as an integer; absent or null gives nothing.
QList<qint64> numbers(const Json &json, const char *key)
{
    QList<qint64> out;
    if (!qj::present(json, key))
        return out;
    const Json &list = json.at(key);
    if (!list.is_array())
        throw QuestionParseError(QStringLiteral("\"%1\" must be a list").arg(QLatin1String(key)));
    for (const Json &v : list) {
        if (!v.is_number())
            throw QuestionParseError(QStringLiteral("\"%1\" must hold numbers").arg(QLatin1String(key)));
        // Fractions are cut toward zero: 2021.9 becomes 2021.
        out << (v.is_number_integer() ? v.get<qint64>() : qint64(std::trunc(v.get<double>())));
    }
    return out;
}

Json toList(const auto &values)
{
    // Starts as an array so that no values are written as [] and not as null.
    Json out = Json::array();
    for (const auto &v : values)
        out.push_back(v);
    return out;
}
} // namespace

OlympiadOption OlympiadOption::fromJson(const Json &json)
{
    OlympiadOption o;
    o.id = qj::requiredText(json, "id");
    o.name = qj::requiredText(json, "name");
    o.shortName = qj::requiredText(json, "short_name");
    o.slug = qj::optionalText(json, "slug").value_or(QString());
    if (qj::present(json, "subject_ids")) {
        const Json &ids = json.at("subject_ids");
        if (!ids.is_array())
            throw QuestionParseError(QStringLiteral("\"subject_ids\" must be a list"));
        for (const Json &id : ids) {
            if (!id.is_string())
                throw QuestionParseError(QStringLiteral("\"subject_ids\" must hold texts"));
            o.subjectIds.insert(id.get<QString>());
        }
    }
    // The single subject joins after the list: ["a","b"] with "c" gives a, b, c, and a repeat is
    // dropped. Unlike the list, a value of another type is skipped without an error.
    if (const auto single = json.find("subject_id"); single != json.end() && single->is_string())
        o.subjectIds.insert(single->get<QString>());
    for (qint64 level : numbers(json, "levels"))
        o.levels.insert(level);
    o.years = numbers(json, "years");
    return o;
}

Json OlympiadOption::toJson() const
{
    return Json{{"id", id},
                {"name", name},
                {"short_name", shortName},
                {"slug", slug},
                {"subject_ids", toList(subjectIds.values())},
                {"levels", toList(levels.values())},
                {"years", toList(years)}};
}

OlympiadOption OlympiadOption::standIn(const QString &id)
{
    // Subjects, levels, years and slug stay empty, since nothing but the id is known.
    OlympiadOption o;
    o.id = id;
    o.name = id;
    o.shortName = id;
    return o;
}

QList<OlympiadOption> OlympiadOption::mergeRows(const QList<OlympiadOption> &rows)
{
    QList<OlympiadOption> out;
    // Maps each id to its position in out. A position stays valid when appending makes the list
    // reallocate, which a pointer to the element would not.
    QHash<QString, qsizetype> at;
    for (const OlympiadOption &row : rows) {
        const auto known = at.constFind(row.id);
        if (known == at.constEnd()) {
            at.insert(row.id, out.size());
            // The first row supplies the name, short name and slug; those of later rows with the
            // same id are ignored.
            out << row;
            continue;
        }
        OlympiadOption &stored = out[*known];
        for (const QString &s : row.subjectIds)
            stored.subjectIds.insert(s);
        for (qint64 l : row.levels)
            stored.levels.insert(l);
        QList<qint64> years;
        // Stored [2021, 2019] with a row's [2022, 2021] collects 2021, 2019, 2022, which the sort
        // below turns into 2022, 2021, 2019.
        for (qint64 y : stored.years + row.years) {
            if (!years.contains(y))
                years << y;
        }
        std::sort(years.begin(), years.end(), std::greater<>());
        stored.years = years;
    }
    return out;
}

} // namespace kelvra
