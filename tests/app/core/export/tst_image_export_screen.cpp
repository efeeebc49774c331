// The image export page with a sample story card: the PNG it saves and copies, the size
// line, the shortcuts of the wide layout, one action at a time, the controls shown only
// once availability is known, and the toasts of every outcome.

#include "core/export/capture_boundary.h"
#include "core/export/export_action_control.h"
#include "core/export/image_export_screen.h"
#include "core/export/wide_export_panel.h"
#include "core/widgets/app_message.h"
#include "export_test_support.h"
#include "platform/async/async.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/system/file_reveal.h"
#include "platform/system/save_file_dialog.h"
#include "platform/ui/motion.h"
#include "support/multi_test.h"
#include "support/snapshot.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace kelvra;

namespace {
// An action whose availability and result the test decides.
class FakeAction : public CardShareAction {
public:
    FakeAction(QString label, CardShareResult result) : m_label(std::move(label)), m_result(std::move(result)) {}

    [[nodiscard]] QString label() const override { return m_label; }
    [[nodiscard]] QString description() const override { return QStringLiteral("Ação de teste"); }
    void paintIcon(QPainter &, const QRectF &, const QColor &) const override {}
    // Without a gate the answer comes without waiting. With one, the coroutine waits for finished
    // and reads the flag after that, so a test may still change it while the gate is closed.
    [[nodiscard]] QCoro::Task<bool> isAvailable() const override
    {
        if (gate)
            (void)co_await waitForSignal(gate.get(), &AsyncNotifier::finished);
        co_return available;
    }
    // Counts the run and keeps the size of the decoded picture, which shows whether the page
    // captured the full image. The stored result is copied out, so a second run would answer the
    // same.
    QCoro::Task<CardShareResult> execute(QByteArray pngBytes) override
    {
        ++runs;
        lastSize = QImage::fromData(pngBytes, "PNG").size();
        CardShareResult out = m_result;
        co_return out;
    }

    // Null unless a test sets it, and it has to be set before the page is opened, since the page
    // asks for availability on its own.
    std::unique_ptr<AsyncNotifier> gate;
    bool available = true;
    int runs = 0;
    QSize lastSize;

private:
    QString m_label;
    CardShareResult m_result;
};

// The screen is created with the window as its parent and is tracked by a QPointer, which turns
// null if the screen is deleted. The card is a plain pointer for reading; the test does not delete
// it.
struct Page {
    std::unique_ptr<QWidget> window;
    QPointer<ImageExportScreen> screen;
    test::SampleStoryCard *card = nullptr;
};

// Builds the page the way the story entry does and shows it in a window of the given size. Without
// a list of actions the page uses its own; the fakes come in through the second argument. A card
// size is passed to force a particular capture.
Page openPage(QSize size, std::optional<std::vector<std::shared_ptr<CardShareAction>>> actions = std::nullopt,
              QSizeF cardSize = {})
{
    Page page;
    page.window = test::shownWindow(size);
    page.card = new test::SampleStoryCard;
    ImageExportOptions options = ImageExportScreen::storyOptions(
        {page.card, QStringLiteral("foco_7d"), QStringLiteral("Meu Modo Foco no Kelvra 🔥"),
         QStringLiteral("Últimos 7 dias. Seu foco em uma imagem."), QStringLiteral("Seu Modo Foco")});
    options.actions = std::move(actions);
    // A default QSizeF is -1 × -1 and so not valid, which leaves the story size alone. 0 × 0
    // counts as valid and goes through, and the capture failure row relies on that.
    if (cardSize.isValid()) {
        options.cardWidth = cardSize.width();
        options.cardHeight = cardSize.height();
    }
    page.screen = new ImageExportScreen(std::move(options), page.window.get());
    // The window has no layout that would size the screen, so its geometry is set by hand, and
    // again after each resize in the tests.
    page.screen->setGeometry(page.window->rect());
    page.screen->show();
    page.screen->setFocus();
    return page;
}
} // namespace

