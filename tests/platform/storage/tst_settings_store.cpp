/*
 * Runs a settings store against a real JSON file in a temporary folder made anew for each run. The
 * usual shape is to change values in one store, let a flush, a turn of the event loop or the
 * destructor write them, then open a second store on the same path and compare what it loads.
 * Damaged files, a write stopped by a size limit and a killed writer process check what is left on
 * disk after a failure.
 */
#include "crash_writers.h"

#include "platform/async/clock.h"
#include "platform/storage/settings_store.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <limits>
#include <memory>
#include <sys/resource.h>

using namespace kelvra;

namespace {
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed check returns from this helper only, so the test is marked as failed but the caller
// goes on. The bytes are flushed when f is destroyed.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// An absent value becomes a dash and an empty list becomes [], so the two stay distinct.
// QString::number prints doubles with six significant digits, so 7.0 shows as 7.
template<typename T>
QString shown(const std::optional<T> &v)
{
    if (!v)
        return QStringLiteral("-");
    if constexpr (std::is_same_v<T, QString>)
        return *v;
    else if constexpr (std::is_same_v<T, QStringList>)
        return QLatin1Char('[') + v->join(QLatin1Char(',')) + QLatin1Char(']');
    else if constexpr (std::is_same_v<T, bool>)
        return *v ? QStringLiteral("true") : QStringLiteral("false");
    else if constexpr (std::is_same_v<T, Json>)
        return toJsonText(*v);
    else
        return QString::number(*v);
}

// What every typed reader makes of one key.
QString readers(const SettingsStore &s, const QString &key)
{
    // The many-argument arg() fills all places in one pass, so a percent sign and digit inside a
    // value are not taken for a place.
    return QStringLiteral("s:%1 i:%2 d:%3 b:%4 l:%5 j:%6")
        .arg(shown(s.getString(key)), shown(s.getInt(key)), shown(s.getDouble(key)), shown(s.getBool(key)),
             shown(s.getStringList(key)), shown(s.getJson(key)));
}
} // namespace

class TestSettingsStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void typedValuesRoundTripThroughTheFile_data();
    void typedValuesRoundTripThroughTheFile();
    void changesAreSavedOnTheNextTurnOrOnDestruction();
    void clearKeepsTheListedKeys();
    void damagedFileIsKeptAndStoreStartsEmpty_data();
    void damagedFileIsKeptAndStoreStartsEmpty();
    void failedSaveLeavesTheOldFileIntact();
    void fileIsWholeAfterAKill();

private:
    QString path() const { return m_dir->filePath(QStringLiteral("settings.json")); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSettingsStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestSettingsStore::typedValuesRoundTripThroughTheFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("value"); // JSON text of what is set
    QTest::addColumn<QString>("expected");
    QTest::newRow("text") << "string" << R"("Olá")" << R"(s:Olá i:- d:- b:- l:- j:"Olá")";
    QTest::newRow("integer") << "int" << "7" << "s:- i:7 d:7 b:- l:- j:7";
    // The largest qint64 must come back digit for digit as an integer and as JSON, so it cannot
    // have gone through a double.
    QTest::newRow("largest integer") << "int" << "9223372036854775807"
                                     << "s:- i:9223372036854775807 d:9.22337e+18 b:- l:- j:9223372036854775807";
    // An integer can be read as a double, but the integer reader refuses a real even when it is
    // whole; the JSON text keeps its 7.0.
    QTest::newRow("real stays real") << "double" << "7.0" << "s:- i:- d:7 b:- l:- j:7.0";
    QTest::newRow("boolean") << "bool" << "false" << "s:- i:- d:- b:false l:- j:false";
    QTest::newRow("text list") << "list" << R"(["a","b"])" << R"(s:- i:- d:- b:- l:[a,b] j:["a","b"])";
    QTest::newRow("empty list") << "list" << "[]" << "s:- i:- d:- b:- l:[] j:[]";
    QTest::newRow("JSON object keeps its order") << "json" << R"({"z":1,"a":[true]})"
                                                 << R"(s:- i:- d:- b:- l:- j:{"z":1,"a":[true]})";
    QTest::newRow("mixed list is no text list") << "json" << R"(["a",1])" << R"(s:- i:- d:- b:- l:- j:["a",1])";
}

