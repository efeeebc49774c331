/*
 * Checks four record adapters by passing stored fields or whole records through them in memory and
 * comparing the result as text. Most slots are table driven: the table gives numbered fields and
 * an expected text, recordBytes turns the fields into a payload, and outcome reads it and says how
 * the read ended. A record that reads is flattened by its describe overload, so a single expected
 * column serves both the rows that succeed and those that must fail. After a successful read,
 * several slots write the record again and check its first byte, a second read or its shortened
 * copies. The activityRows table instead builds its items from JSON text, without an adapter.
 */
#include "adapter_test_support.h"

#include "core/db/activity_item_hive_adapter.h"
#include "core/db/ai_conversation_adapter.h"
#include "core/db/pomodoro_config_adapter.h"
#include "core/db/timer_session_entry_adapter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <memory>

using namespace kelvra;

namespace {
// Naming BoxMap here makes a braced list of pairs a map value, so the tables can nest maps inside
// fields and lists without spelling out the type each time.
BoxValue mapOf(std::initializer_list<BoxMap::Entry> entries)
{
    return BoxMap(entries);
}

// The four numbers come in the order of field indexes 0 to 3, so the fields {0, 50}, {1, 10}, {2,
// 20}, {3, 3} read as 50/10/20/3 and two swapped fields would show.
QString describe(const PomodoroConfig &c)
{
    return QStringLiteral("%1/%2/%3/%4").arg(c.workMinutes).arg(c.breakMinutes).arg(c.longBreakMinutes).arg(c.sessionsUntilLongBreak);
}

// Epoch milliseconds name an instant without its zone. A time read as UTC and the same moment held
// as local time therefore give equal texts, which the UTC row and the conversation round trip rely
// on.
QString ms(const QDateTime &t)
{
    return QString::number(t.toMSecsSinceEpoch());
}

// The owner is printed second although it is stored as field 6. An empty owner leaves nothing
// between two bars, and messages are compared through their storage JSON, so a difference shows
// only in what that form carries.
QString describe(const AiConversation &c)
{
    // Starting from an explicit array makes a conversation without messages print as [], the text
    // the expected columns end with.
    Json messages = Json::array();
    for (const ChatMessage &m : c.messages)
        messages.push_back(m.toStorageJson());
    return QStringList{c.id, c.userId, c.title, ms(c.createdAt), ms(c.updatedAt),
                       c.hasSimulationDraft ? QStringLiteral("draft") : QStringLiteral("-"), toJsonText(messages)}
        .join(QLatin1Char('|'));
}

// Unset optional values print as a dash, while an empty tag list prints as nothing. A session with
// none of them thus ends in an empty tag slot followed by |-|-|-|- for notes, session number,
// topic and source. A mode other than pomodoro prints as stopwatch.
QString describe(const TimerSessionEntry &e)
{
    return QStringList{e.id,
                       ms(e.startedAt),
                       QString::number(e.durationSeconds),
                       e.mode == TimerMode::pomodoro ? QStringLiteral("pomodoro") : QStringLiteral("stopwatch"),
                       e.activityType,
                       ms(e.savedAt),
                       e.tags.join(QLatin1Char(',')),
                       e.notes.value_or(QStringLiteral("-")),
                       e.pomodoroSessionNumber ? QString::number(*e.pomodoroSessionNumber) : QStringLiteral("-"),
                       e.studyTopic ? toJsonText(e.studyTopic->toJson()) : QStringLiteral("-"),
                       e.source.value_or(QStringLiteral("-"))}
        .join(QLatin1Char('|'));
}

QString describe(const ActivityItem &a)
{
    // The colour is printed in base 16 without padding, so alpha comes first: 0x80112233 gives
    // 80112233. Passing all five texts to one arg call fills the places in a single pass, so a
    // percent sign inside a label is not taken for another place.
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(a.key, a.label, a.iconName, QString::number(a.color, 16), a.isBuiltin ? QStringLiteral("builtin") : QStringLiteral("user"));
}

// Both texts lack an offset and so are local times. Their milliseconds are not zero, which makes a
// fraction lost in storage visible in the comparison.
const QDateTime kCreated = QDateTime::fromString(QStringLiteral("2026-03-01T10:20:30.456"), Qt::ISODateWithMs);
const QDateTime kUpdated = QDateTime::fromString(QStringLiteral("2026-03-02T11:00:00.001"), Qt::ISODateWithMs);
} // namespace

