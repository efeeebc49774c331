// The simulation service's catalogues and lists against the local backend in-process:
// the catalogues agree with the bank the rooms pick from, the three catalogue caches on
// a fixed clock, the hub's two groups through a solo and a three-member room, deletion,
// a refusal halfway through a batch keeping nothing of it, and the preview's limit on
// guessed codes.

#include "core/services/cloudflare_service.h"
#include "core/supabase/supabase_backend.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "features/screens/simulations/models/enem_question_config.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "platform/async/clock.h"
#include "support/backend_controls.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/request_log.h"

#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;

namespace {

// The seconds are fixed at 1, because these tests look at which answers are kept and not at the
// time spent on them.
ExamAnswerChange listsChange(qint64 order, std::optional<QString> choice, qint64 seq)
{
    ExamAnswerChange c;
    c.order = order;
    c.choice = std::move(choice);
    c.seq = seq;
    c.secs = 1;
    return c;
}

} // namespace

// The service keeps its catalogues between calls, so a test here depends on what was loaded before
// it. The request log shows whether a value came from the server or from a cache.
class TestSimulationServiceLists : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        CloudflareService::instance().configure({.baseUrl = m_session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
        // The caches belong to the service instance and not to the session, so they are emptied
        // before each test; otherwise a count from an earlier one would be served and the request
        // counts would be off.
        SimulationService::instance().clearCatalogueCaches();
        QVERIFY(!m_session.signUp(test::LocalSession::email("ana")).isEmpty());
        // The log is created after the sign-up and belongs to this session's backend, so the
        // counts in a test start from the signed-in state.
        m_log = std::make_unique<test::RequestLog>(m_session.backend());
    }
    void cleanup()
    {
        // The log was built on the session's backend, so it is dropped before the session stops.
        // The clock and the caches are global to the process and must not carry over into the next
        // test.
        m_log.reset();
        Clock::reset();
        SimulationService::instance().clearCatalogueCaches();
        m_session.stop();
    }

    // What the form counts is what a room can pick: a combination's count of questions
    // creates a room, one more is refused.
    void olympiadCatalogueMatchesWhatRoomsPick()
    {
        auto &s = SimulationService::instance();
        const QString olympiadId = firstOlympiadWithQuestions();
        QVERIFY(!olympiadId.isEmpty());
        KELVRA_AWAIT(counts, s.getOlympiadQuestionCounts());
        // This has to run before the catalogue is loaded: the olympiad is not cached yet, so the
        // count comes from the server and can be compared with the catalogue's own total.
        KELVRA_AWAIT(asked, s.countAvailableQuestions(0, olympiadId, 0, std::nullopt));
        KELVRA_AWAIT(config, s.getOlympiadQuestionConfigs(olympiadId));
        const OlympiadQuestionConfig &c = config.value();
        QVERIFY(!c.combos.isEmpty());
        // A level of 0, a stage of 0 and no year filter nothing out, so the local count must equal
        // the total.
        QCOMPARE(c.countLocal(0, 0, std::nullopt), c.totalQuestions);
        QCOMPARE(counts.value().value(olympiadId), c.totalQuestions);
        QCOMPARE(asked.value(), c.totalQuestions);

        // The combination with the most questions is taken. Dereferencing the result needs a list
        // with at least one entry, which the check above ensures.
        const QuestionCombo combo = *std::max_element(c.combos.begin(), c.combos.end(),
                                                      [](const QuestionCombo &a, const QuestionCombo &b) { return a.count < b.count; });
        // With 12 matching questions n is 12, so a room of 12 must be created and one of 13
        // refused. With 120 n is 90 and the refusal is skipped, because a 91st question would
        // still be in the bank.
        const qint64 n = std::min<qint64>(c.countLocal(combo.level, combo.stage, combo.year), 90);
        // The count asked for earlier did reach the server, so the log is cleared to leave only
        // the next call in view.
        m_log->clear();
        KELVRA_AWAIT(local, s.countAvailableQuestions(combo.level, olympiadId, combo.stage, combo.year));
        QCOMPARE(local.value(), c.countLocal(combo.level, combo.stage, combo.year));
        QCOMPARE(m_log->count(QStringLiteral("count_available_questions")), 0); // counted from the cache
        const auto room = [&](qint64 count) {
            // The duration grows with the count so that it does not get in the way: 12 questions
            // get the floor of 3600 seconds, 90 get 5400.
            return SimulationRoomConfig(SimulationType::olympiad, true)
                .copyWith({.olympiadId = olympiadId, .level = combo.level, .stage = combo.stage, .questionCount = count,
                           .durationSeconds = std::max<qint64>(3600, 60 * count), .year = combo.year});
        };
        KELVRA_AWAIT(fits, s.createRoom(room(n)));
        QVERIFY2(fits.value().isSuccess(), qPrintable(fits.value().error.value_or("")));
        if (n < 90) {
            KELVRA_AWAIT(tooMany, s.createRoom(room(n + 1)));
            QCOMPARE(tooMany.value().error.value_or("-"), u"no_questions_found");
        }
    }

    void enemCatalogueMatchesWhatRoomsPick()
    {
        auto &s = SimulationService::instance();
        KELVRA_AWAIT(reply, s.getEnemQuestionConfigs());
        const EnemQuestionConfig c = EnemQuestionConfig::fromJson(reply.value());
        QVERIFY(c.total >= 10);
        // The conditional keeps an empty catalogue from being indexed; it would then be counted
        // with no discipline at all and fail the comparison.
        QCOMPARE(c.countLocal(c.combos.isEmpty() ? QStringList{} : QStringList{c.combos[0].discipline}, std::nullopt) > 0, true);
        qint64 sum = 0;
        for (const EnemCombo &combo : c.combos)
            sum += combo.count;
        // The combinations must add up to the total, so each question is counted in exactly one of
        // them. One counted under two disciplines would make the sum too large.
        QCOMPARE(sum, c.total);
        const EnemCombo combo = c.combos.at(0);
        // The same limit test as for the olympiads, with a discipline and a year in place of level
        // and stage.
        const qint64 n = std::min<qint64>(c.countLocal({combo.discipline}, combo.year), 90);
        const auto room = [&](qint64 count) {
            return SimulationRoomConfig(SimulationType::enem, true)
                .copyWith({.disciplines = QStringList{combo.discipline}, .questionCount = count,
                           .durationSeconds = std::max<qint64>(3600, 60 * count), .year = combo.year});
        };
        KELVRA_AWAIT(fits, s.createRoom(room(n)));
        QVERIFY2(fits.value().isSuccess(), qPrintable(fits.value().error.value_or("")));
        if (n < 90) {
            KELVRA_AWAIT(tooMany, s.createRoom(room(n + 1)));
            QCOMPARE(tooMany.value().error.value_or("-"), u"no_questions_found");
        }
    }

    void enemCatalogueKeptTenMinutes()
    {
        auto &s = SimulationService::instance();
        // Only the app's clock is fixed, and that is the one the cache goes by. It starts from the
        // current time and moves only through advance, so the age of the entry is exact to the
        // second.
        ScopedFixedClock clock(QDateTime::currentDateTimeUtc());
        KELVRA_AWAIT(first, s.getEnemQuestionConfigs());
        clock.advance(9min + 59s);
        KELVRA_AWAIT(second, s.getEnemQuestionConfigs());
        QCOMPARE(m_log->count(QStringLiteral("get_enem_question_configs")), 1);
        QCOMPARE(toJsonText(second.value()), toJsonText(first.value()));
        // The entry is now exactly ten minutes old and must count as expired. One second earlier
        // it was still served without a request.
        clock.advance(1s);
        QVERIFY(failNext(QStringLiteral("get_enem_question_configs"), 500));
        KELVRA_AWAIT(failed, s.getEnemQuestionConfigs());
        // The fallback, not the older stored map.
        QCOMPARE(readInt(failed.value(), "total_questions", -1), 0);
        QVERIFY(!failed.value().contains("total"));
        QCOMPARE(m_log->count(QStringLiteral("get_enem_question_configs")), 2);
        // A list with status 200 is treated like a failed request and gives the same fallback.
        QVERIFY(failNext(QStringLiteral("get_enem_question_configs"), 200, Json::array()));
        KELVRA_AWAIT(notAMap, s.getEnemQuestionConfigs());
        QCOMPARE(readInt(notAMap.value(), "total_questions", -1), 0);
        // The clock has not moved since the two failures, so a new request here proves that the
        // fallback was not cached. The four requests are the first load, the two failures and this
        // one.
        KELVRA_AWAIT(again, s.getEnemQuestionConfigs());
        QCOMPARE(toJsonText(again.value()), toJsonText(first.value()));
        QCOMPARE(m_log->count(QStringLiteral("get_enem_question_configs")), 4);
    }

    void olympiadCountsKeptAnHourThenStale()
    {
        auto &s = SimulationService::instance();
        ScopedFixedClock clock(QDateTime::currentDateTimeUtc());
        KELVRA_AWAIT(first, s.getOlympiadQuestionCounts());
        QVERIFY(!first.value().isEmpty());
        clock.advance(59min + 59s);
        KELVRA_AWAIT(cached, s.getOlympiadQuestionCounts());
        QCOMPARE(m_log->count(QStringLiteral("get_olympiad_question_counts")), 1);
        clock.advance(1s);
        // One entry that is not a number spoils the whole reply: the valid 3 for obmep is dropped
        // as well, and the older counts are returned. This differs from the ENEM catalogue, which
        // does not go back to its old map.
        QVERIFY(failNext(QStringLiteral("get_olympiad_question_counts"), 200, Json{{"obmep", 3}, {"oba", "many"}}));
        KELVRA_AWAIT(stale, s.getOlympiadQuestionCounts());
        QCOMPARE(stale.value(), first.value());
        // Returning the old counts did not renew them, so the next call asks again at the same
        // clock time. The 3.7 is cut to 3, and the new map replaces the old one entirely instead
        // of being merged into it.
        QVERIFY(failNext(QStringLiteral("get_olympiad_question_counts"), 200, Json{{"obmep", 3.7}}));
        KELVRA_AWAIT(fresh, s.getOlympiadQuestionCounts());
        QCOMPARE(fresh.value(), (QHash<QString, qint64>{{QStringLiteral("obmep"), 3}}));
        QCOMPARE(m_log->count(QStringLiteral("get_olympiad_question_counts")), 3);
    }

    void olympiadCatalogueFailureIsNotKept()
    {
        auto &s = SimulationService::instance();
        const QString id = firstOlympiadWithQuestions();
        // The level is the text "1" where the catalogue needs another type, so the whole reply is
        // rejected and the caller gets an empty catalogue, not an error.
        QVERIFY(failNext(QStringLiteral("get_olympiad_question_configs"), 200, Json{{"olympiad_id", id}, {"levels", Json::array({"1"})}}));
        KELVRA_AWAIT(failed, s.getOlympiadQuestionConfigs(id));
        QVERIFY(failed.value().combos.isEmpty() && failed.value().levels.isEmpty());
        // If the empty catalogue had been kept, this would be counted from it and give 0. It has
        // to go to the server instead, which the log confirms with one request.
        KELVRA_AWAIT(asked, s.countAvailableQuestions(0, id, 0, std::nullopt));
        QVERIFY(asked.value() > 0);
        QCOMPARE(m_log->count(QStringLiteral("count_available_questions")), 1);
        KELVRA_AWAIT(loaded, s.getOlympiadQuestionConfigs(id));
        // Served from the cache filled one call earlier, so the log shows two requests for three
        // calls: the rejected one and the one that loaded.
        KELVRA_AWAIT(kept, s.getOlympiadQuestionConfigs(id));
        QCOMPARE(kept.value().totalQuestions, loaded.value().totalQuestions);
        QCOMPARE(m_log->count(QStringLiteral("get_olympiad_question_configs")), 2);
    }

    // A count that is not a number becomes 0 and does not raise. A real number loses its fraction
    // without rounding, 7.9 becoming 7, and a text such as "7" is not converted.
    void countRepliesOfOtherShapes_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<qint64>("count");
        QTest::newRow("null") << "null" << qint64(0);
        QTest::newRow("a real number") << "7.9" << qint64(7);
        QTest::newRow("text") << R"("7")" << qint64(0);
        QTest::newRow("an object") << R"({"count":7})" << qint64(0);
    }
    void countRepliesOfOtherShapes()
    {
        QFETCH(QString, body);
        QFETCH(qint64, count);
        QVERIFY(failNext(QStringLiteral("count_available_questions"), 200, parseJson(body.toUtf8()).value()));
        // Init has emptied the caches, so no catalogue can answer for obmep and the call must
        // reach the injected reply.
        KELVRA_AWAIT(n, SimulationService::instance().countAvailableQuestions(1, QStringLiteral("obmep"), 0, 2020));
        QCOMPARE(n.value(), count);
    }

    void soloRoomMovesFromOngoingToFinished()
    {
        auto &s = SimulationService::instance();
        const QString room = createRoom(1);
        QVERIFY(!room.isEmpty());
        SimulationListResult ongoing = list(QStringLiteral("ongoing"));
        // The fallback of -1 tells a missing total from a real zero, which matters in the checks
        // below that expect an empty group.
        QCOMPARE(ongoing.total.value_or(-1), 1);
        QCOMPARE(ongoing.data.at(0).id, room);
        QVERIFY(ongoing.data.at(0).isWaitingRoom() && ongoing.data.at(0).isHost);
        QCOMPARE(ongoing.data.at(0).targetRoute(), QStringLiteral("/simulations/room/") + room);
        QVERIFY(!ongoing.data.at(0).roomCode); // nobody joins a solo room: it has no code

        KELVRA_AWAIT(started, s.startRoom(room));
        QVERIFY(advanceServer(60000));
        KELVRA_AWAIT(questions, s.getRoomQuestions(room));
        const auto &exam = questions.value().data->questions;
        // Two of the ten questions are answered, and that is where the 2 de 10 in the label comes
        // from.
        KELVRA_AWAIT(saved, s.saveSimulationAnswers({listsChange(1, exam[0].alternatives[0].id, 1),
                                                      listsChange(2, exam[1].alternatives[0].id, 1)},
                                                     room));
        QVERIFY(saved.value().isSuccess());
        // The list has to be fetched again, since the earlier result is a plain copy of the state
        // before the start.
        ongoing = list(QStringLiteral("ongoing"));
        QVERIFY(ongoing.data.at(0).isStartedRoom());
        QCOMPARE(ongoing.data.at(0).statusLabel(), u"Prova em andamento · 2 de 10 marcadas");

        KELVRA_AWAIT(finished, s.finishSimulation({}, room, false));
        QVERIFY(finished.value().isSuccess());
        QCOMPARE(list(QStringLiteral("ongoing")).total.value_or(-1), 0);
        const SimulationListResult done = list(QStringLiteral("finished"));
        QCOMPARE(done.total.value_or(-1), 1);
        const SimulationListItem &row = done.data.at(0);
        KELVRA_AWAIT(results, s.getSimulationResults(room));
        // The score on the list and the score in the results come from separate calls, so they are
        // compared with each other and not with a fixed number. The label is built from it, 1
        // right giving "1/10".
        QCOMPARE(row.totalCorrect, results.value().data->correct.value_or(-1));
        QCOMPARE(row.scoreLabel(), QStringLiteral("%1/10").arg(row.totalCorrect));
        QCOMPARE(row.historyRoute().value_or(""), QStringLiteral("/simulations/history/") + room);
        QVERIFY(row.isDeletable() && row.completedAt && !row.isOngoing());
        // The list shows the medal the results gave, against the room's expected score.
        QVERIFY(results.value().data->expectedPct.has_value());
        QCOMPARE(row.medal, results.value().data->medal);

        // The finished group carries the id of the user's record, not the room id that the ongoing
        // group showed, and deletion takes the record's id.
        KELVRA_AWAIT(deleted, s.deleteSimulation(row.id));
        QVERIFY(deleted.value().isSuccess());
        QCOMPARE(list(QStringLiteral("finished")).total.value_or(-1), 0);
        // Deleting the same record again is refused like one that never existed, so a repeated
        // request does no harm but does not count as a success.
        KELVRA_AWAIT(twice, s.deleteSimulation(row.id));
        QCOMPARE(twice.value().error.value_or("-"), u"simulation_not_found");
    }

    void handedInMemberWaitsInOngoingAndOthersCannotDelete()
    {
        auto &s = SimulationService::instance();
        const QString room = createRoom(2);
        // The code is read while ana, who created the room, is still signed in; bia needs it to
        // join.
        KELVRA_AWAIT(fetched, s.getRoom(room));
        QVERIFY(!m_session.signUp(test::LocalSession::email("bia")).isEmpty());
        KELVRA_AWAIT(joined, s.joinRoom(fetched.value()->code));
        QVERIFY(joined.value().isSuccess());
        // Both members see the same room in their ongoing group, but only its creator is marked as
        // host.
        QVERIFY(!list(QStringLiteral("ongoing")).data.at(0).isHost);

        QVERIFY(m_session.signIn(test::LocalSession::email("ana")));
        KELVRA_AWAIT(started, s.startRoom(room));
        QVERIFY(advanceServer(15000));
        KELVRA_AWAIT(handedIn, s.finishSimulation({}, room, false));
        QVERIFY(handedIn.value().isSuccess());
        SimulationListResult ongoing = list(QStringLiteral("ongoing"));
        // Having handed in does not move the room to the finished group while bia is still in the
        // exam. It stays in ongoing with another state and another route.
        QVERIFY(ongoing.data.at(0).isWaitingResults());
        QCOMPARE(ongoing.data.at(0).targetRoute(), QStringLiteral("/simulations/waiting-results/") + room);
        QCOMPARE(list(QStringLiteral("finished")).total.value_or(-1), 0);

        // The record exists but its room still runs: not deletable yet.
        const QString recordId = recordOf(room);
        QVERIFY(!recordId.isEmpty());
        KELVRA_AWAIT(tooEarly, s.deleteSimulation(recordId));
        QCOMPARE(tooEarly.value().error.value_or("-"), u"simulation_in_progress");

        QVERIFY(m_session.signIn(test::LocalSession::email("bia")));
        KELVRA_AWAIT(bFinished, s.finishSimulation({}, room, false));
        QVERIFY(bFinished.value().data->allDone);
        // The room is finished by now, so simulation_in_progress no longer applies. Someone else's
        // record is reported as not found, which does not tell bia that it exists.
        KELVRA_AWAIT(foreign, s.deleteSimulation(recordId));
        QCOMPARE(foreign.value().error.value_or("-"), u"simulation_not_found");
        QCOMPARE(list(QStringLiteral("finished")).total.value_or(-1), 1);

        QVERIFY(m_session.signIn(test::LocalSession::email("ana")));
        const SimulationListResult finished = list(QStringLiteral("finished"));
        // The id that was refused before is now the one listed, so it is the same record that
        // became visible and not a new one.
        QCOMPARE(finished.data.at(0).id, recordId);
        QCOMPARE(finished.data.at(0).roomMaxMembers.value_or(0), 2);
        QCOMPARE(list(QStringLiteral("ongoing")).total.value_or(-1), 0);
    }

    void listsPageAndFailWhole()
    {
        auto &s = SimulationService::instance();
        for (int i = 0; i < 3; ++i)
            QVERIFY(!createRoom(1).isEmpty());
        // Three rooms with the arguments 2 and 2 leave a single row, while the total still counts
        // all three and not just the page.
        KELVRA_AWAIT(page, s.getUserSimulations(QStringLiteral("ongoing"), 2, 2));
        QCOMPARE(page.value().data.size(), 1);
        QCOMPARE(page.value().total.value_or(-1), 3);

        // The first row would build, but the second has its question count as text. The whole list
        // must fail, since a shortened one would look complete.
        QVERIFY(failNext(QStringLiteral("get_user_simulations"), 200,
                         Json{{"data", Json::array({Json{{"id", "a"}}, Json{{"id", "b"}, {"total_questions", "10"}}})}}));
        // The lists raise their failures where the room operations return an error code, so
        // runTask is used here to hold the failed state for checking.
        const auto mistyped = test::runTask(s.getUserSimulations(QStringLiteral("ongoing"), 20));
        QVERIFY(mistyped.finished() && mistyped.failed());
        QVERIFY(failNext(QStringLiteral("get_user_simulations"), 200, Json::array()));
        const auto notAMap = test::runTask(s.getUserSimulations(QStringLiteral("ongoing"), 20));
        QVERIFY(notAMap.finished() && notAMap.failed());
        QVERIFY(failNext(QStringLiteral("get_user_simulations"), 500));
        const auto down = test::runTask(s.getUserSimulations(QStringLiteral("ongoing"), 20));
        QVERIFY(down.finished() && down.failed());
        // A null under data is not a failure: it reads as an empty list with no total, unlike the
        // list and the status 500 above.
        QVERIFY(failNext(QStringLiteral("get_user_simulations"), 200, Json{{"data", nullptr}}));
        KELVRA_AWAIT(bare, s.getUserSimulations(QStringLiteral("finished"), 20));
        QVERIFY(bare.value().data.isEmpty() && !bare.value().total);
    }

    // A batch refused on its second change keeps nothing of its first.
    void refusedBatchKeepsNothing()
    {
        auto &s = SimulationService::instance();
        const QString room = createRoom(1);
        KELVRA_AWAIT(started, s.startRoom(room));
        QVERIFY(advanceServer(10000));
        KELVRA_AWAIT(questions, s.getRoomQuestions(room));
        const auto &exam = questions.value().data->questions;
        // The first change is valid and the second gives question 2 an alternative of question 1,
        // so the batch is refused only after its first half has passed the check.
        KELVRA_AWAIT(refused, s.saveSimulationAnswers({listsChange(1, exam[0].alternatives[0].id, 1),
                                                        listsChange(2, exam[0].alternatives[0].id, 1)},
                                                       room));
        QCOMPARE(refused.value().error.value_or("-"), u"invalid_answers");
        // The same trap through the hand-in, with an unknown id in second place. Seq 2 is used so
        // that the valid change could not be dropped as stale if the first batch had left
        // something behind.
        KELVRA_AWAIT(finishRefused, s.finishSimulation({listsChange(1, exam[0].alternatives[1].id, 2),
                                                         listsChange(3, QStringLiteral("nope"), 1)},
                                                        room, false));
        QCOMPARE(finishRefused.value().error.value_or("-"), u"invalid_answers");
        KELVRA_AWAIT(after, s.getRoomQuestions(room));
        QVERIFY(after.value().data->myAnswers.isEmpty());
        // The refused hand-in must not have closed the exam either, so the member can still
        // correct the answers and send them again.
        QCOMPARE(after.value().data->myStatus.value_or(""), u"in_progress");
    }

    void previewRefusesAnAddressGuessingCodes()
    {
        auto &s = SimulationService::instance();
        // The room has three places because a solo room has no code to look up.
        const QString room = createRoom(3);
        KELVRA_AWAIT(fetched, s.getRoom(room));
        const QString code = fetched.value()->code;
        KELVRA_AWAIT(known, s.getRoomPreviewByCode(code));
        QVERIFY(known.value().isSuccess());
        // The numbers are padded to two digits, so the codes run from ZZZZ00 to ZZZZ19: twenty
        // different misses of the usual length, each still answered as not found.
        for (int i = 0; i < 20; ++i) {
            KELVRA_AWAIT(miss, s.getRoomPreviewByCode(QStringLiteral("ZZZZ%1").arg(i, 2, 10, QLatin1Char('0'))));
            QCOMPARE(miss.value().error.value_or("-"), u"room_not_found");
        }
        // The code is the one that worked before the misses, so the refusal depends on the caller
        // and not on the code. It comes back as network_error, not as room_not_found.
        KELVRA_AWAIT(blocked, s.getRoomPreviewByCode(code));
        QCOMPARE(blocked.value().error.value_or("-"), u"network_error");
        // The limit runs on the server's clock, so ten minutes there lift it without any waiting
        // in the test.
        QVERIFY(advanceServer(10 * 60 * 1000));
        KELVRA_AWAIT(again, s.getRoomPreviewByCode(code));
        QVERIFY(again.value().isSuccess());
        QCOMPARE(again.value().data->id, room);
    }

