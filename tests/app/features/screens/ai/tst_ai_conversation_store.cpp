// The conversation store on a real box file: two users side by side, replacing, deleting
// all of one user's, a damaged record, the titles and ids, the one-time move of the old
// history; and the quality choice across a sign-out and a second user.

#include "core/db/app_storage.h"
#include "core/db/hive_db.h"
#include "features/screens/ai/services/ai_conversation_service.h"
#include "features/screens/ai/services/ai_quality_store.h"
#include "platform/async/clock.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/multi_test.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// Runs the conversation service and the quality store against a real box file in a temporary
// directory. Before each slot init() makes a new directory and opens the stores through
// openStores(), and afterwards cleanup() closes them and deletes it, so no record passes from one
// slot to the next. Slots that imitate a restart shut AppStorage down and call openStores() again
// on the same directory, which forces the records to be read from disk. The small builders here
// give conversations whose times are fixed offsets from kBase, so the order of a list can be
// predicted.
ChatMessage storeMessage(ChatRole role, const QString &text, const QDateTime &at)
{
    ChatMessage m;
    m.role = role;
    m.content = text;
    m.timestamp = at;
    return m;
}

// The two messages carry the conversation's own times: the user's is at createdAt, the reply at
// updatedAt. With kBase they fall at 08:59 and 09:00.
AiConversation storeConversation(const QString &id, const QString &owner, const QDateTime &updated)
{
    AiConversation c;
    c.id = id;
    c.userId = owner;
    c.title = QStringLiteral("Conversa ") + id;
    c.createdAt = updated.addSecs(-60);
    c.updatedAt = updated;
    c.messages = {storeMessage(ChatRole::user, QStringLiteral("Oi"), c.createdAt),
                  storeMessage(ChatRole::assistant, QStringLiteral("Olá!"), updated)};
    return c;
}

// Keeps the order of the list, so comparing the result checks the sorting as well as the
// membership.
QStringList idsOf(const QList<AiConversation> &list)
{
    QStringList ids;
    for (const AiConversation &c : list)
        ids << c.id;
    return ids;
}

const QDateTime kBase(QDate(2026, 4, 10), QTime(9, 0));

} // namespace

// One m_store serves all the slots while the storage beneath it is replaced for each, so what a
// slot sees must come from the box that is open at that moment.
class TestAiConversationStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void twoUsersAndDeleteAll();
    void upsertReplacesAndOwns();
    void damagedRecordIsSkipped();
    void recordsReadBackAfterRestart();
    void titles_data();
    void titles();
    void idsAreMicroseconds();
    void legacyMigration_data();
    void legacyMigration();
    void migrationRunsOnce();
    void qualityChoicePerUser();

private:
    bool openStores();
    // Held by pointer so that each slot can have its own directory; destroying the QTemporaryDir
    // deletes the files.
    std::unique_ptr<QTemporaryDir> m_dir;
    AiConversationService m_store;
};

// The path is configured before HiveDB opens, so the boxes land in m_dir. Called once by init()
// and again after a shutdown within a slot; false means that opening failed or did not finish.
bool TestAiConversationStore::openStores()
{
    AppStorage::configure(m_dir->path());
    auto hive = runTask(HiveDB::instance().init());
    return hive.finished() && !hive.failed();
}

void TestAiConversationStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(openStores());
}

void TestAiConversationStore::cleanup()
{
    // Storage closes before the directory goes, so no open database file is left inside a
    // directory being deleted.
    AppStorage::shutdown();
    m_dir.reset();
}

