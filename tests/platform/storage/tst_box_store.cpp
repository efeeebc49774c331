/*
 * Checks the box store against real SQLite files. Each test works in a fresh temporary folder,
 * writes through a BoxStore, and then reads through the same store, a reopened one or a raw SQLite
 * connection. Raw connections also damage, lock or inspect the file without the store being told.
 * The kill test starts this same executable as a writer process, stops it in mid-work and checks
 * what is left in the file. The permission test covers the settings store as well.
 */
#include "crash_writers.h"
#include "test_records.h"

#include "platform/async/clock.h"
#include "platform/storage/box_store.h"
#include "platform/storage/settings_store.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <limits>
#include <memory>

using namespace kelvra;

// Test data columns and QFETCH pass values through Qt's meta-type system, so both column types
// have to be declared to it.
Q_DECLARE_METATYPE(kelvra::BoxValue)
using ValueFactory = std::function<BoxValue()>;
// The value is built only when the factory is called, so an exception thrown while building it
// lands inside the checking macro and not in the function that fills the table.
Q_DECLARE_METATYPE(ValueFactory)

namespace {
const QString kBox = QStringLiteral("things");

// Wraps the integer 1 in the given number of one-element lists: 0 levels give plain 1, 2 levels
// give [[1]].
BoxValue deepList(int levels)
{
    BoxValue v = 1;
    for (int i = 0; i < levels; ++i)
        v = BoxList{v};
    return v;
}

// The store goes out of scope on return, before the caller damages or locks the file.
void fillStore(const QString &path, int entries)
{
    BoxStore store(path);
    Box &box = store.openBox(kBox);
    std::vector<std::pair<QString, BoxValue>> rows;
    for (int i = 0; i < entries; ++i)
        rows.emplace_back(QString::number(i), BoxMap{{QStringLiteral("i"), i}, {QStringLiteral("pad"), QString(200, QLatin1Char('x'))}});
    box.putAll(rows);
}

// Runs SQL over a connection of its own, so a store open on the same file gets no notice of the
// change.
void runRaw(const QString &path, const QStringList &statements)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const auto &sql : statements)
            QVERIFY2(q.exec(sql), qPrintable(sql));
    }
    // Qt wants no query or handle in use when a connection is removed, which is why both live in
    // the inner scope that has just ended.
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
}
} // namespace

// Qt Test runs init() before every test function and every data row. A slot ending in _data fills
// the table for the slot of the same name.
class TestBoxStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void valuesRoundTripThroughTheFile_data();
    void valuesRoundTripThroughTheFile();
    void valuesTheEncodingCannotHoldAreRefused_data();
    void valuesTheEncodingCannotHoldAreRefused();
    void cutOrDamagedBytesFailToDecode();
    void largeValuesReadWhatIsStoredNow();
    void recordsReadWhatIsStoredNow();
    void recordTypeIdsSurviveAnotherRegistrationOrder();
    void adaptersAreRegisteredOncePerTypeId();
    void typedBoxesHoldTheirRecordTypeOnly();
    void boxOperationsKeepBoxesApart();
    void damagedFileIsKeptAndStoreStartsEmpty_data();
    void damagedFileIsKeptAndStoreStartsEmpty();
    void lockedFileIsNotMovedAside();
    void writesAreWholeOrAbsentAfterAKill();
    void storeFilesAreTheOwnersAlone_data();
    void storeFilesAreTheOwnersAlone();

