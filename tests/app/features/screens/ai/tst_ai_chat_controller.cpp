// The AI chat controller against the in-process local backend and its scripted tutor:
// the level gate and a profile change unlocking it; the event rules (steps, stops,
// completes, quality labels) as tables over scripted bodies; what is stored against what
// is sent, pruning, titles and permissions; a draft becoming a room; failures of the host;
// a stop that silences the old stream; the app context and the log line; and every reply
// of the tutor read as Markdown with each formula typeset.

#include "core/user/models/user_profile.h"
#include "core/user/services/user_profile_service.h"
#include "core/utils/sanitize_latex.h"
#include "features/screens/ai/controllers/ai_chat_controller.h"
#include "features/screens/ai/services/ai_quality_store.h"
#include "features/screens/ai/widgets/ai_permission_card.h"
#include "features/screens/study_cycle/services/study_cycle_ai_context.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "platform/async/clock.h"
#include "platform/text/markdown_document.h"
#include "platform/text/math_formula.h"
#include "platform/ui/pressable.h"
#include "support/backend_controls.h"
#include "support/multi_test.h"
#include "support/request_log.h"
#include "support/rpc_calls.h"

#include <QSignalSpy>
#include <QTimeZone>
#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// These paths name requests as the backend sees them. They serve both to script or fail the next
// call and to pick a call out of the request log, so they have to match exactly, prefix included.
const QString kChatStreamPath = QStringLiteral("/ai-host/ai/chat/stream");
const QString kChatSettingsPath = QStringLiteral("/ai-host/ai/settings");
const QString kChatCreatePath = QStringLiteral("/ai-host/ai/questions/create");

// Builds one server-sent event, and its closing blank line is what ends the event. Results can
// therefore be joined with + into the body of a whole reply. The JSON has to stay on one line,
// since a line break would end the data field.
QString sse(const char *name, const Json &data)
{
    // Both values go into a single arg call, so a "%1" inside the JSON text is not taken for a
    // placeholder.
    return QStringLiteral("event: %1\ndata: %2\n\n").arg(QLatin1String(name), toJsonText(data));
}

// Flattens the steps into one string so that a table row can state them and a failure prints them
// readably. Steps a/Dois and b/Três give "a:Dois|b:Três", and a message without steps gives an
// empty string.
QString stepsText(const ChatMessage &m)
{
    QStringList out;
    for (const AiProcessStep &s : m.steps)
        out << s.key + u':' + s.label;
    return out.join(u'|');
}

// Every formula of a Markdown text that does not typeset, with the typesetter's reason.
QStringList untypesetFormulas(const QString &markdown, int *formulas, int *links)
{
    // The parse accepts appRoute links beside the default schemes, so they are counted too, and
    // passes each formula through sanitizeLatex. What is typeset below is thus the cleaned
    // formula, not the raw text of the reply.
    MarkdownParseOptions options;
    options.linkSchemes << QStringLiteral("appRoute");
    options.formulaPreprocessor = sanitizeLatex;
    const MarkdownDocument doc = MarkdownDocument::parse(markdown, options);
    QStringList bad;
    // Looks only at the math spans of one list. The callers pass the spans of a block or of a
    // table cell, so this function needs no recursion of its own.
    std::function<void(const std::vector<MarkdownSpan> &)> spans = [&](const std::vector<MarkdownSpan> &list) {
        for (const MarkdownSpan &s : list) {
            if (s.kind != MarkdownSpan::Kind::Math && s.kind != MarkdownSpan::Kind::DisplayMath)
                continue;
            // The count goes up before typesetting, so a formula that fails is counted as well.
            // Both counters are added to and not reset here, which lets a caller total them over
            // many replies.
            ++*formulas;
            // Inline math is set in text style and a formula of its own in display style, so each
            // one is tried in the style its kind calls for.
            const MathFormula f = MathFormula::typeset(s.text, s.kind == MarkdownSpan::Kind::Math ? MathStyle::Text : MathStyle::Display, 16);
            if (!f.isValid())
                bad << s.text + QStringLiteral(" → ") + f.errorMessage();
        }
    };
    // A std::function, because the lambda has to call itself by name for nested blocks. Table
    // cells hold their spans apart from those of the block, so they are visited separately;
    // without that, a broken formula in a table would pass unnoticed.
    std::function<void(const std::vector<MarkdownBlock> &)> blocks = [&](const std::vector<MarkdownBlock> &list) {
        for (const MarkdownBlock &b : list) {
            spans(b.spans);
            for (const auto &row : b.rows)
                for (const MarkdownTableCell &cell : row)
                    spans(cell.spans);
            blocks(b.children);
        }
    };
    blocks(doc.blocks);
    *links += int(doc.links.size());
    return bad;
}

// The Markdown marks a reader would see as they are typed: "##" left in the text of a
// block, where no line start took it, and, in a whole reply, "**" that found no pair (a
// streamed text may end between the pair).
QStringList rawMarks(const QString &markdown, bool whole = true)
{
    const MarkdownDocument doc = MarkdownDocument::parse(markdown);
    QStringList raw;
    std::function<void(const std::vector<MarkdownSpan> &)> spans = [&](const std::vector<MarkdownSpan> &list) {
        // Text flagged as code is exempt, since marks inside code are meant to be read literally.
        // For "a **b", a whole reply reports the span, while a partial one does not, because the
        // closing pair may still arrive. A stray "##" is reported in both cases.
        for (const MarkdownSpan &s : list)
            if (s.kind == MarkdownSpan::Kind::Text && !(s.flags & MarkdownSpan::Code) && (s.text.contains(QLatin1String("##")) || (whole && s.text.contains(QLatin1String("**")))))
                raw << s.text;
    };
    // Walks the blocks, their table cells and their children, so a mark nested deep inside a list
    // or a table is found too.
    std::function<void(const std::vector<MarkdownBlock> &)> blocks = [&](const std::vector<MarkdownBlock> &list) {
        for (const MarkdownBlock &b : list) {
            spans(b.spans);
            for (const auto &row : b.rows)
                for (const MarkdownTableCell &cell : row)
                    spans(cell.spans);
            blocks(b.children);
        }
    };
    blocks(doc.blocks);
    return raw;
}

} // namespace

// Qt Test calls init and cleanup around every test function and every data row, so each row gets a
// newly started backend session and a newly signed-up user. State kept in process-wide singletons
// is not renewed that way and has to be reset in init.
class TestAiChatController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void levelGate_data();
    void levelGate();
    void aProfileChangeUnlocksTheOpenChat();
    void eventRules_data();
    void eventRules();
    void stopBeforeAndAfterText_data();
    void stopBeforeAndAfterText();
    void storedCutAgainstTheHistorySent();
    void pruning_data();
    void pruning();
    void titles_data();
    void titles();
    void permissions();
    void permissionCardAnswersCountOnce();
    void aReadyDraftCreatesARoom();
    void hostFailures();
    void aStopSilencesTheOldStream();
    void sessionsRenameAndDelete();
    void pendingAttachments();
    void appContext_data();
    void appContext();
    void contextLine_data();
    void contextLine();
    void theTurnCarriesContextAndCycle();
    void everyTutorReplyReadsAsMarkdown();

