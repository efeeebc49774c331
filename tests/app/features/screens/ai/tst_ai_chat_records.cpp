// The AI chat records in their three forms, read from small fixtures and written back:
// the strict reading rules, the key orders, the time text, the picture note, copyWith;
// and the settings document with the level choice.

#include "features/screens/ai/models/ai_chat_events.h"
#include "core/models/ai_settings.h"
#include "features/screens/ai/services/ai_quality_store.h"
#include "platform/async/clock.h"
#include "support/multi_test.h"

#include <QTest>
#include <QTimeZone>

using namespace kelvra;

namespace {

// Dereferences the parse result without a check, so it is meant only for literals that are valid
// JSON.
Json json(const char *text)
{
    return *parseJson(QByteArray(text));
}

// What reading gave, or "error" when the read failed.
template<typename Read>
QString outcome(Read read)
{
    // Turns a read that throws into a comparable text, so good and failing inputs can share one
    // table. The message is dropped: an "error" row proves that the read failed, not why. Only
    // types derived from std::exception are caught.
    try {
        return read();
    } catch (const std::exception &) {
        return QStringLiteral("error");
    }
}

// Joins the keys in the order the object yields them, without sorting, so a comparison checks the
// writing order as well as which keys are there.
QString keysOf(const Json &object)
{
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys << QString::fromStdString(it.key());
    return keys.join(u',');
}

// The time given to the fixed clock and also used to build the expected values. Both sides must
// use the same constant for the rows that fall back to the current time.
const QDateTime kFixedNow = QDateTime(QDate(2026, 5, 4), QTime(12, 0), Qt::UTC);

} // namespace

// The cases share no state. Where a record needs the current time the test fixes the clock itself,
// and the rest work on fixtures built in place.
class TestAiChatRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void messagesRead_data();
    void messagesRead();
    void storageFormKeys_data();
    void storageFormKeys();
    void storageRoundTripKeepsEverythingButPictures();
    void historyForm();
    void copyWithKeepsWhatItIsNotGiven();
    void subRecordReaders_data();
    void subRecordReaders();
    void draftListsAndKeyOrder();
    void attachmentsCompareBySourceAndId();
    void finalReply();
    void settingsDocuments_data();
    void settingsDocuments();
    void resolveLevel_data();
    void resolveLevel();
};

