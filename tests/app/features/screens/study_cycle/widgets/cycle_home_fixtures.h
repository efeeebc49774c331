#pragma once
// Small cycle homes for the card tests and the card pictures: the three held values (the
// state, the round's blocks, today's agenda) written as engine replies and kept together,
// so the CycleHomeData made over them stays valid while the fixture lives.
//
// A block is written "<id>:<status>[:<subject>[:<group>]]" with status p (pending), d
// (done), t (done with the timer) or h (half done: 25 of 50 minutes spent); subjects s1…
// and groups g1/g2 take names and colours from small tables.

#include "features/screens/study_cycle/models/cycle_home_data.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_actions.h"
#include "platform/json/json.h"

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kelvra::test {

inline QString fixtureSubjectName(const QString &id)
{
    static const QHash<QString, QString> names{{"s1", "Física"},   {"s2", "Matemática"}, {"s3", "Química"},
                                               {"s4", "Biologia"}, {"s5", "Redação"},    {"s6", "História"}};
    return names.value(id, QStringLiteral("Matéria ") + id);
}

inline QString fixtureTopicName(int index)
{
    static const QStringList topics{"Ondas e som", "Funções do 2º grau", "Estequiometria", "Genética mendeliana",
                                    "Dissertação argumentativa", "Era Vargas", "Cinemática", "Probabilidade"};
    return topics.at(index % topics.size());
}

inline Json fixtureBlock(const QString &spec, int order)
{
    const QStringList p = spec.split(QLatin1Char(':'));
    const QString status = p.value(1, QStringLiteral("p"));
    const QString subject = p.value(2, QStringLiteral("s1"));
    const QString group = p.value(3, QStringLiteral("g1"));
    Json b{{"id", p.at(0)},
           {"display_order", order},
           {"status", status == QLatin1String("d") || status == QLatin1String("t") ? "done" : "pending"},
           {"subject_id", subject},
           {"subject_name", fixtureSubjectName(subject)},
           {"topic_id", QString(QStringLiteral("t-") + p.at(0))},
           {"topic_name", fixtureTopicName(order)},
           {"group_id", group},
           {"group_label", group == QLatin1String("g2") ? QStringLiteral("Vestibular") : QStringLiteral("ENEM 2026")},
           {"group_color", group == QLatin1String("g2") ? QStringLiteral("#29B6F6") : QStringLiteral("#8B45A3")},
           {"planned_seconds", 3000}};
    if (status == QLatin1String("d"))
        b["actual_seconds"] = 3000;
    if (status == QLatin1String("t")) {
        b["actual_seconds"] = 3000;
        b["timer_seconds"] = 3000;
    }
    if (status == QLatin1String("h"))
        b["actual_seconds"] = 1500;
    return b;
}

struct CycleHomeFixture {
    StudyCycleState state;
    std::optional<StudyCycleRoundBlocks> round;
    std::optional<StudyCycleToday> today;

    [[nodiscard]] CycleHomeData data() const
    {
        return CycleHomeData(state, round ? &*round : nullptr, today ? &*today : nullptr);
    }
};

inline StudyCycleState fixtureState()
{
    return StudyCycleState::fromJson(Json::parse(R"({"pool_minutes_week": 600, "round": {"id": "r", "number": 2}, "groups": [
        {"id": "g1", "label": "ENEM 2026", "mode": "planejado", "subjects": [{"id": "s1", "name": "Física", "topics": [{"id": "t1", "name": "Ondas"}]}]}]})"));
}

inline StudyCycleRoundBlocks fixtureRound(const QStringList &specs, int number = 3)
{
    Json blocks = Json::array();
    for (int i = 0; i < specs.size(); ++i)
        blocks.push_back(fixtureBlock(specs.at(i), i));
    Json reply{{"blocks", blocks}};
    if (number > 0)
        reply["round"] = Json{{"number", number}};
    return StudyCycleRoundBlocks::fromJson(reply);
}

