#include "crash_writers.h"

#include "platform/async/clock.h"
#include "platform/storage/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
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

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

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
    void olderJsonFileIsMovedIntoTheDatabase();
    void aWriteLeavesOtherKeysBytesAlone();
    void leftoversOfInterruptedSavesGoWhenItOpens_data();
    void leftoversOfInterruptedSavesGoWhenItOpens();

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
    QTest::newRow("largest integer") << "int" << "9223372036854775807"
                                     << "s:- i:9223372036854775807 d:9.22337e+18 b:- l:- j:9223372036854775807";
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
        QVERIFY(!QFile::exists(s.filePath()));
        QVERIFY(s.hasPendingChanges());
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
    QTest::addColumn<bool>("database"); // else the JSON file of an older build
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("garbage") << false << QByteArrayLiteral("\0\x01\x02 not json") /* the leading zero byte included */;
    QTest::newRow("cut in the middle") << false << QByteArray(R"({"presentation_seen":true,"profile_v2_u1":"{\"na)");
    QTest::newRow("a list, not an object") << false << QByteArray("[1,2]");
    QTest::newRow("empty file") << false << QByteArray();
    QTest::newRow("invalid UTF-8") << false << QByteArray("{\"a\":\"\xff\"}");
    QTest::newRow("database: garbage") << true << QByteArray(8192, '\x5a');

    // A real database with its pages after the first torn off, and one with a value that
    // is no JSON.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("made.sqlite"));
    {
        SettingsStore made(file);
        for (int i = 0; i < 50; ++i)
            made.setString(QStringLiteral("k%1").arg(i), QString(300, QLatin1Char('x')));
        QVERIFY(made.flush());
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("damaging"));
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("damaging"));
    const QByteArray whole = readFile(file);
    QVERIFY(whole.size() > 8192);
    QTest::newRow("database: cut after its first page") << true << whole.left(4096);
    QByteArray badValue = whole;
    const qsizetype at = badValue.indexOf(QByteArray(300, 'x'));
    QVERIFY(at > 0);
    badValue[at - 1] = '{';
    QTest::newRow("database: a value that is no JSON") << true << badValue;
}

void TestSettingsStore::damagedFileIsKeptAndStoreStartsEmpty()
{
    QFETCH(bool, database);
    QFETCH(QByteArray, bytes);
    const QString damaged = database ? m_dir->filePath(QStringLiteral("settings.sqlite")) : path();
    writeFile(damaged, bytes);
    ScopedFixedClock clock(QDateTime(QDate(2026, 3, 1), QTime(2, 59, 59), Qt::UTC));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("⚠️ Settings file could not be read")));
    SettingsStore s(path());
    QVERIFY(s.loadedDamagedFile());
    QVERIFY(s.keys().isEmpty());
    // Reading alone leaves the file as it was.
    QCOMPARE(readFile(damaged), bytes);

    s.setBool(QStringLiteral("fresh"), true);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("⚠️ Damaged settings file kept as")));
    QVERIFY(s.flush());
    QCOMPARE(s.damagedCopyPath(), damaged + QStringLiteral(".damaged-20260301-025959"));
    QCOMPARE(readFile(s.damagedCopyPath()), bytes);
    // Later saves go to the new file only.
    s.setBool(QStringLiteral("again"), true);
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

    s.setString(QStringLiteral("big"), QString(200000, QLatin1Char('x')));
    // A file-size limit makes the write of the new content fail half way, like a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("❌ Settings could not be saved")));
    const bool ok = s.flush();
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &saved), 0);

    QVERIFY(!ok);
    QVERIFY(s.hasPendingChanges());
    {
        SettingsStore reader(path());
        QCOMPARE(reader.keys(), QStringList{QStringLiteral("a")});
        QCOMPARE(reader.getString(QStringLiteral("a")), QStringLiteral("old"));
    }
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
    QVERIFY(*counter >= lastReported);
    QCOMPARE(s.getString(QStringLiteral("blob")), crash::blobFor(*counter));
    QCOMPARE(s.getString(QStringLiteral("unrelated")), crash::unrelatedText());
}