void TestSettingsStore::typedValuesRoundTripThroughTheFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    const Json json = *parseJson(value);
    const QString key = QStringLiteral("key");
    {
        // The inner scope ends before the file is read again, since nothing here flushes and the
        // store's destructor does the saving.
        SettingsStore s(path());
        if (kind == QLatin1String("string"))
            s.setString(key, json.get<QString>());
        else if (kind == QLatin1String("int"))
            s.setInt(key, json.get<qint64>());
        else if (kind == QLatin1String("double"))
            s.setDouble(key, json.get<double>());
        else if (kind == QLatin1String("bool"))
            s.setBool(key, json.get<bool>());
        else if (kind == QLatin1String("list"))
            s.setStringList(key, readStringList(Json{{"l", json}}, "l"));
        else
            s.setJson(key, json);
        QCOMPARE(readers(s, key), expected);
        QCOMPARE(readers(s, QStringLiteral("absent")), QStringLiteral("s:- i:- d:- b:- l:- j:-"));
    }
    SettingsStore reopened(path());
    QCOMPARE(readers(reopened, key), expected);
}

void TestSettingsStore::changesAreSavedOnTheNextTurnOrOnDestruction()
{
    {
        SettingsStore s(path());
        for (int i = 0; i < 100; ++i)
            s.setInt(QStringLiteral("k%1").arg(i), i);
        s.setString(QStringLiteral("k0"), QStringLiteral("replaced"));
        // A burst is one save, after the burst: nothing is on disk yet.
        QVERIFY(!QFile::exists(path()));
        QVERIFY(s.hasPendingChanges());
        // The loop above never returned to the event loop, so the save had no chance to run;
        // QTRY_VERIFY processes events until it has.
        QTRY_VERIFY(!s.hasPendingChanges());
        SettingsStore reader(path());
        QCOMPARE(reader.keys().size(), 100);
        QCOMPARE(reader.keys().front(), QStringLiteral("k0"));
        QCOMPARE(reader.getString(QStringLiteral("k0")), QStringLiteral("replaced"));
        QCOMPARE(reader.getInt(QStringLiteral("k99")), 99);

        s.setBool(QStringLiteral("late"), true);
        QVERIFY(s.remove(QStringLiteral("k1")));
        QVERIFY(!s.remove(QStringLiteral("k1")));
    }
    // Destruction saved what was pending.
    SettingsStore reopened(path());
    QCOMPARE(reopened.getBool(QStringLiteral("late")), true);
    QVERIFY(!reopened.contains(QStringLiteral("k1")));
    QCOMPARE(reopened.keys().size(), 100);
}

void TestSettingsStore::clearKeepsTheListedKeys()
{
    {
        SettingsStore s(path());
        s.setBool(QStringLiteral("notif_permission_requested_v1"), true);
        s.setString(QStringLiteral("profile_v2_u1"), QStringLiteral("{}"));
        s.setInt(QStringLiteral("desktop_update_prompts"), 2);
        s.setBool(QStringLiteral("presentation_seen"), true);
        QVERIFY(s.flush());
        // The flush put all four keys on disk, so clear has to take two of them out of the file as
        // well. Naming a key that is not stored must not create it.
        s.clear({QStringLiteral("notif_permission_requested_v1"), QStringLiteral("desktop_update_prompts"),
                 QStringLiteral("not_stored")});
        QCOMPARE(s.keys(), (QStringList{QStringLiteral("notif_permission_requested_v1"), QStringLiteral("desktop_update_prompts")}));
        QVERIFY(s.flush());
    }
    SettingsStore reopened(path());
    QCOMPARE(reopened.keys(), (QStringList{QStringLiteral("notif_permission_requested_v1"), QStringLiteral("desktop_update_prompts")}));
    reopened.clear();
    QVERIFY(reopened.keys().isEmpty());
}

void TestSettingsStore::damagedFileIsKeptAndStoreStartsEmpty_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // QByteArrayLiteral takes its length from the literal; building from a plain char pointer
    // would stop at the zero byte and leave an empty array.
    QTest::newRow("garbage") << QByteArrayLiteral("\0\x01\x02 not json"); // the leading zero byte included
    QTest::newRow("cut in the middle") << QByteArray(R"({"presentation_seen":true,"profile_v2_u1":"{\"na)");
    QTest::newRow("a list, not an object") << QByteArray("[1,2]");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("invalid UTF-8") << QByteArray("{\"a\":\"\xff\"}");
}

