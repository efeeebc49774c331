/*
 * Writes a handful of finished results by hand as JSON and turns each into a model with
 * SimulationResultModel::fromJson, so the samples pass through the model's own parser. Patterns of
 * letters become answer lists and small helpers build the podium rows, both nested into the record
 * before parsing. Nothing is computed across fields: changing a pattern leaves the totals and the
 * score as typed. The sample names end up in picture file names, and render_results picks its
 * podium by position, so names and order both matter to callers.
 */
#pragma once
// Result records for the results screen's pictures and figures: a solo high score, a
// podium with the student's own row, a duel won and one lost, and an ENEM result with
// its area breakdown; and the screen's body built from one without a backend.

#include "features/screens/simulations/models/simulation_result_model.h"
#include "features/screens/simulations/screens/simulation_result_layouts.h"
#include "platform/json/json.h"

#include <QString>
#include <utility>
#include <vector>

namespace kelvra::bench {

// One letter per question: r is right, a dash is unanswered and anything else is wrong. "rw-r"
// gives question 1 right, 2 wrong and 4 right.
inline Json sampleAnswers(const char *pattern, const QStringList &areas = {})
{
    Json list = Json::array();
    const QString marks = QString::fromLatin1(pattern);
    for (qsizetype i = 0; i < marks.size(); ++i) {
        // A blank leaves no entry but still uses up its number, so later answers keep their true
        // positions.
        if (marks.at(i) == QLatin1Char('-'))
            continue;
        Json a{{"question_number", qint64(i) + 1}, {"is_correct", marks.at(i) == QLatin1Char('r')}};
        // Areas are dealt out in turn by position: with four of them, question 5 gets the first
        // again. Without areas the key is left out.
        if (!areas.isEmpty())
            a["discipline"] = areas.at(i % areas.size());
        list.push_back(a);
    }
    return list;
}

// The row has no rank of its own; the samples list their rows from first place down. me marks the
// student's row.
inline Json podiumEntry(const char *id, const char *name, int pct, int secs, bool me = false)
{
    return Json{{"user_id", id}, {"name", name}, {"score_pct", pct}, {"time_spent", secs}, {"is_me", me}};
}

// name → record.
inline std::vector<std::pair<QString, SimulationResultModel>> resultSamples()
{
    // New samples belong at the end, as render_results reads index 1 as the podium.
    std::vector<std::pair<QString, SimulationResultModel>> out;
    Json solo{{"room_title", "Treino de Física"}, {"total", 10}, {"correct", 9}, {"score_pct", 90}, {"time_spent", 1325},
              {"answers", sampleAnswers("rrrrrrrrrw")}, {"xp_earned", 65}, {"medal", "gold"}, {"expected_pct", 62}, {"members_total", 1}};
    out.emplace_back(QStringLiteral("solo-high"), SimulationResultModel::fromJson(solo));
    // None of the three podium rows is the student's. Her fifth place of twelve is given only by
    // the standing.
    Json podium{{"room_title", "Turma 3º B — Química"}, {"total", 20}, {"correct", 11}, {"score_pct", 55}, {"time_spent", 2410},
                {"answers", sampleAnswers("rrwrrw-rrwrwrr-rwrrw")}, {"xp_earned", 75}, {"expected_pct", 58}, {"members_total", 12},
                {"standing", Json{{"rank", 5}, {"ranked_total", 12},
                                  {"podium", Json::array({podiumEntry("", "Ana Lima", 90, 1800), podiumEntry("", "Bruno", 85, 2000),
                                                          podiumEntry("", "Carla", 80, 1900)})}}}};
    out.emplace_back(QStringLiteral("podium-own-row"), SimulationResultModel::fromJson(podium));
    Json won{{"room_title", "Duelo de Matemática"}, {"mode", "duel"}, {"total", 10}, {"correct", 8}, {"score_pct", 80},
             {"time_spent", 640}, {"answers", sampleAnswers("rrrwrrrrw-")}, {"xp_earned", 60}, {"members_total", 2}, {"medal", "silver"},
             {"standing", Json{{"rank", 1}, {"ranked_total", 2},
                               {"podium", Json::array({podiumEntry("", "Você", 80, 640, true), podiumEntry("", "Diego", 60, 700)})}}}};
    out.emplace_back(QStringLiteral("duel-won"), SimulationResultModel::fromJson(won));
    // A copy of the won duel, so the title, total, time and experience points stay equal and only
    // the outcome differs.
    Json lost = won;
    lost["score_pct"] = 60;
    lost["correct"] = 6;
    lost["answers"] = sampleAnswers("rrwwrrwrr-");
    // Replaces the whole standing, since both the rank and the order of the rows change.
    lost["standing"] = Json{{"rank", 2}, {"ranked_total", 2}, {"score_tie", false},
                            {"podium", Json::array({podiumEntry("", "Diego", 80, 600), podiumEntry("", "Você", 60, 640, true)})}};
    // The copy brought the winner's silver medal along; erasing the key leaves this result without
    // one.
    lost.erase("medal");
    out.emplace_back(QStringLiteral("duel-lost"), SimulationResultModel::fromJson(lost));
    // Thirty questions over four areas do not divide evenly: the first two areas get eight
    // positions each, the last two seven. The score is 19 of 30, or 63 percent.
    Json enem{{"room_title", "ENEM — 1º dia"}, {"simulation_type", "enem"}, {"total", 30}, {"correct", 19}, {"score_pct", 63},
              {"time_spent", 5400}, {"timed_out", true}, {"xp_earned", 115}, {"expected_pct", 55}, {"members_total", 1},
              {"answers", sampleAnswers("rrwrrrwrr-rwrrrwrr-rrwrwrrrw-r", {"linguagens", "ciencias-humanas", "ciencias-natureza", "matematica"})}};
    out.emplace_back(QStringLiteral("enem"), SimulationResultModel::fromJson(enem));
    return out;
}

} // namespace kelvra::bench
