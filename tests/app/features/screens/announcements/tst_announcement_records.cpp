// The announcement record read as tables: the action type from any letter case, the
// derived flags, the relative date on a fixed clock (the thresholds, the year boundary, a
// zoned time naming its Brasília day), the preview as the news page reads the Markdown,
// equality and hash by id and update time only, a list that one bad row fails whole, and
// toJson read back equal.

#include "features/screens/announcements/models/announcement_model.h"
#include "platform/async/clock.h"
#include "support/json_metatype.h"
#include "support/multi_test.h"
#include "support/scoped_time_zone.h"

#include <QElapsedTimer>
#include <QTest>

using namespace kelvra;

namespace {

// Feeds AnnouncementModel and its list and preview functions with JSON built in memory, without
// any backend. Cases that need a record start from one minimal row holding the five required keys
// and change just the columns they look at, so a failure points at the changed column. Qt Test
// runs a slot once per row of the table that its _data partner fills. No state passes between
// slots: the fixed clock and the time zone are locals of the one that needs them.
Json row(const char *id = "a1", const char *updated = "2026-03-01T10:00:00+00:00")
{
    return Json{{"id", id},
                {"title", "Título"},
                {"content", "Texto"},
                {"created_at", "2026-03-01T09:00:00+00:00"},
                {"updated_at", updated}};
}

} // namespace

class TestAnnouncementRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void actionTypes_data();
    void actionTypes();
    void relativeDates_data();
    void relativeDates();
    void previews_data();
    void previews();
    void equalityByIdAndUpdateTime();
    void oneBadRowFailsTheList_data();
    void oneBadRowFailsTheList();
    void storedFormReadsBackEqual();
    void previewOfTwoHundredRecords();
};

// The type and value columns are Json rather than text, so that a null can stand for a missing
// type or an empty column.
void TestAnnouncementRecords::actionTypes_data()
{
    QTest::addColumn<Json>("type");
    QTest::addColumn<Json>("value");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("hasAction");
    // The enum travels through the table as int, the same cast actionTypes() applies to the parsed
    // record.
    const int url = int(AnnouncementActionType::urlLauncher), router = int(AnnouncementActionType::router),
              none = int(AnnouncementActionType::noAction);
    QTest::newRow("ROUTER") << Json("ROUTER") << Json("/olimpiadas") << router << true;
    QTest::newRow("router in lower case") << Json("router") << Json("/olimpiadas") << router << true;
    QTest::newRow("url_launcher in lower case") << Json("url_launcher") << Json("kelvra.com.br") << url << true;
    QTest::newRow("Url_Launcher mixed") << Json("Url_Launcher") << Json("https://x.org") << url << true;
    // The type alone is not enough: the record stays a router, but hasAction() also needs a value
    // that is neither empty nor null.
    QTest::newRow("router with an empty value") << Json("ROUTER") << Json("") << router << false;
    QTest::newRow("router without a value") << Json("ROUTER") << Json(nullptr) << router << false;
    // An unknown type degrades to noAction instead of failing the row, and its value then counts
    // for nothing.
    QTest::newRow("unknown text") << Json("POPUP") << Json("/x") << none << false;
    QTest::newRow("absent") << Json(nullptr) << Json("/x") << none << false;
}

void TestAnnouncementRecords::actionTypes()
{
    QFETCH(Json, type);
    QFETCH(Json, value);
    QFETCH(int, expected);
    QFETCH(bool, hasAction);
    Json json = row();
    // A null type leaves the key out altogether, while a null value below is written as an
    // explicit JSON null.
    if (!type.is_null())
        json["action_type"] = type;
    json["action_value"] = value;
    const AnnouncementModel a = AnnouncementModel::fromJson(json);
    QCOMPARE(int(a.actionType), expected);
    QCOMPARE(a.hasAction(), hasAction);
    QVERIFY(a.isActive); // a missing "is_active" reads as true
    QVERIFY(!a.hasImage());
}