// Qt Test fills a table from each slot ending in _data and runs the slot of the same name once per
// row. The two slots without such a partner, the conversation round trip and the older session
// record, run once.
class TestAdapters : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pomodoroRecords_data();
    void pomodoroRecords();
    void conversationRecords_data();
    void conversationRecords();
    void conversationRoundTripKeepsEveryField();
    void timerSessionRecords_data();
    void timerSessionRecords();
    void olderSessionRecordReadsWithoutTags();
    void activityRecords_data();
    void activityRecords();
    void activityRows_data();
    void activityRows();
};

// All four fields are required here: a missing or unsuitable one ends the read with a type error
// and is not replaced by a default.
void TestAdapters::pomodoroRecords_data()
{
    QTest::addColumn<BoxFieldList>("fields");
    QTest::addColumn<QString>("expected"); // the config, or how the read ends
    QTest::newRow("all four") << BoxFieldList{{0, 50}, {1, 10}, {2, 20}, {3, 3}} << "50/10/20/3";
    // Fields are matched by index and not by position: index 3 is stored first, yet its 2 comes
    // out last, and index 9 is skipped without disturbing its neighbours.
    QTest::newRow("any order, unknown index ignored") << BoxFieldList{{3, 2}, {9, QStringLiteral("x")}, {1, 5}, {0, 25}, {2, 15}}
                                                      << "25/5/15/2";
    QTest::newRow("index 3 missing") << BoxFieldList{{0, 50}, {1, 10}, {2, 20}} << "type error";
    // 50.0 is stored as a real. It is refused even though its value is whole, so there is no
    // silent conversion between the two number kinds.
    QTest::newRow("real where an integer belongs") << BoxFieldList{{0, 50.0}, {1, 10}, {2, 20}, {3, 3}} << "type error";
    // 1 << 40 is 1099511627776, whose low 32 bits are all zero. Cutting it to 32 bits would yield
    // a plausible 0 minutes, so the read has to refuse it.
    QTest::newRow("beyond 32 bits") << BoxFieldList{{0, qint64(1) << 40}, {1, 10}, {2, 20}, {3, 3}} << "type error";
}

void TestAdapters::pomodoroRecords()
{
    QFETCH(BoxFieldList, fields);
    QFETCH(QString, expected);
    PomodoroConfig config;
    // outcome assigns config only when the read succeeds. On an error it keeps its initial value,
    // which is why the next line uses describe only for "ok" and otherwise compares the name of
    // the error.
    const QString result = test::outcome<PomodoroConfig, PomodoroConfigAdapter>(test::recordBytes(fields), &config);
    QCOMPARE(result == QLatin1String("ok") ? describe(config) : result, expected);
    if (result == QLatin1String("ok")) {
        // The extra parentheses keep the comma between the template arguments from being taken as
        // a separator of the macro's arguments.
        QCOMPARE((test::roundTrip<PomodoroConfig, PomodoroConfigAdapter>(config)), config);
        // Every cut of a written record fails as a whole.
        const QByteArray bytes = test::write<PomodoroConfig, PomodoroConfigAdapter>(config);
        // A written record opens with the number of its fields, 4 for this type. Adding a field to
        // the adapter changes this byte.
        QCOMPARE(bytes.at(0), char(4));
        // The count starts at 0, so the empty payload is among the cuts, and stops one short of
        // the full record. Each must end in a range error: neither a type error nor a partly
        // filled config will do.
        for (qsizetype n = 0; n < bytes.size(); ++n)
            QCOMPARE((test::outcome<PomodoroConfig, PomodoroConfigAdapter>(bytes.first(n))), QStringLiteral("range error"));
    }
}

