// The edge status document read and written back: rejections against unreadable
// documents, window defaults, the time predicates, shared windows and the route mapping.

#include "core/app/contact_addresses.h"
#include "core/services/maintenance_status.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;

namespace {

// Reads an ISO text with or without milliseconds and gives it in UTC, so a boundary such as
// 11:59:59.999Z keeps its last millisecond. A text that does not parse would give an invalid date,
// not an error.
QDateTime at(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs).toUTC();
}

// Builds the smallest window that parses: an id and the two ends. The optional keys are left out
// on purpose, so a test that adds one, such as title, sees the effect of that key alone. The
// default times run from 12:00 to 14:00, two hours after the "now" used by doc().
Json statusWindow(const char *id, const char *start = "2026-05-04T12:00:00Z", const char *end = "2026-05-04T14:00:00Z")
{
    return Json{{"id", id}, {"starts_at", start}, {"ends_at", end}};
}

// Wraps the two parts in a document that passes the version and clock checks, so the outcome of a
// row depends only on full and features. A null full stands for no whole-application window.
Json doc(Json full, Json features)
{
    return Json{{"v", 1}, {"now", "2026-05-04T10:00:00Z"}, {"full", std::move(full)}, {"features", std::move(features)}};
}

// Flattens the feature map into text such as "timer=t,ai=a". The entries are not sorted here, so a
// comparison against this text also checks the order in which features() returns them.
QString keysOf(const MaintenanceStatus &s)
{
    QStringList keys;
    for (const auto &[f, w] : s.features())
        keys << maintenanceFeatureKey(f) + QLatin1Char('=') + w.id;
    return keys.join(QLatin1Char(','));
}

} // namespace

// Qt Test calls a function ending in _data first, then runs the slot of the same name once for
// each row it added. The two must keep the same column names and types, since QFETCH looks the
// columns up by name.
class TestMaintenanceStatus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void documents_data();
    void documents();
    void windowTexts_data();
    void windowTexts();
    void activeFromStartUntilEnd();
    void sharedWindowsAndBlocking();
    void storedFormReadsBack();
    void locations_data();
    void locations();
    void keysAndLabels();
};

void TestMaintenanceStatus::documents_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("outcome"); // "rejected", "error", or "full=<id>|<feature=id,…>"
    // Documents travel as JSON text, so each one goes through the parser again in documents() just
    // as a received text would, instead of being handed over as a ready-made object.
    const auto row = [](const char *name, const Json &d, const char *outcome) {
        QTest::newRow(name) << toJsonText(d) << QString::fromUtf8(outcome);
    };
    row("only v and now: empty, not rejected", Json{{"v", 1}, {"now", "2026-05-04T10:00:00Z"}}, "full=|");
    row("v as text", Json{{"v", "1"}, {"now", "2026-05-04T10:00:00Z"}}, "rejected");
    row("v 2", Json{{"v", 2}, {"now", "2026-05-04T10:00:00Z"}}, "rejected");
    row("now missing", Json{{"v", 1}}, "rejected");
    row("now unparsable", Json{{"v", 1}, {"now", "amanhã"}}, "rejected");
    row("not an object", Json::array({1}), "rejected");
    row("features not an object", doc(nullptr, Json::array()), "full=|");
    // An unknown key is passed over without rejecting the document, and the spelling with the
    // underscore is the one that counts: window a is lost, window b is kept.
    row("camel-case key skipped, wire key read",
        doc(nullptr, Json{{"studyCycle", statusWindow("a")}, {"study_cycle", statusWindow("b")}}), "full=|study_cycle=b");
    // Each bad entry fails in its own way: full is a text, timer has a null id and ai has a start
    // that is no date. They are dropped one by one, and the two good entries keep their document
    // order.
    row("invalid windows skipped, the others stay",
        doc(Json("x"), Json{{"questions", statusWindow("q")}, {"timer", Json{{"id", nullptr}, {"starts_at", "2026-05-04T12:00:00Z"}, {"ends_at", "2026-05-04T13:00:00Z"}}},
                            {"ai", Json{{"id", "z"}, {"starts_at", "logo"}, {"ends_at", "2026-05-04T13:00:00Z"}}},
                            {"simulations", statusWindow("s")}}),
        "full=|questions=q,simulations=s");
    row("numeric id becomes its text", doc(Json{{"id", 42}, {"starts_at", "2026-05-04T12:00:00Z"}, {"ends_at", "2026-05-04T13:00:00Z"}}, Json::object()),
        "full=42|");
    // A missing or null text falls back to a default, but a text of the wrong type makes the whole
    // document fail with an exception. One bad title in an otherwise valid window is enough.
    Json badTitle = statusWindow("q");
    badTitle["title"] = 7;
    row("a number as title is an error", doc(nullptr, Json{{"questions", badTitle}}), "error");
    Json badMail = statusWindow("f");
    badMail["contact_email"] = Json::array();
    row("a wrongly typed full window is an error too", doc(badMail, Json::object()), "error");
    // The title is as wrong as in the row for questions above, but here the window has no start or
    // end. It must be discarded before its texts are read, so the order of the checks inside the
    // parser decides between an empty status and an exception.
    Json invalidButBadTitle = Json{{"id", "q"}, {"title", 7}};
    row("an invalid window is dropped before its texts count", doc(nullptr, Json{{"questions", invalidButBadTitle}}), "full=|");
}