private:
    QString path() const { return m_dir->filePath(QStringLiteral("boxes.sqlite")); }
    // Replacing the pointer in init() deletes the previous folder with its files, so no test sees
    // the data of another.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestBoxStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestBoxStore::valuesRoundTripThroughTheFile_data()
{
    QTest::addColumn<BoxValue>("value");
    QTest::addColumn<QString>("json"); // when set: the JSON the value came from, and must go back to
    QTest::newRow("null") << BoxValue() << QString();
    QTest::newRow("integer extremes")
        << BoxValue(BoxList{std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), 0, -1}) << QString();
    QTest::newRow("7 and 7.0 stay apart") << BoxValue(BoxList{7, 7.0, true, false}) << QString();
    // 5e-324 is the smallest positive double, which is lost if a value passes through a shorter
    // format.
    QTest::newRow("reals") << BoxValue(BoxList{3.25, -1e300, 5e-324}) << QString();
    // The emoji takes two QChars, and the last text begins with a zero character, so a codec that
    // stopped at a terminator would lose the "a".
    QTest::newRow("texts") << BoxValue(BoxList{QString(), QStringLiteral("Olá, ação — 😀"), QString(QString(QChar(0)) + QLatin1Char('a'))}) << QString();
    // The explicit length 4 is needed because the first byte is zero: without it the array would
    // be empty.
    QTest::newRow("bytes with zeros") << BoxValue(QByteArray("\0\xff\x01\0", 4)) << QString();
    // The keys z, a, m stand in an order that sorting would change.
    QTest::newRow("map keeps key order")
        << BoxValue(BoxMap{{QStringLiteral("z"), 1}, {QStringLiteral("a"), BoxList{}}, {QStringLiteral("m"), BoxMap{}}})
        << QString();
    // Together with the row of kMaxDepth + 1 levels in the refusal test, this pins both sides of
    // the limit.
    QTest::newRow("deepest nesting accepted") << deepList(BoxValue::kMaxDepth) << QString();
    // The result is compared as text, so the key order b, a, c and the spelling 7.0 both have to
    // survive the trip.
    const QString reply = QStringLiteral(R"({"t":1,"d":[{"b":null,"a":7.0,"c":"x"}],"n":-12,"e":{}})");
    QTest::newRow("server JSON") << BoxValue::fromJson(*parseJson(reply)) << reply;
}

void TestBoxStore::valuesRoundTripThroughTheFile()
{
    QFETCH(BoxValue, value);
    QFETCH(QString, json);
    // A durable write reads back the same as a plain one, and the plain writes after it on
    // the same connection still land.
    {
        BoxStore store(path());
        Box &box = store.openBox(kBox);
        box.put(QStringLiteral("k"), value);
        box.put(QStringLiteral("durable"), value, BoxWrite::durable);
        box.putAll({{QStringLiteral("a"), value}, {QStringLiteral("b"), value}}, BoxWrite::durable);
        box.put(QStringLiteral("after"), value);
    }
    // The first store is gone by now, so these reads come from the file and not from anything it
    // held in memory.
    BoxStore reopened(path());
    for (const char *key : {"k", "durable", "a", "b", "after"}) {
        const auto back = reopened.openBox(kBox).get(QString::fromLatin1(key));
        QVERIFY2(back.has_value(), key);
        QVERIFY2(*back == value, key);
        // Only the "server JSON" row sets this text; the other rows rest on the value comparison
        // alone.
        if (!json.isEmpty())
            QCOMPARE(toJsonText(back->toJson()), json);
    }
}

void TestBoxStore::valuesTheEncodingCannotHoldAreRefused_data()
{
    QTest::addColumn<ValueFactory>("make");
    // The number is 2^64 - 1, while the largest qint64 is 2^63 - 1.
    QTest::newRow("unsigned beyond 64-bit signed")
        << ValueFactory([] { return BoxValue::fromJson(Json::parse("[18446744073709551615]")); });
    QTest::newRow("nesting too deep") << ValueFactory([] { return deepList(BoxValue::kMaxDepth + 1); });
    // The store of this test registers no adapter at all, so any record will do here.
    QTest::newRow("record type without adapter") << ValueFactory([] { return BoxValue::record(Point{1, 2, {}}); });
    QTest::newRow("record inside a map, no adapter")
        << ValueFactory([] { return BoxValue(BoxMap{{QStringLiteral("p"), BoxValue::record(Tag{QStringLiteral("t")})}}); });
}