// Id, title and the two times must be present, while the flag, messages and owner may be missing.
// The rows also set apart list elements that are skipped from those that fail the whole record.
void TestAdapters::conversationRecords_data()
{
    const QString created = QStringLiteral("2026-03-01T10:20:30.456");
    const QString updated = QStringLiteral("2026-03-02T11:00:00.001");
    const BoxValue message = mapOf({{QStringLiteral("role"), QStringLiteral("user")},
                                    {QStringLiteral("content"), QStringLiteral("Oi")},
                                    {QStringLiteral("timestamp"), QStringLiteral("2026-03-01T10:20:30.456")}});
    // The storage form of the message above also writes a null summary and two empty lists that
    // the input did not have. The comparison is one of texts, so the order of the keys counts too.
    const QString stored = QStringLiteral(R"({"role":"user","content":"Oi","timestamp":"2026-03-01T10:20:30.456",)"
                                          R"("session_summary":null,"insight_cards":[],"suggested_routes":[]})");
    // The owner's place stays open as %1 for each row to fill. The epoch numbers joined on
    // afterwards hold no percent sign, so they cannot disturb that later arg call.
    const QString base = QStringLiteral("c1|%1|Título|") + ms(kCreated) + QLatin1Char('|') + ms(kUpdated);

    QTest::addColumn<BoxFieldList>("fields");
    QTest::addColumn<QString>("expected");
    QTest::newRow("every field")
        << BoxFieldList{{0, QStringLiteral("c1")}, {1, QStringLiteral("Título")}, {2, created}, {3, updated}, {4, true},
                        {5, BoxList{message}}, {6, QStringLiteral("u1")}}
        << base.arg(QStringLiteral("u1")) + QStringLiteral("|draft|[") + stored + u']';
    // With fields 4, 5 and 6 absent the record still reads: the owner is empty, the draft flag is
    // false and the message list is empty.
    QTest::newRow("no owner, no flag, no messages")
        << BoxFieldList{{0, QStringLiteral("c1")}, {1, QStringLiteral("Título")}, {2, created}, {3, updated}}
        << base.arg(QString()) + QStringLiteral("|-|[]");
    // Of the five elements only the map directly in the list survives. The number, the text, the
    // null and the inner list are dropped, even though that inner list holds a readable message.
    QTest::newRow("messages mixed with other values")
        << BoxFieldList{{0, QStringLiteral("c1")}, {1, QStringLiteral("Título")}, {2, created}, {3, updated},
                        {5, BoxList{7, message, QStringLiteral("texto"), BoxValue(), BoxList{message}}}}
        << base.arg(QString()) + QStringLiteral("|-|[") + stored + u']';
    // Six fraction digits are rounded to milliseconds, not cut: .456000 becomes 456 ms and .000999
    // becomes 1 ms, the value in kUpdated. Cutting would give 0 ms and fail the row.
    QTest::newRow("microseconds read as the same instant")
        << BoxFieldList{{0, QStringLiteral("c1")}, {1, QStringLiteral("Título")},
                        {2, QStringLiteral("2026-03-01T10:20:30.456000")}, {3, QStringLiteral("2026-03-02T11:00:00.000999")}}
        << QStringLiteral("c1||Título|") + ms(kCreated) + QLatin1Char('|') + ms(kUpdated) + QStringLiteral("|-|[]");
    // The created time is stored with a UTC mark and the updated time without one. Both must give
    // the instants of the local constants.
    QTest::newRow("UTC times") << BoxFieldList{{0, QStringLiteral("c1")}, {1, QStringLiteral("Título")},
                                               {2, kCreated.toUTC().toString(Qt::ISODateWithMs)}, {3, updated}}
                               << base.arg(QString()) + QStringLiteral("|-|[]");
    QTest::newRow("title missing") << BoxFieldList{{0, QStringLiteral("c1")}, {2, created}, {3, updated}} << "type error";
    QTest::newRow("time that does not parse")
        << BoxFieldList{{0, QStringLiteral("c1")}, {1, QStringLiteral("T")}, {2, QStringLiteral("ontem")}, {3, updated}}
        << "type error";
    // Unlike an element that is no map, a map is taken as a message and must read as one. The
    // number 7 as content therefore fails the whole conversation and is not skipped.
    QTest::newRow("a message that does not read")
        << BoxFieldList{{0, QStringLiteral("c1")}, {1, QStringLiteral("T")}, {2, created}, {3, updated},
                        {5, BoxList{mapOf({{QStringLiteral("content"), 7}})}}}
        << "type error";
    // The owner may be absent, but one that is present must be a text: 12 is an error and not an
    // empty owner.
    QTest::newRow("owner of the wrong kind")
        << BoxFieldList{{0, QStringLiteral("c1")}, {1, QStringLiteral("T")}, {2, created}, {3, updated}, {6, 12}}
        << "type error";
}

