// The group detail over the real controllers and the engine over loopback: the summary's
// items by group shape, the group menu by library rights and state, every topic-state
// action with its procedure, block refresh and toast, the id lists of a move to the top,
// Lista ticks, the layout switch keeping filter, folds and tab, the not-found view, the
// mock exam and the struggle hint's raise, and the archive and delete confirmations.

#include "app/features/screens/study_cycle/screens/group_detail_world.h"
#include "app/features/screens/study_cycle/widgets/cycle_card_reading.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/custom_dialog.h"
#include "core/widgets/custom_dialog_button.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/screens/group_detail_layouts.h"
#include "features/screens/study_cycle/widgets/distribution_panel.h"
#include "features/screens/study_cycle/widgets/group/group_panels.h"
#include "features/screens/study_cycle/widgets/home/cycle_button.h"
#include "platform/ui/motion.h"
#include "support/coro_test.h"
#include "support/manual_animation_clock.h"
#include "support/multi_test.h"

#include <QLayout>
#include <QMenu>
#include <QSignalSpy>
#include <QScrollBar>
#include <QScrollArea>
#include <QTest>
#include <algorithm>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// Lists the class names of the widgets laid out directly in the summary column, top to bottom, so
// a test can check both presence and order. A widget of class kelvra::GroupHero comes out as
// "GroupHero", because the namespace prefix is cut off.
QStringList summaryKinds(StudyGroupDetailScreen *screen)
{
    QStringList out;
    QLayout *box = screen->summaryColumn()->layout();
    for (int i = 0; i < box->count(); ++i) {
        // A spacer or a nested layout has no widget and gives null here. isHidden() asks only
        // whether the item itself was hidden, so the answer does not depend on whether the window
        // around it is showing.
        QWidget *w = box->itemAt(i)->widget();
        if (w && !w->isHidden())
            out << QString::fromLatin1(w->metaObject()->className()).remove(QStringLiteral("kelvra::"));
    }
    return out;
}

// Keeps the menu's own order. A separator is an action too and would add an empty string, so
// comparing with a full list also fixes where separators may stand.
QStringList groupMenuTexts(QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions())
        out << a->text();
    return out;
}

// Answers the confirmation dialog over the window with its primary or secondary button.
bool answerDialog(QWidget *window, bool yes)
{
    CustomDialog *dialog = nullptr;
    // The lambda stores what it finds in dialog, so the pointer is set once the wait succeeds.
    // Visibility is part of the condition because the dialog object can exist before it is shown
    // and able to take a press.
    if (!waitUntil([&] { return (dialog = window->findChild<CustomDialog *>()) != nullptr && dialog->isVisible(); }, 5000))
        return false;
    // Both arms are cast to QWidget * so that the conditional has one type, whatever class each
    // button getter returns.
    pressWidget(yes ? static_cast<QWidget *>(dialog->primaryButton()) : static_cast<QWidget *>(dialog->secondaryButton()));
    return true;
}

// The value a task ended with (the type's default when it failed or ran out of time).
template<typename T>
T valueOf(QCoro::Task<T> task)
{
    // For a bool the fallback is false and for an optional it is empty, so QVERIFY(valueOf(...))
    // fails alike on a refusal, an error and a timeout. Use runTask directly where those cases
    // must be told apart.
    const TaskResult<T> r = runTask(std::move(task));
    return r.finished() && !r.failed() ? T(r.value()) : T{};
}

// Taps the filter chip of that label (a topic's status node can carry the same name).
bool tapChip(QWidget *root, const QString &label)
{
    // Takes the first visible chip with exactly this label and clicks its centre with a real mouse
    // event, so the chip's own press handling runs. With no match it returns false and the
    // caller's QVERIFY fails.
    for (CycleButton *chip : root->findChildren<CycleButton *>())
        if (chip->isVisible() && chip->label() == label) {
            QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
            return true;
        }
    return false;
}

// The group must have at least one subject, since first() may not be called on an empty list. The
// result is a copy that stays valid when the screen reloads its group.
StudyCycleSubject firstSubject(const StudyCycleGroup &g)
{
    return g.subjects().first();
}

} // namespace

