// The presentation's controller against recording page switchers, its slide list, and
// the seen flag written to a real settings file.

#include "core/db/app_storage.h"
#include "features/user/presentation/presentation_controller.h"
#include "features/user/presentation/presentation_service.h"
#include "platform/ui/page_switcher.h"
#include "support/coro_test.h"
#include "support/multi_test.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;

namespace {

// Stands in for a layout's switcher: it has a page view on screen unless told otherwise,
// and records each move asked of it as "<name><page>".
class RecordingSwitcher : public ui::PageSwitcher {
public:
    // Both switchers in a row write to the one list behind this pointer, so the log keeps the
    // order of moves across A and B. The list has to outlive the switchers.
    RecordingSwitcher(QString name, QStringList *log) : m_name(std::move(name)), m_log(log) {}

    // Public so a test can clear it partway through a sequence. The switcher then stays the
    // attached one while isAttached() answers false.
    bool hasView = true;
    // Kept apart from the log so the rows can compare plain strings such as "A1", while the timing
    // is checked once for the whole run.
    QList<std::chrono::milliseconds> durations;
    QList<QEasingCurve::Type> curves;

    [[nodiscard]] bool isAttached() const override { return hasView; }
    // Records the request and nothing more: no page change is reported back. The controller's
    // index therefore moves only when a test calls onPageChanged itself, which is how the rows
    // tell a request from its result.
    void animateToPage(int page, std::chrono::milliseconds duration, const QEasingCurve &curve) override
    {
        *m_log << m_name + QString::number(page);
        durations << duration;
        curves << curve.type();
    }

private:
    QString m_name;
    QStringList *m_log;
};

} // namespace

class TestPresentationController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void operations_data();
    void operations();
    void slideList();
    void markSeenWritesTheFlag();
    void markSeenFailureReachesTheCaller();
};

// Each row is a short script run against a fresh controller that starts at index 0 with A
// attached. The index and the notification count are what remains after the whole script, and the
// requests are the full log in order.
void TestPresentationController::operations_data()
{
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("notifications");
    QTest::addColumn<QStringList>("requests");

    // Ops: next, prev, go N, report N (the page view's report), viewless (A has no page
    // view yet), attachB (a new layout attaches B), detachA, detachB.
    const auto row = [](const char *name, QStringList ops, int index, int notifications, QStringList requests) {
        QTest::newRow(name) << ops << index << notifications << requests;
    };
    row("next asks for the next page; index waits for the view", {"next"}, 0, 0, {"A1"});
    row("next then the view's report", {"next", "report 1"}, 1, 1, {"A1"});
    // The target is worked out from the reported index, not from the last request: with no report
    // in between, both calls compute 0 + 1 and ask for page 1.
    row("two quick nexts ask for the same page", {"next", "next"}, 0, 0, {"A1", "A1"});
    // The single notification comes from the report that moves the index from 0 to 8. The next
    // after it adds neither a request nor a change.
    row("next on the closing slide asks nothing", {"report 8", "next"}, 8, 1, {});
    row("previous on the first slide asks nothing", {"prev"}, 0, 0, {});
    row("previous from a middle slide", {"report 3", "prev"}, 3, 1, {"A2"});
    row("a report of the current page notifies nobody", {"report 0"}, 0, 0, {});
    row("the same report twice notifies once", {"report 2", "report 2"}, 2, 1, {});
    // The index goes 0, 1, 2, 1. Returning to a page seen before still counts, because each report
    // is compared with the current index alone.
    row("a swipe's reports notify each change", {"report 1", "report 2", "report 1"}, 1, 3, {});
    row("go to an index entry", {"go 6"}, 0, 0, {"A6"});
    row("a switcher without a page view asks nothing", {"viewless", "next", "go 4"}, 0, 0, {});
    row("detached, nothing moves", {"detachA", "next"}, 0, 0, {});
    // Detaching A after B has attached must leave B in place. If detach cleared whatever was
    // attached, next would log nothing here instead of "B1".
    row("the next layout attaches before the old one ends", {"attachB", "detachA", "next"}, 0, 0, {"B1"});
    row("detaching another switcher keeps the attachment", {"detachB", "go 5"}, 0, 0, {"A5"});
    // With nine slides the valid indexes are 0 to 8, so 9 and -1 are the nearest values outside
    // either end. Both leave the index at 0 and notify nobody.
    row("a report past the last slide is ignored", {"report 9", "report -1"}, 0, 0, {});
}