private:
    // Each case owns its controller and points it at the local AI host. As a local variable it is
    // destroyed when the test function returns, before cleanup stops the session it talks to.
    std::unique_ptr<AiChatController> controller()
    {
        AiChatService::Options o;
        o.baseUrl = m_session.backend().aiUrl();
        return std::make_unique<AiChatController>(o);
    }
    // Sets the tutor's timing: stepMs is the wait between events and slowMs the pause inside its
    // slow turn. pace(0) lets replies run at full speed, while a minute leaves a turn open long
    // enough to be stopped. Returns false unless the host accepts the change.
    bool pace(int stepMs, int slowMs = 1)
    {
        return m_session.control(QStringLiteral("ai"), Json{{"step_ms", stepMs}, {"ping_ms", 15000}, {"slow_ms", slowMs}}) == 200;
    }
    // Writes the columns at the backend and then refreshes the app's profile service, since the
    // write alone would leave the app with its old copy. True means that both steps succeeded. The
    // argument is taken by value because the birth columns are added to it.
    bool profile(Json columns)
    {
        columns["birth_month"] = 1;
        columns["birth_year"] = 2008;
        if (!m_session.setProfileColumns(columns))
            return false;
        auto r = runTask(UserProfileService::instance().refresh());
        return r.finished() && !r.failed();
    }
    // Sends and waits for the turn to end.
    bool turn(AiChatController &c, const QString &text)
    {
        // The send task can finish while the reply is still streaming, so the loading flag is
        // polled afterwards, for up to ten seconds. True says only that the turn ended: a refused
        // or failed turn also returns true, and callers have to look at error().
        auto sent = runTask(c.sendMessage(text));
        if (!sent.finished() || sent.failed())
            return false;
        return waitUntil([&c] { return !c.isLoading(); }, 10000);
    }
    // Makes the next request to the path answer with this exact body as an event stream. It uses
    // the backend's failure hook with status 200 and a count of one, so the request after it
    // reaches the tutor again. Call it right before the turn it is meant for.
    bool scripted(const QString &body, const char *path = nullptr)
    {
        Json control{{"path", path ? QString::fromLatin1(path) : kChatStreamPath}, {"count", 1}, {"status", 200}, {"raw", body},
                     {"content_type", "text/event-stream"}};
        return callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"), control).status < 300;
    }
    int activeTurns()
    {
        // The empty object sets no timing; the call is made for the counters in its answer. A
        // missing field reads as -1, so it cannot pass for "no turns running".
        const auto r = callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/ai"), Json::object());
        return int(readInt(r.json, "active_turns", -1));
    }
    // Reads the conversation through a new service object and not from the controller's own list,
    // so a test can compare what was saved with what is on screen. Gives nothing while the
    // controller has no conversation id, which is the state before a first save.
    std::optional<AiConversation> stored(const AiChatController &c)
    {
        if (!c.conversationId())
            return std::nullopt;
        return AiConversationService().getConversation(m_uid, *c.conversationId());
    }

    LocalSession m_session;
    // Id of the user signed up in init. Conversations are stored per user, so direct reads and
    // writes of the store need it.
    QString m_uid;
};

// The order matters: the session has to run before the sign-up, the sign-up gives the id, and the
// profile is written only after the guard has finished. The 400 XP open the level gate for every
// case that does not set its own profile.
void TestAiChatController::init()
{
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    m_uid = m_session.signUp(LocalSession::email("bia.ai"));
    QVERIFY(!m_uid.isEmpty());
    // The guard's preparation of the new session resets per-user state (the cycle's AI
    // context among it): it ends before the cases build theirs.
    QVERIFY(LocalSession::waitForTheGuard());
    QVERIFY(profile(Json{{"xp", 400}})); // level 5
    QVERIFY(pace(0));
    // The quality store is one shared instance that outlives a case, so it is emptied here.
    // Otherwise a level chosen by one row, such as "deep", could decide the level of the next.
    AiQualityStore::instance().forget();
}

void TestAiChatController::cleanup()
{
    m_session.stop();
}

// Either source of the level is enough to open the gate: the stored level or the one the XP gives.
// 400 XP open it although the stored level is 4, 399 XP with the same stored level do not, and a
// stored level 5 opens it with no XP at all.
void TestAiChatController::levelGate_data()
{
    QTest::addColumn<Json>("columns");
    QTest::addColumn<bool>("open");
    QTest::newRow("level 4 with 400 XP: the XP's level 5") << Json{{"xp", 400}, {"level", 4}} << true;
    QTest::newRow("level 4 with 399 XP") << Json{{"xp", 399}, {"level", 4}} << false;
    QTest::newRow("level 5 stored, no XP") << Json{{"xp", 0}, {"level", 5}} << true;
}

void TestAiChatController::levelGate()
{
    QFETCH(Json, columns);
    QFETCH(bool, open);
    QVERIFY(profile(columns));
    auto c = controller();
    QCOMPARE(c->hasRequiredLevel(), open);
    // Holds for a closed gate too: the refused send leaves nothing loading, so the turn counts as
    // ended at once.
    QVERIFY(turn(*c, QStringLiteral("Me explica frações?")));
    if (open) {
        // One message of the student and one of the tutor. With the gate closed, not even the
        // student's message is kept and the only trace is the level error.
        QCOMPARE(c->messages().size(), 2);
        QVERIFY(!c->error());
    } else {
        QVERIFY(c->messages().isEmpty());
        QCOMPARE(c->error().value_or(QString()), QString::fromUtf8(AiChatController::kLevelError));
    }
}

// One controller lives through the whole case: it is built and refused at 100 XP and has to open
// at 625 XP without being rebuilt. This covers a student who levels up while the chat is on
// screen.
void TestAiChatController::aProfileChangeUnlocksTheOpenChat()
{
    QVERIFY(profile(Json{{"xp", 100}}));
    auto c = controller();
    QSignalSpy changes(c.get(), &AiChatController::changed);
    QVERIFY(!c->hasRequiredLevel());
    QVERIFY(turn(*c, QStringLiteral("Oi")));
    QVERIFY(c->error());
    // Taken after the refused turn, which may notify as well. Growth past this count can then come
    // only from the profile change, which proves that the controller tells its listeners about it.
    const int before = int(changes.size());
    QVERIFY(profile(Json{{"xp", 625}}));
    QVERIFY(changes.size() > before);
    QVERIFY(c->hasRequiredLevel());
    QVERIFY(turn(*c, QStringLiteral("Oi")));
    // The accepted turn also clears the level error left by the refused one.
    QVERIFY(!c->error());
    QCOMPARE(c->messages().size(), 2);
}