// Each test starts the world itself, puts the group into the state it needs and only then opens
// the screen on it. The tests share m_world but no data, because the world is stopped after every
// one.
class TestGroupDetailScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, also when a failed check made
    // the test return early, so the next start() never meets a world left running.
    void cleanup() { m_world.stop(); }

    // The two lists need not cover every kind. One that is in neither, such as CoverageCard in the
    // "planned with date" row, depends on figures from the engine and is checked by a computed
    // condition in the test.
    void summaryItemsByGroupShape_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("planned with date") << "fixture" << QStringList{"GroupHero", "GroupExamCard", "CollapsiblePanel"}
                                           << QStringList{"StagePromptBanner", "DeadlinePassedBanner"};
        QTest::newRow("archived") << "archived" << QStringList{"GroupHero", "CollapsiblePanel"}
                                  << QStringList{"GroupExamCard", "CycleNowCard", "DeadlinePassedBanner", "StagePromptBanner"};
        QTest::newRow("lista") << "lista" << QStringList{"GroupHero"} << QStringList{"GroupExamCard", "CollapsiblePanel", "CoverageCard"};
        QTest::newRow("planned without date") << "undated" << QStringList{"GroupHero", "GroupExamCard"}
                                              << QStringList{"CoverageCard", "CollapsiblePanel", "CycleNowCard"};
    }
    void summaryItemsByGroupShape()
    {
        QFETCH(QString, shape);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QVERIFY(m_world.start());
        QString id = m_world.fixtureGroup();
        StudyCycleController &c = m_world.sheets().controller();
        // The archived row changes the fixture's own group, while "lista" and "undated" need a new
        // one. Either way the change is made before the screen opens, so its first build already
        // shows the final shape.
        if (shape == QLatin1String("archived")) {
            QVERIFY(valueOf(c.setGroupActive(id, false)));
        } else if (shape == QLatin1String("lista") || shape == QLatin1String("undated")) {
            // One call serves both rows, which differ only in the mode passed last. No subject is
            // added to the new group, which leaves the summary without the cards that need a plan.
            const auto made = valueOf(c.createGroup(QStringLiteral("Outro"), QStringLiteral("custom"), std::nullopt, QStringLiteral("target"),
                                                    QStringLiteral("#29B6F6"), 6, std::nullopt,
                                                    shape == QLatin1String("lista") ? StudyGroupMode::lista : StudyGroupMode::planejado));
            QVERIFY(made);
            // From here on the screen is opened on the new group; without this line both rows
            // would test the fixture's group again.
            id = *made;
        }
        StudyGroupDetailScreen *screen = m_world.open(1440, id);
        QVERIFY(screen);
        const QStringList kinds = summaryKinds(screen);
        for (const QString &k : present)
            QVERIFY2(kinds.contains(k), qPrintable(kinds.join(',')));
        for (const QString &k : absent)
            QVERIFY2(!kinds.contains(k), qPrintable(kinds.join(',')));
        // Every row lists GroupHero as present, so kinds cannot be empty once the loop above has
        // passed and first() has something to return.
        QCOMPARE(kinds.first(), QStringLiteral("GroupHero"));
        const QStringList names = accessibleNames(screen->summaryColumn());
        // Comparing two booleans checks both directions: the label must be there for the archived
        // row and must be missing in the other three.
        QCOMPARE(names.contains(QStringLiteral("Arquivado")), shape == QLatin1String("archived"));
        // A planned group with a date and a plan ratio shows the coverage card; the engine decides the ratio.
        const StudyCycleGroup g = *screen->group();
        // The expected value is worked out from the group the screen holds, so this check needs no
        // fixed ratio. A group without a plan ratio, or one past its deadline, must not have the
        // card.
        QCOMPARE(kinds.contains(QStringLiteral("CoverageCard")),
                 g.mode == StudyGroupMode::planejado && g.effectiveTargetDate && !g.deadlinePassed && g.coverage.planRatio.has_value());
        // Next block of this group, or nothing / the priority: never both.
        QVERIFY(!(kinds.contains(QStringLiteral("CycleNowCard")) && kinds.contains(QStringLiteral("StudyCyclePriorityCard"))));
        QCOMPARE(screen->appBar()->isFeatureBar(), true);
        snapshotWindow(m_world.window(), QStringLiteral("group-detail-") + shape);
    }

    // Each row gives the whole menu in order. The publisher has both rights yet gets only
    // "Publicar na biblioteca" in the place of "Enviar para a biblioteca", and an archived group
    // has "Reativar grupo" where others have "Arquivar grupo".
    void menuFollowsAccessAndState_data()
    {
        QTest::addColumn<bool>("uploads");
        QTest::addColumn<bool>("publish");
        QTest::addColumn<bool>("archived");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("no rights") << false << false << false
                                   << QStringList{"Progresso deste grupo", "Exportar grupo (.kvx)", "Arquivar grupo", "Excluir grupo"};
        QTest::newRow("uploads") << true << false << false
                                 << QStringList{"Progresso deste grupo", "Exportar grupo (.kvx)", "Enviar para a biblioteca", "Arquivar grupo", "Excluir grupo"};
        QTest::newRow("publisher") << true << true << false
                                   << QStringList{"Progresso deste grupo", "Exportar grupo (.kvx)", "Publicar na biblioteca", "Arquivar grupo", "Excluir grupo"};
        QTest::newRow("archived") << false << false << true
                                  << QStringList{"Progresso deste grupo", "Exportar grupo (.kvx)", "Reativar grupo", "Excluir grupo"};
    }
    void menuFollowsAccessAndState()
    {
        QFETCH(bool, uploads);
        QFETCH(bool, publish);
        QFETCH(bool, archived);
        QFETCH(QStringList, rows);
        QVERIFY(m_world.start());
        // The rights are set before the screen opens, so its own request for them already gets
        // these values. A result below 300 counts as success, as with HTTP status codes.
        QVERIFY(m_world.sheets().cycle().control(QStringLiteral("study_cycle_library"), Json{{"uploads_enabled", uploads}, {"can_publish", publish}})
                < 300);
        const QString id = m_world.fixtureGroup();
        if (archived)
            QVERIFY(valueOf(m_world.sheets().controller().setGroupActive(id, false)));
        StudyGroupDetailScreen *screen = m_world.open(1440, id);
        QVERIFY(screen);
        // The library rights reach the screen some time after it opens, and a menu built before
        // that would lack the library row. Without any right both flags stay false, so there would
        // be nothing to wait for.
        if (uploads || publish)
            QTRY_VERIFY(screen->libraryAccess().uploadsEnabled || screen->libraryAccess().canPublish);
        QMenu *menu = screen->makeMenu(screen);
        QCOMPARE(groupMenuTexts(menu), rows);
        // The menu was built only to read its texts and is never shown, so it is removed before
        // the next step.
        delete menu;
        // The progress row opens the dashboard on this group.
        screen->runMenuItem(StudyGroupDetailScreen::MenuItem::progress);
        const QString dashboard = QStringLiteral("/ciclo-de-estudos/dashboard?range=12&group=") + id;
        // The list is tested for emptiness first because last() may not be called on an empty one,
        // and the first tries can come before the page has opened.
        QTRY_VERIFY(!m_world.opened.isEmpty() && m_world.opened.last().location == dashboard);
    }

    // The action is stored as an int and cast back in the test. toastTail holds what follows the
    // topic's name, starting with the closing quote; only "scope off" gives the whole toast, since
    // that text names no topic.
    void topicActionsRunTheirProcedure_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("toastTail");
        QTest::newRow("known") << int(TopicAction::known) << "known" << "\" foi para revisão. A primeira é em 2 semanas.";
        QTest::newRow("relearn") << int(TopicAction::relearn) << "relearn" << "\" voltou para a fila de estudo.";
        QTest::newRow("scope on") << int(TopicAction::scopeOn) << "scope_on"
                                  << "\" voltou para antes da prova. Se não couber tudo, outro de prioridade igual ou menor sai no lugar.";
        QTest::newRow("scope off") << int(TopicAction::scopeOff) << "scope_off" << "O prazo volta a decidir.";
        QTest::newRow("archive") << int(TopicAction::archive) << "archive" << "\" saiu do ciclo. O histórico continua guardado.";
        QTest::newRow("unarchive") << int(TopicAction::unarchive) << "unarchive" << "\" voltou para o ciclo.";
        QTest::newRow("reset size") << int(TopicAction::resetSize) << "reset_size" << "\" voltou ao tamanho Médio.";
    }
    void topicActionsRunTheirProcedure()
    {
        QFETCH(int, action);
        QFETCH(QString, wire);
        QFETCH(QString, toastTail);
        QVERIFY(m_world.start());
        StudyGroupDetailScreen *screen = m_world.open(1440, m_world.fixtureGroup());
        QVERIFY(screen);
        const StudyCycleGroup g = *screen->group();
        const StudyCycleSubject s = firstSubject(g);
        // Takes the second visible topic, so the subject needs at least two of them.
        const StudyCycleTopic t = s.visibleTopics().at(1);
        // Opening the screen may already have fetched the round's blocks. Clearing the log here
        // makes the check on served() below count only what the action itself caused.
        m_world.clearLog();
        (void)runTask(screen->onTopicAction(g, s, t, TopicAction(action)));
        QVERIFY(m_world.waitForToasts(1));
        const std::vector<Json> sent = m_world.sent(QStringLiteral("set_study_topic_state"));
        // Exactly one call is allowed, so an action sent twice fails too. The check also guards
        // front(), which needs a non-empty vector.
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(readString(sent.front(), "p_topic_id"), t.id);
        QCOMPARE(readString(sent.front(), "p_action"), wire);
        // The round may have changed: the blocks are fetched again before the toast.
        QVERIFY(m_world.served().contains(QStringLiteral("get_study_cycle_round_blocks")));
        // For a topic named X the "unarchive" row gives "X" voltou para o ciclo. with the name in
        // quotes: the opening quote is added here and the closing one comes with the tail. The
        // scope_off toast is compared as it stands.
        const QString expected = wire == QLatin1String("scope_off") ? toastTail : QLatin1Char('"') + t.name + toastTail;
        QCOMPARE(m_world.toastTexts(), QStringList{expected});
    }

    // A notification that brings nothing new leaves every view in place, and a write under
    // way turns the buttons off in place: no card, header or tile is built again for it.
    void notificationsKeepWhatDidNotChange()
    {
        QVERIFY(m_world.start());
        StudyGroupDetailScreen *screen = m_world.open(1440, m_world.fixtureGroup());
        QVERIFY(screen);
        // Collects the summary items, sections, headers and tiles as pointers, in order. Two equal
        // lists mean that the same widgets still stand in the same places, which comparing texts
        // could not show. topicTiles() also builds tiles that a section has put off, so the first
        // call leaves none pending.
        const auto views = [&] {
            QList<QWidget *> out;
            QLayout *summary = screen->summaryColumn()->layout();
            for (int i = 0; i < summary->count(); ++i)
                out << summary->itemAt(i)->widget();
            for (SubjectSection *section : screen->sections()) {
                out << section << section->header();
                for (TopicTile *tile : section->topicTiles())
                    out << tile;
            }
            return out;
        };
        // Searches the column anew on each call, so comparing its result with button shows that
        // the button was kept and not replaced by another with the same label.
        const auto addSubject = [&]() -> CycleButton * {
            for (CycleButton *b : screen->structureColumn()->findChildren<CycleButton *>())
                if (b->label() == QStringLiteral("Matéria"))
                    return b;
            return nullptr;
        };
        const QList<QWidget *> before = views();
        // Guards against an empty pass: two lists with hardly anything in them would compare equal
        // and prove nothing.
        QVERIFY(before.size() > 10);
        CycleButton *const button = addSubject();
        QVERIFY(button && button->isEnabled());

        // The signals are emitted by hand with no change behind them, and the event loop then gets
        // a turn so that any refresh they queued has run before the comparison.
        Q_EMIT screen->cycleController()->changed();
        Q_EMIT screen->blockController()->changed();
        QCoreApplication::processEvents();
        // Equal pointers alone would not reveal tiles that were made and thrown away again, so
        // each section must also report that it made none.
        QCOMPARE(views(), before);
        for (SubjectSection *section : screen->sections())
            QCOMPARE(section->tilesMade(), 0);

        // While a write runs the same buttons are off; afterwards they are on again.
        // (the subjects sent again in their own order, so that nothing moves)
        QVERIFY(m_world.sheets().cycle().delayProcedure(QStringLiteral("reorder_study_cycle_nodes"), 400));
        QStringList order;
        for (const StudyCycleSubject &s : screen->group()->subjects())
            order << s.id;
        // startTask returns while the write is still running, where runTask would wait for its end
        // and leave no busy phase to look at. The result object is asked for finished() further
        // down.
        TaskResult<bool> write = startTask(screen->cycleController()->reorderSubjects(order));
        QVERIFY(waitUntil([&] { return screen->cycleController()->busy(); }, 5000));
        QCOMPARE(addSubject(), button);
        QVERIFY(!button->isEnabled());
        // Looked up again during the write and then searched for in the earlier list, which shows
        // that the tile was disabled in place.
        TopicTile *tile = screen->sections().first()->topicTiles().first();
        QVERIFY(before.contains(tile));
        QVERIFY(tile->studyButton() && !tile->studyButton()->isEnabled());
        QVERIFY(waitUntil([&] { return write.finished(); }, 10000));
        // The task's end and the controller's busy flag are waited for separately, so the test
        // does not rely on which of them comes first.
        QTRY_VERIFY(!screen->cycleController()->busy());
        QCOMPARE(addSubject(), button);
        QVERIFY(button->isEnabled());
    }

    // The folded distribution is built when its panel first opens, and stays open with its
    // figures across a notification.
    void distributionBuiltWhenOpened()
    {
        QVERIFY(m_world.start());
        StudyGroupDetailScreen *screen = m_world.open(1440, m_world.fixtureGroup());
        QVERIFY(screen);
        auto *panel = screen->summaryColumn()->findChild<CollapsiblePanel *>();
        QVERIFY(panel && !panel->isOpen());
        // Null content on a closed panel is the proof that nothing was built ahead of the first
        // opening.
        QVERIFY(!panel->content());
        panel->toggle();
        QVERIFY(panel->isOpen());
        // The cast gives null when the content is missing or of another class, so the next check
        // covers both.
        auto *distribution = qobject_cast<DistributionPanel *>(panel->content());
        QVERIFY(distribution);
        QTRY_VERIFY(distribution->isVisible());
        Q_EMIT screen->cycleController()->changed();
        QCoreApplication::processEvents();
        // The same panel and the same content pointer must survive the notification. A rebuilt
        // panel would start closed and lose what the user had opened.
        QCOMPARE(screen->summaryColumn()->findChild<CollapsiblePanel *>(), panel);
        QCOMPARE(panel->content(), distribution);
        QVERIFY(panel->isOpen() && distribution->isVisible());
        panel->toggle();
        // The content is used after the panel was closed again, so closing must hide it and not
        // delete it.
        QVERIFY(!distribution->isVisible());
    }

    // The procedure gets the complete new order and not just the moved id. With topics a, b, c, d
    // a move of c to the top must send c, a, b, d.
    void moveToTopSendsEveryListedTopic()
    {
        QVERIFY(m_world.start());
        StudyGroupDetailScreen *screen = m_world.open(1440, m_world.fixtureGroup());
        QVERIFY(screen);
        const StudyCycleGroup g = *screen->group();
        const StudyCycleSubject s = firstSubject(g);
        // The tiles offer the move on every topic but the first.
        SubjectSection *section = screen->sections().first();
        const QList<TopicTile *> tiles = section->topicTiles();
        // There is one tile for each visible topic, while the ids sent later come from all the
        // subject's topics.
        QCOMPARE(tiles.size(), s.visibleTopics().size());
        for (qsizetype i = 0; i < tiles.size(); ++i) {
            // Any row with the move sets the flag. It must stay false for tile 0, which is already
            // at the top, and be true for every other tile. The trail marks its ends by the same
            // index, so a lone tile would be both first and last.
            bool offered = false;
            for (const TopicMenuRow &row : tiles.at(i)->menuRows())
                offered = offered || row.action == TopicAction::moveTop;
            QCOMPARE(offered, i > 0);
            QCOMPARE(tiles.at(i)->trail()->isFirst(), i == 0);
            QCOMPARE(tiles.at(i)->trail()->isLast(), i == tiles.size() - 1);
        }
        // Read from topics and not from visibleTopics(), so a topic without a tile must be among
        // the ids too.
        QStringList before;
        for (const StudyCycleTopic &t : s.topics)
            before << t.id;
        // Needs at least three topics. Taking one from the middle shows that those before it and
        // those after it keep their order.
        const StudyCycleTopic third = s.topics.at(2);
        m_world.clearLog();
        (void)runTask(screen->onTopicAction(g, s, third, TopicAction::moveTop));
        QVERIFY(m_world.waitForToasts(1));
        const std::vector<Json> sent = m_world.sent(QStringLiteral("reorder_study_cycle_nodes"));
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(readString(sent.front(), "p_kind"), QStringLiteral("topic"));
        const QStringList ids = readStringList(sent.front(), "p_ids");
        // Starts with the moved topic and then takes the old order without it, so its id appears
        // once and no other is lost.
        QStringList expected{third.id};
        for (const QString &id : before)
            if (id != third.id)
                expected << id;
        QCOMPARE(ids, expected);
        QCOMPARE(m_world.toastTexts(), QStringList{QLatin1Char('"') + third.name + QStringLiteral("\" agora é o primeiro.")});
        // The new order is on screen: the moved topic leads the trail.
        QTRY_COMPARE(screen->sections().first()->topicTiles().first()->input().topic.id, third.id);
    }

    // In a lista group a tick is a plain topic write: it sends "done" and updates the summary,
    // with no fetch of the round's blocks and no toast.
    void listItemsTickWithoutBlockRefresh()
    {
        QVERIFY(m_world.start());
        const auto made = valueOf(m_world.sheets().controller().createGroup(QStringLiteral("Pendências"), QStringLiteral("custom"), std::nullopt,
                                                                            QStringLiteral("target"), QStringLiteral("#4CAF50"), 6, std::nullopt,
                                                                            StudyGroupMode::lista));
        QVERIFY(made);
        const auto subject = valueOf(m_world.sheets().controller().saveSubject(*made, QStringLiteral("Escola"), std::nullopt, std::nullopt));
        QVERIFY(subject);
        QVERIFY(valueOf(m_world.sheets().controller().bulkAddTopics(*subject, {QStringLiteral("Trabalho de história"), QStringLiteral("Ler o livro")},
                                                                     std::nullopt, std::nullopt)));
        // A width of 390 gives the phone layout, whose second tab carries the number of topics in
        // its label: two were added, so it reads "Conteúdos · 2".
        StudyGroupDetailScreen *screen = m_world.open(390, *made);
        QVERIFY(screen);
        QTRY_VERIFY(screen->phoneLayout());
        QCOMPARE(screen->phoneLayout()->tabs()->label(1), QStringLiteral("Conteúdos · 2"));
        screen->phoneLayout()->setTab(1);
        QList<ListItemTile *> items;
        // The assignment inside the retried expression leaves items holding the list from the try
        // that found both tiles, so the lines below can use it.
        QTRY_COMPARE((items = screen->sections().first()->listTiles()).size(), 2);
        QCOMPARE(items.first()->menuRows().size(), 3);
        m_world.clearLog();
        pressWidget(items.first()->checkBox());
        QTRY_COMPARE(m_world.sent(QStringLiteral("set_study_topic_state")).size(), size_t(1));
        QCOMPARE(readString(m_world.sent(QStringLiteral("set_study_topic_state")).front(), "p_action"), QStringLiteral("done"));
        // The group is read from the screen on every try, since a copy taken before the press
        // would keep its old count of 0.
        QTRY_VERIFY(screen->group()->listDone() == 1);
        // The absence is checked only after the tick has reached the group. Right after the press
        // it would show little, as a fetch might still have been on its way.
        QVERIFY(!m_world.served().contains(QStringLiteral("get_study_cycle_round_blocks")));
        QVERIFY(m_world.toasts.isEmpty());
        QTRY_COMPARE(accessibleNames(screen->summaryColumn()).contains(QStringLiteral("1 de 2 feitos")), true);
        snapshotWindow(m_world.window(), QStringLiteral("group-detail-list"));
    }

    // Filter, folds and tab have to live in the screen and not in either layout, because crossing
    // the width limit replaces the desktop view with the phone view and back.
    void layoutSwitchKeepsFilterFoldsAndTab()
    {
        QVERIFY(m_world.start());
        StudyGroupDetailScreen *screen = m_world.open(1440, m_world.fixtureGroup());
        QVERIFY(screen);
        QVERIFY(screen->desktopLayout() || qobject_cast<ResponsiveSection *>(screen->bodyContent()));
        QTRY_VERIFY(screen->bodyContent()->findChild<GroupDetailDesktop *>());
        const StudyCycleGroup g = *screen->group();
        // Folds the second subject, so the group needs at least two.
        const QString folded = g.subjects().at(1).id;
        screen->setFilter(TopicFilter::progress);
        screen->setFilter(TopicFilter::all);
        screen->toggleFold(folded);
        QVERIFY(tapChip(screen->structureColumn(), QStringLiteral("Dominados")));
        QCOMPARE(screen->filter(), TopicFilter::mastered);
        // The filter goes back to all between the taps, so the value read after each tap can only
        // come from that chip.
        screen->setFilter(TopicFilter::all);
        QVERIFY(tapChip(screen->structureColumn(), QStringLiteral("Nesta rodada")));
        const TopicFilter chosen = screen->filter();
        QCOMPARE(chosen, TopicFilter::round);
        // Narrower than 1100 of available width: the tabs, with the same filter and folds.
        m_world.window()->resize(1000, 768);
        QTRY_VERIFY(screen->bodyContent() && screen->bodyContent()->findChild<GroupDetailPhone *>());
        // The phone view is looked up after the switch and used only until the next resize, which
        // may destroy it. The last check finds it again for the same reason.
        GroupDetailPhone *phone = screen->bodyContent()->findChild<GroupDetailPhone *>();
        QCOMPARE(screen->filter(), chosen);
        QVERIFY(screen->collapsed().contains(folded));
        QCOMPARE(phone->tabs()->label(1), groupContentsTabLabel(g.topicsCount()));
        phone->setTab(1);
        // The tab picked in the view must reach the screen, which is what lets a later phone view
        // open on it.
        QCOMPARE(screen->mobileTab(), 1);
        QVERIFY(screen->structureColumn()->isVisible());
        // And back: two columns again, the folds still there; the tab is remembered for the next phone layout.
        m_world.window()->resize(1440, 900);
        QTRY_VERIFY(screen->bodyContent()->findChild<GroupDetailDesktop *>());
        QVERIFY(screen->collapsed().contains(folded));
        QCOMPARE(screen->filter(), chosen);
        // A second narrow width forces another switch to the phone view, which must open on tab 1
        // without being told to.
        m_world.window()->resize(900, 768);
        QTRY_VERIFY(screen->bodyContent()->findChild<GroupDetailPhone *>());
        QCOMPARE(screen->bodyContent()->findChild<GroupDetailPhone *>()->tabs()->current(), 1);
    }

    void notFoundFromALinkAndAfterADeleteElsewhere()
    {
        QVERIFY(m_world.start());
        // No group has this id, so the screen must settle on the not-found view, without menu rows
        // or bar actions that would need a group.
        StudyGroupDetailScreen *screen = m_world.open(1440, QStringLiteral("nao-existe"), 0, false);
        QVERIFY(screen);
        QTRY_VERIFY(qobject_cast<GroupNotFound *>(screen->bodyContent()));
        QVERIFY(screen->menuItems().isEmpty());
        QVERIFY(screen->appBar()->desktopActionButtons().isEmpty());
        QVERIFY(accessibleNames(screen).contains(QStringLiteral("Grupo não encontrado")));
        QVERIFY(tapControl(screen, QStringLiteral("Voltar ao ciclo")));
        // Leaving destroys the screen, so the old pointer must not be used again; it is given a
        // new value in the second half.
        QTRY_VERIFY(!m_world.window()->findChild<StudyGroupDetailScreen *>());
        // The second half starts from a new world. cleanup() then stops that second one.
        m_world.stop();

        QVERIFY(m_world.start());
        const QString id = m_world.fixtureGroup();
        screen = m_world.open(1440, id);
        QVERIFY(screen);
        // Shows that the group was on screen first, so the not-found view at the end can only come
        // from the delete.
        QVERIFY(!qobject_cast<GroupNotFound *>(screen->bodyContent()));
        // Another controller (another screen) deletes the group: this one shows the not-found view.
        QVERIFY(valueOf(m_world.sheets().controller().deleteGroup(id)));
        QTRY_VERIFY(qobject_cast<GroupNotFound *>(screen->bodyContent()));
    }

    // Covers both actions with both answers. The cancelled rows matter as much as the others: they
    // show that nothing is sent before the user agrees.
    void archiveAndDeleteAskFirst_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::addColumn<bool>("yes");
        QTest::newRow("archive, cancelled") << false << false;
        QTest::newRow("archive") << false << true;
        QTest::newRow("delete, cancelled") << true << false;
        QTest::newRow("delete") << true << true;
    }
    void archiveAndDeleteAskFirst()
    {
        QFETCH(bool, remove);
        QFETCH(bool, yes);
        QVERIFY(m_world.start());
        const QString id = m_world.fixtureGroup();
        StudyGroupDetailScreen *screen = m_world.open(1440, id);
        QVERIFY(screen);
        m_world.clearLog();
        // The menu item returns while the dialog is still waiting for an answer, which lets the
        // next line find it and press a button.
        screen->runMenuItem(remove ? StudyGroupDetailScreen::MenuItem::remove : StudyGroupDetailScreen::MenuItem::archive);
        QVERIFY(answerDialog(m_world.window(), yes));
        const QString procedure = remove ? QStringLiteral("delete_study_group") : QStringLiteral("set_study_group_active");
        if (!yes) {
            // After a cancel the dialog may be deleted or only hidden; both count as closed.
            QTRY_VERIFY(!m_world.window()->findChild<CustomDialog *>() || !m_world.window()->findChild<CustomDialog *>()->isVisible());
            QVERIFY(m_world.sent(procedure).empty());
            // A cancel must leave the screen open, unlike the confirmed rows, where it closes.
            QVERIFY(m_world.window()->findChild<StudyGroupDetailScreen *>());
            return;
        }
        // Waits for the count to be exactly one, so front() on the next line has an element to
        // read.
        QTRY_COMPARE(m_world.sent(procedure).size(), size_t(1));
        QCOMPARE(readString(m_world.sent(procedure).front(), "p_group_id"), id);
        // The screen closes; the toast stays over the page below.
        QTRY_VERIFY(!m_world.window()->findChild<StudyGroupDetailScreen *>());
        QVERIFY(m_world.waitForToasts(1));
        QCOMPARE(m_world.toastTexts(), QStringList{remove ? QStringLiteral("Grupo excluído.") : QStringLiteral("Grupo arquivado.")});
    }

    // Two quick actions of the summary on a group made without a date: switching on the mock exam,
    // and raising a subject's difficulty from the struggle hint.
    void quickExamAndStruggleRaise()
    {
        QVERIFY(m_world.start());
        StudyCycleController &c = m_world.sheets().controller();
        const auto undated = valueOf(c.createGroup(QStringLiteral("Vestibular"), QStringLiteral("custom"), std::nullopt, QStringLiteral("target"),
                                                   QStringLiteral("#29B6F6"), 6, std::nullopt));
        QVERIFY(undated);
        StudyGroupDetailScreen *screen = m_world.open(1440, *undated);
        QVERIFY(screen);
        m_world.clearLog();
        QVERIFY(tapControl(screen->summaryColumn(), QStringLiteral("Ligar · 3h")));
        QVERIFY(m_world.waitForToasts(1));
        QCOMPARE(m_world.toastTexts(), QStringList{QStringLiteral("Simulado ligado: sábado, 3h, a cada 2 semanas. Ele entra sozinho na rodada.")});
        // The toast has already appeared, so the request it reports is in the log and front() is
        // valid. Weekday 6 goes with "sábado" in the toast, and 180 minutes are the 3h on the
        // button.
        const Json exam = m_world.sent(QStringLiteral("set_study_exam_event")).front();
        QCOMPARE(readInt(exam, "p_weekday"), 6);
        QCOMPARE(readInt(exam, "p_minutes"), 180);
        QCOMPARE(readString(exam, "p_frequency"), commitmentFrequencyWire(CommitmentFrequency::biweekly));
        QTRY_VERIFY(accessibleNames(screen->summaryColumn()).contains(QStringLiteral("Simulado  Sábado · 3h · a cada 2 semanas")));

        // The raise of a subject already at 10 saves 10 again, then dismisses the hint.
        const auto subject = valueOf(c.saveSubject(*undated, QStringLiteral("Química"), 6, 10));
        QVERIFY(subject);
        // The subject was saved through another controller, so the screen has to take up the
        // change first; first() below needs the list to be filled.
        QTRY_VERIFY(screen->group() && !screen->group()->subjects().isEmpty());
        // The exam's toast is still in the list. Left there, it would satisfy the wait for one
        // toast at once and add a second text to the comparison at the end.
        m_world.toasts.clear();
        m_world.clearLog();
        (void)runTask(screen->raiseDifficulty(*screen->group(), screen->group()->subjects().first()));
        QVERIFY(m_world.waitForToasts(1));
        QCOMPARE(readInt(m_world.sent(QStringLiteral("upsert_study_group_subject")).front(), "p_difficulty"), 10);
        QCOMPARE(m_world.sent(QStringLiteral("dismiss_study_difficulty_hint")).size(), size_t(1));
        QCOMPARE(m_world.toastTexts(), QStringList{QStringLiteral("Química subiu para dificuldade 10 e ganha mais tempo.")});
    }