private:
    // The hash has no fixed order, so "first" may be a different olympiad from one run to the
    // next, and the tests may rely only on its having at least ten questions. That is also the
    // number createRoom asks for.
    QString firstOlympiadWithQuestions()
    {
        auto counts = test::runTask(SimulationService::instance().getOlympiadQuestionCounts());
        if (!counts.finished() || counts.failed())
            return {};
        for (auto it = counts.value().cbegin(); it != counts.value().cend(); ++it) {
            if (it.value() >= 10)
                return it.key();
        }
        return {};
    }
    QString createRoom(qint64 maxMembers)
    {
        const auto config = SimulationRoomConfig(SimulationType::olympiad, maxMembers == 1)
                                .copyWith({.olympiadId = firstOlympiadWithQuestions(), .questionCount = 10, .maxMembers = maxMembers});
        auto r = test::runTask(SimulationService::instance().createRoom(config));
        // Each way to fail gives an empty id. The check order matters, because the value may be
        // read only after the task has finished without failing.
        return r.finished() && !r.failed() && r.value().isSuccess() ? r.value().data->roomId : QString();
    }
    // A failed call gives a result with no total, so the comparisons through value_or(-1) fail and
    // do not mistake it for an empty group.
    SimulationListResult list(const QString &group)
    {
        auto r = test::runTask(SimulationService::instance().getUserSimulations(group, 20));
        return r.finished() && !r.failed() ? r.value() : SimulationListResult{};
    }
    // The signed-in user's record of a room, which the lists show only once it finished.
    QString recordOf(const QString &room)
    {
        // The record is looked up for whoever is signed in at this moment, so switching users
        // changes which record comes back.
        const auto reply = test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/simulation_record"),
                                             Json{{"user_id", SupabaseBackend::currentUserId()}, {"room_id", room}});
        return readString(reply.json, "id");
    }
    // Replaces the reply of the next call to one procedure, and of that call only. It must stand
    // directly before the call it is meant for, because a call answered from a cache would leave
    // it waiting for a later one.
    bool failNext(const QString &procedure, int status, Json body = Json::object())
    {
        Json failure{{"path", QString(QStringLiteral("/rest/v1/rpc/") + procedure)}, {"count", 1}, {"status", status},
                     {"body", std::move(body)}};
        return test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"), failure).status == 204;
    }
    // Moves the backend's clock, which governs exams and the preview limit. The ages of the
    // catalogues follow the app's clock instead, which ScopedFixedClock moves, and neither affects
    // the other.
    bool advanceServer(qint64 ms)
    {
        return test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/clock"), Json{{"advance_ms", ms}}).status
            == 200;
    }

    test::LocalSession m_session;
    // Held by pointer because it needs a running backend, which exists only between init and
    // cleanup.
    std::unique_ptr<test::RequestLog> m_log;
};

KELVRA_TEST_CLASS(TestSimulationServiceLists)
#include "tst_simulation_service_lists.moc"