// Ages are cut down to whole units, so 3 h 59 min reads as 3h. "Ontem" goes by elapsed hours, from
// 24 up to 48, and not by the calendar: 47 h before noon on the 15th is the 13th, yet still
// "Ontem", while 23 h 59 min falls on the day before and reads "há 23h". From seven full days on,
// the date replaces the age.
void TestAnnouncementRecords::relativeDates_data()
{
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("created");
    QTest::addColumn<QString>("expected");
    const QString now = QStringLiteral("2026-06-15T12:00:00Z");
    QTest::newRow("59 s") << now << "2026-06-15T11:59:01Z" << "Agora";
    QTest::newRow("61 s") << now << "2026-06-15T11:58:59Z" << "há 1min";
    QTest::newRow("3 h 59 min") << now << "2026-06-15T08:01:00Z" << "há 3h";
    QTest::newRow("23 h 59 min") << now << "2026-06-14T12:01:00Z" << "há 23h";
    QTest::newRow("24 h") << now << "2026-06-14T12:00:00Z" << "Ontem";
    QTest::newRow("47 h") << now << "2026-06-13T13:00:00Z" << "Ontem";
    QTest::newRow("48 h") << now << "2026-06-13T12:00:00Z" << "há 2 dias";
    QTest::newRow("6 days 23 h") << now << "2026-06-08T13:00:00Z" << "há 6 dias";
    QTest::newRow("7 days") << now << "2026-06-08T12:00:00Z" << "8 jun";
    // A creation time 30 minutes ahead gives a negative age, which must land in the "Agora" case
    // and not print a negative count.
    QTest::newRow("after the device clock") << now << "2026-06-15T12:30:00Z" << "Agora";
    // Across the year boundary: the creation's own year is shown once it is not this one.
    const QString january = QStringLiteral("2027-01-03T12:00:00Z");
    // Nine days is past the seven-day limit, so the date form applies, and 2026 differs from the
    // clock's 2027.
    QTest::newRow("9 days, last year") << january << "2026-12-25T10:00:00Z" << "25 dez 2026";
    QTest::newRow("2 days, last year") << january << "2027-01-01T11:00:00Z" << "há 2 dias";
    QTest::newRow("a year ago") << january << "2026-01-03T12:00:00Z" << "3 jan 2026";
    // A zoned time names its Brasília study day, whatever the machine's zone: 00:30 UTC on
    // the first is 21:30 of the day before there.
    QTest::newRow("UTC just past midnight: Brasília's day before") << now << "2026-05-01T00:30:00+00:00" << "30 abr";
    // This instant is 02:30 UTC on 2 May, so taking the day from UTC would give the wrong date.
    QTest::newRow("an offset of -03:00 keeps its day") << now << "2026-05-01T23:30:00-03:00" << "1 mai";
    // 03:00 UTC is 00:00 at -03:00, the first moment that belongs to 1 May there.
    QTest::newRow("UTC at Brasília midnight") << now << "2026-05-01T03:00:00Z" << "1 mai";
}

void TestAnnouncementRecords::relativeDates()
{
    QFETCH(QString, now);
    QFETCH(QString, created);
    QFETCH(QString, expected);
    // Tokyo is nine hours ahead of UTC: 00:30 UTC on 1 May is 09:30 there on the same day, so a
    // date taken from the machine's zone would read "1 mai" where "30 abr" is expected.
    const test::ScopedTimeZone zone("Asia/Tokyo"); // the machine's own zone decides nothing
    // Set before formattedDate() runs, because the age is measured against the application clock.
    ScopedFixedClock clock(QDateTime::fromString(now, Qt::ISODate));
    Json json = row();
    json["created_at"] = created;
    QCOMPARE(AnnouncementModel::fromJson(json).formattedDate(), expected);
}

