// The cycle library browser, install flow and publish sheet over the cycle engine on
// loopback with its seeded library: dialog or sheet on either side of 700 px, columns by
// width, every way out going through the page guard, an install that creates a group
// with the choices sent, a tag filter, the empty state's "Limpar filtros", a second page;
// the publish form's tags and validity and a student's cycle waiting for review.

#include "core/widgets/custom_dialog.h"
#include "core/widgets/custom_dialog_button.h"
#include "core/widgets/planning/planning_main_button.h"
#include "core/widgets/planning/planning_switch_row.h"
#include "features/screens/study_cycle/widgets/library/library_install_flow.h"
#include "features/screens/study_cycle/widgets/library/library_kit.h"
#include "features/screens/study_cycle/widgets/library/library_publish_sheet.h"
#include "features/screens/study_cycle/widgets/library/study_cycle_library.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/virtual_list.h"
#include "sheet_harness.h"
#include "support/multi_test.h"

#include <QKeyEvent>
#include <QLineEdit>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// Polls the host's whole window for up to five seconds, until a browser is there and visible. The
// result is whatever the last look found, so it is null when no browser appeared and callers check
// it first.
StudyCycleLibrary *browserIn(QWidget *host)
{
    StudyCycleLibrary *b = nullptr;
    (void)waitUntil([&] { return (b = host->window()->findChild<StudyCycleLibrary *>()) != nullptr && b->isVisible(); }, 5000);
    return b;
}

// Sends Escape straight to the modal route holding the browser, so the outcome does not depend on
// which widget has the focus. sendEvent delivers at once, and a caller can check the page on its
// next line.
void pressEscape(StudyCycleLibrary *browser)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(ui::ModalRoute::of(browser), &press);
}

// Searches all levels below the root, but not the root itself, for an object name and a type. A
// null root gives null, and the tests use a null result as "this part is not shown".
template<typename T = QWidget>
T *named(QWidget *root, const char *name)
{
    return root ? root->findChild<T *>(QLatin1String(name)) : nullptr;
}

} // namespace