void TestAiConversationStore::twoUsersAndDeleteAll()
{
    KELVRA_AWAIT(a1, m_store.upsert(QStringLiteral("ana"), storeConversation(QStringLiteral("1"), QStringLiteral("ana"), kBase)));
    // Sixty seconds newer than conversation 1, so it must be listed first.
    KELVRA_AWAIT(a2, m_store.upsert(QStringLiteral("ana"), storeConversation(QStringLiteral("2"), QStringLiteral("ana"), kBase.addSecs(60))));
    // The same conversation id as one of ana's. The key holds the user too, so ana:1 and bia:1 are
    // separate records.
    KELVRA_AWAIT(b1, m_store.upsert(QStringLiteral("bia"), storeConversation(QStringLiteral("1"), QStringLiteral("bia"), kBase)));
    // A user id that is the start of another's does not reach it.
    KELVRA_AWAIT(n1, m_store.upsert(QStringLiteral("an"), storeConversation(QStringLiteral("9"), QStringLiteral("an"), kBase)));
    QCOMPARE(idsOf(m_store.listConversations(QStringLiteral("ana"))), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
    QCOMPARE(idsOf(m_store.listConversations(QStringLiteral("bia"))), QStringList{QStringLiteral("1")});
    // Id 2 exists only under ana; asking for it as bia must give nothing.
    QVERIFY(m_store.getConversation(QStringLiteral("bia"), QStringLiteral("2")) == std::nullopt);

    KELVRA_AWAIT(wipe, m_store.deleteAll(QStringLiteral("ana")));
    QVERIFY(m_store.listConversations(QStringLiteral("ana")).isEmpty());
    // Looks at the raw box keys rather than at a list, which shows that ana's records are really
    // gone and not just filtered out, and that an:9 and bia:1 survived.
    QCOMPARE(HiveDB::instance().conversations().keys(), (QStringList{QStringLiteral("an:9"), QStringLiteral("bia:1")}));
    KELVRA_AWAIT(gone, m_store.remove(QStringLiteral("bia"), QStringLiteral("1")));
    // The second removal finds no record, and the list must still be empty after it.
    KELVRA_AWAIT(missing, m_store.remove(QStringLiteral("bia"), QStringLiteral("1")));
    QVERIFY(m_store.listConversations(QStringLiteral("bia")).isEmpty());
}

// The user passed to upsert() decides the owner. The first conversation comes with an empty userId
// and the second with bia's, and both must be stored as ana's.
void TestAiConversationStore::upsertReplacesAndOwns()
{
    KELVRA_AWAIT(a, m_store.upsert(QStringLiteral("ana"), storeConversation(QStringLiteral("1"), QString(), kBase)));
    KELVRA_AWAIT(b, m_store.upsert(QStringLiteral("ana"), storeConversation(QStringLiteral("2"), QStringLiteral("bia"), kBase.addSecs(10))));
    QCOMPARE(m_store.getConversation(QStringLiteral("ana"), QStringLiteral("1"))->userId, QStringLiteral("ana"));
    QCOMPARE(m_store.getConversation(QStringLiteral("ana"), QStringLiteral("2"))->userId, QStringLiteral("ana"));
    AiConversation again = storeConversation(QStringLiteral("1"), QStringLiteral("ana"), kBase.addSecs(20));
    again.title = QStringLiteral("Renomeada");
    KELVRA_AWAIT(c, m_store.upsert(QStringLiteral("ana"), again));
    // Conversation 1 moved from kBase to 20 s later and so passes conversation 2 at 10 s. Two ids
    // in the list, not three, show that the old record was replaced.
    const auto list = m_store.listConversations(QStringLiteral("ana"));
    QCOMPARE(idsOf(list), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    QCOMPARE(list.first().title, QStringLiteral("Renomeada"));
}

void TestAiConversationStore::damagedRecordIsSkipped()
{
    KELVRA_AWAIT(a, m_store.upsert(QStringLiteral("ana"), storeConversation(QStringLiteral("1"), QStringLiteral("ana"), kBase)));
    KELVRA_AWAIT(b, m_store.upsert(QStringLiteral("ana"), storeConversation(QStringLiteral("2"), QStringLiteral("ana"), kBase.addSecs(60))));
    // The second record's bytes cut short on disk, as a damaged file would hold them.
    AppStorage::shutdown();
    {
        // A connection with its own name keeps this edit apart from the default connection and
        // from the one the app uses.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("damage"));
        db.setDatabaseName(QDir(m_dir->path()).filePath(QString::fromLatin1(AppStorage::kBoxStoreFileName)));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("UPDATE box_entries SET value = substr(value, 1, 12) WHERE key = 'ana:2'")));
        // Exactly one row must change. If the key or table had another shape, nothing would be
        // damaged and the checks below would run on whole records.
        QCOMPARE(q.numRowsAffected(), 1);
        db.close();
    }
    // The handle and the query must be destroyed before their connection is removed, which is why
    // they live in the inner block.
    QSqlDatabase::removeDatabase(QStringLiteral("damage"));
    QVERIFY(openStores());
    // One unreadable record must not cost the user the rest of the list.
    QCOMPARE(idsOf(m_store.listConversations(QStringLiteral("ana"))), QStringList{QStringLiteral("1")});
    QVERIFY(m_store.getConversation(QStringLiteral("ana"), QStringLiteral("2")) == std::nullopt);
    QVERIFY(HiveDB::instance().conversations().keys().contains(QStringLiteral("ana:2"))); // left on disk
    // Deleting goes by key and needs no readable value, so the damaged record goes too, although
    // no list returned it.
    KELVRA_AWAIT(wipe, m_store.deleteAll(QStringLiteral("ana")));
    QCOMPARE(HiveDB::instance().conversations().count(), 0);
}