// This slot covers reading only; the write direction of the same adapter is exercised by the round
// trip below.
void TestAdapters::conversationRecords()
{
    QFETCH(BoxFieldList, fields);
    QFETCH(QString, expected);
    AiConversation conversation;
    const QString result = test::outcome<AiConversation, AiConversationAdapter>(test::recordBytes(fields), &conversation);
    QCOMPARE(result == QLatin1String("ok") ? describe(conversation) : result, expected);
}

void TestAdapters::conversationRoundTripKeepsEveryField()
{
    AiConversation c;
    c.id = QStringLiteral("c-9");
    c.userId = QStringLiteral("u-7");
    c.title = QStringLiteral("Cinemática — dúvidas");
    c.createdAt = kCreated;
    // One time is local and the other UTC, so the round trip covers both. They are compared as
    // instants, which leaves the zone of the time read back open.
    c.updatedAt = kUpdated.toUTC();
    c.hasSimulationDraft = true;
    // The two messages carry different optional parts, steps and a thinking time in one and a
    // timestamp in the other, so losing either kind changes the described text.
    c.messages = {ChatMessage::fromHistoryJson(*parseJson(QStringLiteral(
                      R"({"role":"assistant","content":"x","steps":[{"key":"a","label":"b"}],"thinking_ms":12})"))),
                  ChatMessage::fromHistoryJson(*parseJson(QStringLiteral(R"({"role":"user","content":"y","timestamp":"2026-03-01T10:20:30.456"})")))};
    const QByteArray bytes = test::write<AiConversation, AiConversationAdapter>(c);
    // Seven is the number of fields, indexes 0 to 6.
    QCOMPARE(bytes.at(0), char(7));
    QCOMPARE(describe(test::read<AiConversation, AiConversationAdapter>(bytes)), describe(c));
    for (qsizetype n = 0; n < bytes.size(); ++n)
        QCOMPARE((test::outcome<AiConversation, AiConversationAdapter>(bytes.first(n))), QStringLiteral("range error"));
}

