// The editor controller against a signed-in student on the local backend: sequences of
// operations and what they leave in the working and saved copies, whether that counts as
// a change, how often listeners heard of it, what the profile row received, and the
// failures of saving and removing.

#include "avatar_editor_test_support.h"
#include "features/user/avatar/avatar_editor_controller.h"
#include "support/multi_test.h"

#include <QSignalSpy>

using namespace kelvra;
using test::configText;
using test::sameConfig;

namespace {
// What the editor offers a student who has chosen no avatar, with their own id as the seed. The
// rows use it as the expected state of both copies.
const char kDefault[] = R"({"seed":"$uid","style":"tovik","backgroundColor":"b6e3f4","radius":50,"options":{}})";
} // namespace

// Most cases are rows of one table: a starting configuration, a list of operations written as
// text, and the state expected afterwards. run() turns each text into a call on the controller.
// The two separate tests cover overlapping saves and a load that cannot reach its data.
class TestAvatarEditorController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void operationSequences_data();
    void operationSequences();
    void aSecondSaveWhileOneRunsIsRefused();
    void aFailedLookupFallsBackToTheDefault();

private:
    // Runs one operation; its result (for save and remove) is appended to results.
    void run(AvatarEditorController &c, const QString &op, QStringList &results);

    test::UserWorld m_world;
    // Takes the place of "$uid" in the expected configurations, since each sign-up brings its own
    // id.
    QString m_uid;
};

// Runs before every row, so each one starts with a new student and cannot see a configuration left
// by the row before.
void TestAvatarEditorController::init()
{
    QVERIFY2(m_world.start(), qPrintable(m_world.error()));
    m_uid = m_world.signUp("duda");
    QVERIFY(!m_uid.isEmpty());
}

void TestAvatarEditorController::cleanup()
{
    m_world.stop();
}

void TestAvatarEditorController::run(AvatarEditorController &c, const QString &op, QStringList &results)
{
    const QString name = op.section(QLatin1Char(':'), 0, 0);
    // Takes everything after the first colon, so an argument may hold further colons.
    // "option:mouth=["sad"]" gives the name option and the argument mouth=["sad"].
    const QString arg = op.section(QLatin1Char(':'), 1);
    if (name == QLatin1String("randomize")) {
        c.randomize();
    } else if (name == QLatin1String("reset")) {
        c.resetToSaved();
    } else if (name == QLatin1String("style")) {
        c.setStyle(arg);
    } else if (name == QLatin1String("radius")) {
        // The number is passed on as written, even out of range, because the limits are the
        // controller's to apply.
        c.setRadius(arg.toInt());
    } else if (name == QLatin1String("bg")) {
        c.setBackgroundColor(arg);
    } else if (name == QLatin1String("option")) {
        // The part before the first equals sign is the key and the rest is read as JSON, so 100
        // arrives as a number and ["sad"] as an array.
        c.setOption(arg.section(QLatin1Char('='), 0, 0), parseJson(arg.section(QLatin1Char('='), 1)).value_or(Json()));
    } else if (name == QLatin1String("failNext")) {
        // Arms the backend and does not touch the controller, so it adds nothing to the
        // notification count. It has to stand right before the operation whose request should
        // fail.
        QVERIFY(m_world.failNext(QStringLiteral("/rest/v1/user_profiles")));
    } else if (name == QLatin1String("save") || name == QLatin1String("remove")) {
        auto r = test::runTask(name == QLatin1String("save") ? c.save() : c.removeAvatar());
        // A save or removal that goes wrong still finishes normally and reports false; a task that
        // itself fails is an error in every row.
        QVERIFY(r.finished() && !r.failed());
        results << (r.value() ? QStringLiteral("true") : QStringLiteral("false"));
    } else {
        // A misspelled operation fails the row instead of being passed over.
        QFAIL(qPrintable(QStringLiteral("unknown operation ") + op));
    }
}

