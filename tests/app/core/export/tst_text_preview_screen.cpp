// The text preview: what each format shows, the copied state on a fixed clock (a second
// copy does not stretch it), the share arguments, and the bars staying put while a long
// content scrolls.

#include "core/export/preview_control.h"
#include "core/export/terminal_top_bar.h"
#include "core/export/text_preview_screen.h"
#include "export_test_support.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/system/share_sheet.h"
#include "platform/ui/motion.h"
#include "support/multi_test.h"
#include "support/snapshot.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextEdit>

using namespace kelvra;


namespace {
// Line breaks and indentation are part of what is checked: the view's plain text and the clipboard
// must both give this string back unchanged.
const QString kJson = QStringLiteral("{\n  \"periodo\": \"7d\",\n  \"sessoes\": 12,\n  \"minutos\": 760\n}");
// Ends in a newline and holds accents and a dash, so a view that trimmed the end or lost non-ASCII
// characters would fail the comparison.
const QString kText = QStringLiteral("MEU MODO FOCO — últimos 7 dias\n\nSessões: 12\nTempo total: 12 h 40 min\n");

// Advances the fixed clock in steps until the page leaves the copied state; answers the
// clock's time then (each step lets the page's waits look at the clock).
qint64 clearedAt(TextPreviewScreen &page, std::chrono::milliseconds step, int maxSteps)
{
    // The step limit keeps a page that never leaves the copied state from hanging the test: with
    // 20 steps of 250 ms the loop gives up 5000 ms on, and the caller's comparison then fails.
    for (int i = 0; i < maxSteps && page.isCopied(); ++i) {
        Clock::advance(step);
        QTest::qWait(30);
    }
    // Accurate only to one step, because the state is looked at between advances. A caller that
    // expects an exact time needs a step that lands on it.
    return Clock::nowMs();
}
} // namespace