// Most tests open the browser or the publish sheet in a host window and drive it by its object
// names, then compare the widgets with the request log. A few need no window and call the static
// helpers or build a card or flow directly. The world is started and stopped around each row.
class TestLibraryBrowser : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY2(m_world.start(true, false), qPrintable(m_world.cycle().session().error())); }
    void cleanup() { m_world.stop(); }

    // 699 and 700 sit on the two sides of the switch from sheet to dialog. At 700 the browser is
    // already wide but still has one column, so the presentation and the column count are tested
    // apart.
    void dialogOrSheet_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<int>("columns");
        QTest::newRow("phone 390") << 390 << false << 1;
        QTest::newRow("edge 699") << 699 << false << 1;
        QTest::newRow("edge 700") << 700 << true << 1;
        QTest::newRow("tablet 1024") << 1024 << true << 2;
        QTest::newRow("desktop 1440") << 1440 << true << 3;
    }
    void dialogOrSheet()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        QFETCH(int, columns);
        QWidget *host = m_world.window(width);
        auto answer = startSheet(StudyCycleLibrary::show(host, &m_world.controller()));
        StudyCycleLibrary *browser = browserIn(host);
        QVERIFY(browser);
        // Waiting for a full page makes sure that the first search has been answered before the
        // filters, the columns and the total are read.
        QVERIFY(waitUntil([&] { return browser->library()->items().size() == StudyCycleLibraryController::kPageSize; }));
        // Exactly one of the two filter parts may exist: the sidebar in the dialog, the phone
        // filters in the sheet.
        QCOMPARE(bool(named(browser, "LibrarySidebar")), wide);
        QCOMPARE(bool(named(browser, "LibraryPhoneFilters")), !wide);
        QCOMPARE(browser->columns(), columns);
        // The total counts all matches in the library, so it is 26 although only the first page is
        // loaded.
        QCOMPARE(browser->library()->totalCount(), 26);
        snapshotWindow(m_world.host(), QStringLiteral("library-browse"));
        pressEscape(browser);
        QVERIFY(waitUntil([&] { return answer.done(); }));
        // The outer optional says that the browser has answered and the empty inner one that no
        // group was installed.
        QCOMPARE(*answer.value, std::optional<std::optional<QString>>(std::optional<QString>()));
    }

    // These are page widths and not window widths. 1000 and 2000 both give three columns, which is
    // the most the table allows.
    void columnsByWidth_data()
    {
        QTest::addColumn<double>("pageWidth");
        QTest::addColumn<int>("columns");
        QTest::newRow("340") << 340.0 << 1;
        QTest::newRow("700") << 700.0 << 2;
        QTest::newRow("1000") << 1000.0 << 3;
        QTest::newRow("2000") << 2000.0 << 3;
    }
    void columnsByWidth()
    {
        QFETCH(double, pageWidth);
        QFETCH(int, columns);
        QCOMPARE(StudyCycleLibrary::columnsFor(pageWidth, 1.2, true), columns);
        // With the last argument false the width no longer matters, and each row must give a
        // single column.
        QCOMPARE(StudyCycleLibrary::columnsFor(pageWidth, 1.2, false), 1);
    }

    // A grid cell of a three-column dialog (about 290 wide, 188 high): the figures are
    // shown whole, on a second line when both do not fit on one, and the texts above them
    // keep apart (the description gives up a line for them).
    void gridCardKeepsItsFiguresWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("oneLine");
        QTest::newRow("three columns") << 290 << false;
        QTest::newRow("one wide cell") << 520 << true;
    }
    // Puts one card into a cell of fixed height and checks the laid-out text blocks. The height is
    // the scarce part: when the figures need a second line, the texts above have to give up the
    // room.
    void gridCardKeepsItsFiguresWhole()
    {
        QFETCH(int, width);
        QFETCH(bool, oneLine);
        LibraryItem item;
        item.id = QStringLiteral("x");
        // Title and description are long on purpose and the download count is large, so the narrow
        // cell runs short of room.
        item.title = QStringLiteral("ENEM Humanas em 8 semanas de revisão");
        item.description = QStringLiteral("História, Geografia, Filosofia e Sociologia no ritmo de oito semanas, com revisão.");
        item.authorName = QStringLiteral("joao.hist");
        item.subjectsCount = 5;
        item.topicsCount = 28;
        item.downloadsCount = 48200;
        QWidget host;
        host.resize(width, StudyCycleLibrary::kGridCellHeight);
        auto *card = new LibraryItemCard(Responsive::forWidth(1280), item, true, [] {});
        // The card becomes a child of the host on the stack and is destroyed with it.
        card->setParent(&host);
        card->setGeometry(host.rect());
        host.show();
        // Positions mean something only after the layout has run. The window is waited for and
        // pending events are handled before anything is measured.
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCoreApplication::processEvents();
        auto *metas = named(card, "LibraryCardMetas");
        QVERIFY(metas);
        QList<ui::TextBlockView *> figures = metas->findChildren<ui::TextBlockView *>();
        QCOMPARE(figures.size(), 2);
        // An elided figure would hide digits, so none may be shortened at either width.
        for (ui::TextBlockView *f : figures)
            QVERIFY2(!f->elided(), qPrintable(f->text()));
        // Equal heights within the card mean that the two figures share a line: expected at 520,
        // not at 290.
        QCOMPARE(figures[0]->mapTo(card, QPoint()).y() == figures[1]->mapTo(card, QPoint()).y(), oneLine);
        QVERIFY(metas->geometry().bottom() < card->height());
        // No text runs into the next one down the card.
        QList<ui::TextBlockView *> texts = card->findChildren<ui::TextBlockView *>();
        // findChildren returns the blocks in the order of the widget tree. They are sorted from
        // top to bottom, in the card's own coordinates because their parents differ, so that
        // neighbours in the list are neighbours on screen.
        std::sort(texts.begin(), texts.end(), [card](auto *a, auto *b) { return a->mapTo(card, QPoint()).y() < b->mapTo(card, QPoint()).y(); });
        for (qsizetype i = 1; i < texts.size(); ++i) {
            const QRect above(texts[i - 1]->mapTo(card, QPoint()), texts[i - 1]->size());
            const QRect below(texts[i]->mapTo(card, QPoint()), texts[i]->size());
            // Blocks at the same height stand side by side and are passed over. Otherwise the
            // upper one must end before the lower one begins, and must also have the height its
            // text needs at its width, or lines would be cut even without an overlap.
            if (above.y() != below.y())
                QVERIFY2(above.bottom() < below.top() && above.height() >= texts[i - 1]->heightForWidth(above.width()),
                         qPrintable(texts[i - 1]->text() + QStringLiteral(" / ") + texts[i]->text()));
        }
    }

    // Escape steps back from install to detail to browse, then closes; the header's close
    // button and the barrier ask the same guard.
    void everyPopGoesThroughTheGuard()
    {
        QWidget *host = m_world.window(1440);
        auto answer = startSheet(StudyCycleLibrary::show(host, &m_world.controller()));
        StudyCycleLibrary *browser = browserIn(host);
        QVERIFY(waitUntil([&] { return !browser->library()->items().isEmpty(); }));
        browser->open(browser->library()->items().first());
        // The detail arrives after the page has opened, and the install page is built on it, so it
        // has to be there first.
        QVERIFY(waitUntil([&] { return browser->loadedDetail().has_value(); }));
        snapshotWindow(m_world.host(), QStringLiteral("library-detail"));
        browser->showInstall();
        QCOMPARE(browser->page(), StudyCycleLibrary::Page::install);
        snapshotWindow(m_world.host(), QStringLiteral("library-install"));
        // One Escape undoes one step: from install it leads to the detail, not out of the browser.
        pressEscape(browser);
        QCOMPARE(browser->page(), StudyCycleLibrary::Page::detail);
        // The close button also goes back one page while the detail is open, so the answer must
        // still be pending after it.
        pressWidget(named(browser, "LibraryDialogClose"));
        QCOMPARE(browser->page(), StudyCycleLibrary::Page::browse);
        QVERIFY(!answer.done());
        QWidget *route = ui::ModalRoute::of(browser);
        // The point lies near the corner of the route, outside the dialog at this window width.
        // From the browse page the same guard lets the browser close.
        QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(3, 3)); // the barrier
        QVERIFY(waitUntil([&] { return answer.done(); }));
    }

    // A slow detail for an item no longer selected is never shown.
    void staleDetailIsDropped()
    {
        QWidget *host = m_world.window(1440);
        (void)startSheet(StudyCycleLibrary::show(host, &m_world.controller()));
        StudyCycleLibrary *browser = browserIn(host);
        QVERIFY(waitUntil([&] { return browser->library()->items().size() >= 2; }));
        const LibraryItem a = browser->library()->items().at(0);
        const LibraryItem b = browser->library()->items().at(1);
        // The delay applies to the first item's request and is lifted before the second item is
        // opened, so the replies can come back in the opposite order.
        QVERIFY(m_world.cycle().delayProcedure(QStringLiteral("get_study_cycle_library_item"), 300));
        browser->open(a);
        // Leaving the page does not wait for the reply, so the first request is still under way
        // when the second item is opened.
        browser->goBack();
        m_world.cycle().control(QStringLiteral("latency"), Json(), "DELETE");
        browser->open(b);
        QVERIFY(waitUntil([&] { return browser->loadedDetail().has_value(); }));
        QCOMPARE(browser->loadedDetail()->item.id, b.id);
        QTest::qWait(0);
        // Both requests must have been made, or the test would prove nothing about an outdated
        // reply. The detail is then compared again and must still be the second item's.
        QVERIFY(waitUntil([&] { return m_world.sent(QStringLiteral("get_study_cycle_library_item")).size() == 2; }));
        QCOMPARE(browser->loadedDetail()->item.id, b.id);
        QVERIFY(!named(browser, "LibraryRemove")); // a student's view of a published cycle
        // The first Escape leaves the detail and the second closes the browser, so the started
        // task ends within the test.
        pressEscape(browser);
        pressEscape(browser);
    }

    // Install: a planned cycle, one difficulty changed, two topics marked, a name; the
    // choices go out in marking order and the new group appears in the cycle.
    void installCreatesGroup()
    {
        QWidget *host = m_world.window(390);
        auto answer = startSheet(StudyCycleLibrary::show(host, &m_world.controller()));
        StudyCycleLibrary *browser = browserIn(host);
        QVERIFY(waitUntil([&] { return !browser->library()->items().isEmpty(); }));
        QTest::keyClicks(browser->searchField(), QStringLiteral("ENEM completo"));
        // The item count alone is not enough while a search is running, so the test also waits for
        // loading to end. The query must leave exactly one cycle.
        QVERIFY(waitUntil([&] { return !browser->library()->loading() && browser->library()->items().size() == 1; }, 5000));
        const LibraryItem item = browser->library()->items().first();
        QCOMPARE(item.title, QStringLiteral("ENEM completo em 6 meses"));
        QCOMPARE(item.mode, StudyGroupMode::planejado);
        browser->open(item);
        QVERIFY(waitUntil([&] { return browser->loadedDetail().has_value(); }));
        snapshotWindow(m_world.host(), QStringLiteral("library-detail"));
        pressWidget(named(browser, "LibraryUse"));
        auto *flow = named<LibraryInstallFlow>(browser, "LibraryInstallFlow");
        QVERIFY(flow);
        // A planned cycle with topics goes through all three steps in this order;
        // listStepsAndDefaults covers the shortest way.
        QCOMPARE(flow->steps(), (QList<LibraryInstallFlow::Step>{LibraryInstallFlow::Step::difficulty, LibraryInstallFlow::Step::known,
                                                                  LibraryInstallFlow::Step::confirm}));
        snapshotWindow(m_world.host(), QStringLiteral("library-install-difficulty"));
        const int first = flow->difficulties().first();
        // Picks a value that surely differs and stays at 10 or below: a 5 becomes 6, while a 10
        // becomes 9.
        flow->setDifficulty(0, first == 10 ? 9 : first + 1);
        QVERIFY(!flow->usingDefaults());
        flow->next();
        QCOMPARE(flow->step(), LibraryInstallFlow::Step::known);
        // The skip button is offered while no topic is marked and has to disappear once one is.
        QVERIFY(named(flow, "LibrarySkip"));
        // The second subject is marked before the first on purpose. The request must list subject
        // 1, topic 0 and then subject 0, topic 2, which a list sorted by subject would not.
        flow->setKnown(1, 0, true);
        flow->setKnown(0, 2, true);
        QVERIFY(!named(flow, "LibrarySkip"));
        snapshotWindow(m_world.host(), QStringLiteral("library-install-known"));
        flow->next();
        // Emptied, the field says which name the cycle keeps.
        named<QLineEdit>(flow, "LibraryInstallName")->clear();
        QVERIFY(!named(flow, "LibraryInstallNameHint")->isHidden());
        snapshotWindow(m_world.host(), QStringLiteral("library-install-blank-name"));
        // The spaces around the name must not reach p_label, which is compared with "Meu ENEM"
        // below.
        flow->setName(QStringLiteral("  Meu ENEM  "));
        QVERIFY(named(flow, "LibraryInstallNameHint")->isHidden());
        snapshotWindow(m_world.host(), QStringLiteral("library-install-confirm"));
        // On the confirm step, next() starts the installation, and the browser closes with the new
        // group's id.
        flow->next();
        QVERIFY(waitUntil([&] { return answer.done(); }, 10000));
        const std::optional<QString> groupId = answer.value->value();
        QVERIFY(groupId);
        const std::vector<Json> sent = m_world.sent(QStringLiteral("install_study_cycle_library_item"));
        QCOMPARE(sent.size(), std::size_t(1));
        QCOMPARE(sent[0]["p_label"], Json("Meu ENEM"));
        QCOMPARE(sent[0]["p_known"], (Json::array({Json{{"s", 1}, {"t", 0}}, Json{{"s", 0}, {"t", 2}}})));
        // One changed difficulty sends the whole list, one entry for each subject, and not just
        // the changed entry.
        QCOMPARE(sent[0]["p_difficulties"].size(), std::size_t(item.subjectsCount));
        QCOMPARE(sent[0]["p_apply_routine"], Json(false));
        // The answer can come before the controller has reloaded, and its state may be empty
        // meanwhile, so the state is checked before the group is looked up.
        QVERIFY(waitUntil([&] { return m_world.controller().state() && m_world.controller().state()->groupById(*groupId).has_value(); }));
        QCOMPARE(m_world.controller().state()->groupById(*groupId)->label, QStringLiteral("Meu ENEM"));
    }

    // A list cycle without topics has only the confirm step, and no difficulties go out.
    void listStepsAndDefaults()
    {
        // The detail is made by hand, as the flow can be built without the browser; its one
        // subject has an empty topic list.
        LibraryItemDetail detail;
        detail.item.id = QStringLiteral("x");
        detail.item.title = QStringLiteral("Uma lista com um título bem mais comprido que quarenta letras");
        detail.item.mode = StudyGroupMode::lista;
        detail.subjects = {LibrarySubject{QStringLiteral("Matemática"), 5, false, {}}};
        LibraryInstallFlow flow(Responsive::forWidth(390), detail, {}, {}, {});
        // The list mode drops the difficulty step and the missing topics drop the other one. With
        // a single step left there is no step counter either.
        QCOMPARE(flow.steps(), QList<LibraryInstallFlow::Step>{LibraryInstallFlow::Step::confirm});
        QVERIFY(!named(&flow, "LibraryStepCounter"));
        // The suggested name is the title cut to 40 characters, so it ends in "comprid", the last
        // letter being lost.
        QCOMPARE(flow.choices().label, std::optional<QString>(detail.item.title.left(40)));
        QVERIFY(!flow.choices().difficulties);
        QVERIFY(named(&flow, "LibraryInstallNameHint")->isHidden());
        // A blank name keeps the title, and the form says so beside the field.
        flow.setName(QStringLiteral("   "));
        // A blank name is sent as no name at all, not as an empty text. The hint then shows the
        // shortened title that the cycle will carry.
        QVERIFY(!flow.choices().label);
        QVERIFY(!named(&flow, "LibraryInstallNameHint")->isHidden());
        QCOMPARE(named<ui::TextBlockView>(&flow, "LibraryInstallNameHint")->text(),
                 QStringLiteral("Sem nome, o ciclo fica com o nome \u201CUma lista com um título bem mais comprid\u201D."));
        flow.setName(QStringLiteral("Minha lista"));
        QVERIFY(named(&flow, "LibraryInstallNameHint")->isHidden());
    }

    void tagFilterAndEmptyState()
    {
        QWidget *host = m_world.window(1440);
        (void)startSheet(StudyCycleLibrary::show(host, &m_world.controller()));
        StudyCycleLibrary *browser = browserIn(host);
        QVERIFY(waitUntil([&] { return !browser->library()->items().isEmpty(); }));
        browser->filterByTag(QStringLiteral("obmep"));
        // Both conditions are needed: the old page stays in the list until the filtered search has
        // been answered.
        QVERIFY(waitUntil([&] { return !browser->library()->loading() && browser->library()->items().size() == 3; }));
        QVERIFY(named(browser, "LibraryClearTag"));
        browser->library()->setVerifiedOnly(true);
        // In SQL patterns % and _ are wildcards. The typed text has to reach the request unchanged
        // and be matched literally, so that it finds nothing.
        QTest::keyClicks(browser->searchField(), QStringLiteral("100%_nada"));
        QVERIFY(waitUntil([&] { return !browser->library()->loading() && browser->library()->items().isEmpty()
                                       && named(browser, "LibraryEmptyFiltered"); }, 5000));
        snapshotWindow(m_world.host(), QStringLiteral("library-empty"));
        const std::vector<Json> searches = m_world.sent(QStringLiteral("search_study_cycle_library"));
        // Typing can cause several searches, so the last one is compared; it must carry the full
        // text.
        QCOMPARE(searches.back()["p_query"], Json("100%_nada"));
        // One press has to undo all three filters set above: the tag, the verified switch and the
        // typed text. The first page then fills up again.
        pressWidget(named(browser, "LibraryClearFilters"));
        QVERIFY(waitUntil([&] { return browser->library()->items().size() == StudyCycleLibraryController::kPageSize; }));
        QVERIFY(!browser->library()->verifiedOnly());
        QVERIFY(!browser->library()->tag());
        QVERIFY(browser->searchField()->text().isEmpty());
    }

    void scrollingLoadsTheSecondPage()
    {
        QWidget *host = m_world.window(390);
        (void)startSheet(StudyCycleLibrary::show(host, &m_world.controller()));
        StudyCycleLibrary *browser = browserIn(host);
        QVERIFY(waitUntil([&] { return browser->library()->items().size() == 20; }));
        QVERIFY(browser->library()->hasMore());
        // Jumping to the end of the list is what asks for more. The second page adds the remaining
        // 6 items to the first 20, and with 26 of 26 loaded nothing more is offered.
        browser->results()->jumpTo(browser->results()->maxExtent());
        QVERIFY(waitUntil([&] { return browser->library()->items().size() == 26; }));
        QVERIFY(!browser->library()->hasMore());
    }

    // A maker takes a cycle off: asked first, then the item leaves the list with a toast.
    void makerRemovesAnItem()
    {
        // The rights are set before the browser opens, so that the detail it loads says the item
        // can be managed. control() gives an HTTP status, and a value below 300 means the change
        // was accepted.
        QVERIFY(m_world.cycle().control(QStringLiteral("study_cycle_library"), Json{{"uploads_enabled", true}, {"can_publish", true}}) < 300);
        QWidget *host = m_world.window(1440);
        (void)startSheet(StudyCycleLibrary::show(host, &m_world.controller()));
        StudyCycleLibrary *browser = browserIn(host);
        QVERIFY(waitUntil([&] { return !browser->library()->items().isEmpty(); }));
        const LibraryItem item = browser->library()->items().first();
        browser->open(item);
        QVERIFY(waitUntil([&] { return browser->loadedDetail().has_value(); }));
        QVERIFY(browser->loadedDetail()->canManage);
        pressWidget(named(browser, "LibraryRemove"));
        CustomDialog *dialog = nullptr;
        // The confirmation is a separate dialog in the same window. Nothing may be removed until
        // its primary button is pressed.
        QVERIFY(waitUntil([&] { return (dialog = host->window()->findChild<CustomDialog *>()) != nullptr && dialog->isVisible(); }));
        snapshotWindow(m_world.host(), QStringLiteral("library-remove"));
        pressWidget(dialog->primaryButton());
        QVERIFY(m_world.waitForToast());
        QCOMPARE(m_world.toasts().first(), QStringLiteral("ok: Ciclo tirado da biblioteca."));
        QCOMPARE(browser->page(), StudyCycleLibrary::Page::browse);
        // The item has to be gone from the list already held by the browser, without the test
        // asking for a new search.
        QVERIFY(std::none_of(browser->library()->items().begin(), browser->library()->items().end(),
                             [&](const LibraryItem &i) { return i.id == item.id; }));
        // The whole body is compared here, so an extra parameter would fail too; with no note
        // given, p_note is null.
        QCOMPARE(m_world.sent(QStringLiteral("set_study_cycle_library_status")).back(),
                 (Json{{"p_id", item.id}, {"p_status", "removed"}, {"p_note", nullptr}}));
    }

    // Tags are split at commas, stripped of spaces and a leading #, and put in lower case. In the
    // first row "exatas" comes twice and is kept once, and the single letter "a" is dropped. The
    // second row keeps six of eight, and the third has nothing left once # is removed.
    void publishForm_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("tags");
        QTest::newRow("mixed") << QStringLiteral(" Exatas,#ENEM, exatas ,a,# reta final") << QStringList{"exatas", "enem", "reta final"};
        QTest::newRow("eight") << QStringLiteral("aa,bb,cc,dd,ee,ff,gg,hh") << QStringList{"aa", "bb", "cc", "dd", "ee", "ff"};
        QTest::newRow("blank") << QStringLiteral(" , # ") << QStringList{};
    }
    void publishForm()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, tags);
        QCOMPARE(LibraryPublishSheet::tagList(typed), tags);
    }

    // A student's group sent for review: the button waits for a title and a category; the
    // document goes without exam date; the reply's status picks the toast.
    void publishAsStudent()
    {
        QWidget *host = m_world.window(1440);
        StudyCycleGroup group = m_world.controller().groups().first();
        // The sheet's answer is not needed; the result is read from the toast and the request log.
        // The second flag of the access is false here and true for the maker, and it decides the
        // label of the button.
        fireAndForget(LibraryPublishSheet::show(host, LibraryAccess{true, false}, &m_world.controller(), group), "publish");
        auto *form = m_world.waitForSheet<LibraryPublishSheet>();
        QVERIFY(form);
        QCOMPARE(form->actionLabel(), QStringLiteral("Enviar para revisão"));
        // The trailing space does not count, so this title has two characters and is too short.
        named<QLineEdit>(form, "LibraryPublishTitle")->setText(QStringLiteral("ab "));
        QVERIFY(!form->button()->isEnabled());
        named<QLineEdit>(form, "LibraryPublishTitle")->setText(QStringLiteral("Meu ciclo de teste"));
        // The form may have chosen a category from the group's focus. The button has to wait only
        // where it has not.
        if (!form->category())
            QVERIFY(!form->button()->isEnabled());
        form->setCategory(LibraryCategory::escola);
        QVERIFY(form->button()->isEnabled());
        named<QLineEdit>(form, "LibraryPublishTags")->setText(QStringLiteral("Teste,#teste, escola"));
        snapshotWindow(m_world.host(), QStringLiteral("library-publish-student"));
        // Once the preview shows, the gaps stay even: every label as far over its field,
        // every part as far below the one before (the surplus of a height measured at the
        // hint's width went into the gaps).
        {
            QVERIFY(waitUntil([form] { return named(form, "LibraryPublishTagPreview")->isVisible(); }));
            QCoreApplication::processEvents();
            QList<QWidget *> shown;
            // Layout items without a widget, such as spacers, and hidden widgets are passed over,
            // so the gaps are measured between parts the student sees.
            for (int i = 0; i < form->layout()->count(); ++i)
                if (QWidget *w = form->layout()->itemAt(i)->widget(); w && w->isVisible())
                    shown << w;
            const QStringList labels{QStringLiteral("Título"), QStringLiteral("Descrição"), QStringLiteral("Categoria"),
                                     QStringLiteral("Tags (separe por vírgula, até 6)")};
            // Labels are told from other text blocks by their exact wording, so a changed label
            // must be changed in this list as well.
            const auto isLabel = [&](QWidget *w) {
                auto *t = qobject_cast<ui::TextBlockView *>(w);
                return t && labels.contains(t->text());
            };
            // Sets keep each distinct gap once, so a size of 1 means that all gaps of that kind
            // are equal, whatever their number of pixels.
            QSet<int> underLabels, betweenParts;
            for (qsizetype i = 1; i < shown.size(); ++i) {
                // bottom() of a QRect is the last row inside it, so the figure is one more than
                // the empty rows between: a part ending at 29 and one starting at 35 give 6. The
                // offset is the same for all, and the comparisons hold.
                const int gap = shown[i]->geometry().top() - shown[i - 1]->geometry().bottom();
                if (isLabel(shown[i - 1]))
                    underLabels << gap;
                else if (isLabel(shown[i]) || shown[i] == named(form, "LibraryPublishRoutine") || shown[i - 1] == named(form, "LibraryPublishRoutine"))
                    betweenParts << gap;
            }
            QCOMPARE(underLabels.size(), 1);
            QCOMPARE(betweenParts.size(), 1);
            // The larger gap has to stand before a label, so that each label visibly belongs to
            // the field under it.
            QVERIFY(*betweenParts.begin() > *underLabels.begin());
        }
        pressWidget(form->button());
        QVERIFY(m_world.waitForToast());
        QCOMPARE(m_world.toasts().first(), QStringLiteral("ok: Enviado. Ele aparece na biblioteca depois da revisão."));
        const std::vector<Json> sent = m_world.sent(QStringLiteral("submit_study_cycle_library_item"));
        QCOMPARE(sent.size(), std::size_t(1));
        // "Teste" and "#teste" become the same tag, so two tags go out for three typed.
        QCOMPARE(sent[0]["p_tags"], (Json::array({"teste", "escola"})));
        // The exam date belongs to the student and not to the shared cycle. The schedule windows
        // stay out too, because the routine switch was left off.
        QVERIFY(!sent[0]["p_file"]["group"].contains("targetDate"));
        QVERIFY(!sent[0]["p_file"].contains("windows"));
        QCOMPARE(sent[0]["p_include_routine"], Json(false));
    }

    // A maker on a phone: the sheet's own title and button, and the published toast; the
    // routine switch takes the schedule along.
    void publishAsMakerOnPhone()
    {
        QVERIFY(m_world.cycle().control(QStringLiteral("study_cycle_library"), Json{{"uploads_enabled", true}, {"can_publish", true}}) < 300);
        QWidget *host = m_world.window(390);
        StudyCycleGroup group = m_world.controller().groups().first();
        // Set on a copy of the group, to show that an ENEM focus chooses the category by itself.
        // With the title already filled in, the button is ready without any typing.
        group.focusKind = QStringLiteral("enem");
        fireAndForget(LibraryPublishSheet::show(host, LibraryAccess{true, true}, &m_world.controller(), group), "publish");
        auto *form = m_world.waitForSheet<LibraryPublishSheet>();
        QVERIFY(form);
        QCOMPARE(form->titleText(), QStringLiteral("Publicar na biblioteca"));
        QCOMPARE(form->actionLabel(), QStringLiteral("Publicar"));
        QCOMPARE(form->category(), std::optional<LibraryCategory>(LibraryCategory::enem));
        QVERIFY(form->button()->isEnabled());
        snapshotWindow(m_world.host(), QStringLiteral("library-publish-maker"));
        named<PlanningSwitchRow>(form, "LibraryPublishRoutine")->setChecked(true);
        pressWidget(form->button());
        // Two presses follow each other with no events handled by the test in between. The log
        // must hold a single submission, or the cycle would be published twice.
        pressWidget(form->button()); // a second press while sending starts nothing
        QVERIFY(m_world.waitForToast());
        QCOMPARE(m_world.toasts().first(), QStringLiteral("ok: Publicado na biblioteca."));
        const std::vector<Json> sent = m_world.sent(QStringLiteral("submit_study_cycle_library_item"));
        QCOMPARE(sent.size(), std::size_t(1));
        // Turning on the switch must reach the request; the student's test covers the same
        // parameter as false.
        QCOMPARE(sent[0]["p_include_routine"], Json(true));
        QCOMPARE(sent[0]["p_category"], Json("enem"));
    }

private:
    SheetWorld m_world;
};

KELVRA_TEST_CLASS(TestLibraryBrowser)
#include "tst_library_browser.moc"