private:
    // One world serves the whole class. Anything kept from it, such as a screen pointer or a group
    // id, is good only until the next stop().
    GroupDetailWorld m_world;
};

// The structure column of a large group builds its tiles a section at a time.
class TestGroupDetailLazySections : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        // One test here works on bare sections and never starts the world, so stop() depends on
        // the flag that openLargeGroup sets.
        if (m_started)
            m_world.stop();
        m_started = false;
    }

    // A large group: the first screenful of sections comes with its tiles, the rest stand
    // in with blanks of about their height and build theirs one per turn of the event loop,
    // ending with every section as an eager build would have made it.
    void largeGroupBuildsTheSectionsBelowLater()
    {
        StudyCycleGroup group;
        QWidget window;
        StudyGroupDetailScreen *screen = nullptr;
        openLargeGroup(group, window, screen);
        // A failed QVERIFY inside the helper returns only from the helper. Without this check the
        // test would go on with a null screen.
        if (QTest::currentTestFailed())
            return;
        QList<SubjectSection *> sections = screen->sections();
        QCOMPARE(sections.size(), group.subjects().size());
        QVERIFY(!sections.first()->tilesDeferred());
        QVERIFY(sections.last()->tilesDeferred());
        // Uses findChildren and not topicTiles(), because asking a deferred section for its tiles
        // would build them and spoil the check.
        QVERIFY(sections.last()->findChildren<TopicTile *>().isEmpty());
        // The deferred sections sit below the first screen.
        for (SubjectSection *s : sections)
            if (s->tilesDeferred())
                QVERIFY(s->y() > 900);
        // The blanks' heights must be noted before the event loop runs again, as the first idle
        // step starts to replace them with tiles.
        QHash<SubjectSection *, int> estimated;
        for (SubjectSection *s : sections)
            if (s->tilesDeferred())
                estimated.insert(s, s->height());

        QTRY_VERIFY(std::none_of(sections.begin(), sections.end(), [](SubjectSection *s) { return s->tilesDeferred(); }));
        // The last tiles may have left layout requests in the queue. Sending them now gives every
        // section its final height before it is measured.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QList<StudyCycleSubject> subjects = group.subjects();
        // Each section must hold one tile for each visible topic, however it was built. A blank
        // may be off by a tenth of the built height: for 500 built, 540 estimated passes (400 <=
        // 500) and 560 fails (600 > 500). A worse guess would make the content jump while
        // scrolling.
        for (qsizetype i = 0; i < sections.size(); ++i) {
            SubjectSection *s = sections.at(i);
            QVERIFY(s->isVisible());
            QCOMPARE(s->findChildren<TopicTile *>().size(), subjects.at(i).visibleTopics().size());
            // The blank's height was close to the built tiles'.
            if (estimated.contains(s))
                QVERIFY2(qAbs(estimated.value(s) - s->height()) * 10 <= s->height(),
                         qPrintable(QStringLiteral("%1 estimated, %2 built").arg(estimated.value(s)).arg(s->height())));
        }
        // Built later at the scale they were made at: a deferred section is as tall as an
        // eager one of the same shape.
        QCOMPARE(sections.last()->height(), sections.at(1)->height());
        // Deleting the child takes it out of the window, so the window's destructor does not
        // delete it a second time.
        delete screen;
    }

    // Asking a deferred section for its tiles builds them; opening a folded one shows them
    // at once.
    void deferredSectionBuildsWhenAsked()
    {
        // The window is never shown and no event loop runs, so what gets built here comes from the
        // calls themselves and not from an idle step. It also owns both sections and deletes them
        // at the end.
        QWidget window;
        window.resize(1440, 900);
        StudyCycleGroup g;
        g.mode = StudyGroupMode::rodizio;
        StudyCycleSubject subject;
        subject.id = QStringLiteral("s1");
        subject.name = QStringLiteral("Física");
        for (int i = 0; i < 4; ++i) {
            StudyCycleTopic t;
            t.id = QStringLiteral("t%1").arg(i);
            t.name = QStringLiteral("Conteúdo %1").arg(i);
            subject.topics.append(t);
        }
        // With these values the section starts with its tiles deferred although it is not folded.
        SubjectSectionInput in{g, subject, TopicFilter::all, {}, false, false, true};
        auto *section = new SubjectSection(Responsive(&window), in, {}, &window);
        QVERIFY(section->tilesDeferred());
        QVERIFY(section->findChildren<TopicTile *>().isEmpty());
        // This call does the building: the same section had no tile before it and is no longer
        // deferred after it.
        const QList<TopicTile *> tiles = section->topicTiles();
        QCOMPARE(tiles.size(), 4);
        QVERIFY(!section->tilesDeferred());
        QCOMPARE(tiles.first()->input().topic.id, QStringLiteral("t0"));
        // Tiles built late still have to know their place, so the first and the last carry their
        // flags as in an eager build.
        QVERIFY(tiles.first()->input().isFirst);
        QVERIFY(tiles.last()->input().isLast);

        in.folded = true;
        auto *folded = new SubjectSection(Responsive(&window), in, {}, &window);
        QVERIFY(folded->tilesDeferred());
        in.folded = false;
        // The same input with the fold opened. Its tiles must exist when setData returns, as the
        // user would otherwise open a section onto a blank.
        folded->setData(in, {});
        QVERIFY(!folded->tilesDeferred());
        QCOMPARE(folded->findChildren<TopicTile *>().size(), 4);
    }

    // A scroll builds the deferred sections it comes near before the frame shows them,
    // ahead of the idle steps; those far from the viewport still wait for theirs.
    void scrollBuildsTheSectionsItReaches()
    {
        StudyCycleGroup group;
        QWidget window;
        StudyGroupDetailScreen *screen = nullptr;
        openLargeGroup(group, window, screen);
        if (QTest::currentTestFailed())
            return;
        auto *desk = screen->bodyContent()->findChild<GroupDetailDesktop *>();
        QVERIFY(desk);
        QScrollBar *bar = desk->structureScroll()->verticalScrollBar();
        const QList<SubjectSection *> sections = screen->sections();
        // With at least 20 sections this one is far from both ends: for 20 it is index 10. It
        // therefore stays out of reach both at the top and after a jump to the bottom.
        const qsizetype middle = sections.size() / 2;
        QVERIFY(sections.last()->tilesDeferred());
        QVERIFY(sections.at(middle)->tilesDeferred());
        // No event is handled in between: only the scroll can have built them.
        bar->setValue(bar->maximum());
        // setValue() notifies its listeners before it returns, so the section must be built by now
        // although no event has been handled.
        QVERIFY(!sections.last()->tilesDeferred());
        QCOMPARE(sections.last()->findChildren<TopicTile *>().size(), group.subjects().last().visibleTopics().size());
        // The jump passed over the middle without stopping there, so that section must still be
        // waiting; building all sections on a scroll would fail here.
        QVERIFY(sections.at(middle)->tilesDeferred());
        // The section's top in the coordinates of the scrolled widget is the bar value that brings
        // it to the top of the viewport.
        bar->setValue(sections.at(middle)->mapTo(desk->structureScroll()->widget(), QPoint(0, 0)).y());
        QVERIFY(!sections.at(middle)->tilesDeferred());
        delete screen;
    }

