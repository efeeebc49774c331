// The update dialog over a real check and a real download from the local backend: what
// each phase shows and offers, mandatory offers that cannot be dismissed, the manual
// route to the downloads page, an indeterminate bar without a total, and progress after
// closing dropped.

#include "app/core/widgets/widgets_test_support.h"
#include "core/update/desktop_update_button.h"
#include "core/update/desktop_update_dialog.h"
#include "core/update/desktop_update_progress_bar.h"
#include "platform/system/process_launcher.h"
#include "platform/system/url_opener.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "support/coro_test.h"
#include "support/json_metatype.h"
#include "support/multi_test.h"
#include "support/snapshot.h"
#include "update_fixture.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

using namespace kelvra;
using Phase = DesktopUpdateDialog::Phase;

// Lets Phase be used as a test data column. The macro has to stand at global scope, hence the full
// name.
Q_DECLARE_METATYPE(kelvra::DesktopUpdateDialog::Phase)

namespace {
// A higher major makes this offer mandatory; 4.8.0 below is only minors ahead and stays optional.
const Json kMandatory{{"version", "5.0.0"}, {"versionCode", 90}};
const Json kOptional{{"version", "4.8.0"}, {"versionCode", 81}};

QString phaseName(Phase phase)
{
    switch (phase) {
    case Phase::idle: return QStringLiteral("idle");
    case Phase::working: return QStringLiteral("working");
    case Phase::done: return QStringLiteral("done");
    case Phase::failed: return QStringLiteral("failed");
    }
    return {};
}
} // namespace

// Every test drives the dialog that maybeShow() puts up inside m_window. That task stays pending
// for as long as the dialog is open, so its result is kept in m_shown rather than in a local of
// open().
class TestDesktopUpdateDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadKitFonts(); }
    void init();
    void cleanup();
    void phasesShowTheirButtons_data();
    void phasesShowTheirButtons();
    void noOfferShowsNothing();
    void mandatoryCannotBeDismissed();
    void manualUpdateOpensTheDownloadsPage();
    void noTotalShowsAnIndeterminateBar();
    void progressAfterClosingIsDropped();

private:
    DesktopUpdateDialog *open(const Json &offer);
    test::UpdateFixture m_f;
    std::unique_ptr<QWidget> m_window;
    // Empty until open() starts the task. Its value tells whether a dialog was shown, not whether
    // an update was installed.
    std::optional<test::TaskResult<bool>> m_shown;
    std::unique_ptr<ui::ScopedReducedMotion> m_motion;
};

// Reduced motion is switched on before the window exists and released last in cleanup(), so it
// covers the dialog's whole life.
void TestDesktopUpdateDialog::init()
{
    m_motion = std::make_unique<ui::ScopedReducedMotion>();
    QVERIFY(m_f.start());
    m_window = test::shownWindow({390, 844});
}

// The order matters: the window goes first and takes any open dialog with it, then the pending
// maybeShow() task has to finish, and only then are its result dropped and the backend stopped.
void TestDesktopUpdateDialog::cleanup()
{
    m_window.reset();
    if (m_shown)
        QTRY_VERIFY(m_shown->finished());
    m_shown.reset();
    m_f.stop();
    m_motion.reset();
}

// Publishes the offer, starts maybeShow() and returns the dialog once it exists. Null means the
// offer could not be published, the task ended without a dialog, or nothing appeared within 5 s.
DesktopUpdateDialog *TestDesktopUpdateDialog::open(const Json &offer)
{
    if (!m_f.offer(offer))
        return nullptr;
    m_shown = test::startTask(DesktopUpdateDialog::maybeShow(m_window.get()));
    // Waiting for the end of the task as well lets the no-offer case return at once instead of
    // using up the 5 s.
    if (!kelvra::test::waitUntil([&] { return m_window->findChild<DesktopUpdateDialog *>() || m_shown->finished(); }, 5000))
        return nullptr;
    return m_window->findChild<DesktopUpdateDialog *>();
}