void TestSettingsStore::olderJsonFileIsMovedIntoTheDatabase()
{
    // As an older build left it: one JSON object, keys in the order they were first written.
    writeFile(path(), R"({"presentation_seen":true,"questions_font_scale":1.25,"desktop_update_prompts":2,)"
                      R"("profile_v2_u1":"{\"name\":\"Ana\"}","recent":["a","b"],"sim_book_r1":{"a":[1,2]}})");
    const QString expectedKeys = QStringLiteral("presentation_seen,questions_font_scale,desktop_update_prompts,"
                                                "profile_v2_u1,recent,sim_book_r1");
    auto check = [&](const SettingsStore &s) {
        QCOMPARE(s.keys().join(QLatin1Char(',')), expectedKeys);
        QCOMPARE(s.getBool(QStringLiteral("presentation_seen")), true);
        QCOMPARE(s.getDouble(QStringLiteral("questions_font_scale")), 1.25);
        QCOMPARE(s.getInt(QStringLiteral("desktop_update_prompts")), 2);
        QCOMPARE(s.getString(QStringLiteral("profile_v2_u1")), QStringLiteral(R"({"name":"Ana"})"));
        QCOMPARE(s.getStringList(QStringLiteral("recent")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(toJsonText(*s.getJson(QStringLiteral("sim_book_r1"))), QStringLiteral(R"({"a":[1,2]})"));
    };
    {
        SettingsStore s(path());
        QVERIFY(!s.loadedDamagedFile());
        check(s);
        // Moved at the opening: the JSON file is gone, the database holds every key.
        QVERIFY(!QFile::exists(path()));
        QVERIFY(QFile::exists(s.filePath()));
        QVERIFY(!s.hasPendingChanges());
    }
    SettingsStore reopened(path());
    check(reopened);

    // A JSON file found beside the database is a move cut short: the database wins.
    writeFile(path(), R"({"presentation_seen":false,"stale":1})");
    SettingsStore again(path());
    check(again);
    QVERIFY(!QFile::exists(path()));
}

void TestSettingsStore::aWriteLeavesOtherKeysBytesAlone()
{
#ifndef Q_OS_LINUX
    QSKIP("reads the bytes this process wrote from /proc");
#else
    // Bytes this process has handed to write calls so far.
    auto writtenBytes = [] {
        QFile io(QStringLiteral("/proc/self/io"));
        if (!io.open(QIODevice::ReadOnly))
            return qint64(-1);
        for (const QByteArray &line : io.readAll().split('\n')) {
            if (line.startsWith("wchar:"))
                return line.mid(6).trimmed().toLongLong();
        }
        return qint64(-1);
    };
    SettingsStore s(path());
    // Three rooms' cached questions, as an exam leaves them: half a megabyte of others' values.
    for (int room = 0; room < 3; ++room)
        s.setString(QStringLiteral("sim_q_cache_r%1").arg(room), QString::number(room).repeated(160000));
    s.setString(QStringLiteral("sim_book_r0"), QStringLiteral("{}"));
    QVERIFY(s.flush());
    QVERIFY(writtenBytes() >= 0);

    QList<qint64> perWrite;
    for (int n = 0; n < 20; ++n) {
        const qint64 before = writtenBytes();
        s.setString(QStringLiteral("sim_book_r0"), QStringLiteral(R"({"answers":{"q%1":"B"}})").arg(n));
        QVERIFY(s.flush());
        perWrite.append(writtenBytes() - before);
    }
    // A few pages of the log per write, never the others' 480 KB again.
    for (const qint64 bytes : std::as_const(perWrite))
        QVERIFY2(bytes < 32 * 1024, qPrintable(QStringLiteral("a write wrote %1 bytes").arg(bytes)));
    SettingsStore reopened(path());
    QCOMPARE(reopened.getString(QStringLiteral("sim_q_cache_r2")), QStringLiteral("2").repeated(160000));
    QCOMPARE(reopened.getString(QStringLiteral("sim_book_r0")), QStringLiteral(R"({"answers":{"q19":"B"}})"));
#endif
}

void TestSettingsStore::leftoversOfInterruptedSavesGoWhenItOpens_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("removed");
    QTest::newRow("a save file of the store") << "settings.json.aB3xQ9" << true;
    QTest::newRow("digits only") << "settings.json.000123" << true;
    QTest::newRow("a damaged copy") << "settings.json.damaged-20260301-025959" << false;
    QTest::newRow("five characters") << "settings.json.aB3xQ" << false;
    QTest::newRow("seven characters") << "settings.json.aB3xQ9z" << false;
    QTest::newRow("not letters or digits") << "settings.json.aB-xQ9" << false;
    QTest::newRow("without the dot") << "settings.jsonaB3xQ9" << false;
    QTest::newRow("another file's save file") << "boxes.sqlite.aB3xQ9" << false;
}

// A process killed between writing QSaveFile's temporary file and renaming it over the
// store leaves "<file>.XXXXXX" behind; opening the store removes it and nothing else.
void TestSettingsStore::leftoversOfInterruptedSavesGoWhenItOpens()
{
    QFETCH(QString, name);
    QFETCH(bool, removed);
    {
        SettingsStore s(path());
        s.setInt(QStringLiteral("counter"), 7);
        QVERIFY(s.flush());
    }
    const QString leftover = m_dir->filePath(name);
    writeFile(leftover, QByteArray("{\"counter\": 6"));
    // A folder of that name is not a save file's leftover.
    const QString folder = m_dir->filePath(QStringLiteral("settings.json.Fo1der"));
    QVERIFY(QDir().mkpath(folder));

    SettingsStore reopened(path());
    QCOMPARE(QFile::exists(leftover), !removed);
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(reopened.getInt(QStringLiteral("counter")), std::optional<qint64>(7));
    QVERIFY(!reopened.loadedDamagedFile());
}

std::unique_ptr<QObject> makeSettingsStoreTest()
{
    return std::make_unique<TestSettingsStore>();
}

#include "tst_settings_store.moc"