// The rows separate two kinds of bad input. Missing or null fields get defaults, and useless list
// entries are skipped, while a field of the wrong type makes the whole message fail.
void TestAiChatRecords::messagesRead_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected"); // role|content|time (ms)|thinking|cards|routes|plan
    const QString now = QString::number(kFixedNow.toMSecsSinceEpoch());
    // Built without a time spec, so it is local time, just as the stored text carries no zone. The
    // expected milliseconds therefore agree with the reader in whatever zone the test runs.
    const QString at = QString::number(QDateTime(QDate(2026, 3, 1), QTime(10, 20, 30, 456)).toMSecsSinceEpoch());
    QTest::newRow("user, its time") << R"({"role":"user","content":"Oi","timestamp":"2026-03-01T10:20:30.456"})"
                                    << QString("user|Oi|" + at + "|-|0|0|-");
    // QDateTime keeps milliseconds, so .456001 reads as .456 and the expected value is the same as
    // in the row above.
    QTest::newRow("microseconds read") << R"({"role":"user","content":"Oi","timestamp":"2026-03-01T10:20:30.456001"})"
                                       << QString("user|Oi|" + at + "|-|0|0|-");
    // The role is compared with its case: "USER" is not "user", and a role that is not recognised
    // becomes the assistant.
    QTest::newRow("role in capitals is the assistant") << R"({"role":"USER","content":"x"})" << QString("assistant|x|" + now + "|-|0|0|-");
    QTest::newRow("no role, no content") << R"({})" << QString("assistant||" + now + "|-|0|0|-");
    // A text that is no date falls back to the clock, while a number in the same field, further
    // down, is an error.
    QTest::newRow("time that is not a date: now") << R"({"role":"user","timestamp":"ontem"})" << QString("user||" + now + "|-|0|0|-");
    QTest::newRow("null like absent") << R"({"role":"user","content":null,"timestamp":null,"thinking_ms":null,"insight_cards":null})"
                                      << QString("user||" + now + "|-|0|0|-");
    QTest::newRow("thinking time truncated") << R"({"thinking_ms":1530.8})" << QString("assistant||" + now + "|1530|0|0|-");
    // Truncation goes toward zero, so -2.9 gives -2 and not -3, as 1530.8 gives 1530.
    QTest::newRow("negative thinking truncated toward zero") << R"({"thinking_ms":-2.9})" << QString("assistant||" + now + "|-2|0|0|-");
    QTest::newRow("non-object cards skipped")
        << R"({"insight_cards":["texto",{"id":"a","title":"T","value":"3"},7],"suggested_routes":[{"label":"L","route":"/x"}]})"
        << QString("assistant||" + now + "|-|1|1|-");
    // The plan's kind alone is not enough. Without a rationale the plan is dropped, and the
    // message itself still reads.
    QTest::newRow("a plan without rationale is none") << R"({"study_cycle_plan":{"kind":"createGroup"}})"
                                                      << QString("assistant||" + now + "|-|0|0|-");
    QTest::newRow("a plan") << R"({"study_cycle_plan":{"kind":"adjustWeights","rationale":"Equilibrar"}})"
                            << QString("assistant||" + now + "|-|0|0|Equilibrar");
    QTest::newRow("time as a number fails") << R"({"timestamp":1700000000})" << "error";
    QTest::newRow("content not a text fails") << R"({"content":["a"]})" << "error";
    QTest::newRow("cards not an array fails") << R"({"insight_cards":{"id":"a"}})" << "error";
    QTest::newRow("draft not an object fails") << R"({"simulation_draft":"x"})" << "error";
    QTest::newRow("a step's label not a text fails") << R"({"steps":[{"key":"a","label":3}]})" << "error";
    QTest::newRow("flag of the wrong type fails") << R"({"permission":{"key":"k","reversible":"sim"}})" << "error";
}

void TestAiChatRecords::messagesRead()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    // Fixed before the read, so a message without a usable time gets exactly kFixedNow.
    ScopedFixedClock clock(kFixedNow);
    // Starts as true because a read that throws never reaches the assignment, and the check at the
    // end also runs for the "error" rows.
    bool memoryOnlyEmpty = true;
    const QString got = outcome([&]() -> QString {
        const ChatMessage m = ChatMessage::fromHistoryJson(*parseJson(stored));
        memoryOnlyEmpty = !m.isProcessing && m.images.isEmpty();
        // Packs the fields into one text, so a failing row shows them side by side. The cards and
        // routes appear as counts, and "-" marks a value that is absent, apart from a zero or an
        // empty text.
        return QStringList{m.role == ChatRole::user ? QStringLiteral("user") : QStringLiteral("assistant"), m.content,
                           QString::number(m.timestamp.toMSecsSinceEpoch()),
                           m.thinkingMs ? QString::number(*m.thinkingMs) : QStringLiteral("-"),
                           QString::number(m.insightCards.size()), QString::number(m.suggestedRoutes.size()),
                           m.studyCyclePlan ? m.studyCyclePlan->rationale : QStringLiteral("-")}
            .join(u'|');
    });
    QCOMPARE(got, expected);
    QVERIFY(memoryOnlyEmpty);
}