void TestAvatarEditorController::operationSequences_data()
{
    QTest::addColumn<QString>("row");      // the profile row's configuration before; empty: none chosen
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<QString>("config");   // expected working copy
    QTest::addColumn<QString>("saved");    // expected saved copy
    QTest::addColumn<bool>("changes");
    // An edit that takes effect counts one. A save or removal counts two, one when it starts and
    // one when it ends, whether or not it succeeds.
    QTest::addColumn<int>("notifications"); // after the load
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<QString>("error");

    const QString def = QString::fromLatin1(kDefault);
    const QString smile = QStringLiteral(
        R"({"seed":"ana.1","style":"tovik","backgroundColor":"c0aede","radius":30,"options":{"mouth":["smile"]}})");

    QTest::newRow("no avatar yet: both copies the default")
        << "" << QStringList{} << def << def << false << 0 << QStringList{} << "";
    QTest::newRow("randomize then reset")
        << "" << QStringList{"randomize", "reset"} << def << def << false << 2 << QStringList{} << "";
    QTest::newRow("randomize keeps style, background and radius, clears options")
        << smile << QStringList{"randomize"}
        << R"({"seed":"?","style":"tovik","backgroundColor":"c0aede","radius":30,"options":{}})" << smile << true << 1
        << QStringList{} << "";
    QTest::newRow("another style clears the options")
        << smile << QStringList{"style:lorelei"}
        << R"({"seed":"ana.1","style":"lorelei","backgroundColor":"c0aede","radius":30,"options":{}})" << smile << true
        << 1 << QStringList{} << "";
    QTest::newRow("the current style again changes nothing")
        << smile << QStringList{"style:tovik"} << smile << smile << false << 0 << QStringList{} << "";
    // 80 is stored as 50, which is the default radius, so after two notifications nothing differs
    // from the saved copy.
    QTest::newRow("radius above the range stores 50")
        << "" << QStringList{"radius:35", "radius:80"} << def << def << false << 2 << QStringList{} << "";
    QTest::newRow("radius below the range stores 0")
        << "" << QStringList{"radius:-3"}
        << R"({"seed":"$uid","style":"tovik","backgroundColor":"b6e3f4","radius":0,"options":{}})" << def << true << 1
        << QStringList{} << "";
    // Whether there are changes is judged by comparing contents, not by whether an edit took
    // place: two edits that cancel out leave nothing to save.
    QTest::newRow("an option set back to its value, key present before")
        << smile << QStringList{R"(option:mouth=["sad"])", R"(option:mouth=["smile"])"} << smile << smile << false << 2
        << QStringList{} << "";
    // Zero is stored under its key instead of the key being dropped. The saved copy has no such
    // key, so this still counts as a change.
    QTest::newRow("a part switched on and off again keeps its key")
        << smile << QStringList{"option:glassesProbability=100", "option:glassesProbability=0"}
        << R"({"seed":"ana.1","style":"tovik","backgroundColor":"c0aede","radius":30,"options":{"mouth":["smile"],"glassesProbability":0}})"
        << smile << true << 2 << QStringList{} << "";
    // One notification for the colour and two for the save make three.
    QTest::newRow("a saved change becomes the saved copy")
        << "" << QStringList{"bg:3d1e4d", "save"}
        << R"({"seed":"$uid","style":"tovik","backgroundColor":"3d1e4d","radius":50,"options":{}})"
        << R"({"seed":"$uid","style":"tovik","backgroundColor":"3d1e4d","radius":50,"options":{}})" << false << 3
        << QStringList{"true"} << "";
    // Only the seed is filled in. The absent background colour and options stay absent, and the
    // save goes out although nothing was edited.
    QTest::newRow("an empty seed is saved as the user id")
        << R"({"style":"lorelei","seed":"","radius":20})" << QStringList{"save"}
        << R"({"style":"lorelei","seed":"$uid","radius":20})" << R"({"style":"lorelei","seed":"$uid","radius":20})"
        << false << 2 << QStringList{"true"} << "";
    QTest::newRow("a missing seed is saved as the user id")
        << R"({"style":"openPeeps","options":{"face":["calm"]}})" << QStringList{"save"}
        << R"({"style":"openPeeps","options":{"face":["calm"]},"seed":"$uid"})"
        << R"({"style":"openPeeps","options":{"face":["calm"]},"seed":"$uid"})" << false << 2 << QStringList{"true"}
        << "";
    // The edit gives one notification and the failed save two. The working copy keeps radius 20,
    // so the student can try again.
    QTest::newRow("a failed save keeps both copies and the change")
        << "" << QStringList{"radius:20", "failNext", "save"}
        << R"({"seed":"$uid","style":"tovik","backgroundColor":"b6e3f4","radius":20,"options":{}})" << def << true << 3
        << QStringList{"false"} << "Erro ao salvar avatar. Tente novamente.";
    // The style edit is discarded along with the saved avatar: one notification for the edit and
    // two for the removal.
    QTest::newRow("removal: both copies the default")
        << smile << QStringList{"style:openPeeps", "remove"} << def << def << false << 3 << QStringList{"true"} << "";
    // The two notifications are the start and the end of the attempt; the copies stay as they were
    // loaded.
    QTest::newRow("a failed removal changes nothing")
        << smile << QStringList{"failNext", "remove"} << smile << smile << false << 2 << QStringList{"false"}
        << "Erro ao remover avatar. Tente novamente.";
}

