// The views around the conversation: the quality selector on a chat controller over the
// in-process backend (a new level stored in the student's preference, the same level and a
// dismissal doing nothing, the menu's side and alignment by look, the haptic on compact
// only) and the empty chat (the greeting by a fixed clock and profile names, one column or
// two at the 760 px line, a tile sending its prompt with the pending attachments).

#include "core/db/app_storage.h"
#include "core/user/services/user_profile_service.h"
#include "features/screens/ai/controllers/ai_chat_controller.h"
#include "features/screens/ai/services/ai_quality_store.h"
#include "features/screens/ai/widgets/ai_dropdown.h"
#include "features/screens/ai/widgets/ai_layout.h"
#include "features/screens/ai/widgets/ai_quality_selector.h"
#include "features/screens/ai/widgets/chat_empty_state.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"
#include "platform/system/haptics.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/scoped_time_zone.h"
#include "support/test_paths.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// Takes the place of the haptics backend through a ScopedSeam and counts selection clicks. The
// other two calls are swallowed, so a count of zero says nothing about them.
struct SelectionClicks final : system::Haptics {
    int clicks = 0;
    void mediumImpact() override {}
    void vibrate() override {}
    void selectionClick() override { ++clicks; }
};

// A route that is closing can still be a child of the window while its exit runs, so it is left
// out. Otherwise a count of one open menu, or of none, would depend on the animation's progress.
QList<ui::ModalRoute *> openDropdowns(QWidget *window)
{
    QList<ui::ModalRoute *> open;
    for (ui::ModalRoute *route : window->findChildren<ui::ModalRoute *>())
        if (!route->isClosing())
            open << route;
    return open;
}

// Matches the exact displayed label and returns null when no row has it. Callers that click the
// result directly rely on the label being in the menu.
AiDropdownItem *itemNamed(ui::ModalRoute *route, const QString &label)
{
    for (AiDropdownItem *item : route->content()->findChildren<AiDropdownItem *>())
        if (item->spec().label == label)
            return item;
    return nullptr;
}

// A window of a width with the chat's layout scope.
struct Window {
    QWidget window;
    explicit Window(int width, int height = 844)
    {
        // The layout is chosen from the width asked for, and the scope is in place before a
        // selector is added to the window. That way the look under test follows the number in the
        // test row.
        new AiLayoutScope(&window, aiLayoutForWidth(width));
        window.resize(width, height);
    }
    void show()
    {
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }
};

// Reads the hour and minute in the process's current time zone, so the wanted zone must be set
// before the call. Under America/Sao_Paulo, three hours behind UTC, 11:59 becomes 14:59 UTC.
QDateTime localAt(int hour, int minute)
{
    return QDateTime(QDate(2026, 3, 10), QTime(hour, minute), Qt::LocalTime).toUTC();
}

} // namespace

// Each case gets a session and a newly signed-up student from init(), and cleanup() stops the
// session again. The cases read the stored preference of that student, so none depends on a level
// chosen in another.
class TestAiChatEntryViews : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void selectorStoresANewLevel_data();
    void selectorStoresANewLevel();
    void selectorIgnoresTheSameLevelAndDismissal();
    void menuRowsMakeRoomForTheCheck();
    void greeting_data();
    void greeting();
    void columnsSwitchAtTheLine_data();
    void columnsSwitchAtTheLine();
    void aShortWindowScrolls();
    void aTileSendsItsPromptWithThePendingAttachments();

private:
    // Builds a separate controller on each call, pointed at the AI address of the running session.
    // It therefore works only after init() has started the session.
    std::unique_ptr<AiChatController> controller()
    {
        AiChatService::Options o;
        o.baseUrl = m_session.backend().aiUrl();
        return std::make_unique<AiChatController>(o);
    }

    LocalSession m_session;
    // The id of the current case's student, which is the tail of the preference key
    // "ai_quality_level_" read back by the selector cases.
    QString m_uid;
};

void TestAiChatEntryViews::initTestCase()
{
    QVERIFY(ui::loadKitFonts(test::buildDataPath(u"fonts")));
    // Motion stays on, so the cases call finishAll() on the animation driver where they need a
    // menu to be gone, instead of waiting for its exit to play.
    ui::Motion::setReduced(false);
}