// Six keys are written even when the message has nothing for them, the others only when they hold
// something. The second fixture lists its keys in exactly the reverse of the expected order, so
// the order cannot simply be carried over from the input.
void TestAiChatRecords::storageFormKeys_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("keys");
    QTest::newRow("only role, content and time")
        << R"({"role":"user","content":"Oi","timestamp":"2026-03-01T10:20:30.456"})"
        << "role,content,timestamp,session_summary,insight_cards,suggested_routes";
    QTest::newRow("every field")
        << R"({"permission_outcome":"granted","permission":{"key":"cycle.reorder_trail"},
              "study_cycle_plan":{"kind":"reorderTrail","rationale":"R"},"simulation_state":{},"simulation_draft":{},
              "suggested_routes":[],"insight_cards":[],"session_summary":"S","question_attachments":[{"source":"enem","id":1}],
              "auto_level_label":"Rápido","thinking_ms":10,"steps":[{"key":"a","label":"b"}],
              "timestamp":"2026-03-01T10:20:30.000","content":"c","role":"assistant"})"
        << "role,content,timestamp,steps,thinking_ms,auto_level_label,question_attachments,session_summary,insight_cards,"
           "suggested_routes,simulation_draft,simulation_state,study_cycle_plan,permission,permission_outcome";
}

void TestAiChatRecords::storageFormKeys()
{
    QFETCH(QString, stored);
    QFETCH(QString, keys);
    const Json written = ChatMessage::fromHistoryJson(*parseJson(stored)).toStorageJson();
    QCOMPARE(keysOf(written), keys);
    // The absence of "steps" marks the short row. There the missing summary is written as null and
    // the missing cards as an empty array, not left out.
    if (!written.contains("steps")) {
        QVERIFY(written.at("session_summary").is_null());
        QCOMPARE(toJsonText(written.at("insight_cards")), QStringLiteral("[]"));
    }
}

// Fills a message, writes it, reads it back and writes it again. Equal texts show that nothing in
// the storage form is lost or changed by reading.
void TestAiChatRecords::storageRoundTripKeepsEverythingButPictures()
{
    ChatMessage m;
    m.role = ChatRole::assistant;
    // The 𝛼 lies outside the basic plane and takes two UTF-16 units in a QString, so it would
    // reveal a conversion that handles units one by one.
    m.content = QStringLiteral("Resposta com 𝛼 e acentuação");
    // Seven milliseconds must be written as .007. Without the padding, .7 would read back as 700.
    m.timestamp = QDateTime(QDate(2026, 3, 1), QTime(10, 20, 30, 7));
    m.steps = {{QStringLiteral("contexto"), QStringLiteral("Lendo seu contexto")}};
    m.thinkingMs = 1530;
    m.autoLevelLabel = QStringLiteral("Equilibrado");
    // Set to true on purpose, like the pictures below, so that the check for their absence after
    // reading means something.
    m.isProcessing = true;
    m.sessionSummary = QStringLiteral("Resumo");
    m.insightCards = {AiInsightCard{QStringLiteral("c"), QStringLiteral("Acertos"), QStringLiteral("72%"), std::nullopt,
                                    QStringLiteral("gold")}};
    m.suggestedRoutes = {AiSuggestedRoute{QStringLiteral("Abrir ciclo"), QStringLiteral("/ciclo-de-estudos"), QStringLiteral("R")}};
    m.simulationDraft = SimulationDraft::fromJson(json(R"({"title":"Cinemática","questionCount":5,"subject":"fisica"})"));
    m.simulationState = SimulationState::fromJson(json(R"({"readyToCreate":true,"questionCount":5})"));
    m.studyCyclePlan = StudyCyclePlan::fromJson(json(R"({"kind":"adjustWeights","rationale":"Equilibrar"})"));
    // The first flag is false although the reader's default is true, so a flag lost on the way
    // would change the text written the second time.
    m.permission = AiPermissionRequest{QStringLiteral("cycle.reorder_trail"), QStringLiteral("T"), QStringLiteral("I"), false, true};
    m.permissionOutcome = QStringLiteral("granted");
    m.images = {QByteArray("jpeg bytes")};
    m.questionAttachments = {AiQuestionAttachment{QStringLiteral("olympiad"), QStringLiteral("q1"), QStringLiteral("Q1"), QStringLiteral("p")}};

    const Json stored = m.toStorageJson();
    QCOMPARE(readString(stored, "timestamp"), QStringLiteral("2026-03-01T10:20:30.007"));
    // Searches the whole text and not one key, so picture bytes would be noticed wherever they
    // were written.
    QVERIFY(!toJsonText(stored).contains(QLatin1String("jpeg")));
    const ChatMessage back = ChatMessage::fromHistoryJson(stored);
    // The comparison is between texts, which covers the values and the key order in one step.
    QCOMPARE(toJsonText(back.toStorageJson()), toJsonText(stored));
    QCOMPARE(back.timestamp, m.timestamp);
    QVERIFY(back.images.isEmpty() && !back.isProcessing);
    QCOMPARE(readString(back.toHistoryJson(), "content"), m.content);
}