// Each row scripts one body and gives the state expected after it. A "-" stands for "none" in the
// content and label columns, because an empty string could be a real value there. Where content is
// "-", the assistant's message is gone and the steps column is not checked.
void TestAiChatController::eventRules_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("quality"); // chosen level
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("content"); // of the last message; "-" when it is the user's
    QTest::addColumn<QString>("label");   // autoLevelLabel, "-" for none
    QTest::addColumn<QString>("error");
    // The reply most rows share. Its quality "fast" is what turns into the label "Rápido" when the
    // student left the level on "auto".
    const Json reply{{"reply", "Resposta final"}, {"quality", "fast"}};
    // Traced: a/Um takes the placeholder's place, the second a/Um changes nothing, a/Dois rewrites
    // the same step, b/Três is added, and c with only spaces is dropped. That leaves
    // "a:Dois|b:Três".
    QTest::newRow("first status replaces the placeholder; same key and label change nothing; a new label replaces; a new key appends; a blank label is ignored")
        << sse("status", Json{{"key", "a"}, {"label", "Um"}}) + sse("status", Json{{"key", "a"}, {"label", "Um"}})
               + sse("status", Json{{"key", "a"}, {"label", "Dois"}}) + sse("status", Json{{"key", "b"}, {"label", "Três"}})
               + sse("status", Json{{"key", "c"}, {"label", "  "}}) + sse("complete", reply)
        << "auto" << "a:Dois|b:Três" << "Resposta final" << "Rápido" << "";
    QTest::newRow("a complete without deltas takes the reply; no status keeps the placeholder step")
        << sse("complete", reply) << "auto" << "inicio:Iniciando análise" << "Resposta final" << "Rápido" << "";
    // Deltas are joined as they come, "Olá" and " mundo", and the "Resposta final" of the complete
    // is not used. Text the student has already read is not swapped at the end.
    QTest::newRow("streamed text stays when the reply differs")
        << sse("delta", Json{{"text", "Olá"}}) + sse("delta", Json{{"text", " mundo"}}) + sse("complete", reply) << "auto"
        << "inicio:Iniciando análise" << "Olá mundo" << "Rápido" << "";
    QTest::newRow("a reset drops the text so far")
        << sse("delta", Json{{"text", "rascunho"}}) + sse("reset", Json::object()) + sse("delta", Json{{"text", "novo"}})
               + sse("complete", reply)
        << "auto" << "inicio:Iniciando análise" << "novo" << "Rápido" << "";
    QTest::newRow("a level chosen by the student gets no label")
        << sse("complete", reply) << "deep" << "inicio:Iniciando análise" << "Resposta final" << "-" << "";
    QTest::newRow("an unknown level gets no label")
        << sse("complete", Json{{"reply", "x"}, {"quality", "turbo"}}) << "auto" << "inicio:Iniciando análise" << "x" << "-" << "";
    QTest::newRow("an error after text keeps the partial reply")
        << sse("delta", Json{{"text", "Parte"}}) + sse("error", Json{{"error", "Caiu"}}) << "auto" << "inicio:Iniciando análise"
        << "Parte" << "-" << "Caiu";
    QTest::newRow("an error before text removes the placeholder")
        << sse("error", Json{{"error", "Caiu"}}) << "auto" << "" << "-" << "-" << "Caiu";
    // The event carries a code and a level but no text, so the controller writes the message
    // itself and puts the 7 from the event into it.
    QTest::newRow("a level required inside the body")
        << sse("error", Json{{"code", "level_required"}, {"requiredLevel", 7}}) << "auto" << "" << "-" << "-"
        << "Você precisa estar no Nível 7 para usar o Kelvra AI.";
    QTest::newRow("the end of the body without a complete")
        << sse("delta", Json{{"text", "Só isso"}}) << "auto" << "inicio:Iniciando análise" << "Só isso" << "-" << "";
}

void TestAiChatController::eventRules()
{
    QFETCH(QString, body);
    QFETCH(QString, quality);
    QFETCH(QString, steps);
    QFETCH(QString, content);
    QFETCH(QString, label);
    QFETCH(QString, error);
    // Time stands still from before the send, so the measured thinking time is exactly 0 and not
    // some small number that varies. The clock has to be in place before the turn starts.
    ScopedFixedClock clock(QDateTime::currentDateTimeUtc());
    auto c = controller();
    // The level is set in each row, "auto" included, so no row depends on a default.
    KELVRA_AWAIT(chosen, c->setQuality(quality));
    QVERIFY(scripted(body));
    QVERIFY(turn(*c, QStringLiteral("  Pergunta  ")));
    // The text is trimmed before it becomes a message: "  Pergunta  " is kept as "Pergunta".
    QCOMPARE(c->messages().first().content, QStringLiteral("Pergunta"));
    QCOMPARE(c->error().value_or(QString()), error);
    const ChatMessage &last = c->messages().back();
    // Only the student's message may be left here; the placeholder for the reply has to be gone
    // and not just empty.
    if (content == QLatin1String("-")) {
        QCOMPARE(c->messages().size(), 1);
    } else {
        QCOMPARE(last.role, ChatRole::assistant);
        QCOMPARE(last.content, content);
        QCOMPARE(stepsText(last), steps);
        QVERIFY(!last.isProcessing);
        QCOMPARE(last.thinkingMs.value_or(-1), 0); // fixed clock: the time to the first text
        QCOMPARE(last.autoLevelLabel.value_or(QStringLiteral("-")), label);
    }
    // A terminal event stores what the screen shows; the end of the body stores nothing.
    const auto saved = stored(*c);
    // The event names are looked for in the raw body. Only the last row, a lone delta, has neither
    // word, so it is the one that expects nothing stored. A new row without a terminal event must
    // not use these words in its texts.
    if (body.contains(QLatin1String("complete")) || body.contains(QLatin1String("error"))) {
        QVERIFY(saved);
        QCOMPARE(saved->messages.size(), c->messages().size());
        QCOMPARE(saved->messages.back().content, c->messages().back().content);
    } else {
        QVERIFY(!saved);
    }
}

void TestAiChatController::stopBeforeAndAfterText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("afterText");
    QTest::newRow("before any text: the placeholder goes") << "Me explica frações?" << false;
    QTest::newRow("after some text: the partial reply stays") << "Me explica frações bem lento" << true;
}

// Stops a turn at two moments. Before any text the placeholder is removed and one message is left;
// after some text the partial reply stays as a finished message. In both cases the store has to
// agree with the screen, and no error is shown.
void TestAiChatController::stopBeforeAndAfterText()
{
    QFETCH(QString, message);
    QFETCH(bool, afterText);
    // Before text: one event, then a minute between events. After text: the slow turn's
    // pause comes after its first piece of text.
    QVERIFY(afterText ? pace(0, 60000) : pace(60000));
    auto c = controller();
    KELVRA_AWAIT(sent, c->sendMessage(message));
    // The send has returned and the turn is still open, so the stop below really interrupts
    // something.
    QVERIFY(c->isLoading());
    // Waits for a sign that the host's stream is running: a first piece of text, or the "contexto"
    // step, which differs from the "inicio" placeholder. A stop sent earlier might not meet an
    // open stream at all. steps.value(0) gives an empty step while the list is empty.
    if (afterText)
        QTRY_VERIFY(!c->messages().back().content.isEmpty());
    else
        QTRY_COMPARE(c->messages().back().steps.value(0).key, QStringLiteral("contexto"));
    KELVRA_AWAIT(stopped, c->cancelRequest());
    QVERIFY(!c->isLoading());
    QVERIFY(!c->error());
    const auto saved = stored(*c);
    QVERIFY(saved);
    if (afterText) {
        QCOMPARE(c->messages().size(), 2);
        QVERIFY(!c->messages().back().isProcessing);
        QCOMPARE(saved->messages.back().content, c->messages().back().content);
    } else {
        QCOMPARE(c->messages().size(), 1);
        QCOMPARE(saved->messages.size(), 1);
    }
    // The host let the turn go: the next one is not refused as a second turn.
    QVERIFY(pace(0));
    // Polled, since the host may notice the closed stream only a moment after the stop. The -1 for
    // an unreadable answer does not match, so it cannot end the wait.
    QTRY_COMPARE(activeTurns(), 0);
    QVERIFY(turn(*c, QStringLiteral("De novo")));
    QVERIFY2(!c->error(), qPrintable(c->error().value_or(QString())));
}