void TestMaintenanceStatus::documents()
{
    QFETCH(QString, json);
    QFETCH(QString, outcome);
    const Json d = *parseJson(json);
    // Has to come before the plain call below, where the same exception would escape and fail the
    // row.
    if (outcome == QLatin1String("error")) {
        QVERIFY_THROWS_EXCEPTION(MaintenanceDocumentError, (void)MaintenanceStatus::fromJson(d));
        return;
    }
    const auto status = MaintenanceStatus::fromJson(d);
    if (outcome == QLatin1String("rejected")) {
        QVERIFY(!status);
        return;
    }
    QVERIFY(status);
    QCOMPARE(status->now(), at("2026-05-04T10:00:00Z"));
    // Rebuilds the notation of the outcome column from the parsed status. For the numeric id the
    // full window gives "42" and there are no features, so the text is "full=42|".
    QCOMPARE(QStringLiteral("full=") + (status->full() ? status->full()->id : QString()) + QLatin1Char('|') + keysOf(*status), outcome);
    // The status counts as empty only when it has neither a full window nor a feature window,
    // which is exactly the outcome "full=|".
    QCOMPARE(status->isEmpty(), outcome == QLatin1String("full=|"));
}

// Each row changes one key of an otherwise valid window and names the value that must come out.
// Blank texts count as missing, while a text with content keeps its outer spaces. An unparsable
// notice start is just dropped and the window stays valid, unlike an unparsable start.
void TestMaintenanceStatus::windowTexts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value"); // "<absent>" leaves the key out, "<null>" sends null
    QTest::addColumn<QString>("expected"); // "<none>" for an absent body or notice start
    QTest::newRow("title missing") << "title" << "<absent>" << "Estamos arrumando uma coisa";
    QTest::newRow("title of spaces") << "title" << "   " << "Estamos arrumando uma coisa";
    QTest::newRow("title given") << "title" << "Banco fora do ar" << "Banco fora do ar";
    QTest::newRow("summary null") << "summary" << "<null>" << "Voltamos em breve. Seu progresso está salvo.";
    QTest::newRow("body of spaces") << "body_md" << "  \n " << "<none>";
    QTest::newRow("body keeps its spaces") << "body_md" << "  **Olá**  " << "  **Olá**  ";
    QTest::newRow("contact missing: the build's address") << "contact_email" << "<absent>" << supportEmailAddress();
    QTest::newRow("contact given") << "contact_email" << "ops@kelvra.test" << "ops@kelvra.test";
    QTest::newRow("notice start unparsable") << "notice_from" << "ontem" << "<none>";
    // 08:00 at three hours behind UTC is 11:00 UTC, and the written form has milliseconds even
    // when the input had none.
    QTest::newRow("notice start with an offset") << "notice_from" << "2026-05-04T08:00:00-03:00" << "2026-05-04T11:00:00.000Z";
}