// Block marks and line breaks collapse to single spaces, and a heading is joined to what follows
// with a dash unless it already ends in a stop.
void TestAnnouncementRecords::previews_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("expected");
    QTest::newRow("heading, bold, link and list")
        << "## Novidades\n\nChegaram **três** olimpíadas, veja [a lista](https://kelvra.com.br/o).\n\n- OBA\n- ONC\n+ OQRJ"
        << "Novidades — Chegaram três olimpíadas, veja a lista. OBA ONC OQRJ";
    // A single underscore between letters is text; the double pair around a word is emphasis and
    // goes.
    QTest::newRow("underscores inside words stay") << "snake_case e __forte__" << "snake_case e forte";
    QTest::newRow("inline code keeps its text") << "Use `Ctrl+K` aqui" << "Use Ctrl+K aqui";
    // Levels one and six both count as headings, but a # in the middle of a line is ordinary text.
    QTest::newRow("headings") << "# Título\n\n###### Seis\n\nTexto # solto" << "Título — Seis — Texto # solto";
    // A heading never runs into the sentence after it; one that ends a sentence needs no mark.
    QTest::newRow("heading before the body") << "## Mais provas para treinar\n\nAcabamos de incluir **três olimpíadas**."
                                              << "Mais provas para treinar — Acabamos de incluir três olimpíadas.";
    QTest::newRow("heading with its own stop") << "# Olá!\n\nEste é o seu espaço." << "Olá! Este é o seu espaço.";
    QTest::newRow("single and double line breaks") << "um\ndois\n\n\ntrês" << "um dois três";
    QTest::newRow("indented plus bullet") << "Lista:\n\n   + item" << "Lista: item";
    QTest::newRow("numbered list") << "Passos:\n\n1. Monte o ciclo\n2. Resolva questões" << "Passos: Monte o ciclo Resolva questões";
    QTest::newRow("a picture reads as its description") << "Veja:\n\n![O novo cronômetro](asset:assets/x.png)"
                                                       << "Veja: O novo cronômetro";
    QTest::newRow("a quote loses its mark") << "> Dica: pausas curtas." << "Dica: pausas curtas.";
    // The first link has a target but no text and vanishes with its space; the second has text but
    // no target and keeps the text.
    QTest::newRow("a link without text shows nothing") << "[](x) e [a]()" << "e a";
    QTest::newRow("trimmed") << "\n\n  Olá  \n" << "Olá";
}

void TestAnnouncementRecords::previews()
{
    QFETCH(QString, content);
    QFETCH(QString, expected);
    QCOMPARE(markdownPreview(content), expected);
}

// The second record differs in title and content yet must compare equal, so code that needs to
// notice changed text cannot rely on == unless the update time moved too.
void TestAnnouncementRecords::equalityByIdAndUpdateTime()
{
    Json other = row();
    other["title"] = "Outro título";
    other["content"] = "Outro texto";
    const AnnouncementModel a = AnnouncementModel::fromJson(row());
    const AnnouncementModel sameIdAndTime = AnnouncementModel::fromJson(other);
    const AnnouncementModel laterUpdate = AnnouncementModel::fromJson(row("a1", "2026-03-01T10:00:01+00:00"));
    const AnnouncementModel otherId = AnnouncementModel::fromJson(row("a2"));
    QVERIFY(a == sameIdAndTime);
    QCOMPARE(qHash(a), qHash(sameIdAndTime));
    QVERIFY(!(a == laterUpdate));
    QVERIFY(!(a == otherId));
    // The first two collapse into one entry, which takes an equal hash as well as ==; the later
    // update stays as a second entry.
    QSet<AnnouncementModel> set{a, sameIdAndTime, laterUpdate};
    QCOMPARE(set.size(), 2);
}

// A null value in this table means "remove the key", not "send a null".
void TestAnnouncementRecords::oneBadRowFailsTheList_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<Json>("value");
    for (const char *key : {"id", "title", "content", "created_at", "updated_at"})
        QTest::newRow(QByteArray(QByteArray("missing ") + key).constData()) << QString::fromLatin1(key) << Json();
    QTest::newRow("title of another type") << "title" << Json(42);
    QTest::newRow("a date that does not parse") << "created_at" << Json("ontem à tarde");
    // An optional column may be absent, but once present it must have the right type.
    QTest::newRow("image_url of another type") << "image_url" << Json(true);
    QTest::newRow("is_active as text") << "is_active" << Json("sim");
}