void TestAiConversationStore::recordsReadBackAfterRestart()
{
    AiConversation c = storeConversation(QStringLiteral("1"), QStringLiteral("ana"), kBase);
    c.messages[1].steps = {{QStringLiteral("a"), QStringLiteral("b")}};
    c.messages[1].thinkingMs = 900;
    // Set only to show below that picture bytes do not come back from storage.
    c.messages[1].images = {QByteArray("foto")};
    KELVRA_AWAIT(a, m_store.upsert(QStringLiteral("ana"), c));
    AppStorage::shutdown();
    QVERIFY(openStores());
    const auto back = m_store.getConversation(QStringLiteral("ana"), QStringLiteral("1"));
    QVERIFY(back);
    QCOMPARE(back->messages.size(), 2);
    QCOMPARE(back->messages[1].thinkingMs, std::optional<qint64>(900));
    QVERIFY(back->messages[1].images.isEmpty());
    // Compares the stored form as text, which covers all the fields that storage writes for this
    // message in one check.
    QCOMPARE(toJsonText(back->messages[0].toStorageJson()), toJsonText(c.messages[0].toStorageJson()));
    QCOMPARE(back->createdAt, c.createdAt);
}

// A title is the text with its white space tidied, held to 40 UTF-16 units plus an ellipsis when
// something was cut.
void TestAiConversationStore::titles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::newRow("runs of white space") << "   Como  resolver\n\nessa\tequação?  " << "Como resolver essa equação?";
    // No-break, em and ideographic spaces count as white space; the two that stand together become
    // one plain space.
    QTest::newRow("Unicode spaces") << QString::fromUtf8("a\u00A0\u2003b\u3000c") << "a b c";
    // Nothing is left after trimming, so the default title is used.
    QTest::newRow("only white space") << " \n \t " << "Nova conversa";
    QTest::newRow("exactly 40 kept whole") << QString(40, u'a') << QString(40, u'a');
    // 39 letters, a space and 5 letters make 45. The first 40 end in the space, which is dropped
    // before the ellipsis, leaving 39 letters.
    QTest::newRow("45 with a space at 40") << QString(QString(39, u'a') + QStringLiteral(" bcdef")) << QString(QString(39, u'a') + QChar(0x2026));
    QTest::newRow("41 cut") << QString(41, u'b') << QString(QString(40, u'b') + QChar(0x2026));
    // Each 𝛼 takes two UTF-16 units, so a cut at 40 would fall inside the first one. The whole
    // character is left out and 39 letters remain.
    QTest::newRow("a pair not split") << QString(QString(39, u'c') + QString::fromUtf8("𝛼𝛼")) << QString(QString(39, u'c') + QChar(0x2026));
}

void TestAiConversationStore::titles()
{
    QFETCH(QString, text);
    QFETCH(QString, title);
    QCOMPARE(AiConversationService::buildTitle(text), title);
}

void TestAiConversationStore::idsAreMicroseconds()
{
    // With the clock held still, both readings below give the same millisecond: 1775822400250, and
    // so the id 1775822400250000.
    ScopedFixedClock clock(QDateTime(QDate(2026, 4, 10), QTime(12, 0, 0, 250), Qt::UTC));
    const QString id = AiConversationService::generateId();
    QCOMPARE(id, QString::number(Clock::nowMs() * 1000));
    QCOMPARE(id.size(), 16);
}

void TestAiConversationStore::legacyMigration_data()
{
    QTest::addColumn<QString>("legacy"); // "-" for no text
    QTest::addColumn<QString>("expected"); // messages|draft flag|created, or "none"
    QTest::newRow("no legacy text") << "-" << "none";
    QTest::newRow("not JSON") << "[{\"role\":" << "none";
    QTest::newRow("an object, not an array") << R"({"role":"user","content":"Oi"})" << "none";
    QTest::newRow("an empty array") << "[]" << "none";
    // The first message is good, but the second has neither role nor content, and half a history
    // is not kept.
    QTest::newRow("a message that does not read drops all") << R"([{"role":"user","content":"Oi"},{"timestamp":5}])" << "none";
    // Four elements give three messages: the bare 7 is not an object and is passed over, unlike an
    // object that does not read. The creation time is the first message's.
    QTest::newRow("three messages, a draft in the second")
        << R"([{"role":"user","content":"Quero um simulado","timestamp":"2026-01-02T08:00:00.000"},)"
           R"({"role":"assistant","content":"Montei","simulation_draft":{"title":"T"}},7,)"
           R"({"role":"user","content":"Valeu"}])"
        << "3|draft|2026-01-02T08:00:00.000";
    // Only an assistant message can set the draft flag.
    QTest::newRow("a user's draft does not count")
        << R"([{"role":"user","content":"Oi","timestamp":"2026-01-02T08:00:00.000","simulation_draft":{}}])"
        << "1|-|2026-01-02T08:00:00.000";
}