void TestBoxStore::valuesTheEncodingCannotHoldAreRefused()
{
    QFETCH(ValueFactory, make);
    BoxStore store(path());
    Box &box = store.openBox(kBox);
    box.put(QStringLiteral("k"), QStringLiteral("old"));
    QVERIFY_THROWS_EXCEPTION(BoxEncodeError, box.put(QStringLiteral("k"), make()));
    // The entry k2 is valid and comes before the bad one, so this shows that a failing batch does
    // not store the entries ahead of the failure.
    QVERIFY_THROWS_EXCEPTION(BoxEncodeError,
                             box.putAll({{QStringLiteral("k2"), 1}, {QStringLiteral("k"), make()}}));
    // Nothing of a refused write reaches the box.
    QCOMPARE(box.keys(), QStringList{QStringLiteral("k")});
    QVERIFY(*box.get(QStringLiteral("k")) == BoxValue(QStringLiteral("old")));
}

void TestBoxStore::cutOrDamagedBytesFailToDecode()
{
    // The codec is called directly with its own registry, without a store or a file, so the bytes
    // can be cut at will.
    BoxAdapterRegistry registry;
    registry.add(std::make_unique<PointAdapter>());
    // The mix of a record in a map, a real, a text and raw bytes lets the cuts below fall inside
    // several kinds of payload.
    const BoxValue value = BoxList{
        BoxMap{{QStringLiteral("p"), BoxValue::record(Point{5, -6, QStringLiteral("ponto")})}, {QStringLiteral("t"), 3.5}},
        QStringLiteral("fim"), QByteArray("ab")};
    const QByteArray bytes = encodeBoxValue(value, &registry);
    // The whole bytes must decode first; otherwise the failures below would prove nothing about
    // the cuts.
    QVERIFY(decodeBoxValue(bytes, &registry).asList()->size() == 3);
    // Every cut, wherever it falls, is a range error: never a partial value, never a crash.
    for (qsizetype n = 0; n < bytes.size(); ++n)
        QVERIFY_THROWS_EXCEPTION(BoxRangeError, (void)decodeBoxValue(bytes.first(n), &registry));

    // A record whose own payload ends before its fields: count 3, then nothing.
    const QByteArray shortRecord = QByteArray::fromHex("09" "07" "01000000" "03");
    QVERIFY_THROWS_EXCEPTION(BoxRangeError, (void)decodeBoxValue(shortRecord, &registry));
    // A list claiming four billion elements in five bytes.
    QVERIFY_THROWS_EXCEPTION(BoxRangeError, (void)decodeBoxValue(QByteArray::fromHex("07ffffffff00"), &registry));
    // An unknown tag and trailing bytes are damage too.
    QVERIFY_THROWS_EXCEPTION(BoxStoreError, (void)decodeBoxValue(QByteArray::fromHex("63"), &registry));
    QVERIFY_THROWS_EXCEPTION(BoxStoreError, (void)decodeBoxValue(QByteArray::fromHex("0000"), &registry));
}

void TestBoxStore::largeValuesReadWhatIsStoredNow()
{
    // Large values are kept decoded between reads: every read must still answer with what
    // the file holds at that moment.
    const auto big = [](int n) { return BoxValue(BoxMap{{QStringLiteral("n"), n}, {QStringLiteral("pad"), QString(2000, QLatin1Char('x'))}}); };
    BoxStore store(path());
    Box &box = store.openBox(kBox);
    box.putAll({{QStringLiteral("a"), big(1)}, {QStringLiteral("b"), big(1)}});
    // The second round repeats the same reads, so it also covers answers that come from values
    // kept after the first.
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(box.values(), (std::vector<BoxValue>{big(1), big(1)}));
        QCOMPARE(*box.get(QStringLiteral("b")), big(1));
    }
    // From here on a kept value is out of date after each change, and both the list read and the
    // single read have to notice.
    box.put(QStringLiteral("b"), big(2));
    QCOMPARE(box.values(), (std::vector<BoxValue>{big(1), big(2)}));
    QCOMPARE(*box.get(QStringLiteral("b")), big(2));
    box.remove(QStringLiteral("a"));
    QCOMPARE(box.values(), (std::vector<BoxValue>{big(2)}));
    // Bytes damaged behind the store's back are damage, not the value read before.
    runRaw(path(), {QStringLiteral("UPDATE box_entries SET value = substr(value, 1, 100) WHERE key = 'b'")});
    // The cut was made over another connection, so only the bytes in the file can reveal it. Row b
    // is the only one left, and it has to fail both ways of reading.
    QVERIFY_THROWS_EXCEPTION(BoxStoreError, (void)box.get(QStringLiteral("b")));
    QVERIFY_THROWS_EXCEPTION(BoxStoreError, (void)box.values());
}

