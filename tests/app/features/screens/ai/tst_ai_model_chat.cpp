// The chat and the written-answer grading on a model the student runs, end to end: the
// choice kept by AiModelChoice (the settings store and a secret file), named to a local
// backend that takes it as the embedded one does, answered by the protocol server of
// tests/support. The streamed text, a cut reply keeping what arrived, a refusal, the
// grade read by the grading service and an unreadable one refused, the settings' "Testar"
// and "Salvar", and nothing named to a backend the choice does not apply to.

#include "core/db/app_storage.h"
#include "core/services/ai_model_choice.h"
#include "core/services/questions/discursive_answer_service.h"
#include "core/user/services/user_profile_service.h"
#include "features/screens/ai/controllers/ai_chat_controller.h"
#include "features/screens/ai/services/ai_quality_store.h"
#include "features/user/config/controllers/ai_config_controller.h"
#include "features/user/config/screens/ai_config_section.h"
#include "features/user/config/widgets/ai_model_form.h"
#include "local_backend/services/question_bank_seed.h"
#include "platform/backend_client/file_session_secret_store.h"
#include "support/chat_completions_server.h"
#include "support/multi_test.h"
#include "support/snapshot.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace kelvra;
using namespace kelvra::test;

// Runs the chat, the grading of written answers and the settings form through a local backend to a
// small model server, m_model. The usual path is choose(), which saves the server's address and
// key, then a request that carries the choice to the backend, which calls m_model and passes the
// reply back. The tests then look at both ends: what the server received, and what the controller
// or the form shows. AiModelChoice and AiQualityStore are shared instances, so init() sets them up
// for each slot and cleanup() takes the test overrides away.
class TestAiModelChat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void theChatStreamsTheModelsReply_data();
    void theChatStreamsTheModelsReply();
    void aBackendTheChoiceDoesNotApplyToGetsNothing();
    void writtenAnswersGradedByTheModel();
    void settingsTestAndSave();

private:
    // Can only be called once the session is running, since the address comes from the live
    // backend.
    std::unique_ptr<AiChatController> controller()
    {
        AiChatService::Options o;
        o.baseUrl = m_session.backend().aiUrl();
        return std::make_unique<AiChatController>(o);
    }
    // True means that the turn came to an end within 10 s, not that the model answered well. A
    // refusal by the model also gives true, and its text is read from the controller's error().
    bool turn(AiChatController &c, const QString &text)
    {
        auto sent = runTask(c.sendMessage(text));
        return sent.finished() && !sent.failed() && waitUntil([&c] { return !c.isLoading(); }, 10000);
    }
    // Gives an empty text on success and otherwise a message, so callers compare it with QString()
    // and a failure prints its reason. An empty key is allowed.
    QString choose(const QString &key)
    {
        auto saved = runTask(AiModelChoice::instance().save({m_model.baseUrl().toString(), QStringLiteral("tutor-de-casa")}, key));
        return saved.finished() ? saved.value() : QStringLiteral("did not finish");
    }

    ChatCompletionsServer m_model;
    LocalSession m_session;
    // Lives as long as the test object, not one slot, so the secret file's directory is the same
    // throughout.
    QTemporaryDir m_secrets;
};