// Separates two limits: the store keeps only the newest 30 messages, while the history sent to the
// host is longer than that and still begins with the first message on screen.
void TestAiChatController::storedCutAgainstTheHistorySent()
{
    auto c = controller();
    // Fifteen turns of two messages make 30. The failing turn after them adds only the student's
    // message, which gives 31, the first count above the stored limit.
    for (int i = 0; i < 15; ++i)
        QVERIFY(turn(*c, QStringLiteral("Me explica frações %1?").arg(i)));
    QVERIFY(turn(*c, QStringLiteral("erro")));  // the placeholder goes: 31 messages
    QCOMPARE(c->messages().size(), 31);
    auto saved = stored(*c);
    QVERIFY(saved);
    QCOMPARE(saved->messages.size(), 30);
    // Of 31 messages the oldest is cut, so the stored list begins with what is index 1 on screen.
    QCOMPARE(saved->messages.front().content, c->messages().at(1).content);
    RequestLog log(m_session.backend());
    QVERIFY(turn(*c, QStringLiteral("Mais uma?")));
    // The loop overwrites this on each match, so it ends up holding the body of the last stream
    // request.
    std::optional<Json> sent;
    for (const auto &e : log.entries())
        if (e.path == kChatStreamPath)
            sent = parseJson(e.body);
    QVERIFY(sent);
    // The history holds the 31 messages from before this turn; the message being sent is not among
    // them. With that message and its reply the screen then shows 33.
    QCOMPARE(readArray(*sent, "history").size(), size_t(31));
    QCOMPARE(readString(readArray(*sent, "history").at(0), "content"), QStringLiteral("Me explica frações 0?"));
    QCOMPARE(c->messages().size(), 33);
}

// The newest 40 conversations are kept, and the one on screen is kept wherever it ranks. In the
// first row 40 others plus the chat make 41, and old-00 goes. In the second, 42 exist and both
// old-00 and the chat rank below the newest 40, but only old-00 goes, so 41 are left.
void TestAiChatController::pruning_data()
{
    QTest::addColumn<int>("others");
    QTest::addColumn<int>("daysAhead"); // of the others' last update, against now
    QTest::addColumn<int>("left");
    QTest::addColumn<bool>("oldestGone");
    QTest::newRow("40 older: the least recently updated goes") << 40 << -1 << 40 << true;
    QTest::newRow("41 newer: the chat on screen is the oldest and stays; the next oldest goes") << 41 << 1 << 41 << true;
    QTest::newRow("39 older: nothing goes") << 39 << -1 << 40 << false;
}

void TestAiChatController::pruning()
{
    QFETCH(int, others);
    QFETCH(int, daysAhead);
    QFETCH(int, left);
    QFETCH(bool, oldestGone);
    AiConversationService store;
    const QDateTime now = QDateTime::currentDateTime();
    // Fills the store directly, before any controller exists, so no pruning runs on the way. The
    // limit is first met when the controller saves its own turn.
    for (int i = 0; i < others; ++i) {
        AiConversation conversation;
        conversation.id = QStringLiteral("old-%1").arg(i, 2, 10, QLatin1Char('0'));
        conversation.title = conversation.id;
        conversation.createdAt = now.addDays(daysAhead);
        // One second per index makes the update times strictly ordered. Equal times would leave
        // open which conversation is the least recent, and the checks on old-00 and old-01 could
        // then fail by chance.
        conversation.updatedAt = now.addDays(daysAhead).addSecs(i); // old-00 least recent
        KELVRA_AWAIT(put, store.upsert(m_uid, conversation));
    }
    auto c = controller();
    // Starts a conversation of its own, so that the turn adds one to the seeded ones instead of
    // continuing one of them.
    KELVRA_AWAIT(fresh, c->startFreshSession());
    QVERIFY(turn(*c, QStringLiteral("Oi")));
    const QList<AiConversation> list = store.listConversations(m_uid);
    QCOMPARE(list.size(), left);
    QCOMPARE(c->conversations().size(), left);
    // The list kept in memory after the saves is the store's, in its order.
    QVERIFY(turn(*c, QStringLiteral("Mais uma")));
    QStringList kept, read;
    for (const AiConversation &x : c->conversations())
        kept << x.id;
    for (const AiConversation &x : store.listConversations(m_uid))
        read << x.id;
    QCOMPARE(kept, read);
    QVERIFY(store.getConversation(m_uid, *c->conversationId()));
    QCOMPARE(!store.getConversation(m_uid, QStringLiteral("old-00")), oldestGone);
    // The next in line has to survive the saves of both turns, which shows that pruning removes
    // just the surplus.
    if (others > 0)
        QVERIFY(store.getConversation(m_uid, QStringLiteral("old-01")));
}

// The rows tell the sources of a title apart by its spelling. The tutor's title event gives "Como
// estudo frações", while the title made from the message keeps the lower case and the question
// mark. A title in the complete replaces an earlier title event.
void TestAiChatController::titles_data()
{
    QTest::addColumn<QString>("body"); // scripted, or empty for the tutor's own turn
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::newRow("a title event before the first save is kept") << "" << "como estudo frações?" << "Como estudo frações";
    QTest::newRow("no title event: the first user message makes it")
        << sse("complete", Json{{"reply", "ok"}}) << "como estudo frações?" << "como estudo frações?";
    QTest::newRow("a complete's title wins") << sse("title", Json{{"title", "Primeiro"}}) + sse("complete", Json{{"reply", "ok"}, {"title", "Depois"}})
                                             << "oi" << "Depois";
}

void TestAiChatController::titles()
{
    QFETCH(QString, body);
    QFETCH(QString, message);
    QFETCH(QString, title);
    auto c = controller();
    // With an empty body nothing is scripted and the tutor answers itself, which is how the first
    // row gets a real title event.
    if (!body.isEmpty())
        QVERIFY(scripted(body));
    QVERIFY(turn(*c, message));
    QCOMPARE(c->conversationTitle().value_or(QString()), title);
    QCOMPARE(stored(*c)->title, title);
    // A later turn keeps the stored title.
    QVERIFY(scripted(sse("complete", Json{{"reply", "de novo"}})));
    // The scripted complete carries no title, so this turn would be the chance to rename the chat
    // after "outra coisa". The stored title has to win.
    QVERIFY(turn(*c, QStringLiteral("outra coisa")));
    QCOMPARE(stored(*c)->title, title);
}