void TestMaintenanceStatus::windowTexts()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    Json w = statusWindow("w");
    // Null and absent are sent as different documents because the parser meets them differently:
    // one key exists without a value, the other does not exist.
    if (value == QLatin1String("<null>"))
        w[key.toStdString()] = nullptr;
    else if (value != QLatin1String("<absent>"))
        w[key.toStdString()] = value;
    const auto parsed = MaintenanceWindow::fromJson(w);
    QVERIFY(parsed);
    QString got;
    if (key == QLatin1String("title"))
        got = parsed->title;
    else if (key == QLatin1String("summary"))
        got = parsed->summary;
    else if (key == QLatin1String("body_md"))
        got = parsed->bodyMd.value_or(QStringLiteral("<none>"));
    else if (key == QLatin1String("contact_email"))
        got = parsed->contactEmail;
    else
        got = parsed->noticeFrom ? parsed->noticeFrom->toString(Qt::ISODateWithMs) : QStringLiteral("<none>");
    QCOMPARE(got, expected);
    // Without this, an empty build address would let the "contact missing" row pass by comparing
    // one empty text with another.
    QVERIFY(!supportEmailAddress().isEmpty());
}

// The window is half open: its start belongs to it and its end does not. At 12:00 sharp it changes
// from upcoming to active with no instant in which it is both, and at 14:00 sharp it is over.
void TestMaintenanceStatus::activeFromStartUntilEnd()
{
    const auto w = *MaintenanceWindow::fromJson(statusWindow("w", "2026-05-04T12:00:00Z", "2026-05-04T14:00:00Z"));
    QVERIFY(!w.isActiveAt(at("2026-05-04T11:59:59.999Z")));
    QVERIFY(w.isUpcomingAt(at("2026-05-04T11:59:59.999Z")));
    QVERIFY(w.isActiveAt(at("2026-05-04T12:00:00Z")));
    QVERIFY(!w.isUpcomingAt(at("2026-05-04T12:00:00Z")));
    QVERIFY(w.isActiveAt(at("2026-05-04T13:59:59.999Z")));
    QVERIFY(!w.isActiveAt(at("2026-05-04T14:00:00Z")));
    // The distances are signed. At 13:00 the start lies one hour back, hence -3600000 ms, and the
    // end one hour ahead.
    QCOMPARE(w.timeUntilStart(at("2026-05-04T13:00:00Z")), -3600000ms);
    QCOMPARE(w.timeUntilEnd(at("2026-05-04T13:00:00Z")), 3600000ms);

    // A window that ends before it starts is still parsed. No instant is both at or after 14:00
    // and before 12:00, so it can never become active.
    const auto reversed = *MaintenanceWindow::fromJson(statusWindow("r", "2026-05-04T14:00:00Z", "2026-05-04T12:00:00Z"));
    for (const char *t : {"2026-05-04T12:00:00Z", "2026-05-04T13:00:00Z", "2026-05-04T14:00:00Z"})
        QVERIFY(!reversed.isActiveAt(at(t)));
}