void TestAiModelChat::init()
{
    // The server has to listen first, because choose() and the form take its address.
    QVERIFY(m_model.listen());
    // The script and both records are reset so that each slot counts its requests from zero.
    m_model.setScript({});
    m_model.requests.clear();
    m_model.authorizations.clear();
    // Must be set before start(). It makes the backend accept a model named by the client, which
    // the whole path relies on.
    m_session.withOptions([](backend::LocalBackendOptions &o) { o.aiModelFromClient = true; });
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    QVERIFY(!m_session.signUp(LocalSession::email("lia.modelo")).isEmpty());
    QVERIFY(LocalSession::waitForTheGuard());
    QVERIFY(m_session.setProfileColumns(Json{{"xp", 1000}, {"birth_month", 1}, {"birth_year", 2008}}));
    // The columns were changed on the backend, so the client's own copy of the profile is fetched
    // again.
    QVERIFY(runTask(UserProfileService::instance().refresh()).finished());
    QVERIFY(m_session.control(QStringLiteral("ai"), Json{{"step_ms", 0}}) == 200);
    AiQualityStore::instance().forget();
    // Forces the answer to whether the choice applies to this backend, so the test does not depend
    // on how that is normally decided.
    AiModelChoice::instance().setAppliesForTests(true);
    // Keeps the key in a file under the temporary directory instead of the store used outside
    // tests.
    AiModelChoice::instance().setSecretStoreForTests(
        std::make_shared<backend_client::FileSessionSecretStore>(m_secrets.filePath(QStringLiteral("model.secret"))));
}

void TestAiModelChat::cleanup()
{
    // An empty optional and a null store take the overrides away again; without this they would
    // outlive the slot in the shared instance.
    AiModelChoice::instance().setAppliesForTests(std::nullopt);
    AiModelChoice::instance().setSecretStoreForTests(nullptr);
    m_session.stop();
    m_model.close();
}

void TestAiModelChat::theChatStreamsTheModelsReply_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QString>("content"); // the assistant's message after the turn
    QTest::addColumn<QString>("error");   // a part of the banner; empty: none
    const QStringList pieces{QStringLiteral("Some os termos: "), QStringLiteral("$S_n = \\frac{n(a_1 + a_n)}{2}$"),
                             QStringLiteral(".")};
    // The expected text is the plain joining of the pieces, so the formula must come through the
    // stream with its backslashes and braces unchanged.
    QTest::newRow("the whole reply") << 200 << false << pieces.join(QString()) << "";
    QTest::newRow("cut mid-reply: the text stays, the error is said")
        << 200 << true << pieces.mid(0, 2).join(QString()) << "parou no meio";
    QTest::newRow("refused: the error, no reply") << 503 << false << "" << "código 503";
}

// For each row the key and the model name must reach the server once, and the controller must end
// in a settled state, whether the reply was whole, cut or refused.
void TestAiModelChat::theChatStreamsTheModelsReply()
{
    QFETCH(int, status);
    QFETCH(bool, cut);
    QFETCH(QString, content);
    QFETCH(QString, error);
    QCOMPARE(choose(QStringLiteral("chave-de-casa")), QString());
    // A cut reply sends the first two pieces, no closing piece and no finish. Its pieces must
    // match those used for the expected text in the data slot.
    ChatCompletionsServer::Script script;
    script.status = status;
    script.pieces = {QStringLiteral("Some os termos: "), QStringLiteral("$S_n = \\frac{n(a_1 + a_n)}{2}$")};
    if (!cut)
        script.pieces << QStringLiteral(".");
    script.finish = !cut;
    script.cut = cut;
    m_model.setScript(script);
    auto c = controller();
    QVERIFY(turn(*c, QStringLiteral("Como somo uma PA?")));
    // One request for one turn: a cut or refused reply is not sent again.
    QCOMPARE(m_model.requests.size(), 1);
    QCOMPARE(m_model.authorizations.first(), QByteArray("Bearer chave-de-casa"));
    QCOMPARE(readString(m_model.requests.first(), "model"), QStringLiteral("tutor-de-casa"));
    QVERIFY(!c->isLoading());
    if (error.isEmpty())
        QVERIFY(!c->error());
    else
        QVERIFY2(c->error().value_or(QString()).contains(error), qPrintable(c->error().value_or(QString())));
    // After a refusal only the student's message remains.
    if (content.isEmpty()) {
        QCOMPARE(c->messages().size(), 1); // the blank placeholder went
        return;
    }
    QCOMPARE(c->messages().size(), 2);
    QCOMPARE(c->messages().back().content, content);
    // Also holds for the cut reply: the message that keeps the partial text must not go on looking
    // as if it were still being written.
    QVERIFY(!c->messages().back().isProcessing);
    QVERIFY(c->messages().back().thinkingMs.has_value());
}