void TestPresentationController::operations()
{
    QFETCH(QStringList, ops);
    QFETCH(int, index);
    QFETCH(int, notifications);
    QFETCH(QStringList, requests);

    // The log and both switchers are declared before the controller, which is given pointers to
    // the switchers, so they are destroyed after it.
    QStringList log;
    RecordingSwitcher a(QStringLiteral("A"), &log);
    RecordingSwitcher b(QStringLiteral("B"), &log);
    PresentationController controller;
    // The spy is in place before the first attach, so a notification sent by attaching would be
    // counted too. The rows that expect 0 show that attaching sends none.
    QSignalSpy changed(&controller, &PresentationController::changed);
    controller.attach(&a);
    for (const QString &op : ops) {
        const QStringList parts = op.split(QLatin1Char(' '));
        // An op without a number gets 0, which the branches for such ops never read. "report -1"
        // splits at the space, so the minus sign stays with the number.
        const int n = parts.size() > 1 ? parts[1].toInt() : 0;
        if (parts[0] == QLatin1String("next"))
            controller.nextPage();
        else if (parts[0] == QLatin1String("prev"))
            controller.previousPage();
        else if (parts[0] == QLatin1String("go"))
            controller.goToPage(n);
        else if (parts[0] == QLatin1String("report"))
            controller.onPageChanged(n);
        else if (parts[0] == QLatin1String("viewless"))
            a.hasView = false;
        else if (parts[0] == QLatin1String("attachB"))
            controller.attach(&b);
        else if (parts[0] == QLatin1String("detachA"))
            controller.detach(&a);
        else if (parts[0] == QLatin1String("detachB"))
            controller.detach(&b);
        else
            QFAIL(qPrintable(QStringLiteral("unknown op ") + op));
    }
    QCOMPARE(controller.index(), index);
    QCOMPARE(changed.count(), notifications);
    QCOMPARE(log, requests);
    // The current slide has to follow the index, also after requests that were never reported and
    // reports that were ignored.
    QCOMPARE(controller.current().title, PresentationController::slides().at(index).title);
    // A switcher that was asked for nothing has empty lists and passes through both loops. Rows
    // that log a request check that it was a 380 ms move on the OutCubic curve.
    for (const auto *s : {&a, &b}) {
        for (auto d : s->durations)
            QCOMPARE(d, std::chrono::milliseconds(380));
        for (auto c : s->curves)
            QCOMPARE(c, QEasingCurve::OutCubic);
    }
}

void TestPresentationController::slideList()
{
    PresentationController controller;
    const PresentationSlide &first = controller.current();
    QVERIFY(!first.tag);
    QCOMPARE(first.stage, SlideStage::phones);
    QVERIFY(first.highlight);
    // The highlight is a piece of the title, and it must occur exactly once so that there is no
    // doubt which words it marks.
    QCOMPARE(first.title.count(*first.highlight), 1);

    const auto &slides = PresentationController::slides();
    QCOMPARE(slides.size(), 9);
    for (int i = 0; i < slides.size(); ++i) {
        const PresentationSlide &s = slides[i];
        controller.onPageChanged(i);
        // Reporting 0 on the first pass changes nothing, as the controller already stands there.
        // From then on each pass moves it one slide, and only index 8 may count as last.
        QCOMPARE(controller.isLastPage(), i == 8);
        QCOMPARE(s.closing, i == 8);
        QCOMPARE(s.stage == SlideStage::none, i == 8);
        // Tag and icon come as a pair: a slide has both or neither. The next check places them on
        // slides 1 to 7, leaving out the opening and the closing slide.
        QCOMPARE(bool(s.tag), bool(s.icon));
        QCOMPARE(bool(s.tag), i != 0 && i != 8);
        QVERIFY(!s.title.isEmpty() && !s.body.isEmpty());
    }
    // One stage per feature slide, in the order of the stage list.
    QList<SlideStage> stages;
    for (const auto &s : slides)
        stages << s.stage;
    QCOMPARE(stages, (QList<SlideStage>{SlideStage::phones, SlideStage::question, SlideStage::aiChat, SlideStage::cycle,
                                        SlideStage::room, SlideStage::focus, SlideStage::calendar, SlideStage::card,
                                        SlideStage::none}));
}

void TestPresentationController::markSeenWritesTheFlag()
{
    QTemporaryDir dir;
    AppStorage::configure(dir.path());
    const auto result = test::runTask(PresentationService::markSeen());
    QVERIFY2(!result.failed(), qPrintable(result.error()));
    // On disk at once, not on a later turn: the visitor is leaving the page.
    const SettingsStore onDisk(QDir(dir.path()).filePath(QString::fromLatin1(AppStorage::kSettingsFileName)));
    // The value is read through a second store opened on the same path, not through the one that
    // wrote it. Comparing with an optional holding true also fails when the key is absent.
    QCOMPARE(onDisk.getBool(QStringLiteral("presentation_seen")), std::optional<bool>(true));
    // Storage is shut down while the temporary folder still exists; the folder is removed when dir
    // goes out of scope.
    AppStorage::shutdown();
}

void TestPresentationController::markSeenFailureReachesTheCaller()
{
    QTemporaryDir dir;
    // The store's folder is a plain file: no settings file can be saved inside it.
    const QString notAFolder = QDir(dir.path()).filePath(QStringLiteral("plain-file"));
    // Opening for writing and closing again leaves an empty regular file, so the path exists but
    // cannot serve as a folder.
    QFile file(notAFolder);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    AppStorage::configure(notAFolder);
    const auto result = test::runTask(PresentationService::markSeen());
    // A failed save must still complete the task. Checking finished as well as failed tells an
    // error handed to the caller from a task left hanging.
    QVERIFY(result.finished());
    QVERIFY(result.failed());
    // Storage is pointed at a real folder before it shuts down, so the path that cannot be written
    // does not stay configured after this test.
    const QTemporaryDir after;
    AppStorage::configure(after.path());
    AppStorage::shutdown();
}

KELVRA_TEST_CLASS(TestPresentationController)
#include "tst_presentation_controller.moc"