void TestAiChatRecords::historyForm()
{
    // No role is set here, and the expected text shows that a message counts as the user's by
    // default.
    ChatMessage m;
    m.content = QStringLiteral("Olha essa questão");
    QCOMPARE(toJsonText(m.toHistoryJson()), QStringLiteral(R"({"role":"user","content":"Olha essa questão"})"));
    m.images = {QByteArray("a"), QByteArray("b")};
    // The history form carries no picture data. The note in front of the text tells how many
    // pictures there were, here 2, so a later turn still knows about them.
    QCOMPARE(readString(m.toHistoryJson(), "content"),
             QStringLiteral("[2 imagem(ns) anexada(s) nesta mensagem, visíveis só naquele turno] Olha essa questão"));
    m.role = ChatRole::assistant;
    QCOMPARE(readString(m.toHistoryJson(), "role"), QStringLiteral("assistant"));
}

void TestAiChatRecords::copyWithKeepsWhatItIsNotGiven()
{
    ChatMessage m;
    m.content = QStringLiteral("c");
    m.timestamp = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
    m.images = {QByteArray("img")};
    m.questionAttachments = {AiQuestionAttachment{QStringLiteral("enem"), QStringLiteral("7"), {}, {}}};
    m.sessionSummary = QStringLiteral("s");
    // Without arguments the copy must be the same. The storage text leaves the pictures out, so
    // they are compared on their own further down.
    const ChatMessage same = m.copyWith();
    QCOMPARE(toJsonText(same.toStorageJson()), toJsonText(m.toStorageJson()));
    // A field left unset in Changes means "keep the old value", so giving only the outcome must
    // leave the pictures, attachments, time and summary as they were.
    ChatMessage::Changes outcome;
    outcome.permissionOutcome = QStringLiteral("granted");
    const ChatMessage granted = m.copyWith(outcome);
    QCOMPARE(granted.permissionOutcome, std::optional<QString>(QStringLiteral("granted")));
    QCOMPARE(granted.images, m.images);
    QCOMPARE(granted.questionAttachments.size(), 1);
    QCOMPARE(granted.timestamp, m.timestamp);
    QCOMPARE(granted.sessionSummary, m.sessionSummary); // none given: not cleared
}

// The first column picks the reader, the second is its input and the third is the whole record
// written back. Comparing the whole text shows the defaults, the key order and that an unknown key
// such as "x" is dropped.
void TestAiChatRecords::subRecordReaders_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("written");
    QTest::newRow("card defaults") << "card" << "{}" << R"({"id":"","title":"","value":"","subtitle":null,"accent":"purple"})";
    QTest::newRow("card") << "card" << R"({"id":"a","title":"T","value":"3","subtitle":"s","accent":"gold","x":1})"
                          << R"({"id":"a","title":"T","value":"3","subtitle":"s","accent":"gold"})";
    QTest::newRow("route without reason") << "route" << R"({"label":"L","route":"/x"})" << R"({"label":"L","route":"/x","reason":null})";
    QTest::newRow("permission defaults") << "permission" << R"({"key":"k"})"
                                         << R"({"key":"k","title":"","impact":"","reversible":true,"requiresConfirmation":true})";
    QTest::newRow("state defaults") << "state" << "{}"
                                    << R"({"isSim":true,"readyToCreate":false,"missingContext":[],"questionCount":0,"mode":"individual"})";
    // A count with a fraction is cut, 9.7 to 9, but a count given as text is an error even when
    // the text is a number.
    QTest::newRow("state count truncated") << "state" << R"({"questionCount":9.7,"missingContext":["tema"]})"
                                           << R"({"isSim":true,"readyToCreate":false,"missingContext":["tema"],"questionCount":9,"mode":"individual"})";
    QTest::newRow("state count as text fails") << "state" << R"({"questionCount":"9"})" << "error";
    QTest::newRow("step") << "step" << R"({"key":"a","label":"b"})" << R"({"key":"a","label":"b"})";
    // An id may arrive as a number and is kept as text, so 98765 is written back as "98765". The
    // label has no such freedom and must be a text.
    QTest::newRow("attachment number id") << "attachment" << R"({"source":"enem","id":98765})"
                                          << R"({"source":"enem","id":"98765","label":"","preview":""})";
    QTest::newRow("attachment label not a text fails") << "attachment" << R"({"source":"enem","id":"1","label":5})" << "error";
}

