// Operator dialogs as the backend sends them: which replies give a dialog, when the
// secondary button is read, what "force" takes, and the safe-route rule that decides
// whether a button opens anything (shared with the announcements' router actions).

#include "core/services/admin_dialog.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

// Qt Test runs each test slot once for every row of the slot with the same name plus _data, so a
// new case needs just a row. The column names there must match the QFETCH names in the test.
class TestAdminDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void safeRoutes_data();
    void safeRoutes();
    void parsing_data();
    void parsing();
};

// The accepted rows mark the edges of the rule and most rejected ones step just past one edge, so
// a failing row usually points at a single condition.
void TestAdminDialog::safeRoutes_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("safe");
    QTest::newRow("page") << "/noticias-e-avisos" << true;
    QTest::newRow("query") << "/questions?id=5" << true;
    // One dot passes here, as do a percent escape and a query. Two dots in a row are what the
    // later rows reject.
    QTest::newRow("every allowed character") << "/a-Z_0/9?x=1&y=%20.b" << true;
    QTest::newRow("root") << "/" << true;
    // The slash counts towards the length: 1 + 199 = 200 characters is the longest route accepted,
    // and 1 + 200 = 201 is refused.
    QTest::newRow("200 characters") << QString(QLatin1Char('/')) + QString(199, QLatin1Char('a')) << true;
    QTest::newRow("201 characters") << QString(QLatin1Char('/')) + QString(200, QLatin1Char('a')) << false;
    QTest::newRow("number sign") << "/questions#top" << false;
    QTest::newRow("space") << "/questions /x" << false;
    QTest::newRow("colon") << "/a:b" << false;
    QTest::newRow("web address") << "https://kelvra.com.br/x" << false;
    QTest::newRow("no leading slash") << "questions" << false;
    QTest::newRow("double slash") << "//evil.example/x" << false;
    QTest::newRow("double slash inside") << "/a//b" << false;
    QTest::newRow("dot dot") << "/a/../config" << false;
    // The ban on two dots covers the whole text, not just the path before the question mark.
    QTest::newRow("dot dot in the query") << "/a?x=..b" << false;
    QTest::newRow("non-ASCII letter") << "/notícias" << false;
    QTest::newRow("new line") << "/a\n/b" << false;
    QTest::newRow("empty") << "" << false;
}

void TestAdminDialog::safeRoutes()
{
    QFETCH(QString, route);
    QFETCH(bool, safe);
    QCOMPARE(AdminDialogButton::isSafeRoute(route), safe);
}

void TestAdminDialog::parsing_data()
{
    QTest::addColumn<QString>("json");
    // "none" or: force, primary label, primary route ("-" for none), secondary label ("-"), secondary route.
    QTest::addColumn<QString>("expected");
    const QString primary = R"("primary":{"label":"Ver","action":"ROUTER","route":"/questions?id=5"})";
    const QString secondary = R"("secondary":{"label":"Depois","action":"ROUTER","route":"/liga"})";
    // Supplies the id, title and body that a dialog needs, so a row states just the part under
    // test. The argument is pasted before the closing brace and must not end with a comma.
    const auto dialog = [](const QString &rest) -> QString {
        QString text = QStringLiteral(R"({"id":"d1","title":"Oi","body":"Texto",)");
        text += rest;
        text += QLatin1String("}");
        return text;
    };
    QTest::newRow("two buttons") << dialog(primary + ",\"button_count\":2," + secondary) << "false|Ver|/questions?id=5|Depois|/liga";
    // The count is compared as a number, so 2.0 equals 2, while the text "2" further down does not
    // count.
    QTest::newRow("count 2.0") << dialog(primary + ",\"button_count\":2.0," + secondary) << "false|Ver|/questions?id=5|Depois|/liga";
    QTest::newRow("count 1 ignores the secondary") << dialog(primary + ",\"button_count\":1," + secondary) << "false|Ver|/questions?id=5|-|-";
    QTest::newRow("count as text ignores it") << dialog(primary + ",\"button_count\":\"2\"," + secondary) << "false|Ver|/questions?id=5|-|-";
    // A bad secondary costs just that button and the dialog survives. A bad primary, as in the
    // empty label row below, costs the whole dialog.
    QTest::newRow("invalid secondary") << dialog(primary + R"(,"button_count":2,"secondary":{"label":""})") << "false|Ver|/questions?id=5|-|-";
    QTest::newRow("force true") << dialog(primary + ",\"force\":true") << "true|Ver|/questions?id=5|-|-";
    QTest::newRow("force as text") << dialog(primary + ",\"force\":\"true\"") << "false|Ver|/questions?id=5|-|-";
    // The button keeps its label and loses its route, because a route is read for the ROUTER
    // action alone. An unsafe route ends the same way.
    QTest::newRow("not a router action") << dialog(R"("primary":{"label":"Ok","action":"CLOSE","route":"/liga"})") << "false|Ok|-|-|-";
    QTest::newRow("no action") << dialog(R"("primary":{"label":"Ok","route":"/liga"})") << "false|Ok|-|-|-";
    QTest::newRow("unsafe route") << dialog(R"("primary":{"label":"Ok","action":"ROUTER","route":"/a/../b"})") << "false|Ok|-|-|-";
    // Title and body may be empty but must be present: the row without a body gives no dialog.
    QTest::newRow("empty title and body") << R"({"id":"d","title":"","body":"","primary":{"label":"Ok"}})" << "false|Ok|-|-|-";
    QTest::newRow("empty primary label") << dialog(R"("primary":{"label":""})") << "none";
    QTest::newRow("no primary") << dialog(R"("force":false)") << "none";
    QTest::newRow("id not text") << R"({"id":7,"title":"","body":"","primary":{"label":"Ok"}})" << "none";
    QTest::newRow("no body") << R"({"id":"d","title":"","primary":{"label":"Ok"}})" << "none";
    QTest::newRow("null") << "null" << "none";
    QTest::newRow("array") << "[]" << "none";
}

void TestAdminDialog::parsing()
{
    QFETCH(QString, json);
    QFETCH(QString, expected);
    // A text that does not parse becomes a null Json here, and null gives no dialog. A row that
    // expects "none" should therefore hold valid JSON, or it tests the parser instead.
    const auto dialog = AdminDialog::fromJson(parseJson(json).value_or(Json()));
    if (expected == QLatin1String("none")) {
        QVERIFY(!dialog);
        return;
    }
    QVERIFY(dialog);
    // Folds the dialog into the one-line form of the expected column. A missing secondary yields
    // "-" twice, a button without a route yields "-" in the route place alone.
    const QString got = QStringList{dialog->force ? QStringLiteral("true") : QStringLiteral("false"), dialog->primary.label,
                                    dialog->primary.route.value_or(QStringLiteral("-")),
                                    dialog->secondary ? dialog->secondary->label : QStringLiteral("-"),
                                    dialog->secondary ? dialog->secondary->route.value_or(QStringLiteral("-")) : QStringLiteral("-")}
                            .join(QLatin1Char('|'));
    QCOMPARE(got, expected);
}

KELVRA_TEST_CLASS(TestAdminDialog)
#include "tst_admin_dialog.moc"