void TestAiModelChat::aBackendTheChoiceDoesNotApplyToGetsNothing()
{
    QCOMPARE(choose(QStringLiteral("chave")), QString());
    // The choice stays saved but no longer applies, so the request names no model, and the tutor
    // built into the backend replies.
    AiModelChoice::instance().setAppliesForTests(false);
    auto c = controller();
    QVERIFY(turn(*c, QStringLiteral("Me explica frações?")));
    QVERIFY(!c->error());
    QCOMPARE(m_model.requests.size(), 0); // the scripted tutor answered
    QCOMPARE(c->messages().size(), 2);
    // Cleared, the choice names nothing either.
    AiModelChoice::instance().setAppliesForTests(true);
    // Saving an empty endpoint with an empty key is how a choice is cleared.
    auto cleared = runTask(AiModelChoice::instance().save({}, QString()));
    QCOMPARE(cleared.value(), QString());
    QVERIFY(turn(*c, QStringLiteral("E vetores?")));
    QCOMPARE(m_model.requests.size(), 0);
    // The key must go along with the address, not stay behind in the secret file.
    QVERIFY(runTask(AiModelChoice::instance().keptKey()).value().isEmpty());
}

void TestAiModelChat::writtenAnswersGradedByTheModel()
{
    QString question;
    // Takes the first question in the seed that is not objective, since only those have a written
    // answer to grade.
    for (const backend::SeedQuestion &q : backend::QuestionBankSeed::build().questions)
        if (q.questionType != QLatin1String("objective")) {
            question = q.id;
            break;
        }
    QVERIFY(!question.isEmpty());
    QCOMPARE(choose(QString()), QString());
    DiscursiveAnswerService::Options o;
    o.baseUrl = m_session.backend().aiUrl();
    DiscursiveAnswerService service(o);

    // The JSON arrives in two pieces, split between fields, so it can only be read once they are
    // joined. The doubled backslash is JSON's own escape and reads back as a single one before
    // Delta.
    m_model.setScript(ChatCompletionsServer::Script::replying({QStringLiteral(R"({"score": 41, "analysisMd": "Ótimo uso de $\\Delta$.",)"),
                                  QStringLiteral(R"( "good": ["Ideia certa"], "bad": [], "general": "Continue."})")}));
    auto graded = runTask(service.analyze(question, QStringLiteral("Calculei o discriminante e achei duas raízes."), {}), 10000);
    QVERIFY(graded.finished());
    QVERIFY2(!graded.failed(), qPrintable(graded.error()));
    QCOMPARE(graded.value().score, 41);
    QCOMPARE(graded.value().analysis.value_or(QString()), QStringLiteral("Ótimo uso de $\\Delta$."));
    // The header itself must be empty, not a Bearer with nothing after it.
    QCOMPARE(m_model.authorizations.first(), QByteArray()); // no key kept: none sent

    m_model.setScript(ChatCompletionsServer::Script::replying({QStringLiteral("Nota: quarenta e um.")}));
    // The model replied, but in prose without a score. The task must finish as failed with a
    // message about the format, and no grade may be made up from the text.
    auto unreadable = runTask(service.analyze(question, QStringLiteral("Outra tentativa."), {}), 10000);
    QVERIFY(unreadable.finished());
    QVERIFY(unreadable.failed());
    QVERIFY2(unreadable.error().contains(QStringLiteral("formato")), qPrintable(unreadable.error()));
}

