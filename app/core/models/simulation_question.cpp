/*
 * Converts a simulation question from and to JSON and gathers the addresses of its pictures.
 * fromJson reads the plain fields itself and passes alternatives and assets to their own parsers;
 * a failure at any depth throws out of it and no question results. toJson writes keys that
 * fromJson reads, so its output can be parsed again. imageUrls works on the filled record alone.
 */
#include "core/models/simulation_question.h"

#include "core/models/sim_json.h"
#include "core/models/simulation_parse_error.h"

#include <QRegularExpression>
#include <QSet>

namespace kelvra {

namespace {

// A Markdown image's link target: without an opening angle bracket, up to a closing
// parenthesis, a blank or a closing angle bracket.
const QRegularExpression &markdownImage()
{
    // Built once, on the first call. Group 1 is the target without its title: ![fig](<pic.png>
    // "Title") gives pic.png.
    static const QRegularExpression pattern(QStringLiteral("!\\[[^\\]]*\\]\\(\\s*<?([^)\\s>]+)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

void addMarkdownImages(QStringList &out, const QString &text)
{
    // A plain search for the image mark spares texts without pictures the pattern match.
    if (!text.contains(QLatin1String("![")))
        return;
    auto it = markdownImage().globalMatch(text);
    while (it.hasNext())
        out << it.next().captured(1);
}

// One element that is not a text fails the whole question; the answer key's file list skips such
// elements instead.
QStringList questionTextList(const Json &json, const char *key)
{
    QStringList out;
    for (const Json &e : sim_json::list(json, key)) {
        if (!e.is_string())
            throw SimulationParseError(QStringLiteral("\"%1\" must hold texts").arg(QLatin1String(key)));
        out << e.get<QString>();
    }
    return out;
}

// Elements are passed on unchecked, so Record::fromJson must itself refuse a value that is not an
// object. Such an element fails the list, where sim_json::recordList would skip it.
template<typename Record>
QList<Record> questionRecords(const Json &json, const char *key)
{
    QList<Record> out;
    for (const Json &e : sim_json::list(json, key))
        out << Record::fromJson(e);
    return out;
}

} // namespace

SimulationQuestion SimulationQuestion::fromJson(const Json &json)
{
    sim_json::requireObject(json, "a question");
    SimulationQuestion q;
    q.id = sim_json::asText(json, "id");
    q.order = sim_json::integer(json, "order", 0);
    q.statement = sim_json::text(json, "statement", QString());
    q.year = sim_json::integer(json, "year", 0);
    q.level = sim_json::integer(json, "level", 0);
    q.stage = sim_json::integer(json, "stage", 0);
    q.questionType = sim_json::text(json, "question_type", QStringLiteral("objetiva"));
    q.difficulty = sim_json::integer(json, "difficulty", 5);
    q.olympiadId = sim_json::text(json, "olympiad_id", QString());
    // "simulation_type" wins when both keys hold a value; a null there lets "question_source"
    // through. toJson writes only "question_source", so a question read back from its output takes
    // the second branch.
    const char *sourceKey = sim_json::present(json, "simulation_type") ? "simulation_type" : "question_source";
    q.source = sim_json::text(json, sourceKey, QStringLiteral("olympiad"));
    q.discipline = sim_json::optionalText(json, "discipline");
    q.language = sim_json::optionalText(json, "language");
    q.files = questionTextList(json, "files");
    q.alternatives = questionRecords<SimulationAlternative>(json, "alternatives");
    q.assets = questionRecords<SimulationAsset>(json, "assets");
    return q;
}

Json SimulationQuestion::toJson() const
{
    Json out = Json::object();
    out["id"] = id;
    out["order"] = order;
    out["statement"] = statement;
    out["year"] = year;
    out["level"] = level;
    out["stage"] = stage;
    out["question_type"] = questionType;
    out["difficulty"] = difficulty;
    out["olympiad_id"] = olympiadId;
    out["question_source"] = source;
    // An absent text is written as null, which optionalText reads back as absent.
    out["discipline"] = discipline ? Json(*discipline) : Json(nullptr);
    out["language"] = language ? Json(*language) : Json(nullptr);
    Json fileList = Json::array();
    for (const QString &f : files)
        fileList.push_back(f);
    out["files"] = std::move(fileList);
    Json alternativeList = Json::array();
    for (const SimulationAlternative &a : alternatives)
        alternativeList.push_back(a.toJson());
    out["alternatives"] = std::move(alternativeList);
    Json assetList = Json::array();
    for (const SimulationAsset &a : assets)
        assetList.push_back(a.toJson());
    out["assets"] = std::move(assetList);
    return out;
}

// Collects candidates with repeats in the order statement, files, assets, alternatives, then
// filters them. That order decides the order of the result.
QStringList SimulationQuestion::imageUrls() const
{
    QStringList found;
    addMarkdownImages(found, statement);
    for (const QString &f : files) {
        if (!f.isEmpty())
            found << f;
    }
    for (const SimulationAsset &a : assets) {
        if (a.isImage())
            found << a.url;
    }
    // Each alternative gives its own picture first, then the pictures inside its text.
    for (const SimulationAlternative &a : alternatives) {
        if (a.imageUrl && !a.imageUrl->isEmpty())
            found << *a.imageUrl;
        if (a.text)
            addMarkdownImages(found, *a.text);
    }
    // The list keeps the order and the set only answers whether an address was seen: a, b, a comes
    // out as a, b.
    QStringList out;
    QSet<QString> seen;
    for (const QString &url : std::as_const(found)) {
        // Drops relative paths and empty asset addresses too, which the loops above let in. The
        // prefix test is case-sensitive and also accepts "https".
        if (url.startsWith(QLatin1String("http")) && !seen.contains(url)) {
            seen.insert(url);
            out << url;
        }
    }
    return out;
}

} // namespace kelvra