void TestAiChatEntryViews::init()
{
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    m_uid = m_session.signUp(LocalSession::email("caio.ai"));
    QVERIFY(!m_uid.isEmpty());
    // The new session's preparation (profile, age, streak) runs to its end first: its profile
    // notices reach the controller as changes, which the selector cases count.
    QVERIFY(LocalSession::waitForTheGuard());
    // The store is one instance for the whole process, so a level remembered for the previous
    // student could show up in the next case. It is dropped before a controller is built.
    AiQualityStore::instance().forget();
}

void TestAiChatEntryViews::cleanup()
{
    // Running animations are brought to their end while the session is still up, so none carries
    // over into the next case.
    ui::AnimationDriver::instance().finishAll();
    m_session.stop();
}

// One row for each look: the compact app bar opens its menu below and gives one haptic click, the
// wide composer opens above and gives none. The enums travel as int and are cast back in the test,
// which keeps the columns to plain types.
void TestAiChatEntryViews::selectorStoresANewLevel_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("variant"); // AiQualitySelectorVariant
    QTest::addColumn<int>("side");    // AiDropdownSide
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("haptics");
    QTest::newRow("app bar, compact") << 390 << int(AiQualitySelectorVariant::appBar) << int(AiDropdownSide::below)
                                      << int(AiDropdownAlignment::centerLeft) << 1;
    QTest::newRow("composer, wide") << 1440 << int(AiQualitySelectorVariant::composer) << int(AiDropdownSide::above)
                                    << int(AiDropdownAlignment::centerRight) << 0;
}

void TestAiChatEntryViews::selectorStoresANewLevel()
{
    QFETCH(int, width);
    QFETCH(int, variant);
    QFETCH(int, side);
    QFETCH(int, alignment);
    QFETCH(int, haptics);
    SelectionClicks clicks;
    // The counter is declared before the seam, so it outlives it: locals are destroyed in reverse
    // order and the seam never points at a dead object.
    system::ScopedSeam<system::Haptics> seam(clicks);
    // The selector holds a raw pointer to the controller. Declaring the controller before the
    // window makes the window, and the selector inside it, go first.
    auto c = controller();
    Window w(width);
    auto *selector = new AiQualitySelector(c.get(), AiQualitySelectorVariant(variant), &w.window);
    // The app bar's title sits at the top, the composer's pill at the foot.
    const QSize hint = selector->sizeHint();
    // At width 1440 the pill is placed at x = 1180, y = 780 in a window 844 high, which leaves
    // little room beneath it for a menu.
    selector->setGeometry(variant == int(AiQualitySelectorVariant::appBar) ? QRect(QPoint(56, 12), hint)
                                                                            : QRect(QPoint(width - 260, 780), hint));
    w.show();
    // Nothing has been stored for this student yet, so the selector starts at "Auto". The
    // accessible name must end with the level too, because a screen reader gets it from there.
    QCOMPARE(selector->label(), QStringLiteral("Auto"));
    QVERIFY(selector->anchor()->accessibleName().endsWith(QStringLiteral("Auto")));

    QTest::mouseClick(selector->anchor(), Qt::LeftButton);
    // The menu does not have to be open when the click returns, so the test polls for it.
    QTRY_COMPARE(openDropdowns(&w.window).size(), 1);
    auto *route = qobject_cast<AiDropdownRoute *>(openDropdowns(&w.window).first());
    QVERIFY(route);
    QCOMPARE(int(route->placement().side), side);
    QCOMPARE(int(route->placement().alignment), alignment);
    const QList<AiDropdownItem *> items = route->content()->findChildren<AiDropdownItem *>();
    QStringList labels;
    QStringList selected;
    QStringList checked;
    // The slot must be in each row at the same width, also where no check is shown, or the labels
    // would not line up. A slot that shows the check is recognised by its non-empty accessible
    // name.
    for (AiDropdownItem *item : items) {
        labels << item->spec().label;
        if (item->spec().selected)
            selected << item->spec().label;
        auto *slot = item->findChild<QWidget *>(QStringLiteral("AiQualityCheckSlot"));
        QVERIFY(slot);
        QCOMPARE(slot->width(), AiQualitySelector::kCheckSlot);
        if (!slot->accessibleName().isEmpty())
            checked << item->spec().label;
    }
    QCOMPARE(labels, (QStringList{QStringLiteral("Auto"), QStringLiteral("Rápido"), QStringLiteral("Equilibrado"),
                                  QStringLiteral("Avançado")}));
    QCOMPARE(selected, QStringList{QStringLiteral("Auto")});
    QCOMPARE(checked, QStringList{QStringLiteral("Auto")});
    // Index 1 is "Rápido" because the label order was compared above. A failed QCOMPARE leaves the
    // function, so this line is reached only with four rows.
    QCOMPARE(*items[1]->spec().subtitle, QStringLiteral("Respostas diretas, sem enrolação."));

    // The spy starts after the menu has opened, so the single change expected below can come only
    // from the choice and not from the opening.
    QSignalSpy changes(c.get(), &AiChatController::changed);
    QTest::mouseClick(itemNamed(route, QStringLiteral("Rápido")), Qt::LeftButton);
    // Waits for the level itself, since choosing ends asynchronously. The count, the haptic and
    // the label are compared once it has arrived.
    QTRY_COMPARE(c->activeQuality().id, QStringLiteral("fast"));
    QCOMPARE(changes.size(), 1);
    QCOMPARE(clicks.clicks, haptics);
    QCOMPARE(selector->label(), QStringLiteral("Rápido"));
    QVERIFY(selector->anchor()->accessibleName().endsWith(QStringLiteral("Rápido")));
    // Kept in the student's own preference, read back from the store on disk.
    QCOMPARE(AppStorage::settings().getString(QStringLiteral("ai_quality_level_") + m_uid),
             std::optional<QString>(QStringLiteral("fast")));
    // With the remembered level dropped, load() has to go back to the stored preference. Without
    // this step it could answer from memory and the check would prove less.
    AiQualityStore::instance().forget();
    auto stored = runTask(AiQualityStore::instance().load());
    QVERIFY(stored.finished());
    QCOMPARE(stored.value(), std::optional<QString>(QStringLiteral("fast")));
}