void TestAiChatRecords::subRecordReaders()
{
    QFETCH(QString, record);
    QFETCH(QString, given);
    QFETCH(QString, written);
    const Json in = *parseJson(given);
    const QString got = outcome([&]() -> QString {
        if (record == QLatin1String("card"))
            return toJsonText(AiInsightCard::fromJson(in).toJson());
        if (record == QLatin1String("route"))
            return toJsonText(AiSuggestedRoute::fromJson(in).toJson());
        if (record == QLatin1String("permission"))
            return toJsonText(AiPermissionRequest::fromJson(in).toJson());
        if (record == QLatin1String("state"))
            return toJsonText(SimulationState::fromJson(in).toJson());
        if (record == QLatin1String("step"))
            return toJsonText(AiProcessStep::fromJson(in).toJson());
        // The last case has no test of its own, so a record name that matches none of the above is
        // read as an attachment. A new kind of record needs its branch before this line.
        return toJsonText(AiQuestionAttachment::fromJson(in).toJson());
    });
    QCOMPARE(got, written);
}

void TestAiChatRecords::draftListsAndKeyOrder()
{
    // The ids are given as a text and not as an array. Here that yields an empty list, while cards
    // of the wrong type make a message fail.
    const SimulationDraft bare = SimulationDraft::fromJson(json(R"({"questionIds":"12"})"));
    // The subject, topic, olympiad, difficulty and button label are not in the output: a draft
    // leaves them out when it has none, instead of writing null.
    QCOMPARE(toJsonText(bare.toJson()),
             QStringLiteral(R"({"mode":"individual","title":"","summary":"","questionCount":0,"sourceLabel":"Banco de questões",)"
                            R"("personalized":true,"participants":[],"questionIds":[],"questionCandidates":[],"missingContext":[],)"
                            R"("ready":false})"));
    // The list entries are cleaned one by one: "  12 " is trimmed, null and the empty text are
    // dropped and the number 7 becomes "7". The count 5.9 is cut to 5.
    const SimulationDraft full = SimulationDraft::fromJson(
        json(R"({"buttonLabel":"Criar","difficulty":"média","olympiad":"obmep","topic":"contagem","subject":"matematica",)"
             R"("questionIds":["  12 ",null,"",7],"participants":[" ana "],"questionCount":5.9,"ready":true})"));
    QCOMPARE(full.questionIds, (QStringList{QStringLiteral("12"), QStringLiteral("7")}));
    QCOMPARE(full.participants, QStringList{QStringLiteral("ana")});
    QCOMPARE(full.questionCount, qint64(5));
    // The fixture starts with buttonLabel, yet it is written last, so the order comes from the
    // writer.
    QCOMPARE(keysOf(full.toJson()), QStringLiteral("mode,title,summary,questionCount,sourceLabel,subject,topic,olympiad,"
                                                   "difficulty,personalized,participants,questionIds,questionCandidates,"
                                                   "missingContext,ready,buttonLabel"));
    // Reading its own output changes nothing more: the cleaning of the lists happens once and the
    // second text equals the first.
    QCOMPARE(toJsonText(SimulationDraft::fromJson(full.toJson()).toJson()), toJsonText(full.toJson()));
}