// Cases that build the page on the stack declare the window first, so the page is destroyed before
// its parent. In the reverse order the parent would try to delete an object it did not allocate.
// Pages made with new under a window are left for that window to delete.
class TestTextPreviewScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadKitFonts(); }
    // Qt Test runs init and cleanup around each data row as well as each plain case, so no row
    // inherits the motion setting of the one before.
    void init() { m_motion = std::make_unique<ui::ScopedReducedMotion>(true); }
    void cleanup() { m_motion.reset(); }

    void eachFormatsLook_data()
    {
        QTest::addColumn<ExportFormat>("format");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QColor>("accent");
        QTest::addColumn<QString>("hint");
        const QString textHint = QStringLiteral("Copie o texto formatado ou compartilhe direto para outro app.");
        // The file name is the base name given to the page, "foco_7d", plus an extension chosen by
        // format: ".json" for JSON and ".txt" for the other three.
        QTest::newRow("json") << ExportFormat::json << "foco_7d.json" << "Preview JSON" << QColor(0xFFECC855)
                              << QStringLiteral("Copie o JSON completo ou compartilhe direto para outro app.");
        QTest::newRow("text") << ExportFormat::text << "foco_7d.txt" << "Preview Texto" << QColor(0xFF29B6F6) << textHint;
        QTest::newRow("image is shown as text") << ExportFormat::image << "foco_7d.txt" << "Preview Texto"
                                                << QColor(0xFF29B6F6) << textHint;
        QTest::newRow("excel is shown as text") << ExportFormat::excel << "foco_7d.txt" << "Preview Texto"
                                                << QColor(0xFF29B6F6) << textHint;
    }
    void eachFormatsLook()
    {
        QFETCH(ExportFormat, format);
        QFETCH(QString, fileName);
        QFETCH(QString, title);
        QFETCH(QColor, accent);
        QFETCH(QString, hint);
        auto window = test::shownWindow({390, 844});
        // Only the JSON row gets the JSON content. The image and excel rows get the plain text, in
        // line with the title and file name they expect.
        auto *page = new TextPreviewScreen(format == ExportFormat::json ? kJson : kText, format,
                                           QStringLiteral("Últimos 7 dias"), QStringLiteral("foco_7d"), window.get());
        page->setGeometry(window->rect());
        page->show();
        QCOMPARE(page->fileName(), fileName);
        QCOMPARE(page->title(), title);
        QCOMPARE(page->accent(), accent);
        QCOMPARE(page->hint(), hint);
        QCOMPARE(page->contentView()->toPlainText(), format == ExportFormat::json ? kJson : kText);
        QVERIFY(page->contentView()->isReadOnly());
        // Read-only must not mean inert: the reader can still select part of the text with the
        // mouse.
        QVERIFY(page->contentView()->textInteractionFlags() & Qt::TextSelectableByMouse);
        // The row's tag goes into the snapshot name with spaces turned into underscores, for
        // example "text_preview_image_is_shown_as_text", so the rows do not overwrite each other.
        test::saveSnapshot(window.get(), QStringLiteral("text_preview_%1").arg(QTest::currentDataTag()).replace(' ', '_'));
    }

    void copiedLastsTwoSecondsFromTheFirstCopy()
    {
        const ScopedFixedClock clock(QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC));
        const qint64 start = Clock::nowMs();
        auto window = test::shownWindow({1024, 768});
        TextPreviewScreen page(kJson, ExportFormat::json, QString(), QStringLiteral("dados"), window.get());
        page.setGeometry(window->rect());
        page.show();
        // Emptied first, so that the text found after the click can only have come from this copy.
        QGuiApplication::clipboard()->clear();

        QTest::mouseClick(page.copyButton(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), kJson);
        QVERIFY(page.isCopied());
        // One copied state drives both controls, so a click on the button changes the chip's label
        // too.
        QCOMPARE(page.chip()->currentText(), QStringLiteral("Copiado!"));
        QCOMPARE(page.copyButton()->currentText(), QStringLiteral("Copiado!"));
        test::saveSnapshot(window.get(), QStringLiteral("text_preview_copied"));

        Clock::advance(std::chrono::milliseconds(1000));
        QTest::qWait(30);
        QVERIFY(page.isCopied());
        // A second copy (from the terminal bar, which copies in both states) one second in.
        QTest::mouseClick(page.terminalBar()->copyControl(), Qt::LeftButton);
        QVERIFY(page.isCopied());
        // The clock stands at start + 1000, so four steps of 250 ms reach start + 2000, where the
        // state must end. Had the second copy restarted the wait, the answer would be start +
        // 3000, which the 20 steps are enough to reach and report.
        QCOMPARE(clearedAt(page, std::chrono::milliseconds(250), 20), start + 2000);
        QVERIFY(!page.isCopied());
        // The two controls share the copied label but go back to different idle ones.
        QCOMPARE(page.chip()->currentText(), QStringLiteral("Copiar"));
        QCOMPARE(page.copyButton()->currentText(), QStringLiteral("Copiar conteúdo"));
    }

    void theChipDoesNothingWhileCopied()
    {
        const ScopedFixedClock clock(QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC));
        auto window = test::shownWindow({600, 800});
        TextPreviewScreen page(kText, ExportFormat::text, QString(), QStringLiteral("r"), window.get());
        page.setGeometry(window->rect());
        page.show();
        QSignalSpy changes(&page, &TextPreviewScreen::copiedChanged);
        QTest::mouseClick(page.chip(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), kText);
        // Foreign text acts as a marker: a second click that still copied would replace it with
        // kText.
        QGuiApplication::clipboard()->setText(QStringLiteral("outra coisa"));
        QTest::mouseClick(page.chip(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("outra coisa"));
        // The one change is the first click entering the copied state. The clock is not advanced
        // in this case, so the return to idle cannot add a second signal.
        QCOMPARE(changes.size(), 1);
    }

    void closingDuringTheWaitIsSafe()
    {
        const ScopedFixedClock clock(QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC));
        // Built on the heap without a parent, so that the test can delete it in the middle of the
        // wait.
        auto *page = new TextPreviewScreen(QString(), ExportFormat::text, QString(), QStringLiteral("vazio"));
        page->resize(400, 700);
        page->show();
        page->copy();
        QVERIFY(page->isCopied());
        QCOMPARE(QGuiApplication::clipboard()->text(), QString()); // empty content copies too
        delete page;
        // 2500 ms is past the two seconds of the copied state, so the wait started by copy() falls
        // due after the page is deleted. Nothing is compared afterwards; the case passes by
        // getting through the event loop.
        Clock::advance(std::chrono::milliseconds(2500));
        QTest::qWait(30); // the wait ends on a page that is gone
    }

    void shareHandsTheTextWithTheFileNameAsSubject()
    {
        system::RecordingShareSheet sheet;
        const system::ScopedSeam<system::ShareSheet> seam(sheet);
        auto window = test::shownWindow({390, 844});
        TextPreviewScreen page(kJson, ExportFormat::json, QString(), QStringLiteral("foco_30d"), window.get());
        page.setGeometry(window->rect());
        page.show();
        QTest::mouseClick(page.shareButton(), Qt::LeftButton);
        // Polled, so the share may reach the sheet in a later turn of the event loop than the
        // click.
        QTRY_COMPARE(sheet.calls.size(), 1);
        QCOMPARE(sheet.calls.first().text, kJson);
        // The subject is the full file name, extension included. The content goes as text, and no
        // file is attached.
        QCOMPARE(sheet.calls.first().subject, QStringLiteral("foco_30d.json"));
        QVERIFY(sheet.calls.first().files.isEmpty());
        sheet.fails = true;
        page.share(); // a failing share is not reported and raises nothing
        QVERIFY(!page.isCopied());
    }

    void longContentScrollsBetweenFixedBars()
    {
        // 400 lines overflow the 768 px window whatever the font: at only 10 px a line they would
        // already take 4000 px.
        QString longText;
        for (int i = 0; i < 400; ++i)
            longText += QStringLiteral("%1  Sessão de foco — 25 min — Matemática\n").arg(i, 3);
        auto window = test::shownWindow({1024, 768});
        TextPreviewScreen page(longText, ExportFormat::text, QStringLiteral("Tudo"), QStringLiteral("tudo"), window.get());
        page.setGeometry(window->rect());
        page.show();
        QTRY_VERIFY(page.contentView()->verticalScrollBar()->maximum() > 0);
        // Taken before scrolling and compared again afterwards; equal rectangles show that only
        // the inside of the content view moved.
        const QRect copyBefore = page.copyButton()->geometry();
        const QRect terminalBefore = page.terminalBar()->geometry();
        // The document is laid out in the background; scroll once it has settled.
        QScrollBar *bar = page.contentView()->verticalScrollBar();
        QTextEdit *view = page.contentView();
        // The scroll range is final once it equals the document's height less the viewport's.
        // Jumping to the maximum earlier could stop short of the real end, as the range would
        // still be growing.
        QTRY_COMPARE(bar->maximum(), qRound(view->document()->size().height()) - view->viewport()->height());
        bar->setValue(bar->maximum());
        QCOMPARE(page.copyButton()->geometry(), copyBefore);
        QCOMPARE(page.terminalBar()->geometry(), terminalBefore);
        QVERIFY(page.copyButton()->geometry().bottom() < page.height());
        // With the check above, this fixes the order from top to bottom: content, copy button,
        // page edge, with no overlap.
        QVERIFY(page.contentView()->geometry().bottom() < page.copyButton()->geometry().top());
        test::saveSnapshot(window.get(), QStringLiteral("text_preview_long"));
    }

    void pushShowsThePageAndEndsWhenItCloses()
    {
        auto window = test::shownWindow({390, 844});
        Router router({.routes = {{.path = "/", .builder = [](const RouteState &) { return new QWidget; }}}});
        auto *nav = new Navigator(&router, window.get());
        nav->setGeometry(window->rect());
        nav->show();
        // The page is pushed from the router's current page, so that page has to exist first.
        QTRY_VERIFY(router.currentPage());
        // Shared between the test and the detached task, so it stays alive for whichever of the
        // two lets go last.
        auto outcome = std::make_shared<detail::Outcome<void>>();
        // The push ends only when the page closes. Awaiting it here would block before the test
        // could close the page, so it runs detached and reports through the outcome.
        fireAndForget(detail::settleInto<void>(TextPreviewScreen::push(router.currentPage(),
                                                                       {kJson, QStringLiteral("foco"), ExportFormat::json,
                                                                        QStringLiteral("Últimos 30 dias")}),
                                               outcome),
                      "push");
        TextPreviewScreen *page = nullptr;
        // The search is repeated at each poll, and isVisible() is reached only once a page was
        // found, so the null pointer is not used.
        QTRY_VERIFY((page = window->findChild<TextPreviewScreen *>()) && page->isVisible());
        QCOMPARE(page->fileName(), QStringLiteral("foco.json"));
        QCOMPARE(page->contentView()->toPlainText(), kJson);
        page->closeScreen();
        QTRY_VERIFY(outcome->done);
    }

private:
    // Held by pointer because the setting has to last from init() to cleanup(); a local in init()
    // would end with that function.
    std::unique_ptr<ui::ScopedReducedMotion> m_motion;
};

KELVRA_TEST_CLASS(TestTextPreviewScreen)
#include "tst_text_preview_screen.moc"