// Opens the menu three times and ends it by the active level, by Escape and by a click outside.
// The counts are compared after the loop, so a stray change or click in one pass still shows at
// the end.
void TestAiChatEntryViews::selectorIgnoresTheSameLevelAndDismissal()
{
    SelectionClicks clicks;
    system::ScopedSeam<system::Haptics> seam(clicks);
    auto c = controller();
    Window w(390);
    auto *selector = new AiQualitySelector(c.get(), AiQualitySelectorVariant::appBar, &w.window);
    selector->setGeometry(QRect(QPoint(56, 12), selector->sizeHint()));
    w.show();
    w.window.activateWindow();
    // The Escape pass waits for the route to have focus, and a widget can have focus only in an
    // active window.
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QSignalSpy changes(c.get(), &AiChatController::changed);

    enum class How { sameLevel, escape, outside };
    for (How how : {How::sameLevel, How::escape, How::outside}) {
        bool done = false;
        // The lambda captures nothing and takes the selector and the flag as parameters.
        // Parameters are copied into the coroutine's frame, while captures would live in the
        // temporary lambda, which is gone once open() suspends.
        fireAndForget([](AiQualitySelector *s, bool *flag) -> QCoro::Task<> {
            co_await s->open();
            *flag = true;
        }(selector, &done));
        QTRY_COMPARE(openDropdowns(&w.window).size(), 1);
        ui::ModalRoute *route = openDropdowns(&w.window).first();
        // The outside click goes to (380, 800), near the bottom right corner of the 390 by 844
        // window and far from a menu hung under the app bar at the top.
        if (how == How::sameLevel)
            QTest::mouseClick(itemNamed(route, QStringLiteral("Auto")), Qt::LeftButton);
        else if (how == How::escape) {
            // Focus may reach the route after it has appeared, and a key sent earlier could miss
            // its handler.
            QTRY_VERIFY(route->hasFocus());
            QTest::keyClick(route, Qt::Key_Escape);
        }
        else
            QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(380, 800));
        // open() must return in all three endings, not just when a level is picked. Then the exit
        // animation is finished and the menu must be gone, so the next pass starts with none open.
        QTRY_VERIFY(done);
        ui::AnimationDriver::instance().finishAll();
        QTRY_VERIFY(openDropdowns(&w.window).isEmpty());
    }
    QCOMPARE(changes.size(), 0);
    QCOMPARE(clicks.clicks, 0);
    QCOMPARE(c->activeQuality().id, QStringLiteral("auto"));
    // The key must be absent, not hold "auto": picking the level already in force does not write
    // it.
    QCOMPARE(AppStorage::settings().getString(QStringLiteral("ai_quality_level_") + m_uid), std::nullopt);

    // A choice that arrives after the anchor has left the screen changes nothing either.
    bool done = false;
    fireAndForget([](AiQualitySelector *s, bool *flag) -> QCoro::Task<> {
        co_await s->open();
        *flag = true;
    }(selector, &done));
    QTRY_COMPARE(openDropdowns(&w.window).size(), 1);
    AiDropdownItem *fast = itemNamed(openDropdowns(&w.window).first(), QStringLiteral("Rápido"));
    QVERIFY(fast);
    // The selector dies while its open() is still waiting for the choice. The row is clicked
    // afterwards, so the menu has to survive its opener, and the coroutine must still run to its
    // end without using the deleted selector.
    delete selector;
    QTest::mouseClick(fast, Qt::LeftButton);
    QTRY_VERIFY(done);
    QCOMPARE(changes.size(), 0);
    QCOMPARE(c->activeQuality().id, QStringLiteral("auto"));
}