// Covers the whole life of a permission request: ignored answers, a grant for good that reaches
// the host's settings, a second answer without effect, and a request granted only once.
void TestAiChatController::permissions()
{
    auto c = controller();
    QVERIFY(turn(*c, QStringLiteral("Ajusta meu ciclo")));
    // The request sits on the tutor's reply, the last message. The index is kept because later
    // turns add messages and back() would then point elsewhere.
    const int index = int(c->messages().size()) - 1;
    QVERIFY(c->messages().at(index).permission);
    QVERIFY(c->currentStudyCyclePlan());
    // Out of range and a message without a request change nothing.
    KELVRA_AWAIT(outside, c->resolvePermission(99, QStringLiteral("deny")));
    KELVRA_AWAIT(user, c->resolvePermission(0, QStringLiteral("deny")));
    QVERIFY(!c->messages().at(0).permissionOutcome);
    // "always" does two things: the message is marked "granted", just as for a single grant, and
    // the permission's key is added to the user's configuration.
    KELVRA_AWAIT(always, c->resolvePermission(index, QStringLiteral("always")));
    QCOMPARE(c->messages().at(index).permissionOutcome.value_or(QString()), QStringLiteral("granted"));
    QVERIFY(c->userConfig().grantedPermissions.contains(QStringLiteral("cycle.adjust_availability")));
    // The second answer is ignored; the stored message keeps the first.
    KELVRA_AWAIT(second, c->resolvePermission(index, QStringLiteral("deny")));
    QCOMPARE(c->messages().at(index).permissionOutcome.value_or(QString()), QStringLiteral("granted"));
    QCOMPARE(stored(*c)->messages.at(index).permissionOutcome.value_or(QString()), QStringLiteral("granted"));
    // "Always" is the host's: the settings row reads it back, and the tutor asks no more.
    AiChatService::Options o;
    o.baseUrl = m_session.backend().aiUrl();
    // A separate service asks the host, so the grant is shown to have been saved there and not
    // only in the controller's memory.
    AiChatService fresh(o);
    KELVRA_AWAIT(settings, fresh.fetchSettings());
    QVERIFY(settings.value());
    QCOMPARE(settings.value()->userConfig->grantedPermissions, QStringList{QStringLiteral("cycle.adjust_availability")});
    QVERIFY(turn(*c, QStringLiteral("Ajusta meu ciclo de novo")));
    QVERIFY(!c->messages().back().permission);
    // An archive request cannot be kept for good: its card offers no "always".
    QVERIFY(turn(*c, QStringLiteral("Pode arquivar um grupo?")));
    QVERIFY(c->messages().back().permission);
    QVERIFY(!c->messages().back().permission->reversible);
    // "once" marks the message as granted but leaves the configuration alone, so the list checked
    // below still holds only the cycle permission.
    KELVRA_AWAIT(once, c->resolvePermission(int(c->messages().size()) - 1, QStringLiteral("once")));
    QCOMPARE(c->messages().back().permissionOutcome.value_or(QString()), QStringLiteral("granted"));
    QCOMPARE(c->userConfig().grantedPermissions, QStringList{QStringLiteral("cycle.adjust_availability")});
}

// The card over a real controller: a double tap, then "Negar" right after "Permitir";
// only the first answer is stored, and the card rebuilt from the message is resolved.
void TestAiChatController::permissionCardAnswersCountOnce()
{
    auto c = controller();
    QVERIFY(turn(*c, QStringLiteral("Ajusta meu ciclo")));
    const int index = int(c->messages().size()) - 1;
    QVERIFY(c->messages().at(index).permission);
    // Keeps the tasks started by the clicks so they can be waited for. It is declared before the
    // card, whose callback refers to it, and therefore outlives the card.
    QList<TaskResult<void>> answers;
    AiPermissionCard card(*c->messages().at(index).permission, c->messages().at(index).permissionOutcome,
                          [&](const QString &choice) { answers << startTask(c->resolvePermission(index, choice)); });
    card.resize(360, card.heightForWidth(360));
    card.show();
    ui::Pressable *allow = nullptr;
    ui::Pressable *deny = nullptr;
    // The buttons are found by their accessible names, so a change of those names breaks this case
    // even if the card still works.
    for (ui::Pressable *b : card.findChildren<ui::Pressable *>()) {
        if (b->accessibleName() == QStringLiteral("Permitir"))
            allow = b;
        if (b->accessibleName() == QStringLiteral("Negar"))
            deny = b;
    }
    QVERIFY(allow && deny);
    // The three clicks follow one another without waiting for the first answer to be stored, which
    // is the case a fast student can produce.
    QTest::mouseClick(allow, Qt::LeftButton);
    QTest::mouseClick(allow, Qt::LeftButton);
    QTest::mouseClick(deny, Qt::LeftButton);
    // The card passes on all three clicks. Counting only the first is therefore the controller's
    // work in resolvePermission, and the checks below test exactly that.
    QCOMPARE(answers.size(), 3);
    // All three tasks have to end first. Checking after the first alone could miss a late "deny"
    // that overwrites the grant.
    QVERIFY(waitUntil([&] { return std::all_of(answers.begin(), answers.end(), [](const auto &a) { return a.finished(); }); }));
    QCOMPARE(c->messages().at(index).permissionOutcome.value_or(QString()), QStringLiteral("granted"));
    QCOMPARE(stored(*c)->messages.at(index).permissionOutcome.value_or(QString()), QStringLiteral("granted"));
    // Built from the stored outcome with an empty callback, as a card whose answer is already
    // known. It has to show the result without asking again.
    AiPermissionCard reopened(*c->messages().at(index).permission, c->messages().at(index).permissionOutcome, {});
    QVERIFY(reopened.isResolved());
    QCOMPARE(reopened.accessibleName(), QStringLiteral("Aplicado"));
}

void TestAiChatController::aReadyDraftCreatesARoom()
{
    auto c = controller();
    // Without a draft the call ends quietly: no room and no error.
    KELVRA_AWAIT(nothing, c->createSimulation()); // no draft yet
    QVERIFY(!c->lastCreatedSimulation() && !c->error());
    // A request without a subject gives a draft that is not ready yet. Naming the subject in the
    // next turn completes it, so the draft is built up over the conversation.
    QVERIFY(turn(*c, QStringLiteral("monta um simulado")));
    QVERIFY(c->currentSimulationDraft());
    QVERIFY(!c->currentSimulationDraft()->ready);
    QVERIFY(turn(*c, QStringLiteral("quero um simulado de física")));
    const auto draft = c->currentSimulationDraft();
    QVERIFY(draft && draft->ready);
    QCOMPARE(draft->questionIds.size(), draft->questionCount);
    QVERIFY(draft->questionCount > 0);
    // A failure of the host keeps nothing and says so.
    QVERIFY(failNext(m_session, kChatCreatePath, 500, Json{{"error", "x"}}));
    KELVRA_AWAIT(failed, c->createSimulation());
    // The student sees the controller's fixed text and not the "x" the host sent, unlike a refused
    // stream, where the host's text is shown.
    QCOMPARE(c->error().value_or(QString()), QString::fromUtf8(AiChatController::kCreateFailed));
    QVERIFY(!c->lastCreatedSimulation());
    // Tried again without another turn: the draft survived the failure, and the scripted 500 was
    // good for one request only.
    KELVRA_AWAIT(created, c->createSimulation());
    QVERIFY(!c->error());
    QVERIFY(!c->isCreatingSimulation());
    QVERIFY(c->lastCreatedSimulation());
    const QString room = c->lastCreatedSimulation()->id;
    QVERIFY(!room.isEmpty());
    // The room holds the draft's questions, in order.
    const Json questions = callRpc(QStringLiteral("get_room_questions"), Json{{"p_room_id", room}});
    QVERIFY2(!questions.contains("__error"), qPrintable(toJsonText(questions).left(300)));
    c->clearLastCreatedSimulation();
    QVERIFY(!c->lastCreatedSimulation());
}