void TestBoxStore::recordsReadWhatIsStoredNow()
{
    // Records are kept decoded between reads whatever their size: every read still answers
    // with what the file holds at that moment, and each caller gets its own copy.
    const Point first{1, -2, QStringLiteral("a")};
    const Point second{3, 4, QStringLiteral("b")};
    BoxStore store(path());
    store.registerAdapter(std::make_unique<PointAdapter>());
    // Passing a type id opens the box for that record type only, and the adapter has to be
    // registered before.
    Box &box = store.openBox(QStringLiteral("points"), PointAdapter::kTypeId);
    box.putAll({{QStringLiteral("a"), BoxValue::record(first)}, {QStringLiteral("b"), BoxValue::record(first)}});
    for (int round = 0; round < 2; ++round)
        QCOMPARE(box.records<Point>(), (std::vector<Point>{first, first}));
    std::vector<Point> read = box.records<Point>();
    // Changes only the caller's vector. If reads shared their records, the next two checks would
    // see the new label.
    read[0].label = QStringLiteral("mudado");
    QCOMPARE(box.getRecord<Point>(QStringLiteral("a")), first);
    QCOMPARE(box.records<Point>(), (std::vector<Point>{first, first}));
    box.putRecord(QStringLiteral("b"), second);
    QCOMPARE(box.records<Point>(), (std::vector<Point>{first, second}));
    QCOMPARE(box.getRecord<Point>(QStringLiteral("b")), second);
    box.remove(QStringLiteral("a"));
    QCOMPARE(box.records<Point>(), (std::vector<Point>{second}));
    // Bytes damaged behind the store's back are damage, not the record read before.
    runRaw(path(), {QStringLiteral("UPDATE box_entries SET value = substr(value, 1, 3) WHERE key = 'b'")});
    QVERIFY_THROWS_EXCEPTION(BoxStoreError, (void)box.getRecord<Point>(QStringLiteral("b")));
    QVERIFY_THROWS_EXCEPTION(BoxStoreError, (void)box.records<Point>());
}

// Writes with the adapters registered as Point, Tag and reads with Tag, Point. Ids handed out by
// position would swap between the two, so this holds only while the ids come from the adapters
// themselves.
void TestBoxStore::recordTypeIdsSurviveAnotherRegistrationOrder()
{
    const Point point{1, -2, QStringLiteral("a")};
    {
        BoxStore store(path());
        store.registerAdapter(std::make_unique<PointAdapter>());
        store.registerAdapter(std::make_unique<TagAdapter>());
        store.openBox(QStringLiteral("points"), PointAdapter::kTypeId).putRecord(QStringLiteral("p"), point);
        store.openBox(QStringLiteral("mixed"))
            .put(QStringLiteral("list"), BoxList{BoxValue::record(Tag{QStringLiteral("t")}), BoxValue::record(Point{3, 4, {}}), 5});
    }
    // The type id travels with each row, beside the value.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(path());
        QVERIFY(db.open());
        QSqlQuery q(db);
        // The order by box name puts "mixed" before "points", which the checks on the two rows
        // rely on.
        QVERIFY(q.exec(QStringLiteral("SELECT box, type_id FROM box_entries ORDER BY box")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("mixed"));
        // The value in "mixed" is a list, so its row has no type id of its own even though two of
        // its elements are records.
        QVERIFY(q.value(1).isNull());
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toInt(), int(PointAdapter::kTypeId));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    {
        BoxStore store(path());
        store.registerAdapter(std::make_unique<TagAdapter>());
        store.registerAdapter(std::make_unique<PointAdapter>());
        QCOMPARE(store.openBox(QStringLiteral("points"), PointAdapter::kTypeId).getRecord<Point>(QStringLiteral("p")), point);
        const auto list = store.openBox(QStringLiteral("mixed")).get(QStringLiteral("list"));
        QVERIFY(list && list->isList());
        const BoxList &items = *list->asList();
        QCOMPARE(items.size(), std::size_t(3));
        // The pointer is tested before it is read, so a wrong type fails the check instead of
        // crashing the test.
        QVERIFY(items[0].recordAs<Tag>() && *items[0].recordAs<Tag>() == Tag{QStringLiteral("t")});
        QVERIFY(items[1].recordAs<Point>() && *items[1].recordAs<Point>() == (Point{3, 4, {}}));
        QVERIFY(items[2] == BoxValue(5));
    }
    // Without the adapter of a stored type id the value cannot be read, and says why.
    BoxStore partial(path());
    partial.registerAdapter(std::make_unique<TagAdapter>());
    // A plain try block is used because the message matters too. Tag is registered and comes first
    // in the list, so the id named has to be 7, that of the Point behind it.
    try {
        (void)partial.openBox(QStringLiteral("mixed")).get(QStringLiteral("list"));
        QFAIL("a record without its adapter was read");
    } catch (const BoxStoreError &e) {
        QVERIFY2(QByteArray(e.what()).contains("type id 7"), e.what());
    }
}

