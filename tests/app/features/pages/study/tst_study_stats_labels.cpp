// The practice page's four status lines as tables of the values they are made from.

#include "features/pages/study/study_stats_controller.h"
#include "support/optional_int_metatype.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

// Checks the wording of the study page's status lines and the instant its week begins, through
// static functions that take all their input as arguments, so no controller, session or clock is
// set up. The tables pass optionals through QFETCH, which needs these metatype declarations.
// Across the lines, nullopt means that nothing is shown, which is kept apart from a loaded zero
// that may have a line of its own.
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestStudyStatsLabels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A missing value gives no label, while a loaded 0 gives a sentence. Whole hours drop the
    // minutes, so 60 reads "1h"; 135 is 2 × 60 + 15 and takes the shorter ending "hoje" without
    // "de foco".
    void focus_data()
    {
        QTest::addColumn<std::optional<int>>("minutes");
        QTest::addColumn<std::optional<QString>>("label");
        QTest::newRow("not loaded") << std::optional<int>() << std::optional<QString>();
        QTest::newRow("none") << std::optional<int>(0) << std::optional<QString>("Nenhum foco hoje ainda");
        QTest::newRow("one") << std::optional<int>(1) << std::optional<QString>("1min de foco hoje");
        QTest::newRow("45") << std::optional<int>(45) << std::optional<QString>("45min de foco hoje");
        QTest::newRow("one hour") << std::optional<int>(60) << std::optional<QString>("1h de foco hoje");
        QTest::newRow("two hours") << std::optional<int>(120) << std::optional<QString>("2h de foco hoje");
        QTest::newRow("two and a quarter") << std::optional<int>(135) << std::optional<QString>("2h 15min hoje");
    }
    void focus()
    {
        QFETCH(std::optional<int>, minutes);
        QFETCH(std::optional<QString>, label);
        QCOMPARE(StudyStatsController::focusStatLabelFor(minutes), label);
    }

    // The rows follow a ladder in which the first unmet step decides the label: a group, then a
    // weekly pool, then blocks, then all blocks done. With no blocks, the weekly target picks
    // between adding contents (0) and laying out the week (3600).
    void studyCycle_data()
    {
        QTest::addColumn<Json>("state"); // null: no state
        QTest::addColumn<std::optional<QString>>("label");
        const Json group = Json::array({Json{{"id", "g"}, {"label", "ENEM"}}});
        auto state = [&](int pool, int total, int done, int target) {
            return Json{{"groups", group}, {"pool_minutes_week", pool}, {"blocks", Json{{"total", total}, {"done", done}}},
                        {"totals", Json{{"target_seconds_week", target}}}};
        };
        QTest::newRow("no state") << Json() << std::optional<QString>();
        QTest::newRow("no group") << Json{{"groups", Json::array()}} << std::optional<QString>("Monte seu primeiro ciclo");
        // An inactive group still counts as a group, so the label moves on to the empty pool
        // instead of asking for a first cycle.
        QTest::newRow("only archived groups count")
            << Json{{"groups", Json::array({Json{{"id", "g"}, {"is_active", false}}})}, {"pool_minutes_week", 0}}
            << std::optional<QString>("Defina sua disponibilidade");
        // The pool is checked before the blocks: 1 of 5 done does not matter while the pool is 0.
        QTest::newRow("no pool") << state(0, 5, 1, 3600) << std::optional<QString>("Defina sua disponibilidade");
        QTest::newRow("no blocks, no target") << state(600, 0, 0, 0) << std::optional<QString>("Adicione conteúdos ao ciclo");
        QTest::newRow("no blocks, a target") << state(600, 0, 0, 3600) << std::optional<QString>("Monte os blocos da semana");
        QTest::newRow("7 of 12") << state(600, 12, 7, 3600) << std::optional<QString>("7/12 blocos desta semana");
        QTest::newRow("12 of 12") << state(600, 12, 12, 3600) << std::optional<QString>("Semana fechada. Tudo feito.");
    }
    void studyCycle()
    {
        QFETCH(Json, state);
        QFETCH(std::optional<QString>, label);
        // A null Json stands for having no state at all and is passed on as a null pointer, never
        // through fromJson. The "no group" row does go through it, with the pool, blocks and
        // totals keys absent.
        if (state.is_null()) {
            QCOMPARE(StudyStatsController::studyCycleStatLabelFor(nullptr), label);
            return;
        }
        const StudyCycleState s = StudyCycleState::fromJson(state);
        QCOMPARE(StudyStatsController::studyCycleStatLabelFor(&s), label);
    }

    void simulationsAndQuestions()
    {
        using Usage = std::optional<WeekSimulationUsage>;
        QVERIFY(!StudyStatsController::simulationsStatLabelFor(Usage()));
        QCOMPARE(StudyStatsController::simulationsStatLabelFor(WeekSimulationUsage{0, 0, {}}),
                 std::optional<QString>("Nenhum simulado esta semana"));
        // The two counts are added before the wording is chosen: 0 + 1 takes the singular, 1 + 1
        // the plural.
        QCOMPARE(StudyStatsController::simulationsStatLabelFor(WeekSimulationUsage{0, 1, {}}),
                 std::optional<QString>("1 simulado iniciado esta semana"));
        QCOMPARE(StudyStatsController::simulationsStatLabelFor(WeekSimulationUsage{1, 1, {}}),
                 std::optional<QString>("2 simulados iniciados esta semana"));
        QVERIFY(!StudyStatsController::questionsStatLabelFor(std::nullopt));
        // Unlike the mock exams, zero answered questions gives no line, just as an unknown count
        // does.
        QVERIFY(!StudyStatsController::questionsStatLabelFor(0));
        QCOMPARE(StudyStatsController::questionsStatLabelFor(1), std::optional<QString>("1 resolvida"));
        QCOMPARE(StudyStatsController::questionsStatLabelFor(1234), std::optional<QString>("1234 resolvidas"));
    }

    // Brasília is three hours behind UTC, so its Monday begins at 03:00 UTC. That instant belongs
    // to the new week; one minute earlier is still Sunday 23:59 and gives the Monday seven days
    // before.
    void weekStartsMondayInBrasilia_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("start");
        const QDateTime monday(QDate(2026, 6, 1), QTime(3, 0), Qt::UTC); // Monday 00:00 in Brasília
        QTest::newRow("Monday's first minute") << monday << monday;
        QTest::newRow("a minute before: the week before") << monday.addSecs(-60) << monday.addDays(-7);
        // In UTC this is already Monday 8 June, but in Brasília it is Sunday 7 June, 23:59. Taking
        // the weekday from the UTC date would wrongly start a new week here.
        QTest::newRow("Sunday night, late in UTC") << QDateTime(QDate(2026, 6, 8), QTime(2, 59), Qt::UTC) << monday;
        QTest::newRow("Wednesday") << QDateTime(QDate(2026, 6, 3), QTime(15, 0), Qt::UTC) << monday;
    }
    void weekStartsMondayInBrasilia()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, start);
        QCOMPARE(WeekSimulationUsageReader::weekStartInstant(now), start);
    }
};

KELVRA_TEST_CLASS(TestStudyStatsLabels)

#include "tst_study_stats_labels.moc"