// Each failure is followed by a success on the same controller, which shows that an error leaves
// nothing behind that blocks later use.
void TestAiChatController::hostFailures()
{
    // Settings unreachable: the built-in levels, "auto" and the default configuration stay.
    QVERIFY(failNext(m_session, kChatSettingsPath, 500, Json{{"error", "fora"}}));
    auto c = controller();
    KELVRA_AWAIT(failedLoad, c->loadSettings());
    // A failed load is not shown as missing choices: the levels fall back to the built-in list, so
    // the student can still pick one and send.
    QCOMPARE(c->qualityLevels(), AiQualityLevel::builtIn());
    QCOMPARE(c->defaultQualityId(), QStringLiteral("auto"));
    QCOMPARE(c->activeQuality().id, QStringLiteral("auto"));
    QVERIFY(c->userConfig().flLogEnabled && c->userConfig().grantedPermissions.isEmpty());
    // The stream refused with 500: the host's text, no placeholder left, the chat saved.
    QVERIFY(failNext(m_session, kChatStreamPath, 500, Json{{"error", "Servidor fora do ar"}}));
    QVERIFY(turn(*c, QStringLiteral("Oi")));
    QCOMPARE(c->error().value_or(QString()), QStringLiteral("Servidor fora do ar"));
    // Only the student's message is left, and it is saved, so a host that is down does not cost
    // the student the question.
    QCOMPARE(c->messages().size(), 1);
    QVERIFY(stored(*c));
    // The next send clears the banner.
    QVERIFY(turn(*c, QStringLiteral("Oi de novo")));
    QVERIFY(!c->error());
    // The chosen level survives a reload of the settings that offer it.
    KELVRA_AWAIT(chosen, c->setQuality(QStringLiteral("deep")));
    KELVRA_AWAIT(loaded, c->loadSettings());
    QCOMPARE(c->activeQuality().id, QStringLiteral("deep"));
}

void TestAiChatController::aStopSilencesTheOldStream()
{
    // The step and the error come in one piece; the stop lands between them.
    QVERIFY(scripted(sse("status", Json{{"key", "a"}, {"label", "Um"}}) + sse("error", Json{{"error", "não deveria chegar"}})));
    auto c = controller();
    // Stays empty until the stop is started. That lets the handler start it from the first
    // matching change and ignore the later ones.
    std::optional<TaskResult<void>> stop;
    // The handler runs inside the notification for step "a", while the error event of the same
    // body is still waiting to be handled. This is how the stop gets between two events that
    // arrived together; a stop sent from the test's own flow would come too late.
    connect(c.get(), &AiChatController::changed, this, [&] {
        if (!stop && !c->messages().isEmpty() && c->messages().back().steps.value(0).key == QLatin1String("a"))
            stop = startTask(c->cancelRequest());
    });
    KELVRA_AWAIT(sent, c->sendMessage(QStringLiteral("Oi")));
    // The stop begins only when the step arrives, which may be after the send has returned, so
    // both its start and its end are waited for.
    QTRY_VERIFY(stop && stop->finished());
    QVERIFY(!stop->failed());
    QVERIFY(!c->isLoading());
    // No error means that the rest of the old body was dropped. The message count confirms that
    // the placeholder was removed as for any stop before text.
    QVERIFY(!c->error());
    QCOMPARE(c->messages().size(), 1);
    // A new turn afterwards reads only its own stream.
    QVERIFY(turn(*c, QStringLiteral("Me explica frações?")));
    QVERIFY(!c->error());
    QCOMPARE(c->messages().size(), 3);
}

void TestAiChatController::sessionsRenameAndDelete()
{
    auto c = controller();
    KELVRA_AWAIT(fresh, c->startFreshSession());
    QVERIFY(turn(*c, QStringLiteral("Me explica frações?")));
    // Copied, because the controller's own id changes with the next conversation while this one is
    // still needed to load, rename and delete.
    const QString first = *c->conversationId();
    const QString summary = c->sessionSummary().value_or(QString());
    QVERIFY(!summary.isEmpty());
    KELVRA_AWAIT(next, c->startNewConversation());
    // A new conversation has no id until its first save, and the summary of the previous one must
    // not leak into its requests.
    QVERIFY(c->isEmpty() && !c->conversationId() && !c->sessionSummary());
    QVERIFY(turn(*c, QStringLiteral("Me explica vetores?")));
    const QString second = *c->conversationId();
    QCOMPARE(c->conversations().size(), 2);
    // The list runs from the most recently updated to the oldest, so the second chat comes first.
    QCOMPARE(c->conversations().first().id, second);
    // Loading takes the newest assistant summary; the list is not re-read.
    KELVRA_AWAIT(load, c->loadConversation(first));
    QCOMPARE(*c->conversationId(), first);
    QCOMPARE(c->messages().size(), 2);
    QCOMPARE(c->sessionSummary().value_or(QString()), summary);
    // An unknown id changes nothing, and the conversation on screen stays open.
    KELVRA_AWAIT(unknown, c->loadConversation(QStringLiteral("nao-existe")));
    QCOMPARE(*c->conversationId(), first);
    // A title of spaces only is ignored, and the next one is trimmed from "  Frações  " to
    // "Frações". Both the screen and the store get the trimmed form.
    KELVRA_AWAIT(blank, c->renameConversation(first, QStringLiteral("   ")));
    KELVRA_AWAIT(renamed, c->renameConversation(first, QStringLiteral("  Frações  ")));
    QCOMPARE(c->conversationTitle().value_or(QString()), QStringLiteral("Frações"));
    QCOMPARE(stored(*c)->title, QStringLiteral("Frações"));
    // Deleting the conversation on screen leaves it deleted and the chat empty.
    KELVRA_AWAIT(gone, c->deleteConversation(first));
    QVERIFY(c->messages().isEmpty() && !c->conversationId());
    QVERIFY(!AiConversationService().getConversation(m_uid, first));
    QCOMPARE(c->conversations().size(), 1);
    // Puts the remaining conversation on screen, so that deleting all of them also has to empty
    // the open chat.
    KELVRA_AWAIT(load2, c->loadConversation(second));
    KELVRA_AWAIT(all, c->deleteAllConversations());
    QVERIFY(c->messages().isEmpty() && c->conversations().isEmpty());
    QVERIFY(AiConversationService().listConversations(m_uid).isEmpty());
}