void TestBoxStore::adaptersAreRegisteredOncePerTypeId()
{
    // Reads and writes like TagAdapter but reports the id of PointAdapter, so the clash below is
    // one of ids between different classes.
    class OtherPointIdAdapter : public TagAdapter {
    public:
        quint8 typeId() const override { return PointAdapter::kTypeId; }
    };
    BoxStore store(path());
    QVERIFY(!store.isAdapterRegistered(PointAdapter::kTypeId));
    store.registerAdapter(std::make_unique<PointAdapter>());
    QVERIFY(store.isAdapterRegistered(PointAdapter::kTypeId));
    QVERIFY(!store.isAdapterRegistered(TagAdapter::kTypeId));
    QVERIFY_THROWS_EXCEPTION(BoxStoreError, store.registerAdapter(std::make_unique<PointAdapter>()));
    QVERIFY_THROWS_EXCEPTION(BoxStoreError, store.registerAdapter(std::make_unique<OtherPointIdAdapter>()));
    // Both refused registrations have to leave the first adapter as the only one.
    QCOMPARE(store.adapters().size(), std::size_t(1));
    QVERIFY(PointAdapter() == PointAdapter());
    // The subclass differs from its base in class and in id, so this check does not tell which of
    // the two the comparison uses.
    QVERIFY(!(TagAdapter() == OtherPointIdAdapter()));
}

void TestBoxStore::typedBoxesHoldTheirRecordTypeOnly()
{
    BoxStore store(path());
    store.registerAdapter(std::make_unique<PointAdapter>());
    store.registerAdapter(std::make_unique<TagAdapter>());
    // No adapter with id 42 is registered, so the box cannot be opened at all.
    QVERIFY_THROWS_EXCEPTION(BoxStoreError, store.openBox(QStringLiteral("nope"), 42));
    Box &points = store.openBox(QStringLiteral("points"), PointAdapter::kTypeId);
    QVERIFY_THROWS_EXCEPTION(BoxTypeError, points.put(QStringLiteral("n"), 1));
    QVERIFY_THROWS_EXCEPTION(BoxTypeError, points.putRecord(QStringLiteral("t"), Tag{QStringLiteral("x")}));
    // The durable form is tried as well, so that the type check holds for both kinds of write.
    QVERIFY_THROWS_EXCEPTION(BoxTypeError, points.putRecord(QStringLiteral("t"), Tag{QStringLiteral("x")}, BoxWrite::durable));
    QVERIFY_THROWS_EXCEPTION(BoxStoreError, store.openBox(QStringLiteral("points"), TagAdapter::kTypeId));
    // None of the three refused writes may have left a row behind.
    QCOMPARE(points.count(), 0);

    // Rows of another kind written under the same box name are refused on reading.
    Box &loose = store.openBox(QStringLiteral("loose"));
    loose.put(QStringLiteral("n"), 1);
    loose.putRecord(QStringLiteral("t"), Tag{QStringLiteral("x")});
    QVERIFY_THROWS_EXCEPTION(BoxTypeError, (void)loose.getRecord<Point>(QStringLiteral("t")));
    // The box has to be closed before it is opened under a type id, since an open box refuses
    // another type, as checked above.
    store.closeBox(QStringLiteral("loose"));
    Box &typed = store.openBox(QStringLiteral("loose"), TagAdapter::kTypeId);
    QCOMPARE(typed.getRecord<Tag>(QStringLiteral("t")), Tag{QStringLiteral("x")});
    QVERIFY_THROWS_EXCEPTION(BoxTypeError, (void)typed.get(QStringLiteral("n")));
    // The Tag under "t" is readable by itself, but the integer under "n" makes the read of the
    // whole box fail instead of being skipped.
    QVERIFY_THROWS_EXCEPTION(BoxTypeError, (void)typed.records<Tag>());
}