private:
    // The large fixture's biggest group on a desktop window, laid out, its idle builds not
    // yet run.
    void openLargeGroup(StudyCycleGroup &group, QWidget &window, StudyGroupDetailScreen *&screen)
    {
        QVERIFY(m_world.start());
        // Set as soon as the world runs, so cleanup() stops it even if a later check in this
        // helper fails.
        m_started = true;
        // The large data must be in place before the controller loads, or held would keep the
        // state from before it.
        QVERIFY(m_world.sheets().cycle().buildFixture(QStringLiteral("large")));
        StudyCycleController &held = m_world.sheets().controller();
        QVERIFY(!runTask(held.load(true)).failed());
        QVERIFY(held.state());
        // The list is kept in a local so that the iterator found below stays valid while it is
        // read.
        const QList<StudyCycleGroup> groups = held.state()->groups;
        // Compares by number of subjects; among equals the first wins. An empty list gives end(),
        // which is checked before it is dereferenced.
        const auto largest = std::max_element(groups.begin(), groups.end(), [](const StudyCycleGroup &a, const StudyCycleGroup &b) {
            return a.subjects().size() < b.subjects().size();
        });
        QVERIFY(largest != groups.end());
        group = *largest;
        // With too few subjects all sections could fit near the first screen and none would be
        // deferred, so the tests would have nothing to show.
        QVERIFY2(group.subjects().size() >= 20, qPrintable(QString::number(group.subjects().size())));
        window.resize(1440, 900);
        window.show();
        // This wait runs the event loop, so it has to come before the screen is made; afterwards
        // it would give the idle builds their turns.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        screen = new StudyGroupDetailScreen(group.id, &window);
        // The window has no layout of its own to size the screen, so the geometry is set by hand
        // to fill its 1440 by 900.
        screen->setGeometry(0, 0, 1440, 900);
        screen->show();
        // Sends only the pending layout requests. Processing all events would also let idle steps
        // build tiles, and the tests need those still outstanding.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }

    GroupDetailWorld m_world;
    // True while m_world is running; set by openLargeGroup and cleared by cleanup().
    bool m_started = false;
};