// The check of the level in force sits in a slot of its own, centred on its row, left of
// the label: the slot only fixes its size, and the row used to reserve nothing for it.
void TestAiChatEntryViews::menuRowsMakeRoomForTheCheck()
{
    auto c = controller();
    Window w(390);
    auto *selector = new AiQualitySelector(c.get(), AiQualitySelectorVariant::appBar, &w.window);
    selector->setGeometry(QRect(QPoint(56, 12), selector->sizeHint()));
    w.show();
    // The result is not awaited, because open() ends only when the menu does and the test needs
    // the menu open to measure it.
    fireAndForget(selector->open(), "quality menu");
    QTRY_COMPARE(openDropdowns(&w.window).size(), 1);
    // "Auto" is the level in force for a new student, so this is the row that carries the check.
    AiDropdownItem *active = itemNamed(openDropdowns(&w.window).first(), QStringLiteral("Auto"));
    QVERIFY(active);
    const QWidget *slot = active->findChild<QWidget *>(QStringLiteral("AiQualityCheckSlot"));
    QVERIFY(slot);
    QCOMPARE(slot->size(), QSize(AiQualitySelector::kCheckSlot, AiQualitySelector::kCheckSlot));
    QVERIFY(active->height() >= slot->height());
    // The offset is halved in integers, hence the tolerance of 1. As an example, a slot 20 high in
    // a row 51 high should sit at 15, and 14 or 16 also pass.
    QVERIFY2(std::abs(slot->y() - (active->height() - slot->height()) / 2) <= 1,
             qPrintable(QStringLiteral("slot at %1 in a row %2 high").arg(slot->y()).arg(active->height())));
    // The key event is sent straight to the route, so this case needs no active window.
    // sendEvent() delivers it before returning and does not take ownership, so the event can live
    // on the stack.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(openDropdowns(&w.window).first(), &escape);
    ui::AnimationDriver::instance().finishAll();
    QTRY_VERIFY(openDropdowns(&w.window).isEmpty());
}