// The labels are compared in order. A mandatory offer never shows "Depois", nor "Fechar" once
// done; a failure brings back the buttons of the idle phase so the user can try again; no button
// is shown while working.
void TestDesktopUpdateDialog::phasesShowTheirButtons_data()
{
    QTest::addColumn<Json>("offer");
    QTest::addColumn<Phase>("phase");
    QTest::addColumn<QStringList>("buttons");

    const QString later = QStringLiteral("Depois");
    const QString manual = QStringLiteral("Atualizar manualmente");
    const QString now = QStringLiteral("Atualizar agora");
    QTest::newRow("optional, idle") << kOptional << Phase::idle << QStringList{later, manual, now};
    QTest::newRow("optional, working") << kOptional << Phase::working << QStringList{};
    QTest::newRow("optional, done") << kOptional << Phase::done << QStringList{QStringLiteral("Fechar")};
    QTest::newRow("optional, failed") << kOptional << Phase::failed << QStringList{later, manual, now};
    QTest::newRow("mandatory, idle") << kMandatory << Phase::idle << QStringList{manual, now};
    QTest::newRow("mandatory, working") << kMandatory << Phase::working << QStringList{};
    QTest::newRow("mandatory, done") << kMandatory << Phase::done << QStringList{};
    QTest::newRow("mandatory, failed") << kMandatory << Phase::failed << QStringList{manual, now};
}

// Brings a real dialog to the wanted phase through startUpdate() and compares its buttons there.
// Every row starts from idle, so that phase is checked on the way to the others.
void TestDesktopUpdateDialog::phasesShowTheirButtons()
{
    QFETCH(Json, offer);
    QFETCH(Phase, phase);
    QFETCH(QStringList, buttons);

    // working: a body slow enough to be seen; done: a launcher that starts; failed: this
    // build's own launcher, which starts nothing.
    if (phase == Phase::working)
        QVERIFY(m_f.serveFiles(Json{{"chunk_ms", 150}, {"chunk_bytes", 4}}));
    system::RecordingProcessLauncher launcher;
    // Declared after the launcher and therefore destroyed before it, so the seam ends while the
    // recorder still exists. It stays empty except in the done rows.
    std::optional<system::ScopedSeam<system::ProcessLauncher>> seam;
    if (phase == Phase::done)
        seam.emplace(launcher);

    DesktopUpdateDialog *dialog = open(offer);
    QVERIFY(dialog);
    QCOMPARE(dialog->phase(), Phase::idle);
    if (phase != Phase::idle) {
        dialog->startUpdate();
        // No waiting here: startUpdate() must enter the working phase before it returns.
        QCOMPARE(dialog->phase(), Phase::working);
        // Progress may have no value yet, which counts as 0, so this waits until some bytes have
        // really arrived.
        if (phase == Phase::working)
            QTRY_VERIFY(dialog->progress().value_or(0) > 0);
        else
            QTRY_COMPARE(dialog->phase(), phase);
    }
    QCOMPARE(dialog->buttonLabels(), buttons);
    if (phase == Phase::done)
        QCOMPARE(launcher.started.size(), 1);
    test::saveSnapshot(m_window.get(), QStringLiteral("update_dialog_%1_%2")
                                            .arg(offer == kMandatory ? QStringLiteral("mandatory") : QStringLiteral("optional"),
                                                 phaseName(phase)));
    if (phase == Phase::working) // let the download end before the backend goes
        QTRY_VERIFY_WITH_TIMEOUT(dialog->phase() != Phase::working, 10000);
    // Mandatory rows offer no way to dismiss the dialog, so the test closes the route itself,
    // which lets the maybeShow() task end.
    if (auto *route = ui::ModalRoute::of(dialog))
        route->close({}, ui::Animated::No);
}

// 4.5.1 is a single patch ahead, which is not enough for an offer, so the task must end with false
// and no dialog.
void TestDesktopUpdateDialog::noOfferShowsNothing()
{
    QVERIFY(!open(Json{{"version", "4.5.1"}, {"versionCode", 80}}));
    QTRY_VERIFY(m_shown->finished());
    QVERIFY(!m_shown->value());
}

void TestDesktopUpdateDialog::mandatoryCannotBeDismissed()
{
    DesktopUpdateDialog *dialog = open(kMandatory);
    QVERIFY(dialog);
    ui::ModalRoute *route = ui::ModalRoute::of(dialog);
    QVERIFY(route);
    QVERIFY(!route->dismissible());
    // Escape and a click near the corner of the route are the user's ways past a modal; neither
    // may start closing it or end the task.
    QTest::keyClick(route, Qt::Key_Escape);
    QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(!route->isClosing());
    QVERIFY(!m_shown->finished());
    // Only dismissal by the user is blocked: closing from code still works, and the task then
    // reports true because the dialog was shown.
    route->close({}, ui::Animated::No);
    QTRY_VERIFY(m_shown->finished());
    QVERIFY(m_shown->value());
}