// Fields 0 to 5 are required and 6 to 10 optional. The rows show that a bad topic is dropped while
// a bad tag fails the record, a difference to keep when the adapter changes.
void TestAdapters::timerSessionRecords_data()
{
    const QString started = QStringLiteral("2026-03-01T08:00:00.250");
    const QString saved = QStringLiteral("2026-03-01T08:25:00.000");
    const QDateTime startedAt = QDateTime::fromString(started, Qt::ISODateWithMs);
    const QDateTime savedAt = QDateTime::fromString(saved, Qt::ISODateWithMs);
    // Only two of the topic's keys are given. The first row expects the others back as empty
    // texts, so the topic id is enough for a topic to be kept.
    const BoxValue topic = mapOf({{QStringLiteral("topicId"), QStringLiteral("t1")}, {QStringLiteral("colorHex"), QStringLiteral("#8B45A3")}});
    const BoxFieldList required{{0, QStringLiteral("s1")}, {1, started}, {2, 1500}, {3, QStringLiteral("pomodoro")},
                                {4, QStringLiteral("estudo")}, {5, saved}};
    // Appends the row's optional fields to a copy of the required ones, so the shared list stays
    // unchanged from row to row.
    auto with = [&](BoxFieldList extra) {
        BoxFieldList all = required;
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    };
    // Ends with the bar before the tags. A row that goes on with |-|-|-|- thus states an empty tag
    // list and four unset values.
    const QString head = QStringLiteral("s1|%1|1500|pomodoro|estudo|%2|").arg(ms(startedAt), ms(savedAt));

    QTest::addColumn<BoxFieldList>("fields");
    QTest::addColumn<QString>("expected");
    QTest::newRow("every field")
        << with({{6, BoxList{QStringLiteral("física"), QStringLiteral("revisão")}}, {7, QStringLiteral("boa")}, {8, 2}, {9, topic},
                 {10, QStringLiteral("app")}})
        << head
               + QStringLiteral(R"(física,revisão|boa|2|{"topicId":"t1","topicName":"","subjectName":"","groupId":"","groupLabel":"",)"
                                R"("colorHex":"#8B45A3"}|app)");
    QTest::newRow("optional fields absent") << required << head + QStringLiteral("|-|-|-|-");
    // A stored null has to read exactly like an absent field, since it gives the same text as the
    // row above.
    QTest::newRow("optional fields null")
        << with({{6, BoxValue()}, {7, BoxValue()}, {8, BoxValue()}, {9, BoxValue()}, {10, BoxValue()}})
        << head + QStringLiteral("|-|-|-|-");
    QTest::newRow("topic that is not a map") << with({{9, QStringLiteral("t1")}}) << head + QStringLiteral("|-|-|-|-");
    QTest::newRow("topic map without its topic id") << with({{9, mapOf({{QStringLiteral("topicName"), QStringLiteral("Óptica")}})}})
                                                    << head + QStringLiteral("|-|-|-|-");
    // The topic id is present here but topicName is a number. The topic alone is given up: the
    // other fields of the session are kept and the read still ends in "ok".
    QTest::newRow("topic map this build cannot read keeps the session")
        << with({{9, mapOf({{QStringLiteral("topicId"), QStringLiteral("t1")}, {QStringLiteral("topicName"), 5}})}})
        << head + QStringLiteral("|-|-|-|-");
    QTest::newRow("duration missing") << BoxFieldList{{0, QStringLiteral("s1")}, {1, started}, {3, QStringLiteral("stopwatch")},
                                                      {4, QStringLiteral("estudo")}, {5, saved}}
                                      << "type error";
    QTest::newRow("id that is not a text") << BoxFieldList{{0, 7}, {1, started}, {2, 1500}, {3, QStringLiteral("stopwatch")},
                                                           {4, QStringLiteral("estudo")}, {5, saved}}
                                           << "type error";
    // A mode text outside the known ones is refused and does not fall back to one of them.
    QTest::newRow("unknown mode") << BoxFieldList{{0, QStringLiteral("s1")}, {1, started}, {2, 1500}, {3, QStringLiteral("lap")},
                                                  {4, QStringLiteral("estudo")}, {5, saved}}
                                  << "type error";
    QTest::newRow("saved time missing") << BoxFieldList{{0, QStringLiteral("s1")}, {1, started}, {2, 1500},
                                                        {3, QStringLiteral("stopwatch")}, {4, QStringLiteral("estudo")}}
                                        << "type error";
    // Tags get no such leniency: one number in the list fails the whole session.
    QTest::newRow("tag that is not a text") << with({{6, BoxList{1}}}) << "type error";
}

void TestAdapters::timerSessionRecords()
{
    QFETCH(BoxFieldList, fields);
    QFETCH(QString, expected);
    TimerSessionEntry entry;
    const QString result = test::outcome<TimerSessionEntry, TimerSessionEntryAdapter>(test::recordBytes(fields), &entry);
    QCOMPARE(result == QLatin1String("ok") ? describe(entry) : result, expected);
    if (result == QLatin1String("ok")) {
        const QByteArray bytes = test::write<TimerSessionEntry, TimerSessionEntryAdapter>(entry);
        // The writer emits all eleven fields whatever was read. The row with only the six required
        // ones also comes back with 11 here, its optional values written out as unset.
        QCOMPARE(bytes.at(0), char(11));
        // Comparing with the expected text, and not with the entry just read, ties the second read
        // to the table as well.
        QCOMPARE(describe(test::read<TimerSessionEntry, TimerSessionEntryAdapter>(bytes)), expected);
    }
}

// The bytes an older build stored for a session: ten fields, no tags (field 6).
void TestAdapters::olderSessionRecordReadsWithoutTags()
{
    // The source tree as support/test_paths.h finds it (that header's namespace would make
    // this file's test:: helpers ambiguous).
    QFile file(QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/" KELVRA_BUILD_ROOT_REL "/" KELVRA_SOURCE_ROOT_REL)
                               + QStringLiteral("/tests/app/core/db/data/timer_session_without_tags.hex")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // simplified turns line breaks into single spaces and replace removes those, so the hex text
    // may be wrapped and grouped freely in the data file.
    const QByteArray bytes = QByteArray::fromHex(file.readAll().simplified().replace(' ', ""));
    QCOMPARE(bytes.at(0), char(10));
    const auto e = test::read<TimerSessionEntry, TimerSessionEntryAdapter>(bytes);
    // The nothing between the two bars after the saved time is the missing tag list. Notes and
    // session number follow as foco and 1, which shows that the gap at index 6 does not shift the
    // later fields.
    QCOMPARE(describe(e), QStringLiteral("a3f1c2d4-5b6e-4f70-8a91-b2c3d4e5f607|%1|1800|pomodoro|estudo|%2||foco|1|-|-")
                              .arg(ms(QDateTime::fromString(QStringLiteral("2025-11-03T19:00:00.000"), Qt::ISODateWithMs)),
                                   ms(QDateTime::fromString(QStringLiteral("2025-11-03T19:30:00.120"), Qt::ISODateWithMs))));
    // Written again, it carries an empty tag list.
    QCOMPARE((test::write<TimerSessionEntry, TimerSessionEntryAdapter>(e).at(0)), char(11));
}

// Key, label, icon and colour are required; only the builtin flag may be missing.
void TestAdapters::activityRecords_data()
{
    QTest::addColumn<BoxFieldList>("fields");
    QTest::addColumn<QString>("expected");
    // 0xFF9D6EAD is 4288507565, above the largest signed 32-bit number, so it is stored through
    // qint64 and must come back without turning negative.
    QTest::newRow("every field") << BoxFieldList{{0, QStringLiteral("estudo")}, {1, QStringLiteral("Estudo")}, {2, QStringLiteral("bookOpen")},
                                                 {3, qint64(0xFF9D6EAD)}, {4, true}}
                                 << "estudo|Estudo|bookOpen|ff9d6ead|builtin";
    // An absent flag reads as a user's own item, and the alpha of 80 must survive instead of being
    // forced to ff.
    QTest::newRow("no builtin flag, translucent colour")
        << BoxFieldList{{0, QStringLiteral("x")}, {1, QStringLiteral("Xadrez")}, {2, QStringLiteral("target")}, {3, qint64(0x80112233)}}
        << "x|Xadrez|target|80112233|user";
    QTest::newRow("colour missing") << BoxFieldList{{0, QStringLiteral("x")}, {1, QStringLiteral("X")}, {2, QStringLiteral("target")}}
                                    << "type error";
    QTest::newRow("icon not a text") << BoxFieldList{{0, QStringLiteral("x")}, {1, QStringLiteral("X")}, {2, 3}, {3, 1}} << "type error";
}

void TestAdapters::activityRecords()
{
    QFETCH(BoxFieldList, fields);
    QFETCH(QString, expected);
    ActivityItem item;
    const QString result = test::outcome<ActivityItem, ActivityItemHiveAdapter>(test::recordBytes(fields), &item);
    QCOMPARE(result == QLatin1String("ok") ? describe(item) : result, expected);
    if (result == QLatin1String("ok")) {
        const QByteArray bytes = test::write<ActivityItem, ActivityItemHiveAdapter>(item);
        QCOMPARE(describe(test::read<ActivityItem, ActivityItemHiveAdapter>(bytes)), expected);
        // Each prefix, the empty one included, must fail with a range error, as for the other
        // written records.
        for (qsizetype n = 0; n < bytes.size(); ++n)
            QCOMPARE((test::outcome<ActivityItem, ActivityItemHiveAdapter>(bytes.first(n))), QStringLiteral("range error"));
    }
}

// Expected texts hold the described item, a space and then colorHex(), so each row checks both the
// parsed colour and the text made from it.
void TestAdapters::activityRows_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("expected");
    // The six digits gain an opaque alpha, #F97316 becoming fff97316, and colorHex() leaves the
    // alpha out again.
    QTest::newRow("full row") << R"({"key":"k","label":"Leitura","icon_name":"library","color_hex":"#F97316","is_builtin":true})"
                              << "k|Leitura|library|fff97316|builtin #F97316";
    QTest::newRow("defaults") << R"({"key":"k","label":"L","icon_name":"star","color_hex":null,"is_builtin":null})"
                              << "k|L|star|ff9d6ead|user #9D6EAD";
    // The number sign is optional on input and lower case is accepted; the text that comes back
    // has the sign and upper case.
    QTest::newRow("colour without number sign") << R"({"key":"k","label":"L","icon_name":"star","color_hex":"4caf50"})"
                                                << "k|L|star|ff4caf50|user #4CAF50";
    // Three digits are not widened to six: #abc gives the default colour ff9d6ead, the same result
    // as a null or digits that are not hexadecimal.
    QTest::newRow("short colour") << R"({"key":"k","label":"L","icon_name":"star","color_hex":"#abc"})"
                                  << "k|L|star|ff9d6ead|user #9D6EAD";
    QTest::newRow("colour that is not hexadecimal") << R"({"key":"k","label":"L","icon_name":"star","color_hex":"#zzzzzz"})"
                                                    << "k|L|star|ff9d6ead|user #9D6EAD";
    QTest::newRow("label missing") << R"({"key":"k","icon_name":"star"})" << "error";
    QTest::newRow("key not a text") << R"({"key":5,"label":"L","icon_name":"star"})" << "error";
}

void TestAdapters::activityRows()
{
    QFETCH(QString, row);
    QFETCH(QString, expected);
    QString result;
    try {
        // The result of parseJson is dereferenced without a check, so each row must be valid JSON.
        // Only std::invalid_argument counts as the expected refusal; another kind of exception
        // would leave this slot.
        const ActivityItem item = ActivityItem::fromJson(*parseJson(row));
        result = describe(item) + QLatin1Char(' ') + item.colorHex();
    } catch (const std::invalid_argument &) {
        result = QStringLiteral("error");
    }
    QCOMPARE(result, expected);
}

// The test class is defined only in this source file, so main.cpp reaches it through this
// function, which it declares itself. The name and signature must match that declaration, or the
// program does not link.
std::unique_ptr<QObject> makeAdaptersTest()
{
    return std::make_unique<TestAdapters>();
}

#include "tst_adapters.moc"