void TestMaintenanceStatus::sharedWindowsAndBlocking()
{
    Json shared = statusWindow("m1", "2026-05-04T12:00:00Z", "2026-05-04T14:00:00Z");
    // The copy differs from the first window only by its title, which lets the test show that the
    // two are merged as one.
    Json retitled = shared;
    retitled["title"] = "Outro título";
    const auto status = *MaintenanceStatus::fromJson(
        doc(nullptr, Json{{"simulations", shared}, {"timer", statusWindow("t", "2026-05-04T15:00:00Z", "2026-05-04T16:00:00Z")},
                          {"questions", retitled}}));
    // Three features yield two windows, because simulations and questions carry the same id and
    // times. The features of m1 then come in document order, simulations first, not in the order
    // of the enumeration.
    QCOMPARE(status.allWindows().size(), 2);
    QCOMPARE(status.allWindows().at(0).id, QStringLiteral("m1"));
    const auto m1 = status.allWindows().at(0);
    QCOMPARE(status.featuresOf(m1), (QList<MaintenanceFeature>{MaintenanceFeature::simulations, MaintenanceFeature::questions}));
    QCOMPARE(*status.featureWindow(MaintenanceFeature::questions), m1); // same id, start and end; the title does not count
    // This window has the same times as m1 but another id, so equal times alone do not attach it
    // to a feature.
    QVERIFY(status.featuresOf(*MaintenanceWindow::fromJson(statusWindow("none"))).isEmpty());

    // Half past twelve is inside m1 and well before the timer window opens at 15:00. No feature
    // asked for, as with nullopt, means that only a whole-application window can block, and there
    // is none here.
    const QDateTime during = at("2026-05-04T12:30:00Z");
    QVERIFY(status.isFeatureDownAt(MaintenanceFeature::questions, during));
    QVERIFY(!status.isFeatureDownAt(MaintenanceFeature::timer, during));
    QVERIFY(!status.isFullyDownAt(during));
    QVERIFY(!status.blockingWindow(std::nullopt, during));

    // A whole-application window with the same id as a feature's covers every feature.
    const auto withFull = *MaintenanceStatus::fromJson(
        doc(statusWindow("g", "2026-05-04T12:00:00Z", "2026-05-04T13:00:00Z"), Json{{"ai", statusWindow("g", "2026-05-04T12:00:00Z", "2026-05-04T13:00:00Z")},
                                                                             {"timer", statusWindow("t", "2026-05-04T12:00:00Z", "2026-05-04T18:00:00Z")}}));
    QCOMPARE(withFull.featuresOf(withFull.allWindows().at(0)), allMaintenanceFeatures());
    QCOMPARE(withFull.allWindows().size(), 2);
    // Both g and t are active for the timer at 12:30, and the whole-application window takes
    // precedence. Questions has no window of its own and is down only because of g.
    QCOMPARE(withFull.blockingWindow(MaintenanceFeature::timer, during)->id, QStringLiteral("g"));
    QCOMPARE(withFull.blockingWindow(std::nullopt, during)->id, QStringLiteral("g"));
    QVERIFY(withFull.isFeatureDownAt(MaintenanceFeature::questions, during));
    // By 13:30 g has ended and t runs on until 18:00, so the timer is now blocked by its own
    // window while questions is free again.
    const QDateTime afterFull = at("2026-05-04T13:30:00Z");
    QCOMPARE(withFull.blockingWindow(MaintenanceFeature::timer, afterFull)->id, QStringLiteral("t"));
    QVERIFY(!withFull.blockingWindow(MaintenanceFeature::questions, afterFull));
}