void TestAnnouncementRecords::oneBadRowFailsTheList()
{
    QFETCH(QString, key);
    QFETCH(Json, value);
    Json bad = row("a2");
    if (value.is_null())
        bad.erase(key.toStdString());
    else
        bad[key.toStdString()] = value;
    // The bad row sits between two good ones, so a reader that returned the rows before the
    // failure, or skipped over it, would be caught.
    const Json list = Json::array({row("a1"), bad, row("a3")});
    QVERIFY_THROWS_EXCEPTION(std::exception, (void)announcementsFromJson(list));
    // The same list without the bad row reads fine, which ties the exception to that row.
    QCOMPARE(announcementsFromJson(Json::array({row("a1"), row("a3")})).size(), 2);
}

void TestAnnouncementRecords::storedFormReadsBackEqual()
{
    Json json = row();
    json["image_url"] = "https://kelvra.test/capa.png";
    json["action_type"] = "router";
    json["action_value"] = "/olimpiadas";
    json["is_active"] = false;
    json["created_by"] = "equipe";
    // The fraction checks that milliseconds survive the round trip.
    json["created_at"] = "2026-03-01T09:00:00.250Z";
    const AnnouncementModel a = AnnouncementModel::fromJson(json);
    const Json stored = a.toJson();
    // The five required keys plus the five set above.
    QCOMPARE(stored.size(), size_t(10));
    // Lower case went in; the stored form uses the canonical upper case.
    QCOMPARE(readString(stored, "action_type"), QStringLiteral("ROUTER"));
    const AnnouncementModel back = AnnouncementModel::fromJson(stored);
    // Equality looks at id and update time alone, so the remaining fields need their own
    // comparisons below.
    QVERIFY(back == a);
    QCOMPARE(back.title, a.title);
    QCOMPARE(back.imageUrl, a.imageUrl);
    QCOMPARE(back.actionType, a.actionType);
    QCOMPARE(back.actionValue, a.actionValue);
    QCOMPARE(back.isActive, false);
    QCOMPARE(back.createdBy, a.createdBy);
    QCOMPARE(back.createdAt, a.createdAt);
    // QDateTime compares instants, so two equal values can still name different days; the date and
    // the time spec are checked separately.
    QCOMPARE(back.createdAt.date(), a.createdAt.date());
    QCOMPARE(back.updatedAt.timeSpec(), a.updatedAt.timeSpec());
}

// Reports a duration without a limit on it, so a slow machine cannot fail the test. Parsing
// happens before the timer starts, which leaves the preview work alone in the figure.
void TestAnnouncementRecords::previewOfTwoHundredRecords()
{
    QList<AnnouncementModel> list;
    for (int i = 0; i < 200; ++i) {
        // The temporary byte array lives until the end of this statement, and row() has copied the
        // id into the Json by then.
        Json json = row(QByteArray::number(i).constData());
        json["content"] = "## Aviso\n\nTexto com **negrito**, _ênfase_, `código` e [link](https://kelvra.com.br).\n\n- um\n- dois\n"
                          "Mais uma linha de texto para o resumo do cartão.";
        list << AnnouncementModel::fromJson(json);
    }
    QElapsedTimer timer;
    timer.start();
    int total = 0;
    for (const AnnouncementModel &a : std::as_const(list))
        total += int(a.contentPreview().size());
    const qint64 ns = timer.nsecsElapsed();
    qInfo("contentPreview over 200 records: %.2f ms", ns / 1e6);
    QVERIFY(total > 0);
}

#include "tst_announcement_records.moc"
KELVRA_TEST_CLASS(TestAnnouncementRecords)