// Today's agenda: the items are round block specs (the first is the current one),
// scheduled from 08:00 in 50-minute slots unless listed as unscheduled.
inline StudyCycleToday fixtureToday(const QStringList &agenda, const QStringList &unscheduled, const QStringList &done,
                                    Json extra = Json::object())
{
    Json items = Json::array();
    int minute = 480;
    int order = 0;
    for (const QString &spec : agenda) {
        Json item = fixtureBlock(spec, order++);
        item["scheduled"] = true;
        item["start_minute"] = minute;
        item["end_minute"] = minute + 50;
        item["is_now"] = items.empty();
        minute += 60;
        items.push_back(item);
    }
    for (const QString &spec : unscheduled) {
        Json item = fixtureBlock(spec, order++);
        item["scheduled"] = false;
        items.push_back(item);
    }
    Json doneList = Json::array();
    for (const QString &spec : done) {
        Json b = fixtureBlock(spec, order++);
        b["completed_at"] = "2026-06-03T10:40:00Z"; // 07:40 in Brasília
        doneList.push_back(b);
    }
    Json reply{{"today", "2026-06-03T00:00:00"}, {"weekday", 3},   {"available_minutes", 180}, {"remaining_minutes_today", 95},
               {"agenda", items},               {"done_today", doneList}, {"done_seconds_today", 85 * 60},
               {"windows", Json::parse(R"([{"weekday": 3, "start_minute": 480, "end_minute": 600}, {"weekday": 3, "start_minute": 1140, "end_minute": 1260}])")}};
    for (const auto &[key, value] : extra.items())
        reply[key] = value;
    return StudyCycleToday::fromJson(reply);
}

// A round under way over two groups: two done (one with the timer), the current block
// half done, more pending; today has the current item, two later ones and two without a slot.
inline CycleHomeFixture roundInProgress()
{
    const QStringList round{"b1:t:s1", "b2:d:s2", "b3:h:s3", "b4:p:s1", "b5:p:s4:g2", "b6:p:s2", "b7:p:s5:g2", "b8:p:s3", "b9:p:s1"};
    return CycleHomeFixture{fixtureState(), fixtureRound(round),
                            fixtureToday({"b3:h:s3", "b4:p:s1", "b5:p:s4:g2"}, {"b6:p:s2", "b7:p:s5:g2"}, {"b1:t:s1", "b2:d:s2"})};
}

inline CycleHomeFixture roundComplete()
{
    const QStringList round{"b1:t:s1", "b2:d:s2", "b3:t:s3", "b4:d:s1", "b5:t:s4", "b6:d:s2"};
    return CycleHomeFixture{fixtureState(), fixtureRound(round),
                            fixtureToday({}, {}, {"b5:t:s4", "b6:d:s2"}, Json{{"done_seconds_today", 190 * 60}})};
}

// A rest day: nothing on today's agenda, the round's next block offered ahead.
inline CycleHomeFixture restDay()
{
    const QStringList round{"b1:d:s1", "b2:p:s2", "b3:p:s3", "b4:p:s1"};
    return CycleHomeFixture{fixtureState(), fixtureRound(round),
                            fixtureToday({}, {}, {"b1:t:s1"},
                                         Json{{"is_rest_day", true}, {"available_minutes", 0}, {"remaining_minutes_today", 0},
                                              {"windows", Json::array()}, {"done_seconds_today", 50 * 60}})};
}

// A cycle without a round yet.
inline CycleHomeFixture emptyWheel()
{
    return CycleHomeFixture{fixtureState(), std::nullopt, std::nullopt};
}

// An actions table that records each call as "<member>:<block id>" (or the member alone).
struct RecordingActions {
    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    CycleHomeActions actions = make(log, false);

    static CycleHomeActions make(const std::shared_ptr<QStringList> &log, bool busy, bool tools = true,
                                 std::function<bool(const QString &)> canUndo = {})
    {
        CycleHomeActions a = CycleHomeActions::noop();
        const auto block = [log](const char *name) {
            return [log, name](const StudyBlock &b) -> QCoro::Task<> {
                log->append(QLatin1String(name) + QLatin1Char(':') + b.id);
                co_return;
            };
        };
        a.onStudy = block("study");
        a.onComplete = block("complete");
        a.onSkip = block("skip");
        a.onEdit = block("edit");
        a.onNeedMoreTime = block("more");
        a.onUndo = block("undo");
        a.onTodayMinutes = [log]() -> QCoro::Task<> {
            log->append(QStringLiteral("todayMinutes"));
            co_return;
        };
        a.onOpenDistribution = [log]() -> QCoro::Task<> {
            log->append(QStringLiteral("distribution"));
            co_return;
        };
        if (tools)
            a.toolActionFor = [log](const StudyBlock &b) -> CycleHomeActions::Action {
                if (b.intent != BlockIntent::questoes && b.intent != BlockIntent::simulado)
                    return {};
                return [log, id = b.id]() -> QCoro::Task<> {
                    log->append(QStringLiteral("tool:") + id);
                    co_return;
                };
            };
        a.canUndo = canUndo ? std::move(canUndo) : [](const QString &) { return true; };
        a.busy = busy;
        return a;
    }
};

} // namespace kelvra::test