void TestMaintenanceStatus::storedFormReadsBack()
{
    // The start is given with an offset on purpose: 09:00 at -03:00 must be stored as 12:00 UTC.
    Json full = statusWindow("g", "2026-05-04T09:00:00-03:00", "2026-05-04T13:00:00Z");
    full["notice_from"] = "2026-05-03T12:00:00Z";
    full["body_md"] = "Corpo";
    const auto status = *MaintenanceStatus::fromJson(doc(full, Json{{"timer", statusWindow("t")}, {"ai", statusWindow("a")}, {"questions", statusWindow("t")}}));
    Json stored = status.toJson();
    QCOMPARE(readString(stored, "now"), QStringLiteral("2026-05-04T10:00:00.000Z"));
    QCOMPARE(readString(readObject(stored, "full"), "starts_at"), QStringLiteral("2026-05-04T12:00:00.000Z"));
    const Json timer = readObject(readObject(stored, "features"), "timer");
    QStringList keys;
    for (auto it = timer.begin(); it != timer.end(); ++it)
        keys << QString::fromStdString(it.key());
    // The list fixes the key order as well as the set of keys. Absent optional values are written
    // as null instead of being left out, so each stored window has the same eight keys.
    QCOMPARE(keys, (QStringList{"id", "starts_at", "ends_at", "notice_from", "title", "summary", "body_md", "contact_email"}));
    QVERIFY(timer["notice_from"].is_null() && timer["body_md"].is_null());

    stored["_skew_ms"] = 5000; // the service's own key is ignored on reading
    const auto back = *MaintenanceStatus::fromJson(stored);
    QCOMPARE(back.now(), status.now());
    // Window equality covers only the id and the two times, so the other fields need comparisons
    // of their own or their loss would go unnoticed.
    QCOMPARE(*back.full(), *status.full());
    QCOMPARE(back.full()->noticeFrom, status.full()->noticeFrom);
    QCOMPARE(back.full()->bodyMd, status.full()->bodyMd);
    QCOMPARE(back.full()->contactEmail, status.full()->contactEmail);
    // The document order of the features survives the round trip, and questions and timer still
    // share the id t.
    QCOMPARE(keysOf(back), QStringLiteral("timer=t,ai=a,questions=t"));
    QVERIFY(back.features() == status.features());
}

void TestMaintenanceStatus::locations_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("feature"); // wire key, or empty for none
    QTest::newRow("questions") << "/questions" << "questions";
    QTest::newRow("below questions") << "/questions/abc?from=hub" << "questions";
    QTest::newRow("enem") << "/enem" << "questions";
    QTest::newRow("below enem") << "/enem/12" << "questions";
    // A path must match a whole segment: "/questions" and "/questions/abc" count, while a longer
    // word with the same beginning does not.
    QTest::newRow("same letters only") << "/questionsx" << "";
    QTest::newRow("enem letters") << "/enemy" << "";
    QTest::newRow("simulations config") << "/simulations/config?solo=1" << "simulations";
    QTest::newRow("timer query") << "/timer?x=1" << "timer";
    QTest::newRow("question mark ends the path") << "/hoje?to=/timer" << "";
    QTest::newRow("study cycle") << "/ciclo-de-estudos/grupo/1" << "study_cycle";
    QTest::newRow("ai") << "/ai-chat" << "ai";
    QTest::newRow("home") << "/hoje" << "";
    QTest::newRow("root") << "/" << "";
}

void TestMaintenanceStatus::locations()
{
    QFETCH(QString, location);
    QFETCH(QString, feature);
    const auto f = maintenanceFeatureForLocation(location);
    // No feature becomes a null QString, which compares equal to the empty text in the rows.
    QCOMPARE(f ? maintenanceFeatureKey(*f) : QString(), feature);
}

// Each key must lead back to the feature it came from. The labels include their article in lower
// case because they are inserted into sentences, so a changed label changes the wording built from
// it. The camel-case spelling and an empty key give no feature.
void TestMaintenanceStatus::keysAndLabels()
{
    QStringList keys, labels;
    for (MaintenanceFeature f : allMaintenanceFeatures()) {
        keys << maintenanceFeatureKey(f);
        labels << maintenanceFeatureLabel(f);
        QCOMPARE(maintenanceFeatureFromKey(maintenanceFeatureKey(f)), std::optional(f));
    }
    QCOMPARE(keys, (QStringList{"questions", "simulations", "timer", "study_cycle", "ai"}));
    QCOMPARE(labels, (QStringList{"o Banco de Questões", "os Simulados", "o Modo Foco", "o Ciclo de Estudos", "a Kelvra AI"}));
    QVERIFY(!maintenanceFeatureFromKey(QStringLiteral("studyCycle")));
    QVERIFY(!maintenanceFeatureFromKey(QString()));
}

// The class with Q_OBJECT is defined in this .cpp, so its generated .moc has to be included after
// the definition for the test to link.
KELVRA_TEST_CLASS(TestMaintenanceStatus)
#include "tst_maintenance_status.moc"