// Pictures and questions waiting to be sent have limits of their own, four and three. Calls that
// change nothing must not notify, which is why the signal count is checked beside the lists.
void TestAiChatController::pendingAttachments()
{
    auto c = controller();
    QSignalSpy changes(c.get(), &AiChatController::changed);
    QList<PickedCompressedImage> five;
    for (int i = 0; i < 5; ++i)
        five << PickedCompressedImage{QByteArray(1, char('a' + i)), QStringLiteral("image/jpeg")};
    c->addPendingImages(five);
    // The fifth picture is dropped and the first four keep their order.
    QCOMPARE(c->pendingImagePreviews(), (QList<QByteArray>{"a", "b", "c", "d"}));
    const auto notified = changes.size();
    c->addPendingImages(five);
    // There is no picture at index 9, so the call is ignored, just like adding to the full list
    // before it.
    c->removePendingImage(9);
    QCOMPARE(changes.size(), notified);
    c->removePendingImage(0);
    QCOMPARE(c->pendingImages().size(), 3);
    const AiQuestionAttachment q1{QStringLiteral("olympiad"), QStringLiteral("1"), QStringLiteral("Q1"), {}};
    const AiQuestionAttachment q1Again{QStringLiteral("olympiad"), QStringLiteral("1"), QStringLiteral("outro rótulo"), {}};
    const AiQuestionAttachment e1{QStringLiteral("enem"), QStringLiteral("1"), {}, {}};
    const AiQuestionAttachment q2{QStringLiteral("olympiad"), QStringLiteral("2"), {}, {}};
    const AiQuestionAttachment q3{QStringLiteral("olympiad"), QStringLiteral("3"), {}, {}};
    const auto before = changes.size();
    // A question is identified by its source and id, not by its label. q1Again is dropped as a
    // repeat of q1, e1 stays because its source differs, and q3 falls to the limit of three. The
    // whole batch gives a single notification.
    c->addPendingQuestions({q1, q1Again, e1, q2, q3});
    QCOMPARE(changes.size(), before + 1);
    QCOMPARE(c->pendingQuestions(), (QList<AiQuestionAttachment>{q1, e1, q2}));
    c->addPendingQuestions({q1});
    QCOMPARE(changes.size(), before + 1);
    // The message takes them and the lists empty; the pictures reach the history form.
    QVERIFY(turn(*c, QStringLiteral("O que tem aqui?")));
    // Four pictures were accepted and one removed, so three go with the message. Sending moves the
    // attachments to it, which leaves the waiting lists empty for the next one.
    QCOMPARE(c->messages().first().images.size(), 3);
    QCOMPARE(c->messages().first().questionAttachments.size(), 0 + 3);
    QVERIFY(c->pendingImages().isEmpty() && c->pendingQuestions().isEmpty());
}

// The keys column gives the exact order as well as the presence of the keys. The study cycle
// depends only on whether a summary was given, while the profile needs both a held profile and the
// context switched on.
void TestAiChatController::appContext_data()
{
    QTest::addColumn<bool>("withProfileHeld");
    QTest::addColumn<bool>("contextOn");
    QTest::addColumn<bool>("cycle");
    QTest::addColumn<QString>("keys");
    const QString base = QStringLiteral("route,surface,platform,locale,timezone,timezoneOffsetMinutes,clientTimeIso");
    QTest::newRow("profile and cycle") << true << true << true << base + ",profile,studyCycle";
    QTest::newRow("context off: no profile, the cycle still") << true << false << true << base + ",studyCycle";
    QTest::newRow("no profile held") << false << true << false << base;
    QTest::newRow("profile without a cycle") << true << true << false << base + ",profile";
}

void TestAiChatController::appContext()
{
    QFETCH(bool, withProfileHeld);
    QFETCH(bool, contextOn);
    QFETCH(bool, cycle);
    QFETCH(QString, keys);
    UserProfile p;
    p.name = QStringLiteral("Ana Lima");
    p.username = QStringLiteral("ana");
    p.level = 7;
    p.xp = 1500;
    p.currentStreak = 3;
    p.mainGoals = {QStringLiteral("olimpiadas"), QStringLiteral("enem")};
    p.totalQuestionsAnswered = 3;
    p.correctAnswers = 2;
    const std::optional<Json> summary = cycle ? std::optional<Json>(Json{{"hasCycle", false}}) : std::nullopt;
    // A fixed UTC time is passed in, so the result does not depend on when the test runs. It still
    // depends on the machine's time zone, so the expected values are worked out from that zone.
    const QDateTime now = QDateTime(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC);
    const Json context = AiChatController::buildAppContext(withProfileHeld ? &p : nullptr, contextOn, summary, now);
    QStringList got;
    // The iteration follows the order of insertion, not the alphabet, so joining the keys checks
    // their order too.
    for (auto it = context.begin(); it != context.end(); ++it)
        got << QString::fromStdString(it.key());
    QCOMPARE(got.join(u','), keys);
    QCOMPARE(readString(context, "platform"), QStringLiteral("windows"));
    QCOMPARE(readString(context, "timezone"), QString::fromUtf8(QTimeZone::systemTimeZoneId()));
    // The offset is in minutes: a zone at UTC-3 has -10800 seconds, which gives -180.
    QCOMPARE(readInt(context, "timezoneOffsetMinutes"), qint64(now.toLocalTime().offsetFromUtc() / 60));
    QCOMPARE(readString(context, "clientTimeIso"), ChatMessage::timestampText(now.toLocalTime()));
    if (context.contains("profile")) {
        const Json &profile = context["profile"];
        // Comparing the text fixes the key order, the null for an experience that was not set, and
        // the number format. Accuracy is a percentage without rounding: 2 right of 3 gives
        // 66.66666666666666.
        QCOMPARE(toJsonText(profile),
                 QStringLiteral(R"({"name":"Ana Lima","username":"ana","level":7,"xp":1500,"currentStreak":3,"experience":null,)"
                                R"("mainGoals":["olimpiadas","enem"],"totalAnswered":3,"accuracy":66.66666666666666})"));
    }
    // With no questions answered the accuracy has to be 0.0, and not the result of a division by
    // zero.
    p.totalQuestionsAnswered = 0;
    const Json none = AiChatController::buildAppContext(&p, true, std::nullopt, now);
    QCOMPARE(none["profile"]["accuracy"].get<double>(), 0.0);
}

// Parts with nothing to say are left out together with their separator, so no row ends in "; " or
// shows an empty "goals=". The cycle's part is appended just as it is given.
void TestAiChatController::contextLine_data()
{
    QTest::addColumn<bool>("withProfileHeld");
    QTest::addColumn<QStringList>("goals");
    QTest::addColumn<QString>("cycleLine");
    QTest::addColumn<QString>("line");
    QTest::newRow("the example") << true << QStringList{"olimpiadas", "enem"} << "cycle=none"
                                 << "route=/ai-chat; surface=ai_chat; username=ana; level=7; xp=1500; streak=3; goals=olimpiadas,enem; cycle=none";
    QTest::newRow("no goals, no cycle") << true << QStringList{} << ""
                                        << "route=/ai-chat; surface=ai_chat; username=ana; level=7; xp=1500; streak=3";
    QTest::newRow("no profile, a cycle") << false << QStringList{} << "cycle_groups=1; cycle_pool=300"
                                         << "route=/ai-chat; surface=ai_chat; cycle_groups=1; cycle_pool=300";
}

void TestAiChatController::contextLine()
{
    QFETCH(bool, withProfileHeld);
    QFETCH(QStringList, goals);
    QFETCH(QString, cycleLine);
    QFETCH(QString, line);
    UserProfile p;
    p.username = QStringLiteral("ana");
    p.level = 7;
    p.xp = 1500;
    p.currentStreak = 3;
    p.mainGoals = goals;
    // The table uses an empty string for "no cycle", which is turned into a missing value here,
    // the form the function takes.
    const std::optional<QString> cycle = cycleLine.isEmpty() ? std::nullopt : std::optional<QString>(cycleLine);
    QCOMPARE(AiChatController::buildFlLog(withProfileHeld ? &p : nullptr, cycle), line);
}