void TestAiConversationStore::legacyMigration()
{
    QFETCH(QString, legacy);
    QFETCH(QString, expected);
    SettingsStore &settings = AppStorage::settings();
    // The "-" row leaves the key unset, as for a user who never had the old history.
    if (legacy != QLatin1String("-"))
        settings.setString(QStringLiteral("ai_history_ana"), legacy);
    settings.setString(QStringLiteral("ai_history_bia"), QStringLiteral("[]"));
    KELVRA_AWAIT(moved, m_store.migrateLegacyIfNeeded(QStringLiteral("ana")));
    // The flag is set and the old text removed on each row, the unreadable ones included, so a bad
    // history is not tried again at a later start.
    QCOMPARE(settings.getBool(QStringLiteral("ai_history_migrated_v1_ana")), std::optional<bool>(true));
    QVERIFY(!settings.getString(QStringLiteral("ai_history_ana")));
    QVERIFY(settings.getString(QStringLiteral("ai_history_bia"))); // another user's stays
    const auto list = m_store.listConversations(QStringLiteral("ana"));
    if (expected == QLatin1String("none")) {
        QVERIFY(list.isEmpty());
        return;
    }
    QCOMPARE(list.size(), 1);
    const AiConversation &c = list.first();
    QCOMPARE(c.title, QStringLiteral("Conversa anterior"));
    QCOMPARE(c.userId, QStringLiteral("ana"));
    // Packs three results into the row's form, such as 3|draft|2026-01-02T08:00:00.000.
    QCOMPARE(QStringList({QString::number(c.messages.size()), c.hasSimulationDraft ? QStringLiteral("draft") : QStringLiteral("-"),
                          ChatMessage::timestampText(c.createdAt)})
                 .join(u'|'),
             expected);
}

void TestAiConversationStore::migrationRunsOnce()
{
    SettingsStore &settings = AppStorage::settings();
    settings.setString(QStringLiteral("ai_history_ana"), QStringLiteral(R"([{"role":"user","content":"Oi"}])"));
    KELVRA_AWAIT(first, m_store.migrateLegacyIfNeeded(QStringLiteral("ana")));
    // Old text put back after the move. The flag from the first call must stop the second from
    // importing it, so the list stays at one conversation.
    settings.setString(QStringLiteral("ai_history_ana"), QStringLiteral(R"([{"role":"user","content":"De novo"}])"));
    KELVRA_AWAIT(second, m_store.migrateLegacyIfNeeded(QStringLiteral("ana")));
    QCOMPARE(m_store.listConversations(QStringLiteral("ana")).size(), 1);
    QVERIFY(settings.getString(QStringLiteral("ai_history_ana"))); // left alone the second time
}

void TestAiConversationStore::qualityChoicePerUser()
{
    LocalSession session;
    QVERIFY2(session.start(), qPrintable(session.error()));
    AiQualityStore &store = AiQualityStore::instance();
    // The store is a single shared instance; this drops any choice it still holds in memory from
    // earlier use.
    store.forget();
    // Signed out: the plain key.
    KELVRA_AWAIT(signedOut, store.save(QStringLiteral("fast")));
    QCOMPARE(AppStorage::settings().getString(QStringLiteral("ai_quality_level")), std::optional<QString>(QStringLiteral("fast")));

    const QString ana = session.signUp(LocalSession::email("ana.ai"));
    QVERIFY(!ana.isEmpty());
    KELVRA_AWAIT(none, store.load());
    QVERIFY(!none.value()); // ana's own key, not what was held signed out
    KELVRA_AWAIT(saved, store.save(QStringLiteral("deep")));
    // Signed in, the key ends in the user's id, which keeps the choices of two users on one
    // machine apart.
    QCOMPARE(AppStorage::settings().getString(QStringLiteral("ai_quality_level_") + ana), std::optional<QString>(QStringLiteral("deep")));
    // Read from memory: a change behind the store's back is not seen.
    AppStorage::settings().setString(QStringLiteral("ai_quality_level_") + ana, QStringLiteral("balanced"));
    KELVRA_AWAIT(held, store.load());
    QCOMPARE(held.value(), std::optional<QString>(QStringLiteral("deep")));

    QVERIFY(session.signOut());
    KELVRA_AWAIT(afterSignOut, store.load());
    QVERIFY(!afterSignOut.value()); // the wipe emptied the settings; nothing held
    const QString bia = session.signUp(LocalSession::email("bia.ai"));
    QVERIFY(!bia.isEmpty());
    // Written straight to the settings, so the load must fetch it from bia's key and not answer
    // from what was held before.
    AppStorage::settings().setString(QStringLiteral("ai_quality_level_") + bia, QStringLiteral("fast"));
    KELVRA_AWAIT(biaChoice, store.load());
    QCOMPARE(biaChoice.value(), std::optional<QString>(QStringLiteral("fast")));
    session.stop();
    // Leaves the shared instance empty for whatever runs next.
    store.forget();
}

KELVRA_TEST_CLASS(TestAiConversationStore)

#include "tst_ai_conversation_store.moc"