// The times sit on both sides of noon and of 18:00, and midnight counts as morning. From the name
// only the first word is used: "   Ana\t Maria  " gives "Ana", the tab counting as a blank. A
// blank, empty or missing name drops the comma as well.
void TestAiChatEntryViews::greeting_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QString>("name"); // "-": no profile
    QTest::addColumn<QString>("title");
    QTest::newRow("11:59") << 11 << 59 << "Bia Souza" << "Bom dia, Bia.";
    QTest::newRow("12:00") << 12 << 0 << "Bia Souza" << "Boa tarde, Bia.";
    QTest::newRow("17:59") << 17 << 59 << "Bia" << "Boa tarde, Bia.";
    QTest::newRow("18:00") << 18 << 0 << "Bia" << "Boa noite, Bia.";
    QTest::newRow("23:59") << 23 << 59 << "Bia" << "Boa noite, Bia.";
    QTest::newRow("00:00") << 0 << 0 << "Bia" << "Bom dia, Bia.";
    QTest::newRow("leading blanks, two words") << 9 << 0 << "   Ana\t Maria  " << "Bom dia, Ana.";
    QTest::newRow("blank name") << 9 << 0 << "   " << "Bom dia.";
    QTest::newRow("empty name") << 20 << 0 << "" << "Boa noite.";
    QTest::newRow("no profile") << 13 << 0 << "-" << "Boa tarde.";
}

void TestAiChatEntryViews::greeting()
{
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(QString, name);
    QFETCH(QString, title);
    // The zone has to be set before the clock, because localAt() converts with the zone in force
    // at that moment.
    ScopedTimeZone zone("America/Sao_Paulo");
    ScopedFixedClock clock(localAt(hour, minute));
    // "-" stands for no profile at all, which is kept apart from the empty name tested in its own
    // row.
    const std::optional<QString> profile = name == u"-" ? std::nullopt : std::optional<QString>(name);
    ChatEmptyState empty([](const QString &) {}, profile);
    QCOMPARE(empty.title(), title);
}

void TestAiChatEntryViews::columnsSwitchAtTheLine_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wide");
    QTest::newRow("390") << 390 << false;
    QTest::newRow("759") << 759 << false;
    QTest::newRow("760") << 760 << true;
    QTest::newRow("1440") << 1440 << true;
}

void TestAiChatEntryViews::columnsSwitchAtTheLine()
{
    QFETCH(int, width);
    QFETCH(bool, wide);
    // A plain window without a layout scope or a layout: the view is given its size by hand and
    // must pick one or two columns from that.
    QWidget window;
    window.resize(width, 900);
    auto *empty = new ChatEmptyState([](const QString &) {}, QStringLiteral("Bia"), &window);
    empty->setGeometry(window.rect());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Lets the posted layout requests run, so the geometry read below is the final one.
    QApplication::processEvents();
    QCOMPARE(empty->isWideLayout(), wide);
    const QList<ChatSuggestionTile *> tiles = empty->tiles();
    QCOMPARE(tiles.size(), 4);
    QStringList labels;
    for (ChatSuggestionTile *t : tiles)
        labels << t->accessibleName();
    QCOMPARE(labels, (QStringList{QStringLiteral("Como estou nesta semana?"), QStringLiteral("Plano de estudo pra hoje"),
                                  QStringLiteral("Onde estou errando mais?"), QStringLiteral("Minha consistência de foco")}));
    const QRect column = empty->column()->geometry();
    QVERIFY(column.width() <= ChatEmptyState::kMaxColumn);
    const int side = wide ? 24 : 16;
    // Centred, at most 720, inside the side margins.
    const int page = empty->scrollArea()->viewport()->width();
    // QRect::right() is the last pixel inside, hence the extra 1. With a 1440 px page and a 720 px
    // column, left is 360 and right 1079, which leaves 1440 - 1079 - 1 = 360 on the other side.
    QVERIFY(std::abs(column.left() - (page - column.right() - 1)) <= 1);
    // The margins bind only on narrow pages: 390 gives 390 - 32 = 358. At 759 the cap of 720
    // applies, while at 760 the wider margins leave 712.
    QCOMPARE(column.width(), std::min(ChatEmptyState::kMaxColumn, page - 2 * side));
    if (wide) {
        // Two by two, 12 apart both ways, each (width − 12) / 2.
        QCOMPARE(tiles[0]->y(), tiles[1]->y());
        QCOMPARE(tiles[2]->y(), tiles[3]->y());
        QCOMPARE(tiles[1]->x() - tiles[0]->geometry().right() - 1, 12);
        QCOMPARE(tiles[2]->y() - tiles[0]->geometry().bottom() - 1, 12);
        // A 720 px column gives tiles of 354, and the 712 px column at the 760 line gives 350. The
        // tolerance absorbs rounding of odd widths.
        QVERIFY(std::abs(tiles[0]->width() - (column.width() - 12) / 2) <= 1);
    } else {
        // In one column each tile starts at the same x, fills the column's width and follows the
        // one above after 10 px.
        for (int i = 1; i < 4; ++i) {
            QCOMPARE(tiles[i]->x(), tiles[0]->x());
            QCOMPARE(tiles[i]->y() - tiles[i - 1]->geometry().bottom() - 1, 10);
            QCOMPARE(tiles[i]->width(), column.width());
        }
    }
}