// The phone layout's two tabs: a press makes its tab current at once and slides the
// indicator there on the animation clock; a tab set from outside moves it at once.
class TestGroupDetailTabs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pressSlidesTheIndicator()
    {
        // The reduced-motion setting is shared by the whole process, so its value is kept and put
        // back at the end. It is turned off here because the test needs a slide with a middle.
        const bool reduced = ui::Motion::reduced();
        ui::Motion::setReduced(false);
        {
            // Time for animations moves only when the test calls advance(), so the halfway
            // position does not depend on how fast the machine is. The inner block ends the
            // clock's life before the setting is put back.
            test::ManualAnimationClock clock;
            QWidget host;
            host.resize(390, 60);
            auto *tabs = new GroupDetailTabs(Responsive(&host), QColor(Qt::white), &host);
            tabs->setGeometry(0, 0, 390, 48);
            host.show();
            QVERIFY(QTest::qWaitForWindowExposed(&host));
            QSignalSpy changed(tabs, &GroupDetailTabs::currentChanged);
            // Read after the window is exposed, when the tabs have their places. It is the
            // starting point of the slide and the expected end of the move back.
            const QRectF under0 = tabs->indicator();
            QTest::mouseClick(tabs->tab(1), Qt::LeftButton);
            QCOMPARE(tabs->current(), 1);
            QCOMPARE(changed.count(), 1);
            QCOMPARE(tabs->indicator(), under0); // the move has not started ticking yet
            // 150 lands within the slide, and a further 1000 is more than enough to finish it. The
            // halfway position must lie strictly between the two ends, which a jump would not
            // satisfy.
            clock.advance(150);
            const QRectF halfway = tabs->indicator();
            clock.advance(1000);
            const QRectF under1 = tabs->indicator();
            // The indicator's centre has to be past the right edge of the first tab, so a slide
            // that stops short fails.
            QVERIFY(under1.center().x() > tabs->tab(0)->geometry().right());
            QVERIFY(halfway.left() > under0.left() && halfway.left() < under1.left());
            // Still one signal: the change is announced by the press and not again when the slide
            // ends.
            QCOMPARE(changed.count(), 1);
            tabs->setCurrent(0);
            // The clock is not advanced after setCurrent(0), so the indicator can only be back
            // under the first tab if it moved without an animation. The signal is emitted for this
            // change as well.
            QCOMPARE(tabs->indicator(), under0);
            QCOMPARE(changed.count(), 2);
        }
        ui::Motion::setReduced(reduced);
    }
};

// The classes with Q_OBJECT are defined in this .cpp, so the moc output is included last, after
// the definitions it needs.
KELVRA_TEST_CLASS(TestGroupDetailScreen)
KELVRA_TEST_CLASS(TestGroupDetailTabs)
KELVRA_TEST_CLASS(TestGroupDetailLazySections)
#include "tst_group_detail_screen.moc"