void TestSettingsStore::damagedFileIsKeptAndStoreStartsEmpty()
{
    QFETCH(QByteArray, bytes);
    writeFile(path(), bytes);
    // The name of the kept copy holds the time to the second, 02:59:59 giving 025959, so the clock
    // has to stand still for the name to be compared.
    ScopedFixedClock clock(QDateTime(QDate(2026, 3, 1), QTime(2, 59, 59), Qt::UTC));
    // Must be registered before the constructor, which logs this while loading; a registered
    // message that never comes fails the test.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("⚠️ Settings file could not be read")));
    SettingsStore s(path());
    QVERIFY(s.loadedDamagedFile());
    QVERIFY(s.keys().isEmpty());
    // Reading alone leaves the file as it was.
    QCOMPARE(readFile(path()), bytes);

    s.setBool(QStringLiteral("fresh"), true);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("⚠️ Damaged settings file kept as")));
    QVERIFY(s.flush());
    QCOMPARE(s.damagedCopyPath(), path() + QStringLiteral(".damaged-20260301-025959"));
    QCOMPARE(readFile(s.damagedCopyPath()), bytes);
    // Later saves go to the new file only.
    s.setBool(QStringLiteral("again"), true);
    // With the clock fixed, a second copy would get the same name, so the unchanged bytes below
    // show that the new file was not copied over the damaged one.
    QVERIFY(s.flush());
    QCOMPARE(readFile(s.damagedCopyPath()), bytes);
    SettingsStore reopened(path());
    QVERIFY(!reopened.loadedDamagedFile());
    QCOMPARE(reopened.keys(), (QStringList{QStringLiteral("fresh"), QStringLiteral("again")}));
}

void TestSettingsStore::failedSaveLeavesTheOldFileIntact()
{
    SettingsStore s(path());
    s.setString(QStringLiteral("a"), QStringLiteral("old"));
    QVERIFY(s.flush());
    const QByteArray before = readFile(path());

    s.setString(QStringLiteral("big"), QString(200000, QLatin1Char('x')));
    // A file-size limit makes the write of the new content fail half way, like a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    // Going over the limit raises SIGXFSZ, which ends the process by default; with it ignored, the
    // write returns an error instead.
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit drops, to 4096 bytes against more than 200000 to write; the hard limit
    // stays, so the old value can be put back without privileges.
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("❌ Settings could not be saved")));
    const bool ok = s.flush();
    // The limit covers the whole process, so it is lifted before a check on the result can return
    // early.
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &saved), 0);

    QVERIFY(!ok);
    QCOMPARE(readFile(path()), before);
    QVERIFY(s.hasPendingChanges());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("settings.json")});
    QVERIFY(s.flush());
    SettingsStore reopened(path());
    QCOMPARE(reopened.getString(QStringLiteral("big"))->size(), 200000);
}

void TestSettingsStore::fileIsWholeAfterAKill()
{
    QProcess writer;
    QByteArray output;
    connect(&writer, &QProcess::readyReadStandardOutput, this, [&] { output += writer.readAllStandardOutput(); });
    writer.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(crash::kSettingsWriterArg), path()});
    QVERIFY(writer.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(output.count('\n') >= 40, 30000);
    writer.kill();
    QVERIFY(writer.waitForFinished());
    output += writer.readAllStandardOutput();
    const int lastReported = output.left(output.lastIndexOf('\n')).split('\n').last().toInt();

    SettingsStore s(path());
    QVERIFY(!s.loadedDamagedFile());
    const auto counter = s.getInt(QStringLiteral("counter"));
    QVERIFY(counter.has_value());
    // The file may be ahead of the last report, as a save can land before its line is read here,
    // but it must not be behind.
    QVERIFY(*counter >= lastReported);
    // Counter and blob must come from the same save; a mix of two would not match.
    QCOMPARE(s.getString(QStringLiteral("blob")), crash::blobFor(*counter));
}

std::unique_ptr<QObject> makeSettingsStoreTest()
{
    return std::make_unique<TestSettingsStore>();
}

#include "tst_settings_store.moc"