// Source and id make up an attachment's identity. The label and the preview are only for display,
// so a and b are equal although both differ.
void TestAiChatRecords::attachmentsCompareBySourceAndId()
{
    const AiQuestionAttachment a{QStringLiteral("olympiad"), QStringLiteral("1"), QStringLiteral("Q1 • OBMEP"), QStringLiteral("p")};
    const AiQuestionAttachment b{QStringLiteral("olympiad"), QStringLiteral("1"), QStringLiteral("outra"), QString()};
    const AiQuestionAttachment c{QStringLiteral("enem"), QStringLiteral("1"), QStringLiteral("Q1 • OBMEP"), QStringLiteral("p")};
    QVERIFY(a == b);
    // Equal values must have equal hashes, or a QSet could keep both of them.
    QCOMPARE(qHash(a), qHash(b));
    QVERIFY(!(a == c));
    // a and b fall together and c stays apart, since the same id under another source is another
    // question: three go in, two remain.
    QCOMPARE(QSet<AiQuestionAttachment>({a, b, c}).size(), 2);
    // The request form holds only the identity. The label and the preview stay on this side.
    QCOMPARE(toJsonText(a.toRequestJson()), QStringLiteral(R"({"source":"olympiad","id":"1"})"));
    QCOMPARE(qHash(AiProcessStep{QStringLiteral("k"), QStringLiteral("l")}), qHash(AiProcessStep{QStringLiteral("k"), QStringLiteral("l")}));
}

// The reply uses camelCase keys, unlike the snake_case of a stored message, and the unknown key
// "outra" does no harm.
void TestAiChatRecords::finalReply()
{
    const AiChatResponse r = AiChatResponse::fromJson(
        json(R"({"reply":"Oi","sessionSummary":"S","insightCards":[1,{"id":"a"}],"suggestedRoutes":[{"label":"L","route":"/x"}],)"
             R"("simulationDraft":{"title":"T"},"simulationState":{},"studyCyclePlan":{"kind":"createGroup"},"title":"Tít",)"
             R"("permission":{"key":"k"},"quality":"fast","outra":1})"));
    QCOMPARE(r.reply, QStringLiteral("Oi"));
    // The number 1 in the list is skipped, leaving the one object, even though that object has
    // nothing but an id.
    QCOMPARE(r.insightCards.size(), 1);
    // An empty object is enough for a simulation state, whose fields have defaults. The plan has
    // no rationale and is therefore absent.
    QVERIFY(r.simulationDraft && r.simulationState && r.permission && !r.studyCyclePlan);
    QCOMPARE(r.quality, std::optional<QString>(QStringLiteral("fast")));
    // The strict rule holds here too: a reply that is not a text fails instead of becoming "5".
    QCOMPARE(outcome([]() -> QString { return AiChatResponse::fromJson(json(R"({"reply":5})")).reply; }), QStringLiteral("error"));
}

// The expected text joins the level ids, the default level, the flag and the granted permissions.
// The flag shows "-" when the document has no userConfig, which differs from an empty one, where
// it is true.
void TestAiChatRecords::settingsDocuments_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("expected"); // level ids|default|flLog|granted, or "error"
    QTest::newRow("empty: built-in levels") << "{}" << "auto,fast,balanced,deep|auto|-|";
    QTest::newRow("empty array: built-in levels") << R"({"qualityLevels":[]})" << "auto,fast,balanced,deep|auto|-|";
    QTest::newRow("levels without id dropped")
        << R"({"qualityLevels":[{"id":"x","label":"X"},{"id":"","label":"Y"},"texto"],"defaultQuality":"x"})" << "x|x|-|";
    // The built-in levels step in only when the array is missing or empty. An array whose entries
    // are unusable gives no levels at all, while the default stays "auto".
    QTest::newRow("every level without id: none") << R"({"qualityLevels":[{"label":"Y"}]})" << "|auto|-|";
    QTest::newRow("configuration defaults") << R"({"userConfig":{}})" << "auto,fast,balanced,deep|auto|true|";
    // In the list of permissions the entries that are not texts are skipped, but a flag of the
    // wrong type fails the document.
    QTest::newRow("granted permissions: texts kept")
        << R"({"userConfig":{"flLogEnabled":false,"grantedPermissions":["cycle.reorder_trail",3,null]}})"
        << "auto,fast,balanced,deep|auto|false|cycle.reorder_trail";
    QTest::newRow("levels not an array fails") << R"({"qualityLevels":{"id":"x"}})" << "error";
    QTest::newRow("flag not a flag fails") << R"({"userConfig":{"flLogEnabled":"sim"}})" << "error";
    QTest::newRow("default not a text fails") << R"({"defaultQuality":1})" << "error";
}

