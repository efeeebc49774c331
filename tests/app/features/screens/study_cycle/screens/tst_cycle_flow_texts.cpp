// The words of the block flows as tables: a credit's confirmation, a check-in's reaction,
// a postponement's toast, the today-minutes labels, the timer's extra and the practice
// tool's route read back by the bank the way its route reads it.

#include "features/screens/questions/models/questions_route_params.h"
#include "features/screens/study_cycle/utils/block_flows.h"
#include "features/screens/study_cycle/utils/block_tool_route.h"
#include "features/screens/study_cycle/utils/cycle_actions.h"
#include "features/screens/study_cycle/utils/today_minutes_prompt.h"
#include "support/multi_test.h"

#include <QTest>
#include <QUrl>

using namespace kelvra;

// Checks the strings and route values produced by the block flows against literal expected text.
// The helpers are called directly on results built by hand, so no screen or controller takes part.
// Each _data slot fills a table, and Qt Test runs the slot of the same name once per row, reading
// the columns back with QFETCH; the remaining slots hold their cases inline. The metatype
// declarations let the result structs and the optionals travel through those columns as QVariant.
Q_DECLARE_METATYPE(std::optional<kelvra::StudyCreditResult>)
Q_DECLARE_METATYPE(kelvra::StudyCheckinResult)
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// Builds a credit from its numbers and a list of words, one per boolean. A word that matches none
// of the five is ignored and leaves every flag as it was, so a new flag needs its own line in the
// loop. The streak count is stored whether or not "streak" is given.
StudyCreditResult flowCredit(int minutes, int xp, std::initializer_list<const char *> flags = {}, int streak = 0)
{
    StudyCreditResult c;
    c.minutes = minutes;
    c.xp = xp;
    c.newStreak = streak;
    for (const char *f : flags) {
        // Wrapping the word makes == compare characters; two const char pointers would be compared
        // by address.
        const QByteArray flag(f);
        // Each word is tested against all five flags, so |= is needed to keep what an earlier word
        // raised. With {"round", "mastered"}, a plain assignment would clear roundClosed again on
        // the second pass.
        c.isManual |= flag == "manual";
        c.roundClosed |= flag == "round";
        c.mastered |= flag == "mastered";
        c.passCompleted |= flag == "pass";
        c.streakUpdated |= flag == "streak";
    }
    return c;
}

} // namespace

