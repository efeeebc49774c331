#pragma once
// Small attempts for the "Meu desempenho" blocks, written one question to a word:
// "r40" right in 40 s, "w61" wrong, "-" blank, then optional marks after slashes
// ("w61/g70c/#geometria"): "g70" a global
// percent estimated from the difficulty, "g70c" one from the community, "d5" a
// difficulty, "#geometria" a group, "s60" the room's percent, "kB" the key, "mA" the
// answer given. Every fixture passes through RoomStats::fromJson and SoloInsights::fromJson.

#include "features/screens/simulations/widgets/history/my_sim/my_sim_view.h"
#include "history_room_support.h"

#include <QStringList>

// Hidden from moc: its raw strings hold unbalanced braces.
#ifndef Q_MOC_RUN
namespace kelvra::test {

struct MySimFixture {
    QString questions;                  // words separated by spaces
    QStringList board{};                // leaderboard entries, as boardEntry reads them
    std::optional<QString> insights = QString();   // extra keys of the insights; none: no insights
    QString result{};                   // extra keys of my_result
};

inline MySimView mySimFixture(const MySimFixture &f)
{
    const QStringList words = f.questions.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList answers, stats, facts;
    int correct = 0;
    for (int i = 0; i < words.size(); ++i) {
        const QStringList marks = words.at(i).split(QLatin1Char('/'));
        const QString head = marks.first();
        const int n = i + 1;
        const QChar outcome = head.at(0);
        const int secs = head.mid(1).toInt();
        QString answer, stat, fact = QStringLiteral(R"("order": %1, "time_spent": %2)").arg(n).arg(secs);
        QString selected;
        bool hasStat = false;
        QString statText = QStringLiteral(R"("question_order": %1)").arg(n);
        for (int m = 1; m < marks.size(); ++m) {
            const QString k = marks.at(m);
            if (k.startsWith(QLatin1Char('g'))) {
                const bool community = k.endsWith(QLatin1Char('c'));
                fact += QStringLiteral(R"(, "global_pct": %1)").arg(k.mid(1, community ? k.size() - 2 : -1));
                if (community)
                    fact += QStringLiteral(R"(, "global_source": "comunidade")");
            } else if (k.startsWith(QLatin1Char('d'))) {
                fact += QStringLiteral(R"(, "difficulty": %1)").arg(k.mid(1));
            } else if (k.startsWith(QLatin1Char('#'))) {
                fact += QStringLiteral(R"(, "group": "%1")").arg(k.mid(1));
            } else if (k.startsWith(QLatin1Char('s'))) {
                hasStat = true;
                statText += QStringLiteral(R"(, "total_answers": 5, "accuracy_pct": %1, "avg_time_seconds": 30)").arg(k.mid(1));
            } else if (k.startsWith(QLatin1Char('k'))) {
                hasStat = true;
                statText += QStringLiteral(R"(, "correct_label": "%1")").arg(k.mid(1));
            } else if (k.startsWith(QLatin1Char('m'))) {
                selected = k.mid(1);
            }
        }
        if (outcome != QLatin1Char('-')) {
            correct += outcome == QLatin1Char('r') ? 1 : 0;
            answer = QStringLiteral(R"({"question_order": %1, "is_correct": %2, "time_spent_seconds": %3%4})")
                         .arg(n)
                         .arg(outcome == QLatin1Char('r') ? "true" : "false")
                         .arg(secs)
                         .arg(selected.isEmpty() ? QString() : QStringLiteral(R"(, "selected_label": ")") + selected + QLatin1Char('"'));
            answers << answer;
        }
        if (hasStat)
            stats << QLatin1Char('{') + statText + QLatin1Char('}');
        facts << QLatin1Char('{') + fact + QLatin1Char('}');
    }
    const int total = int(words.size());
    const int score = total > 0 ? correct * 100 / total : 0;
    QString reply = QStringLiteral(R"({"room": {"id": "r1", "title": "Treino", "duration_seconds": 0},
        "my_result": {"total_questions": %1, "total_correct": %2, "score_pct": %3, "rank": 1%4},
        "my_answers": [%5], "question_stats": [%6], "leaderboard": %7})")
                        .arg(total)
                        .arg(correct)
                        .arg(score)
                        .arg(f.result.isEmpty() ? QString() : QStringLiteral(", ") + f.result)
                        .arg(answers.join(QStringLiteral(", ")), stats.join(QStringLiteral(", ")), boardJson(f.board));
    std::optional<SoloInsights> insights;
    if (f.insights) {
        QString text = QStringLiteral(R"({"questions": [%1])").arg(facts.join(QStringLiteral(", ")));
        if (!f.insights->isEmpty())
            text += QStringLiteral(", ") + *f.insights;
        insights = insightsFrom(text + QLatin1Char('}'));
    }
    return MySimView(roomStatsFrom(reply), std::move(insights));
}

} // namespace kelvra::test
#endif