// Reads the request bodies the host received, so it checks what was really sent. The first turn
// has the context on, the second has it off, and the cycle has to be there in both.
void TestAiChatController::theTurnCarriesContextAndCycle()
{
    QVERIFY(m_session.control(QStringLiteral("study_cycle_fixture"), Json{{"user_id", m_uid}}) == 200);
    // The cycle's state has to be loaded before the AI context can be built from it. The check
    // after it makes sure the turns below do have a cycle to send.
    KELVRA_AWAIT(state, StudyCycleService::instance().getState(true));
    QVERIFY(StudyCycleAiContext::build());
    auto c = controller();
    RequestLog log(m_session.backend());
    // Goes through the whole log and keeps the last stream request, so it can be called after each
    // turn without clearing the log.
    auto lastTurn = [&]() -> Json {
        Json body;
        for (const auto &e : log.entries())
            if (e.path == kChatStreamPath)
                body = parseJson(e.body).value_or(Json());
        return body;
    };
    QVERIFY(turn(*c, QStringLiteral("Oi")));
    Json body = lastTurn();
    QVERIFY(readString(body, "flLog").startsWith(QLatin1String("route=/ai-chat; surface=ai_chat; username=")));
    QVERIFY(readString(body, "flLog").contains(QLatin1String("; cycle_groups=1")));
    QVERIFY(body["appContext"].contains("profile"));
    QCOMPARE(readBool(body["appContext"]["studyCycle"], "hasCycle"), true);
    QCOMPARE(readString(body["aiConfig"], "quality"), QStringLiteral("auto"));
    // A first turn has no earlier summary, so the field is left out and not sent empty. The second
    // turn carries the one the first reply produced.
    QVERIFY(!body.contains("sessionSummary"));
    // The context switched off at the host: no log line, no profile, the cycle still, and
    // the previous summary goes back.
    AiChatService::Options o;
    o.baseUrl = m_session.backend().aiUrl();
    AiChatService settings(o);
    // Saved through a separate service, so the controller keeps its old configuration until
    // loadSettings reads the new one. Without that reload the second turn would still send the log
    // line.
    KELVRA_AWAIT(saved, settings.saveSettings(AiUserConfig{false, {}}));
    KELVRA_AWAIT(loaded, c->loadSettings());
    QVERIFY(!c->userConfig().flLogEnabled);
    QVERIFY(turn(*c, QStringLiteral("Como está meu desempenho nesta semana?")));
    body = lastTurn();
    QVERIFY(!body.contains("flLog"));
    QVERIFY(!body["appContext"].contains("profile"));
    QVERIFY(body["appContext"].contains("studyCycle"));
    QVERIFY(body.contains("sessionSummary"));
    // The first question and its reply; the message now being sent is not part of the history.
    QCOMPARE(readArray(body, "history").size(), size_t(2));
    // With the context off the tutor gets no data on the student, so the reply has to say that it
    // did not look and has to come without insight cards.
    QVERIFY(c->messages().back().content.contains(QStringLiteral("Não olhei seus dados")));
    QVERIFY(c->messages().back().insightCards.isEmpty());
}

void TestAiChatController::everyTutorReplyReadsAsMarkdown()
{
    // A named student: the tutor greets her before its reply, headings and lists included.
    QVERIFY(profile(Json{{"xp", 400}, {"name", "Bia Lima"}}));
    auto c = controller();
    // Every text the bubble is given, while it streams and at its end, reads with no mark
    // left raw.
    QStringList raw;
    // Checks every state of the reply while it streams, since a bad split could show raw marks
    // that are gone again by the end. An unpaired "**" counts only once loading is over.
    connect(c.get(), &AiChatController::changed, this, [&] {
        if (!c->messages().isEmpty() && c->messages().back().role == ChatRole::assistant)
            for (const QString &mark : rawMarks(c->messages().back().content, !c->isLoading()))
                raw << mark.left(80);
    });
    const char *const kMessages[] = {
        "Me explica frações?", "Como funcionam vetores?", "Me fala de somatório e progressão", "Como uso Bhaskara?",
        "Como estudar pra olimpíada?", "Como está meu desempenho nesta semana e quais prioridades devo atacar agora?",
        "Monte um plano rápido de estudo para hoje com foco no que mais preciso melhorar.",
        "Onde estou perdendo mais pontos e como corrijo isso?",
        "Como anda minha consistência de foco e o que devo ajustar na rotina?", "Ajusta meu ciclo", "Quero arquivar um grupo",
        "quero um simulado de matemática"};
    int formulas = 0, links = 0;
    QStringList bad;
    // All questions go to the same chat, one after another. Bad formulas are gathered rather than
    // stopping at the first, so a failure lists every one with its reason.
    for (const char *m : kMessages) {
        QVERIFY(turn(*c, QString::fromUtf8(m)));
        QVERIFY2(!c->error(), m);
        bad << untypesetFormulas(c->messages().back().content, &formulas, &links);
    }
    // Attached questions of the bank, solved with their own formulas.
    const Json page = callRpc(QStringLiteral("get_filtered_questions_by_status"), Json{{"p_limit", 3}});
    // The answer may be a bare array or an object with the rows under "questions", and both are
    // accepted. The id is likewise read from either of two fields.
    const Json rows = page.is_array() ? page : readArray(page, "questions");
    QStringList ids;
    for (const Json &row : rows)
        ids << readString(row, "id", readString(row, "question_id"));
    // Without ids nothing would be attached, and the turn below would no longer test solved
    // questions, so an empty page fails here with the answer printed.
    QVERIFY2(!ids.isEmpty(), qPrintable(toJsonText(page).left(300)));
    QList<AiQuestionAttachment> attachments;
    for (const QString &id : std::as_const(ids))
        attachments << AiQuestionAttachment{QStringLiteral("olympiad"), id, id, {}};
    c->addPendingQuestions(attachments);
    QVERIFY(turn(*c, QStringLiteral("Me ajuda nessas?")));
    QVERIFY(c->messages().back().content.contains(QStringLiteral("Resolução passo a passo")));
    bad << untypesetFormulas(c->messages().back().content, &formulas, &links);
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join(u'\n')));
    // The same raw text turns up again with each update of a streaming reply, so repeats are
    // removed before the list is printed.
    raw.removeDuplicates();
    QVERIFY2(raw.isEmpty(), qPrintable(raw.join(u'\n')));
    // Index 1 is the first reply of the chat. The greeting uses "Bia" alone, not the full name
    // from the profile.
    QVERIFY(c->messages().at(1).content.startsWith(QLatin1String("Oi, Bia!")));
    // Read back from the store, as the history opens it, the replies read the same.
    const std::optional<AiConversation> kept = stored(*c);
    QVERIFY(kept);
    for (const ChatMessage &m : kept->messages)
        QVERIFY2(rawMarks(m.content).isEmpty(), qPrintable(m.content.left(80)));
    // These minimums guard the checks above: if the parser stopped finding formulas or links, the
    // list of bad ones would be empty and the case would pass without having tested anything.
    QVERIFY(formulas > 40);
    QVERIFY(links >= 10);
}

KELVRA_TEST_CLASS(TestAiChatController)

#include "tst_ai_chat_controller.moc"