void TestBoxStore::boxOperationsKeepBoxesApart()
{
    BoxStore store(path());
    Box &a = store.openBox(QStringLiteral("a"));
    Box &b = store.openBox(QStringLiteral("b"));
    // The keys are given out of order on purpose: keys() and values() are expected in key order,
    // not in order of writing.
    a.putAll({{QStringLiteral("k2"), 2}, {QStringLiteral("k1"), 1}, {QStringLiteral("k3"), 3}});
    b.put(QStringLiteral("k1"), QStringLiteral("other"));
    a.put(QStringLiteral("k2"), 22);

    QCOMPARE(a.keys(), (QStringList{QStringLiteral("k1"), QStringLiteral("k2"), QStringLiteral("k3")}));
    QCOMPARE(a.count(), 3);
    QVERIFY(a.values() == (std::vector<BoxValue>{1, 22, 3}));
    QVERIFY(*b.get(QStringLiteral("k1")) == BoxValue(QStringLiteral("other")));
    QVERIFY(!a.get(QStringLiteral("missing")));

    // Removing a key that is not there is no error, alone or, as on the next line, among keys that
    // are.
    a.remove(QStringLiteral("missing"));
    a.removeAll({QStringLiteral("k1"), QStringLiteral("missing")});
    QCOMPARE(a.keys(), (QStringList{QStringLiteral("k2"), QStringLiteral("k3")}));
    b.clear();
    QVERIFY(b.isOpen());
    QCOMPARE(b.count(), 0);
    QCOMPARE(a.count(), 2);

    // A closed box refuses work; its entries stay on disk until deleted from there.
    store.closeBox(QStringLiteral("a"));
    QVERIFY(!store.isBoxOpen(QStringLiteral("a")));
    QVERIFY_THROWS_EXCEPTION(BoxStoreError, (void)a.get(QStringLiteral("k2")));
    QVERIFY(store.boxExists(QStringLiteral("a")));
    store.deleteBoxFromDisk(QStringLiteral("a"));
    QVERIFY(!store.boxExists(QStringLiteral("a")));
    Box &again = store.openBox(QStringLiteral("a"));
    // Opening the name again gives back the same Box object, so a reference taken before closeBox
    // and deleteBoxFromDisk works again after it.
    QCOMPARE(&again, &a);
    QCOMPARE(again.count(), 0);

    store.close();
    // The Box can still be asked after close() because the store object that owns it is still
    // alive.
    QVERIFY(!b.isOpen());
    QVERIFY_THROWS_EXCEPTION(BoxStoreError, b.put(QStringLiteral("x"), 1));
}

void TestBoxStore::damagedFileIsKeptAndStoreStartsEmpty_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("garbage") << "garbage";
    QTest::newRow("SQLite header, then garbage") << "header";
    QTest::newRow("cut in the middle") << "cut";
    QTest::newRow("later format") << "later";
}