void TestAvatarEditorController::operationSequences()
{
    QFETCH(QString, row);
    QFETCH(QStringList, ops);
    QFETCH(QString, config);
    QFETCH(QString, saved);
    QFETCH(bool, changes);
    QFETCH(int, notifications);
    QFETCH(QStringList, results);
    QFETCH(QString, error);

    // Written before the controller loads, so that the load finds it. An empty row leaves the
    // profile without a configuration.
    if (!row.isEmpty())
        QVERIFY(test::storeRowConfig(m_world, configText(row, m_uid)));
    AvatarEditorController c(m_uid);
    // The controller counts as loading from its construction, before load() is called.
    QVERIFY(c.isLoading());
    QVERIFY(test::runTask(c.load()).finished());
    QVERIFY(!c.isLoading());
    // Connected after the load, so the counts in the table cover the operations alone.
    QSignalSpy spy(&c, &AvatarEditorController::changed);
    // Drops the requests made so far, so the bodies read further down come from the operations.
    m_world.log().clear();

    QStringList got;
    for (const QString &op : std::as_const(ops))
        run(c, op, got);

    QVERIFY2(sameConfig(c.config(), configText(config, m_uid)), c.config().dump().c_str());
    QVERIFY2(sameConfig(c.savedConfig(), configText(saved, m_uid)), c.savedConfig().dump().c_str());
    QCOMPARE(c.hasChanges(), changes);
    QCOMPARE(int(spy.count()), notifications);
    QCOMPARE(got, results);
    // A row without a failure expects no error; value_or maps the missing value to the empty text
    // in the table.
    QCOMPARE(c.error().value_or(QString()), error);
    QVERIFY(!c.isSaving());

    // A save that went through sent exactly the saved copy; a removal sent {}.
    const std::vector<Json> patches = m_world.log().bodies(QStringLiteral("user_profiles"));
    // Holds for the rows with a single save or removal that succeeded; the others have no
    // completed write to compare.
    if (got == QStringList{"true"}) {
        QVERIFY(!patches.empty());
        const Json sent = patches.back()["avatar_config"];
        // The local copies show the default after a removal, but the profile row receives an empty
        // object and not that default.
        if (ops.contains(QStringLiteral("remove")))
            QCOMPARE(sent, Json::object());
        else
            QCOMPARE(toJsonText(sent), toJsonText(c.savedConfig()));
    }
}

void TestAvatarEditorController::aSecondSaveWhileOneRunsIsRefused()
{
    AvatarEditorController c(m_uid);
    QVERIFY(test::runTask(c.load()).finished());
    c.setRadius(10);
    QSignalSpy spy(&c, &AvatarEditorController::changed);
    // Holds the first save open for 300 ms, long enough for the two calls below to meet it while
    // it runs.
    QVERIFY(m_world.delay(QStringLiteral("/rest/v1/user_profiles"), 300));
    // Started without waiting for its end, unlike the two calls that follow, which are run to
    // completion.
    auto first = test::startTask(c.save());
    QVERIFY(c.isSaving());
    auto second = test::runTask(c.save());
    auto removal = test::runTask(c.removeAvatar());
    // A refused call finishes at once with false; it is neither queued nor reported as a failed
    // task.
    QVERIFY(second.finished() && !second.value());
    QVERIFY(removal.finished() && !removal.value());
    QCOMPARE(int(spy.count()), 1); // the first save's start, nothing from the refused ones
    QTRY_VERIFY(first.finished());
    QVERIFY(first.value());
    QCOMPARE(int(spy.count()), 2);
    int patches = 0;
    // Only PATCH requests are writes of the row; others to the same table, such as reads, must not
    // be counted.
    for (const auto &e : m_world.log().to(QStringLiteral("user_profiles")))
        patches += e.method == "PATCH" ? 1 : 0;
    QCOMPARE(patches, 1);
    // The value set before the first save is the one that was kept.
    QCOMPARE(readInt(c.savedConfig(), "radius"), 10);
}

void TestAvatarEditorController::aFailedLookupFallsBackToTheDefault()
{
    // The cache answers {} when it cannot reach the backend: the editor then offers the
    // default, with nothing to save yet.
    QVERIFY(m_world.failNext(QStringLiteral("/rest/v1/rpc/get_public_avatars"), 5));
    QVERIFY(m_world.failNext(QStringLiteral("/rest/v1/user_profiles"), 5));
    AvatarEditorController c(m_uid);
    // The load completes even though its requests fail; the student gets an editor that can be
    // used and not an endless wait.
    QVERIFY(test::runTask(c.load()).finished());
    QCOMPARE(toJsonText(c.config()), toJsonText(configText(QString::fromLatin1(kDefault), m_uid)));
    // The default fills both copies, so opening the editor without a connection does not by itself
    // offer something to save.
    QVERIFY(!c.hasChanges());
    QVERIFY(!c.isLoading());
}

KELVRA_TEST_CLASS(TestAvatarEditorController)
#include "tst_avatar_editor_controller.moc"