void TestAiChatRecords::settingsDocuments()
{
    QFETCH(QString, document);
    QFETCH(QString, expected);
    const QString got = outcome([&]() -> QString {
        const AiSettings s = AiSettings::fromJson(*parseJson(document));
        QStringList ids;
        for (const AiQualityLevel &l : s.qualityLevels)
            ids << l.id;
        // Stays like this when the document has no userConfig: "-" for the flag and nothing after
        // the bar for the permissions.
        QString config = QStringLiteral("-|");
        if (s.userConfig)
            config = (s.userConfig->flLogEnabled ? QStringLiteral("true|") : QStringLiteral("false|"))
                     + s.userConfig->grantedPermissions.join(u',');
        return ids.join(u',') + u'|' + s.defaultQuality + u'|' + config;
    });
    QCOMPARE(got, expected);
    const AiUserConfig withGrants{true, {QStringLiteral("cycle.reorder_trail")}};
    // The granted permissions are read from the document but not written back: only the flag goes
    // out.
    QCOMPARE(toJsonText(withGrants.toJson()), QStringLiteral(R"({"flLogEnabled":true})"));
    // Changing the flag through copyWith() keeps the permissions, so switching it does not lose
    // what was granted.
    QCOMPARE(withGrants.copyWith(false).grantedPermissions, withGrants.grantedPermissions);
}

// The choice runs down a ladder: the chosen level if offered, then the default if offered, then
// "auto", then the first in the list. With "fast,balanced" offered, "deep" chosen and "auto" as
// default, none of the first three is there and "fast" wins.
void TestAiChatRecords::resolveLevel_data()
{
    QTest::addColumn<QString>("levels");
    QTest::addColumn<QString>("chosen"); // "-" for none
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("expected");
    QTest::newRow("chosen offered") << "auto,fast,deep" << "deep" << "auto" << "deep";
    QTest::newRow("chosen not offered: default") << "auto,fast" << "deep" << "fast" << "fast";
    QTest::newRow("neither: the first") << "fast,balanced" << "deep" << "auto" << "fast";
    QTest::newRow("no choice, no default: auto when offered") << "auto,fast" << "-" << "-" << "auto";
    QTest::newRow("no choice, no default: first") << "fast,deep" << "-" << "-" << "fast";
    QTest::newRow("no levels: none") << "" << "auto" << "auto" << "-";
}

void TestAiChatRecords::resolveLevel()
{
    QFETCH(QString, levels);
    QFETCH(QString, chosen);
    QFETCH(QString, fallback);
    QFETCH(QString, expected);
    QList<AiQualityLevel> offered;
    // Skipping empty parts matters for the row without levels: splitting "" would otherwise give
    // one level with an empty id instead of none.
    for (const QString &id : levels.split(u',', Qt::SkipEmptyParts))
        offered << AiQualityLevel{id, id.toUpper(), {}};
    // Turns "-" into no value, so the table can tell an absent choice from a level id.
    const auto opt = [](const QString &s) { return s == QLatin1String("-") ? std::nullopt : std::optional<QString>(s); };
    const auto level = AiQualityStore::resolve(offered, opt(chosen), opt(fallback));
    // Without offered levels resolve() gives no value, even when a choice and a default are
    // passed, and that is shown as "-".
    QCOMPARE(level ? level->id : QStringLiteral("-"), expected);
}

KELVRA_TEST_CLASS(TestAiChatRecords)

#include "tst_ai_chat_records.moc"