void TestBoxStore::damagedFileIsKeptAndStoreStartsEmpty()
{
    QFETCH(QString, damage);
    if (damage == QLatin1String("garbage") || damage == QLatin1String("header")) {
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The length 16 counts the closing zero byte, which is part of the SQLite signature.
        if (damage == QLatin1String("header"))
            f.write(QByteArray("SQLite format 3\0", 16));
        f.write(QByteArray("not a database page ").repeated(600));
    } else {
        fillStore(path(), 3000);
        if (damage == QLatin1String("cut")) {
            QFile f(path());
            // 3000 rows with 200 characters of padding each come to far more than this, so a small
            // file would mean that the rows are not in it and the cut would miss them.
            QVERIFY(f.size() > 100000);
            QVERIFY(f.resize(f.size() / 2));
        } else {
            // SQLite leaves user_version to the application. The file stays a valid database here,
            // so only the store's own version check can turn it down.
            runRaw(path(), {QStringLiteral("PRAGMA user_version = 99")});
        }
    }
    QFile original(path());
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();

    // Fixes the time that goes into the name of the copy: 2026-03-01 02:59:59 UTC becomes
    // "20260301-025959".
    ScopedFixedClock clock(QDateTime(QDate(2026, 3, 1), QTime(2, 59, 59), Qt::UTC));
    const QString expectedCopy = path() + QStringLiteral(".damaged-20260301-025959");
    QFile::copy(path(), expectedCopy); // an earlier copy of the same second is not replaced
    // Has to be set before the store opens the file. It also makes the test fail if the warning
    // never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("⚠️ Box store file was unreadable")));
    {
        BoxStore store(path());
        Box &box = store.openBox(kBox);
        QCOMPARE(box.count(), 0);
        // The plain name was taken above, so the copy has to move on to the suffix "-2".
        QCOMPARE(store.damagedCopyPath(), expectedCopy + QStringLiteral("-2"));
        QFile kept(store.damagedCopyPath());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), bytes);
        box.put(QStringLiteral("fresh"), true);
    }
    BoxStore reopened(path());
    QVERIFY(*reopened.openBox(kBox).get(QStringLiteral("fresh")) == BoxValue(true));
    // The replacement file is sound, so opening it again must not set a second copy aside.
    QVERIFY(reopened.damagedCopyPath().isEmpty());
}

void TestBoxStore::lockedFileIsNotMovedAside()
{
    fillStore(path(), 10);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        db.setDatabaseName(path());
        QVERIFY(db.open());
        QSqlQuery q(db);
        // In WAL mode other connections could still read during an exclusive transaction. With a
        // rollback journal the lock shuts out readers too.
        QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode = DELETE")));
        QVERIFY(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        {
            BoxStore store(path());
            // A locked file has to be reported as an error. Taking it for damage would move good
            // data away while another connection is using it.
            QVERIFY_THROWS_EXCEPTION(BoxStoreError, store.init());
            QVERIFY(store.damagedCopyPath().isEmpty());
        }
        QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    BoxStore store(path());
    // All ten rows are still in the file at its old place once the lock is gone.
    QCOMPARE(store.openBox(kBox).count(), 10);
}

void TestBoxStore::writesAreWholeOrAbsentAfterAKill()
{
    QProcess writer;
    QByteArray output;
    // Output is gathered while QTRY_VERIFY_WITH_TIMEOUT below runs the event loop, which is what
    // delivers this signal.
    connect(&writer, &QProcess::readyReadStandardOutput, this, [&] { output += writer.readAllStandardOutput(); });
    writer.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(crash::kBoxWriterArg), path()});
    QVERIFY(writer.waitForStarted());
    // Waits until at least 40 batches are reported, so the kill falls at an arbitrary point of
    // steady writing and not during start-up.
    QTRY_VERIFY_WITH_TIMEOUT(output.count('\n') >= 40, 30000);
    writer.kill();
    QVERIFY(writer.waitForFinished());
    // Picks up lines that were still in the pipe when the process died.
    output += writer.readAllStandardOutput();
    // The kill may cut the last line short, so everything after the last newline is dropped:
    // "57\n58\n5" ends in 58, not in 5.
    const QList<QByteArray> lines = output.left(output.lastIndexOf('\n')).split('\n');
    const int lastReported = lines.last().toInt();

    BoxStore store(path());
    Box &box = store.openBox(QStringLiteral("crash"));
    QVERIFY(store.damagedCopyPath().isEmpty());
    // The map is sorted by batch number, so its last entry is the highest batch found.
    std::map<int, int> perBatch;
    for (const QString &key : box.keys()) {
        // The writer pads the number to six digits: "000007/3" gives batch 7.
        const int n = key.section(QLatin1Char('/'), 0, 0).toInt();
        const auto value = box.get(key);
        QVERIFY(value && value->isMap());
        QVERIFY(*value->asMap()->find(u"n") == BoxValue(n));
        QVERIFY(*value->asMap()->find(u"pad") == BoxValue(crash::blobFor(n)));
        ++perBatch[n];
    }
    // Every batch the writer reported is there; none is there in part.
    QVERIFY(int(perBatch.size()) >= lastReported + 1);
    for (const auto &[n, count] : perBatch)
        QCOMPARE(count, crash::kBatchSize);
    // Batches 0 to 58 are 59 in number, so a highest number equal to the count less one means that
    // there is no gap.
    QCOMPARE(perBatch.rbegin()->first, int(perBatch.size()) - 1);
}

