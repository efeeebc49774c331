#pragma once
// Two room blocks about single questions. The rundown ("O que derrubou a sala"): the
// class's accuracy on every question as bars in accuracy bands, the student's outcome in
// each tooltip, the class mean as the average line and one sentence on the hardest
// question. The head-to-head ("Você contra a sala"): the questions where the student went
// against the rest of the room (duels), won and lost, with one sentence of advice.
// Both read the student's answers by question number.

#include "features/screens/simulations/models/room_stats.h"
#include "features/screens/simulations/widgets/history/ui/stats_chart_records.h"

#include <QList>
#include <QWidget>
#include <optional>

namespace kelvra {

// Every question with the lowest accuracy of the list, by number.
[[nodiscard]] QList<QuestionStat> hardestQuestions(const QList<QuestionStat> &stats);
// "7", "4 e 9", "3, 5 e 8"; empty for none.
[[nodiscard]] QString joinQuestionNumbers(const QList<qint64> &numbers);

struct RoomTakeawayText {
    enum class Tone { good, neutral, attention };
    Tone tone = Tone::neutral;
    QString text;
    std::optional<QString> detail;
};

class RoomQuestionRundown : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kHeaderGlyph = 0xE068; // bar-chart-2

    RoomQuestionRundown(const QList<QuestionStat> &stats, const QList<MyAnswer> &answers, QWidget *parent = nullptr);

    // Below 40 red, below 80 gold, else green.
    [[nodiscard]] static QColor bandColor(qint64 accuracyPct);
    [[nodiscard]] static QList<QuestionPoint> points(const QList<QuestionStat> &stats, const QList<MyAnswer> &answers);
    // The mean accuracy of the questions someone answered; 0 when none was.
    [[nodiscard]] static double classMean(const QList<QuestionStat> &stats);
    [[nodiscard]] static RoomTakeawayText takeaway(const QList<QuestionStat> &stats, const QList<MyAnswer> &answers);
};

struct RoomDuel {
    MyAnswer mine;
    int othersPct = 0;
    QuestionStat stat;
};

struct RoomDuels {
    QList<RoomDuel> lost; // most others right first
    QList<RoomDuel> won;  // rarest successes first
};

[[nodiscard]] RoomDuels buildRoomDuels(const QList<MyAnswer> &answers, const QList<QuestionStat> &stats);

class RoomHeadToHead : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kHeaderGlyph = 0xE2B4; // swords
    static constexpr char32_t kLostGlyph = 0xE084;   // circle-x

    RoomHeadToHead(const QList<MyAnswer> &answers, const QList<QuestionStat> &stats, QWidget *parent = nullptr);

    [[nodiscard]] static RoomTakeawayText takeaway(const RoomDuels &duels);
    // "Questão 4 · 67% do resto da sala acertou · gabarito B · você marcou C".
    [[nodiscard]] static QString chipTooltip(const RoomDuel &duel);
};

} // namespace kelvra