// Works the page as a user would, by keys and clicks, with real or fake actions behind it. The
// order inside a test matters: the seams and the toast collector are in place before a run starts,
// the page is polled until actionsResolved(), and the spy on runFinished exists before the key
// press or click. The outcome is then read from files, the clipboard, the toasts and the state of
// the controls.
class TestImageExportScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadKitFonts(); }
    void init() { m_motion = std::make_unique<ui::ScopedReducedMotion>(true); }
    void cleanup()
    {
        // Toasts are app-wide, so those left over are cleared before the next test, while reduced
        // motion is still in force.
        AppMessage::dismissAll();
        m_motion.reset();
    }

    void ctrlSSavesTheStoryPngAndOffersTheFolder_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1024 × 768") << QSize(1024, 768);
        QTest::newRow("1440 × 900") << QSize(1440, 900);
    }
    void ctrlSSavesTheStoryPngAndOffersTheFolder()
    {
        QFETCH(QSize, window);
        QTemporaryDir dir;
        system::RecordingSaveFileDialog dialog;
        const system::ScopedSeam<system::SaveFileDialog> dialogSeam(dialog);
        system::RecordingFileRevealer revealer;
        const system::ScopedSeam<system::FileRevealer> revealSeam(revealer);
        // Set before the shortcut is pressed, because the save asks the dialog during the run.
        dialog.answer = dir.filePath(QStringLiteral("story.png"));
        Page page = openPage(window);
        test::ShownToasts toasts(page.window.get());
        QTRY_VERIFY(page.screen->actionsResolved());
        QVERIFY(page.screen->isWide());
        QCOMPARE(page.screen->sizeLine(), QStringLiteral("PNG de 1080 × 1920 px"));
        // The wide panel shows the size line as well, so both places must agree.
        QCOMPARE(page.screen->findChild<WideExportPanel *>()->sizeLine(), QStringLiteral("PNG de 1080 × 1920 px"));
        // What this desktop can do: no story editor, no share sheet of the system's own.
        QStringList labels, descriptions;
        for (ExportActionControl *control : page.screen->actionControls()) {
            labels << control->view().label;
            descriptions << control->view().description;
        }
        QCOMPARE(labels, (QStringList{"Salvar PNG", "Copiar imagem", "Mostrar na pasta"}));
        QCOMPARE(descriptions.last(), QStringLiteral("Sem menu de compartilhar neste sistema: grava em Imagens/Kelvra e abre a pasta"));
        QTRY_VERIFY(page.card->responsiveWidth == 0); // the card never reads the window
        test::saveSnapshot(page.window.get(), QStringLiteral("image_export_%1x%2").arg(window.width()).arg(window.height()));

        // Created before the key press, so that a run ending quickly is not missed.
        QSignalSpy finished(page.screen.data(), &ImageExportScreen::runFinished);
        QTest::keyClick(page.screen.data(), Qt::Key_S, Qt::ControlModifier);
        // The key press sets the running label at once, before any waiting. Other tests read a
        // missing label as proof that no run began.
        QCOMPARE(page.screen->runningLabel(), QStringLiteral("Salvar PNG"));
        QVERIFY(finished.wait(5000));
        // The file has the full story size, although the page shows the card scaled to fit its
        // area.
        QCOMPARE(QImage(*dialog.answer).size(), QSize(1080, 1920));
        QTRY_COMPARE(toasts.texts, QStringList{QStringLiteral("Salvo em ") + *dialog.answer});
        ui::ToastCard *card = toasts.presenter->card(toasts.ids.first());
        QVERIFY(card && card->toast().action);
        QCOMPARE(card->toast().action->label, QStringLiteral("Abrir pasta"));
        // The button of the toast leads back to the action held in the save result, which hands
        // the path to the revealer.
        card->toast().action->callback();
        QCOMPARE(revealer.revealed, QStringList{*dialog.answer});
        QVERIFY(!page.screen->runningLabel());
    }

    void ctrlCCopiesAndEscCloses()
    {
        Page page = openPage({1200, 800});
        test::ShownToasts toasts(page.window.get());
        QTRY_VERIFY(page.screen->actionsResolved());
        QSignalSpy finished(page.screen.data(), &ImageExportScreen::runFinished);
        QTest::keyClick(page.screen.data(), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(finished.wait(5000));
        // Copying takes the same full-size capture as saving, not the picture as it is scaled on
        // screen.
        QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(1080, 1920));
        QTRY_COMPARE(toasts.texts, QStringList{QStringLiteral("Imagem copiada!")});

        QSignalSpy closed(page.screen.data(), &ImageExportScreen::closeRequested);
        QTest::keyClick(page.screen.data(), Qt::Key_Escape);
        // Escape asks to close exactly once, and the signal is sent during the key press, so no
        // waiting is needed.
        QCOMPARE(closed.size(), 1);
    }

    void compactLayoutHasNoShortcuts()
    {
        Page page = openPage({390, 844});
        QTRY_VERIFY(page.screen->actionsResolved());
        QVERIFY(!page.screen->isWide());
        // The same three actions are offered as in the wide layout; just the keys are missing.
        QCOMPARE(page.screen->actionControls().size(), 3);
        test::saveSnapshot(page.window.get(), QStringLiteral("image_export_390x844"));
        QSignalSpy closed(page.screen.data(), &ImageExportScreen::closeRequested);
        QTest::keyClick(page.screen.data(), Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(page.screen.data(), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(!page.screen->runningLabel()); // a run would have started at once
        QTest::keyClick(page.screen.data(), Qt::Key_Escape);
        // Escape must not close the page here either.
        QCOMPARE(closed.size(), 0);
        // The card fits the area, never enlarged.
        FittedCardArea *area = page.screen->cardArea();
        // The card is 400 px wide and the window 390, so it has to shrink. The half pixel below
        // allows for rounding in the fitted rectangle.
        QVERIFY(area->scale() < 1);
        QVERIFY(area->cardRect().width() <= area->width() + 0.5);
        QVERIFY(area->cardRect().height() <= area->height() + 0.5);
    }

    void resizeAcross700KeepsTheState()
    {
        Page page = openPage({1440, 900});
        QTRY_VERIFY(page.screen->actionsResolved());
        QCOMPARE(page.screen->cardArea()->scale(), 1.0); // natural size where it fits
        // 699 and 700 are the two sides of the layout switch, the same width at which the format
        // chooser changes.
        page.window->resize(699, 768);
        page.screen->setGeometry(page.window->rect());
        QVERIFY(!page.screen->isWide());
        QCOMPARE(page.screen->actionControls().size(), 3);
        // Checked right after the resize with no waiting, so the controls must survive the switch
        // and may not be hidden while availability is asked for again.
        for (ExportActionControl *control : page.screen->actionControls())
            QVERIFY(control->isVisible());
        page.window->resize(700, 768);
        page.screen->setGeometry(page.window->rect());
        QVERIFY(page.screen->isWide());
        for (ExportActionControl *control : page.screen->actionControls())
            QVERIFY(control->isVisible());
    }

    void oneActionAtATime()
    {
        auto slow = std::make_shared<FakeAction>(QStringLiteral("Primeira"), CardShareResult::ok());
        auto other = std::make_shared<FakeAction>(QStringLiteral("Segunda"), CardShareResult::ok());
        Page page = openPage({1024, 768}, std::vector<std::shared_ptr<CardShareAction>>{slow, other});
        QTRY_VERIFY(page.screen->actionsResolved());
        const QList<ExportActionControl *> controls = page.screen->actionControls();
        QSignalSpy finished(page.screen.data(), &ImageExportScreen::runFinished);
        // The second click hits the action that is already running and the third one that is
        // waiting. Neither may start a run or queue one for later, which the counts of 1 and 0
        // confirm once the run is over.
        QTest::mouseClick(controls[0], Qt::LeftButton);
        QTest::mouseClick(controls[0], Qt::LeftButton);
        QTest::mouseClick(controls[1], Qt::LeftButton);
        // During a run the two controls differ: the chosen one shows progress and the other is
        // held back until the run ends.
        QCOMPARE(controls[0]->state(), ExportActionState::Running);
        QCOMPARE(controls[1]->state(), ExportActionState::Waiting);
        QVERIFY(finished.wait(5000));
        QCOMPARE(slow->runs, 1);
        QCOMPARE(other->runs, 0);
        QCOMPARE(slow->lastSize, QSize(1080, 1920));
        // Both controls are free again by the time runFinished has been received.
        QCOMPARE(controls[0]->state(), ExportActionState::Idle);
        QCOMPARE(controls[1]->state(), ExportActionState::Idle);
    }

    void noControlsBeforeAvailabilityAnswers()
    {
        auto gated = std::make_shared<FakeAction>(QStringLiteral("Depois"), CardShareResult::ok());
        gated->gate = std::make_unique<AsyncNotifier>();
        auto hidden = std::make_shared<FakeAction>(QStringLiteral("Indisponível"), CardShareResult::ok());
        hidden->available = false;
        Page page = openPage({1024, 768}, std::vector<std::shared_ptr<CardShareAction>>{gated, hidden});
        // One turn of the event loop lets the ungated action give its answer. The page must still
        // show nothing, because it waits until all the answers are in and does not add controls
        // one at a time.
        QCoreApplication::processEvents();
        QVERIFY(!page.screen->actionsResolved());
        QVERIFY(page.screen->findChildren<ExportActionControl *>().isEmpty());
        // The shortcut has to be ignored too, since at this point no action is known to be
        // available.
        QTest::keyClick(page.screen.data(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!page.screen->runningLabel());
        // Opens the gate. The pending isAvailable() goes on and answers true, and the page then
        // has both answers.
        Q_EMIT gated->gate->finished();
        QTRY_VERIFY(page.screen->actionsResolved());
        // The action that answered false gets no control at all, not even a disabled one.
        QCOMPARE(page.screen->actionControls().size(), 1);
        QCOMPARE(page.screen->actionControls().first()->view().label, QStringLiteral("Depois"));
    }

    // The number in each row is an index into the results built in the test, so the two lists have
    // to stay in step. Rows 0 and 3 check the page's own texts for a result that brings none.
    void outcomesAndTheirToasts_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("success without a message") << 0 << QStringList{QStringLiteral("Pronto!")};
        QTest::newRow("success with a message") << 1 << QStringList{QStringLiteral("Feito")};
        QTest::newRow("failure with its text") << 2 << QStringList{QStringLiteral("Sem rede")};
        QTest::newRow("failure without a text") << 3 << QStringList{QStringLiteral("Algo deu errado.")};
        QTest::newRow("cancelled shows nothing") << 4 << QStringList{};
        QTest::newRow("capture failure") << 5 << QStringList{QStringLiteral("Não foi possível gerar a imagem.")};
    }
    void outcomesAndTheirToasts()
    {
        QFETCH(int, outcome);
        QFETCH(QStringList, toasts);
        // Entry 3 is a failure with neither text nor cancelled flag, which makes it different from
        // the cancel in entry 4. Entry 5 would succeed, but its card of 0 × 0 gives no picture.
        const CardShareResult results[] = {CardShareResult::ok(), CardShareResult::ok(QStringLiteral("Feito")),
                                           CardShareResult::failure(QStringLiteral("Sem rede")),
                                           CardShareResult{false, false, std::nullopt, std::nullopt, std::nullopt},
                                           CardShareResult::cancel(), CardShareResult::ok()};
        auto action = std::make_shared<FakeAction>(QStringLiteral("Testar"), results[outcome]);
        const QSizeF cardSize = outcome == 5 ? QSizeF(0, 0) : QSizeF();
        Page page = openPage({800, 700}, std::vector<std::shared_ptr<CardShareAction>>{action}, cardSize);
        test::ShownToasts shown(page.window.get());
        QTRY_VERIFY(page.screen->actionsResolved());
        QSignalSpy finished(page.screen.data(), &ImageExportScreen::runFinished);
        // Runs the action by its label, so the test needs no control or shortcut.
        page.screen->runAction(QStringLiteral("Testar"));
        QVERIFY(finished.wait(5000));
        // When the capture fails the action is not called, so its run count stays at 0.
        QCOMPARE(action->runs, outcome == 5 ? 0 : 1);
        // An empty list cannot be polled for, as it matches from the start. Once the run is over,
        // the test checks that no toast is visible and none is waiting its turn.
        if (toasts.isEmpty()) {
            QVERIFY(shown.presenter->visibleIds().isEmpty());
            QCOMPARE(shown.presenter->waitingCount(), 0);
        } else {
            QTRY_COMPARE(shown.texts, toasts);
        }
        QVERIFY(!page.screen->runningLabel());
    }

    // Opens the page through a real router and navigator. push() lasts as long as the page is
    // open, so it runs on its own here and the test follows it through the shared outcome.
    void pushShowsTheStoryPageAndEndsWhenItCloses()
    {
        auto window = test::shownWindow({1280, 860});
        Router router({.routes = {{.path = "/", .builder = [](const RouteState &) { return new QWidget; }}}});
        auto *nav = new Navigator(&router, window.get());
        nav->setGeometry(window->rect());
        nav->show();
        // push() is given the current page as its starting point, so that page must exist first.
        QTRY_VERIFY(router.currentPage());
        auto *card = new test::SampleStoryCard;
        auto outcome = std::make_shared<detail::Outcome<void>>();
        fireAndForget(detail::settleInto<void>(
                          ImageExportScreen::push(router.currentPage(), {card, QStringLiteral("foco"), QStringLiteral("t"),
                                                                         QStringLiteral("s"), QStringLiteral("Título")}),
                          outcome),
                      "push");
        ImageExportScreen *screen = nullptr;
        // The assignment in the condition keeps the pointer from the poll that succeeds;
        // visibility is required as well as existence.
        QTRY_VERIFY((screen = window->findChild<ImageExportScreen *>()) && screen->isVisible());
        // Polled, because the page may reach the navigator's full size later than it becomes
        // visible.
        QTRY_COMPARE(screen->size(), nav->size());
        QCOMPARE(screen->boundary()->logicalSize().width(), 400.0);
        // 400 × 1920 / 2.7 at a ratio of 2.7 is what gives the 1080 × 1920 px in the size line.
        QCOMPARE(screen->boundary()->logicalSize().height(), 1920 / 2.7);
        QCOMPARE(screen->sizeLine(), QStringLiteral("PNG de 1080 × 1920 px"));
        // Checked before closing, to show that push() had not ended early, just after showing the
        // page.
        QVERIFY(!outcome->done);
        screen->closeScreen();
        QTRY_VERIFY(outcome->done);
        // Closing the page is a normal end for push() and not an error.
        QVERIFY(!outcome->error);
    }

private:
    // Holds reduced motion from init() to cleanup(), so it covers the whole of each test.
    std::unique_ptr<ui::ScopedReducedMotion> m_motion;
};

// As in the other test files, the .moc include after this line belongs to the Q_OBJECT class
// above.
KELVRA_TEST_CLASS(TestImageExportScreen)
#include "tst_image_export_screen.moc"