void TestBoxStore::storeFilesAreTheOwnersAlone_data()
{
    QTest::addColumn<QString>("store");
    QTest::addColumn<bool>("olderBuild"); // the folder and the file were left open to others
    QTest::newRow("box store, new") << "boxes.sqlite" << false;
    QTest::newRow("box store, older build's") << "boxes.sqlite" << true;
    QTest::newRow("settings, new") << "settings.sqlite" << false;
    QTest::newRow("settings, older build's") << "settings.sqlite" << true;
}

// Other local accounts may not read a student's answers and settings: the folder is the
// owner's (0700), each file and its log 0600, also where an older build left them open.
void TestBoxStore::storeFilesAreTheOwnersAlone()
{
    QFETCH(QString, store);
    QFETCH(bool, olderBuild);
    // The test itself never creates this folder, so its permissions are the store's doing.
    const QString folder = m_dir->filePath(QStringLiteral("Kelvra"));
    const QString file = QDir(folder).filePath(store);
    // This is mode 0644, and the folder value below adds the execute bits to make 0755.
    constexpr auto kOpen = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    constexpr auto kOpenFolder = kOpen | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    // The store is destroyed at the end of each call, so a second call opens the existing file
    // anew.
    auto write = [&] {
        if (store == QLatin1String("boxes.sqlite")) {
            BoxStore boxes(file);
            boxes.init();
            boxes.openBox(QStringLiteral("b")).put(QStringLiteral("k"), BoxValue(QStringLiteral("v")));
        } else {
            SettingsStore settings(file);
            settings.setString(QStringLiteral("k"), QStringLiteral("v"));
            QVERIFY(settings.flush());
        }
    };
    // The first write creates folder and file, which are then opened up to others, so the write
    // after this block has to tighten them again.
    if (olderBuild) {
        write();
        QVERIFY(QFile::setPermissions(folder, kOpenFolder));
        QVERIFY(QFile::setPermissions(file, kOpen));
    }
    write();
    // Qt reports the rights of the current user beside those of the owner. Both are the same
    // account here, so both sets of flags appear.
    QCOMPARE(QFile::permissions(folder), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                             | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    // SQLite keeps its log and shared memory in these side files and normally deletes them when
    // the last connection closes, so a missing one is passed over.
    for (const char *suffix : {"", "-wal", "-shm"}) {
        if (!QFile::exists(file + QLatin1String(suffix)))
            continue;
        QCOMPARE(QFile::permissions(file + QLatin1String(suffix)),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    }
}

// The class is known only in this file, so main() receives it as a plain QObject that it owns and
// runs.
std::unique_ptr<QObject> makeBoxStoreTest()
{
    return std::make_unique<TestBoxStore>();
}

#include "tst_box_store.moc"
