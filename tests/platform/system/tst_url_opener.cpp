// The address rule and the launcher in front of the URL seam: what may reach the system,
// and that the installed back end is the one asked.

#include "support/multi_test.h"
#include "platform/system/url_opener.h"
#include "platform/system/url_rule.h"

#include "support/multi_test.h"

#include <QTest>

using namespace kelvra::system;

class TestUrlOpener : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ruleAllowsWebAndMailOnly_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("openable");
        QTest::newRow("https") << "https://kelvra.com.br/ajuda?x=1" << true;
        QTest::newRow("http upper-case scheme") << "HTTP://example.org" << true;
        QTest::newRow("mailto") << "mailto:contato@kelvra.com.br" << true;
        // A scheme alone is not enough: the three slashes leave the host empty and put the rest in
        // the path, and the mailto row below fails likewise because nothing follows the colon.
        QTest::newRow("https without host") << "https:///etc/passwd" << false;
        QTest::newRow("mailto without recipient") << "mailto:" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("data") << "data:text/html,<b>x</b>" << false;
        QTest::newRow("custom scheme") << "com.kelvra.prod://login-callback" << false;
        QTest::newRow("smb share") << "smb://server/share" << false;
        QTest::newRow("bare path") << "/usr/bin/xterm" << false;
        QTest::newRow("relative") << "pagina.html" << false;
        QTest::newRow("empty") << "" << false;
    }
    void ruleAllowsWebAndMailOnly()
    {
        QFETCH(QString, address);
        QFETCH(bool, openable);
        QCOMPARE(isOpenableUrl(QUrl(address)), openable);
    }

    void launcherKeepsRefusedAddressesFromTheBackEnd()
    {
        RecordingUrlOpener recorder;
        // The seam makes the recorder the current back end until the scope ends. It is declared
        // after the recorder so that it is destroyed first, while the recorder still exists.
        ScopedSeam<UrlOpener> seam(recorder);
        QVERIFY(!UrlLauncher::canLaunch(QUrl(QStringLiteral("file:///etc/passwd"))));
        QVERIFY(!UrlLauncher::launch(QUrl(QStringLiteral("javascript:alert(1)"))));
        // A drive letter followed by a colon can be read as a one-letter URL scheme, so a Windows
        // path has to be refused like an unknown scheme.
        QVERIFY(!UrlLauncher::launchText(QStringLiteral("C:\\Windows\\system32\\cmd.exe")));
        QVERIFY(!UrlLauncher::launchText(QStringLiteral("não é endereço")));
        // Both lists must be empty: a refused address does not even reach the back end as a
        // can-open question.
        QVERIFY(recorder.asked.isEmpty());
        QVERIFY(recorder.opened.isEmpty());

        // The spaces around the address are dropped before the back end sees it, as the recorded
        // list below shows.
        QVERIFY(UrlLauncher::launchText(QStringLiteral("  https://kelvra.com.br/a  ")));
        QVERIFY(UrlLauncher::launch(QUrl(QStringLiteral("mailto:a@b.com"))));
        QCOMPARE(recorder.opened,
                 (QList<QUrl>{QUrl(QStringLiteral("https://kelvra.com.br/a")), QUrl(QStringLiteral("mailto:a@b.com"))}));
    }

    void launcherReportsTheBackEndsRefusal()
    {
        RecordingUrlOpener recorder;
        recorder.answersCanOpen = false;
        recorder.opensSucceed = false;
        ScopedSeam<UrlOpener> seam(recorder);
        // This address passes the rule, so the false results below come from the back end's two
        // answers.
        const QUrl url(QStringLiteral("https://kelvra.com.br"));
        QVERIFY(!UrlLauncher::canLaunch(url));
        QCOMPARE(recorder.asked, QList<QUrl>{url});
        QVERIFY(!UrlLauncher::launch(url));
        QVERIFY(recorder.opened.isEmpty());
    }

    void scopedSeamRestoresThePreviousBackEnd()
    {
        RecordingUrlOpener outer;
        RecordingUrlOpener inner;
        {
            ScopedSeam<UrlOpener> a(outer);
            {
                // Seams nest as a stack: b goes out of scope first and puts outer back, then a
                // puts the desktop back end back.
                ScopedSeam<UrlOpener> b(inner);
                QCOMPARE(&UrlOpener::current(), static_cast<UrlOpener *>(&inner));
            }
            QCOMPARE(&UrlOpener::current(), static_cast<UrlOpener *>(&outer));
        }
        QCOMPARE(&UrlOpener::current(), &UrlOpener::desktop());
    }
};

KELVRA_TEST_CLASS(TestUrlOpener)
#include "tst_url_opener.moc"
