// The demo account of the local backend meets the tutor as a first run leaves it: past the
// tutor's level and 17 years old once its first lists and its cycle are read; through the chat controller it asks
// the four empty-chat prompts and a physics simulation, creates the room from the draft
// and finds it among its rooms; the conversation is stored with its title.

#include "core/user/services/user_profile_service.h"
#include "core/utils/level_utils.h"
#include "features/screens/ai/controllers/ai_chat_controller.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "support/backend_controls.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/rpc_calls.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;

class TestAiTutorFlow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_session.useDataFile(m_dir.filePath(QStringLiteral("local_backend.sqlite3")));
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        QVERIFY(m_session.control(QStringLiteral("ai"), Json{{"step_ms", 0}, {"ping_ms", 15000}, {"slow_ms", 1}}) == 200);
    }
    void cleanup() { m_session.stop(); }

    void demoAccountTalksToTheTutorAndOpensTheRoom()
    {
        const QString uid = m_session.signUp(QStringLiteral("ana.lima@kelvra.test"));
        QVERIFY(!uid.isEmpty());
        // The account's first run: the hub's demo is played on its first list, its demo cycle
        // built on the first read of its cycle (the Today page's, or the sign-in's reminder
        // sync, whichever reaches the server first). Each credits XP, so the level is read
        // once both are in and the sign-in's own reads are done.
        auto &simulations = SimulationService::instance();
        KELVRA_AWAIT(finished, simulations.getUserSimulations(QStringLiteral("finished"), 20));
        KELVRA_AWAIT(cycle, StudyCycleService::instance().getState());
        QVERIFY(cycle.value());
        QVERIFY(LocalSession::waitForTheGuard());
        QVERIFY(m_session.setProfileColumns(Json{{"name", "Ana Beatriz Lima"}})); // as her onboarding writes it
        KELVRA_AWAIT(profile, UserProfileService::instance().refresh());
        QVERIFY(profile.value());
        // 100 XP of its own and 615 of the simulation demo, then the cycle's weeks of history
        // (how many days of the current week it holds depends on the weekday).
        QVERIFY2(profile.value()->xp > 715, qPrintable(QString::number(profile.value()->xp)));
        QCOMPARE(profile.value()->level, LevelUtils::levelFromXp(profile.value()->xp));
        QVERIFY(profile.value()->level >= AiChatController::kRequiredLevel);
        QCOMPARE(profile.value()->birthYear.value_or(0), QDate::currentDate().year() - 17);
        const Json age = test::callRpc(QStringLiteral("fn_my_age_bracket"), Json::object());
        QVERIFY2(readString(age, "bracket") != QLatin1String("under_14"), qPrintable(toJsonText(age)));

        AiChatService::Options o;
        o.baseUrl = m_session.backend().aiUrl();
        AiChatController chat(o);
        KELVRA_AWAIT(started, chat.startFreshSession());
        QVERIFY(chat.hasRequiredLevel());
        const QStringList prompts{
            QStringLiteral("Como está meu desempenho nesta semana e quais prioridades devo atacar agora?"),
            QStringLiteral("Monte um plano rápido de estudo para hoje com foco no que mais preciso melhorar."),
            QStringLiteral("Onde estou perdendo mais pontos e como corrijo isso?"),
            QStringLiteral("Como anda minha consistência de foco e o que devo ajustar na rotina?")};
        for (const QString &prompt : prompts) {
            KELVRA_AWAIT(sent, chat.sendMessage(prompt));
            QTRY_VERIFY(!chat.isLoading());
            QVERIFY2(!chat.error(), qPrintable(chat.error().value_or(QString())));
            const ChatMessage &reply = chat.messages().back();
            QCOMPARE(reply.role, ChatRole::assistant);
            // The greeting stands before the reply's heading, which starts its own line.
            QVERIFY2(reply.content.startsWith(QLatin1String("Oi, Ana!\n\n## ")), qPrintable(reply.content.left(60)));
            QVERIFY(!reply.insightCards.isEmpty());
            QStringList routes;
            for (const AiSuggestedRoute &r : reply.suggestedRoutes)
                routes << r.route;
            QCOMPARE(routes, (QStringList{"/questions", "/simulations", "/ciclo-de-estudos"}));
        }

        KELVRA_AWAIT(sent, chat.sendMessage(QStringLiteral("quero um simulado de física")));
        QTRY_VERIFY(!chat.isLoading());
        const auto draft = chat.currentSimulationDraft();
        QVERIFY(draft && draft->ready);
        QCOMPARE(draft->subject.value_or(QString()), QStringLiteral("Física"));
        // The demo is in the middle of a room's exam: the host refuses a second simulation,
        // the chat says so, and once the student hands that exam in the draft goes through.
        KELVRA_AWAIT(refused, chat.createSimulation());
        QCOMPARE(chat.error().value_or(QString()), QString::fromUtf8(AiChatController::kCreateFailed));
        QVERIFY(!chat.lastCreatedSimulation());
        KELVRA_AWAIT(before, simulations.getUserSimulations(QStringLiteral("ongoing"), 20));
        for (const SimulationListItem &item : before.value().data) {
            if (item.isStartedRoom()) {
                KELVRA_AWAIT(handedIn, simulations.finishSimulation({}, item.id, false));
            }
        }
        KELVRA_AWAIT(created, chat.createSimulation());
        QVERIFY2(chat.lastCreatedSimulation(), qPrintable(chat.error().value_or(QString())));
        QVERIFY(!chat.error());
        const QString room = chat.lastCreatedSimulation()->id;

        KELVRA_AWAIT(ongoing, simulations.getUserSimulations(QStringLiteral("ongoing"), 20));
        bool found = false;
        for (const SimulationListItem &item : ongoing.value().data)
            found = found || item.id == room || item.roomId.value_or(QString()) == room;
        QVERIFY2(found, qPrintable(room));

        // Stored once, titled by the tutor's first title, with its ten messages.
        QCOMPARE(chat.conversations().size(), 1);
        QCOMPARE(chat.conversations().first().messages.size(), 10);
        QVERIFY(chat.conversations().first().title.startsWith(QStringLiteral("Como está meu desempenho")));
    }

private:
    QTemporaryDir m_dir;
    LocalSession m_session;
};

KELVRA_TEST_CLASS(TestAiTutorFlow)

#include "tst_ai_tutor_flow.moc"