class TestCycleFlowTexts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows fix which phrase wins when several flags are set: a closed round before mastery and
    // streak, and mastery before a completed pass. One phrase follows the minutes, then the XP if
    // there is any.
    void creditMessages_data()
    {
        QTest::addColumn<std::optional<StudyCreditResult>>("credit");
        QTest::addColumn<QString>("expected");
        // Without a credit there are no minutes to read, so the 50 comes from the second argument
        // that creditMessages() passes.
        QTest::newRow("no credit") << std::optional<StudyCreditResult>() << QStringLiteral("50 min registrados. XP só conta com o cronômetro.");
        QTest::newRow("round closed with xp") << std::optional(flowCredit(25, 40, {"round", "mastered", "streak"}, 4))
                                              << QStringLiteral("25 min registrados. Rodada fechada 🏆. +40 XP");
        QTest::newRow("mastery before pass") << std::optional(flowCredit(30, 0, {"mastered", "pass"}))
                                             << QStringLiteral("30 min registrados. Conteúdo dominado 🏅.");
        QTest::newRow("pass") << std::optional(flowCredit(30, 12, {"pass"}))
                              << QStringLiteral("30 min registrados. Conteúdo concluído nesta passada ✅. +12 XP");
        QTest::newRow("streak of days") << std::optional(flowCredit(20, 0, {"streak"}, 6))
                                        << QStringLiteral("20 min registrados. Ofensiva de 6 dias 🔥.");
        QTest::newRow("streak of one day") << std::optional(flowCredit(20, 0, {"streak"}, 1))
                                           << QStringLiteral("20 min registrados. Ofensiva de 1 dia 🔥.");
        // A streak of 0 has no day count worth showing, so the wording changes to "mantida"
        // instead of naming 0 days.
        QTest::newRow("streak zero") << std::optional(flowCredit(20, 0, {"streak"}, 0)) << QStringLiteral("20 min registrados. Ofensiva mantida 🔥.");
        // This row and the next differ only in isManual: zero XP passes without a word for a timer
        // credit, while a manual one explains why there is none.
        QTest::newRow("timer credit without xp") << std::optional(flowCredit(45, 0)) << QStringLiteral("45 min registrados.");
        QTest::newRow("manual without xp") << std::optional(flowCredit(45, 0, {"manual"}))
                                           << QStringLiteral("45 min registrados. XP só conta com o cronômetro.");
        // "Já fiz" on a day not counted yet: the streak pays its XP, and the toast says so
        // as the streak sheet after it does, instead of denying any XP.
        StudyCreditResult firstOfDay = flowCredit(50, 0, {"manual", "streak"}, 3);
        // flowCredit() has no parameter for the streak's XP, so it is set afterwards. The total
        // shown is 0 + 10.
        firstOfDay.streakXp = 10;
        QTest::newRow("manual, the day's streak paid") << std::optional(firstOfDay)
                                                       << QStringLiteral("50 min registrados. Ofensiva de 3 dias 🔥. +10 XP");
        StudyCreditResult both = flowCredit(25, 40, {"round", "streak"}, 4);
        both.streakXp = 10;
        // The round's phrase hides the streak's, but the streak's XP still counts: 40 + 10 gives
        // +50.
        QTest::newRow("round and streak XP add up") << std::optional(both)
                                                    << QStringLiteral("25 min registrados. Rodada fechada 🏆. +50 XP");
    }
    void creditMessages()
    {
        QFETCH(std::optional<StudyCreditResult>, credit);
        QFETCH(QString, expected);
        QCOMPARE(creditMessage(credit, 50), expected);
    }

    // Several effects are joined with a middle dot, the extra blocks first and what happens to the
    // review after them. "bloco" is singular for 1 and plural for 2.
    void checkinReactions_data()
    {
        QTest::addColumn<StudyCheckinResult>("result");
        QTest::addColumn<QString>("expected"); // empty: none
        StudyCheckinResult two;
        two.extraBlocksAdded = 2;
        two.reviewAdded = true;
        StudyCheckinResult one;
        one.extraBlocksAdded = 1;
        one.reviewDemoted = true;
        StudyCheckinResult deferred;
        deferred.masteryDeferred = true;
        // Copied from the row that does have a text, so alreadyAnswered is the only difference and
        // must be what silences the message.
        StudyCheckinResult answered = two;
        answered.alreadyAnswered = true;
        QTest::newRow("two extra and review") << two << QStringLiteral("+2 blocos extra · revisão curta agendada");
        QTest::newRow("one extra demoted") << one << QStringLiteral("+1 bloco extra · ele volta para a fila para reforçar");
        QTest::newRow("deferred") << deferred << QStringLiteral("anotado. Ele vira dominado depois da próxima passada");
        QTest::newRow("already answered") << answered << QString();
        QTest::newRow("nothing") << StudyCheckinResult{} << QString();
    }
    void checkinReactions()
    {
        QFETCH(StudyCheckinResult, result);
        QFETCH(QString, expected);
        QCOMPARE(checkinReactionMessage(result).value_or(QString()), expected);
    }

    // Leaving the round wins over the count: the first row still has 1 skip left and does not
    // mention it. Only 1 takes the singular "vez", 0 goes with the plural, and a missing count
    // drops the second sentence.
    void skipMessages_data()
    {
        QTest::addColumn<bool>("leftRound");
        QTest::addColumn<std::optional<int>>("skipsLeft");
        QTest::addColumn<QString>("expected");
        QTest::newRow("left the round") << true << std::optional<int>(1) << QStringLiteral("Bloco fora desta rodada: era o 3º adiamento.");
        QTest::newRow("one left") << false << std::optional<int>(1) << QStringLiteral("Bloco foi pro fim da fila. Dá pra adiar mais 1 vez.");
        QTest::newRow("two left") << false << std::optional<int>(2) << QStringLiteral("Bloco foi pro fim da fila. Dá pra adiar mais 2 vezes.");
        QTest::newRow("zero left") << false << std::optional<int>(0) << QStringLiteral("Bloco foi pro fim da fila. Dá pra adiar mais 0 vezes.");
        QTest::newRow("no count") << false << std::optional<int>() << QStringLiteral("Bloco foi pro fim da fila.");
    }
    void skipMessages()
    {
        QFETCH(bool, leftRound);
        QFETCH(std::optional<int>, skipsLeft);
        QFETCH(QString, expected);
        QCOMPARE(skipMessage(leftRound, skipsLeft), expected);
    }

    void todayMinutesLabels()
    {
        // Below 60 the label stays in minutes. From 60 on it is hours followed by the remainder,
        // which is left out when it is 0 and is not padded: 65 gives "1h5", not "1h05".
        const QList<std::pair<int, QString>> rows{{30, "30 min"}, {45, "45 min"}, {59, "59 min"}, {60, "1h"},
                                                  {65, "1h5"},    {90, "1h30"},  {120, "2h"},    {240, "4h"}};
        for (const auto &[minutes, text] : rows)
            QCOMPARE(todayMinutesLabel(minutes), text);
    }

    // The target sent to the timer is held between 5 and 120 minutes: 3 becomes 5, 200 becomes 120
    // and 25 passes unchanged. An invalid QVariant in the sent column means that no target is
    // expected.
    void timerExtraHoldsTheTarget_data()
    {
        QTest::addColumn<std::optional<int>>("suggested");
        QTest::addColumn<QVariant>("sent");
        QTest::newRow("below") << std::optional<int>(3) << QVariant(5);
        QTest::newRow("above") << std::optional<int>(200) << QVariant(120);
        QTest::newRow("inside") << std::optional<int>(25) << QVariant(25);
        QTest::newRow("none") << std::optional<int>() << QVariant();
    }
    void timerExtraHoldsTheTarget()
    {
        QFETCH(std::optional<int>, suggested);
        QFETCH(QVariant, sent);
        StudyTopicRef ref;
        ref.topicId = QStringLiteral("t-1");
        ref.topicName = QStringLiteral("Cinemática");
        const QVariantMap extra = timerRouteExtra(ref, suggested);
        QCOMPARE(extra.value(QStringLiteral("activityKey")).toString(), QStringLiteral("estudo"));
        QCOMPARE(extra.value(QStringLiteral("studyTopic")).toMap().value(QStringLiteral("topicId")).toString(), QStringLiteral("t-1"));
        // Without a suggestion the key itself must be absent. Reading it with toInt() alone would
        // not show that, since a missing key also reads as 0.
        QCOMPARE(extra.contains(QStringLiteral("targetMinutes")), sent.isValid());
        if (sent.isValid())
            QCOMPARE(extra.value(QStringLiteral("targetMinutes")).toInt(), sent.toInt());
    }

    // The route's search comes back to the bank with its blank and accents.
    void toolRouteReachesTheBankSearch()
    {
        StudyBlock block;
        block.intent = BlockIntent::questoes;
        block.topicName = QStringLiteral("Função afim");
        const std::optional<QString> enem = blockToolRoute(block, QStringLiteral("enem"));
        // The blank travels as "+" and each accented letter as its two UTF-8 bytes, so "ç" becomes
        // %C3%A7.
        QCOMPARE(enem.value_or(QString()), QStringLiteral("/enem?search=Fun%C3%A7%C3%A3o+afim"));
        // QUrl does not turn "+" into a blank by itself, so this holds only if fromUri() decodes
        // it. Dereferencing enem is fine here because the comparison above has already returned
        // from the test if there was no route.
        QCOMPARE(QuestionsRouteParams::fromUri(QUrl(*enem)).search.value_or(QString()), QStringLiteral("Função afim"));
        // The tool name changes only the path; the search is encoded the same way.
        QCOMPARE(blockToolRoute(block, QStringLiteral("custom")).value_or(QString()), QStringLiteral("/questions?search=Fun%C3%A7%C3%A3o+afim"));
        block.intent = BlockIntent::simulado;
        // For a simulado neither the tool nor the topic matters: the tool is empty here, and the
        // topic name still set on the block does not appear in the route.
        QCOMPARE(blockToolRoute(block, QString()).value_or(QString()), QStringLiteral("/simulations"));
        block.intent = BlockIntent::teoria;
        // A teoria block has no route even when a tool is named, so callers must handle an empty
        // optional.
        QVERIFY(!blockToolRoute(block, QStringLiteral("enem")));
    }
};

KELVRA_TEST_CLASS(TestCycleFlowTexts)
#include "tst_cycle_flow_texts.moc"