void TestDesktopUpdateDialog::manualUpdateOpensTheDownloadsPage()
{
    // The recorder takes the place of the real opener, so no browser starts and the address can be
    // inspected.
    system::RecordingUrlOpener opener;
    system::ScopedSeam<system::UrlOpener> seam(opener);
    DesktopUpdateDialog *dialog = open(kOptional);
    QVERIFY(dialog);
    DesktopUpdateButton *manual = nullptr;
    for (DesktopUpdateButton *b : dialog->findChildren<DesktopUpdateButton *>())
        if (b->label() == QLatin1String("Atualizar manualmente"))
            manual = b;
    QVERIFY(manual);
    QTest::mouseClick(manual, Qt::LeftButton);
    QCOMPARE(opener.opened.size(), 1);
    QCOMPARE(opener.opened.first().path(), QStringLiteral("/downloads/"));
    QCOMPARE(opener.opened.first().host(), m_f.base().host());
    // Opening the page leaves the dialog open and idle, so the automatic update can still be
    // chosen.
    QVERIFY(!ui::ModalRoute::of(dialog)->isClosing());
    QCOMPARE(dialog->phase(), Phase::idle);
    ui::ModalRoute::of(dialog)->close({}, ui::Animated::No);
}

// Both sources of a total have to be removed: the length sent by the server and the size in the
// manifest, which otherwise stands in for it.
void TestDesktopUpdateDialog::noTotalShowsAnIndeterminateBar()
{
    QVERIFY(m_f.serveFiles(Json{{"no_length", true}, {"chunk_ms", 100}, {"chunk_bytes", 8}}));
    Json offer = kOptional;
    offer["size"] = 0;
    DesktopUpdateDialog *dialog = open(offer);
    QVERIFY(dialog);
    dialog->startUpdate();
    QVERIFY(dialog->progressBar()->isVisible());
    QVERIFY(dialog->progressBar()->isIndeterminate());
    // Created after startUpdate() has already entered the working phase, so the signal it waits
    // for is the one that ends the download.
    QSignalSpy ended(dialog, &DesktopUpdateDialog::phaseChanged);
    QVERIFY(ended.wait(10000));
    QVERIFY(dialog->progressBar()->isIndeterminate()); // until the very end
    // The download itself succeeds; the run fails because no recorder is installed and this
    // build's launcher starts nothing.
    QCOMPARE(dialog->phase(), Phase::failed);
    ui::ModalRoute::of(dialog)->close({}, ui::Animated::No);
}

void TestDesktopUpdateDialog::progressAfterClosingIsDropped()
{
    QVERIFY(m_f.serveFiles(Json{{"chunk_ms", 100}, {"chunk_bytes", 8}}));
    system::RecordingProcessLauncher launcher;
    system::ScopedSeam<system::ProcessLauncher> seam(launcher);
    // Closing may delete the dialog while the download is still running; QPointer turns null then,
    // where a plain pointer would dangle.
    QPointer<DesktopUpdateDialog> dialog = open(kOptional);
    QVERIFY(dialog);
    dialog->startUpdate();
    QTRY_VERIFY(dialog->progress().has_value());
    const double before = *dialog->progress();
    QTest::keyClick(ui::ModalRoute::of(dialog), Qt::Key_Escape); // dismissible while optional
    QTRY_VERIFY(m_shown->finished());
    QVERIFY(m_shown->value());
    // The download goes on to its end (the installer starts); nothing it reports reaches
    // the closed dialog, whether or not the dialog is still there.
    QTRY_COMPARE_WITH_TIMEOUT(launcher.started.size(), 1, 10000);
    // If the dialog still exists, it must be frozen as it was on closing: same fraction, and still
    // working although the run has ended.
    if (dialog) {
        QCOMPARE(*dialog->progress(), before);
        QCOMPARE(dialog->phase(), Phase::working);
    }
}

KELVRA_TEST_CLASS(TestDesktopUpdateDialog)
#include "tst_desktop_update_dialog.moc"