void TestAiModelChat::settingsTestAndSave()
{
    AiChatService::Options o;
    o.baseUrl = m_session.backend().aiUrl();
    auto *section = new AiConfigSection(new AiConfigController(std::make_unique<AiChatService>(o)));
    QWidget window;
    window.resize(420, 900);
    auto *column = new QVBoxLayout(&window);
    // The layout hands the section to the window, which deletes it when the slot ends.
    column->addWidget(section);
    column->addStretch(1);
    window.show();
    // The form is not there at once; its pointer stays null until the section has built it, so
    // nothing may be taken from it earlier.
    QVERIFY(waitUntil([&] { return section->modelForm() != nullptr; }, 10000));
    AiModelForm *form = section->modelForm();
    QVERIFY(form->urlField()->text().isEmpty());

    // A malformed address is refused before anything is sent.
    form->urlField()->setText(QStringLiteral("localhost:8080"));
    form->modelField()->setText(QStringLiteral("tutor-de-casa"));
    QTest::mouseClick(form->testButton(), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return form->resultLabel()->isVisible(); }, 10000));
    // The address has no scheme, and the message shows the form that is expected.
    QVERIFY(form->resultLabel()->text().contains(QStringLiteral("http://")));
    QCOMPARE(m_model.requests.size(), 0);

    // "Testar" asks the endpoint through the AI host and says it answered.
    form->urlField()->setText(m_model.baseUrl().toString());
    form->keyField()->setText(QStringLiteral("segredo-do-teste"));
    m_model.setScript(ChatCompletionsServer::Script::replying({QStringLiteral("ok")}));
    QTest::mouseClick(form->testButton(), Qt::LeftButton);
    // Waits for both: not being busy is also true before a test has begun, so it would prove
    // nothing by itself.
    QVERIFY(waitUntil([&] { return !section->controller()->isModelBusy() && section->controller()->modelResultOk(); }, 10000));
    QVERIFY(form->resultLabel()->text().startsWith(QStringLiteral("Funcionou")));
    QCOMPARE(m_model.authorizations.last(), QByteArray("Bearer segredo-do-teste"));
    QVERIFY(AiModelChoice::instance().endpoint().url.isEmpty()); // a test keeps nothing

    // "Salvar" keeps the address and the name in the settings, the key in the secret store.
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return !section->controller()->isModelBusy() && section->controller()->modelSaves() == 1; }, 10000));
    QCOMPARE(AiModelChoice::instance().endpoint().model, QStringLiteral("tutor-de-casa"));
    // Once saved, the key is not shown again. The field empties and only its placeholder says that
    // a key is kept.
    QVERIFY(form->keyField()->text().isEmpty());
    QVERIFY(form->keyField()->placeholderText().contains(QStringLiteral("guardada")));
    QCOMPARE(runTask(AiModelChoice::instance().keptKey()).value(), QByteArray("segredo-do-teste"));
    QVERIFY(!AppStorage::settings().keys().join(u' ').contains(QStringLiteral("segredo")));
    // Pictures are taken only on request. Events are processed after each resize so that the new
    // layout is in place before the picture.
    if (snapshotsWanted())
        for (int width : {420, 1024, 1280, 1440}) {
            window.resize(width, 900);
            QCoreApplication::processEvents();
            saveSnapshot(&window, QStringLiteral("ai-model-form-%1").arg(width));
        }

    // A refusing endpoint: the test says why, in Portuguese; the kept key is the one tried.
    m_model.setScript(ChatCompletionsServer::Script::withStatus(401));
    QTest::mouseClick(form->testButton(), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return !section->controller()->isModelBusy() && !section->controller()->modelResult().isEmpty(); }, 10000));
    QVERIFY2(form->resultLabel()->text().contains(QStringLiteral("confira a chave")), qPrintable(form->resultLabel()->text()));
    // The key field has been empty since the save, so this value can only have come from the
    // secret store.
    QCOMPARE(m_model.authorizations.last(), QByteArray("Bearer segredo-do-teste"));
}

KELVRA_TEST_CLASS(TestAiModelChat)

#include "tst_ai_model_chat.moc"