void TestAiChatEntryViews::aShortWindowScrolls()
{
    QWidget window;
    window.resize(390, 420);
    auto *empty = new ChatEmptyState([](const QString &) {}, std::nullopt, &window);
    empty->setGeometry(window.rect());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    QVERIFY(empty->scrollArea()->verticalScrollBar()->maximum() > 0);
    // Tall enough: no scrolling, the content in the middle.
    window.resize(390, 1200);
    // No layout ties the view to the window, so it must be resized by hand after the window.
    empty->setGeometry(window.rect());
    QApplication::processEvents();
    QCOMPARE(empty->scrollArea()->verticalScrollBar()->maximum(), 0);
    const QRect column = empty->column()->geometry();
    // The space under the column, again less 1 because bottom() is the last pixel inside. It may
    // differ from the space above by 2 px at most.
    const int below = empty->scrollArea()->viewport()->height() - column.bottom() - 1;
    QVERIFY(std::abs(column.top() - below) <= 2);
}

void TestAiChatEntryViews::aTileSendsItsPromptWithThePendingAttachments()
{
    QVERIFY(m_session.setProfileColumns(Json{{"xp", 400}, {"birth_month", 1}, {"birth_year", 2008}}));
    // The columns are written on the backend first and then fetched, so the controller built next
    // starts from the refreshed profile.
    QVERIFY(runTask(UserProfileService::instance().refresh()).finished());
    auto c = controller();
    // The attachments are put on the controller, not on the view. The view's callback hands over
    // only the prompt, so their arrival in the sent message shows that sendMessage() picked them
    // up.
    c->addPendingImages({PickedCompressedImage{QByteArray("jpeg"), QStringLiteral("image/jpeg")}});
    c->addPendingQuestions({{QStringLiteral("olympiad"), QStringLiteral("7"), QStringLiteral("OBMEP 2024 · Questão 7"), {}}});
    QWidget window;
    window.resize(1024, 768);
    // A raw pointer goes into the callback while the unique_ptr keeps ownership. The window is
    // declared after the controller, so the view and its callback are destroyed first.
    AiChatController *chat = c.get();
    auto *empty = new ChatEmptyState(
        [chat](const QString &prompt) { fireAndForget(chat->sendMessage(prompt), "suggestion"); }, c->profileName(), &window);
    empty->setGeometry(window.rect());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(empty->tiles().at(1), Qt::LeftButton);
    // The message must appear before the end of loading is awaited: right after the click
    // isLoading() may still be false, and the second wait would pass too early.
    QTRY_VERIFY(!c->messages().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!c->isLoading(), 10000);
    const ChatMessage &sent = c->messages().first();
    QCOMPARE(sent.role, ChatRole::user);
    // The text sent is the tile's full prompt, which differs from the short label shown on it.
    QCOMPARE(sent.content, QStringLiteral("Monte um plano rápido de estudo para hoje com foco no que mais preciso melhorar."));
    QCOMPARE(sent.images.size(), 1);
    QCOMPARE(sent.questionAttachments.size(), 1);
    // Sending hands the attachments to the message and empties both pending lists, so the next
    // message would not carry them again.
    QVERIFY(c->pendingImages().isEmpty() && c->pendingQuestions().isEmpty());
}

// The class is defined in a .cpp with Q_OBJECT, so the .moc include that follows is needed for its
// meta-object code.
KELVRA_TEST_CLASS(TestAiChatEntryViews)

#include "tst_ai_chat_entry_views.moc"
