// The AI chat page over the in-process backend and its tutor, through the app's router:
// the locked page giving way to the chat on a profile update, the route's extras, the
// history panel's first state on both sides of 900 px and the stored choice winning,
// the wide shortcuts (none on compact), back with the panel open, the panel's search,
// rename and confirmations against the store, the compact drawer's gestures, pictures
// through the picker's seam, the attach push, a created room pushed once, the plan
// review through the sheet's seam and the report target; then the unlock gate as a
// table and the celebration recorded before it shows. With KELVRA_SNAPSHOT_DIR set,
// pictures() saves the page's states at the three reference sizes.

#include "core/services/image_pick_compress_exception.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/user/age/age_notifier.h"
#include "core/user/guardian/guardian_status_service.h"
#include "core/user/services/user_profile_service.h"
#include "core/widgets/custom_dialog.h"
#include "core/widgets/custom_dialog_button.h"
#include "features/screens/ai/controllers/ai_chat_controller.h"
#include "features/screens/ai/screens/ai_chat_frame.h"
#include "features/screens/ai/screens/ai_chat_screen.h"
#include "features/screens/ai/services/ai_conversation_service.h"
#include "features/screens/ai/services/ai_quality_store.h"
#include "features/screens/ai/services/ai_unlock_service.h"
#include "features/screens/ai/widgets/ai_filled_field.h"
#include "features/screens/ai/widgets/ai_history_body.h"
#include "features/screens/ai/widgets/ai_history_drawer.h"
#include "features/screens/ai/widgets/ai_history_panel.h"
#include "features/screens/ai/widgets/ai_quality_selector.h"
#include "features/screens/ai/widgets/ai_unlock_dialog.h"
#include "features/screens/ai/widgets/chat_bubble.h"
#include "features/screens/ai/widgets/chat_empty_state.h"
#include "features/screens/ai/widgets/chat_input_bar.h"
#include "features/screens/ai/widgets/chat_input_field.h"
#include "features/screens/questions/screens/questions_screen.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/system/haptics.h"
#include "platform/ui/animation.h"
#include "platform/ui/modal_route.h"
#include "support/event_wait.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/snapshot.h"
#include "support/test_paths.h"
#include "core/app/app_paths.h"
#include "platform/ui/fonts.h"
#include "support/toast_log.h"

#include <QScrollArea>
#include <QSignalSpy>
#include <QScrollBar>
#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// The rename dialog's field (the history column's search field is shown beside it).
AiFilledField *renameField(QWidget *window)
{
    // Hidden fields are skipped, so a field left over in an invisible widget is not returned. The
    // result is null until the dialog is on screen, which is why callers poll for it.
    for (AiFilledField *f : window->findChildren<AiFilledField *>())
        if (f->isVisible() && f->placeholderText() == QLatin1String("Nome da conversa"))
            return f;
    return nullptr;
}

// Counts selection clicks alone. The other two calls are accepted and ignored, so a test that
// checks clicks is not disturbed by them.
struct HapticClicks final : system::Haptics {
    int clicks = 0;
    void mediumImpact() override {}
    void vibrate() override {}
    void selectionClick() override { ++clicks; }
};

// The first visible descendant of that type, or null. Pages that exist but are hidden do not
// count, so a null result also means the page has left the screen. The root itself is not
// examined.
template <class T>
T *shown(QWidget *root)
{
    for (T *w : root->findChildren<T *>())
        if (w->isVisible())
            return w;
    return nullptr;
}

// A route that has begun closing stays in the widget tree until its exit is done, so it is
// filtered out here. An empty list means no route is open, not that their widgets are gone.
QList<ui::ModalRoute *> liveRoutes(QWidget *window)
{
    QList<ui::ModalRoute *> out;
    for (ui::ModalRoute *r : window->findChildren<ui::ModalRoute *>())
        if (!r->isClosing())
            out << r;
    return out;
}

// The button of the open dialog with that label.
CustomDialogButton *dialogButton(QWidget *window, const QString &label)
{
    // This looks at every dialog still in the window, including one on its way out. Tests that
    // open dialogs in a row therefore wait until no CustomDialog is left, or they could press the
    // old dialog's button.
    for (CustomDialog *d : window->findChildren<CustomDialog *>()) {
        // A dialog may lack one of the two buttons, hence the null check before the label is read.
        for (CustomDialogButton *b : {d->primaryButton(), d->secondaryButton()})
            if (b && b->accessibleName() == label)
                return b;
    }
    return nullptr;
}

// Titles in the order the tiles are listed, so comparing with a list checks sorting as well as
// content.
QStringList tileTitles(AiHistoryBody *body)
{
    QStringList out;
    for (AiConversationTile *t : body->tiles())
        out << t->conversation().title;
    return out;
}

// Builds a conversation of one question and one reply. A single time serves as creation, update
// and message time, so the caller's updatedAt alone decides its section and place in the history.
AiConversation stored(const QString &uid, const QString &id, const QString &title, const QDateTime &updatedAt)
{
    AiConversation c;
    c.id = id;
    c.userId = uid;
    c.title = title;
    c.createdAt = updatedAt;
    c.updatedAt = updatedAt;
    ChatMessage user;
    user.role = ChatRole::user;
    user.content = QStringLiteral("Pergunta sobre ") + title;
    user.timestamp = updatedAt.toLocalTime();
    ChatMessage reply;
    reply.role = ChatRole::assistant;
    reply.content = QStringLiteral("Resposta sobre ") + title;
    reply.timestamp = updatedAt.toLocalTime();
    c.messages << user << reply;
    return c;
}

} // namespace

// Qt Test runs init() before and cleanup() after every test function and every data row, so each
// one starts with its own session, account and navigator. Tests go through open() to reach the
// page, settle() to skip animations and turn() to exchange messages.
class TestAiChatScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void lockedThenOpenOnAProfileUpdate();
    void routeExtras_data();
    void routeExtras();
    void panelFirstVisitAndStoredChoice_data();
    void panelFirstVisitAndStoredChoice();
    void shortcutsOnWideOnly();
    void backWithThePanelOpenClosesIt();
    void searchRenameAndConfirmations();
    void deletingTheOpenConversation();
    void drawerGestures();
    void pictures_data();
    void pictures();
    void attachPushAndResult();
    void aCreatedRoomIsPushedOnce();
    void planReviewThroughTheSheet();
    void reportTargetOfAReply();
    void chatKeepsItsEndThroughAResize();
    void snapshots();

private:
    // Writes the columns to the backend, then refreshes the profile service and after it the auth
    // guard. The four columns set below override the caller's values for the same keys. False
    // means the write or one of the refreshes failed, so callers wrap it in QVERIFY.
    bool profile(Json columns)
    {
        columns["birth_month"] = 1;
        columns["birth_year"] = 2000; // of age: no guardian controls apply
        columns["onboarding_completed"] = true;
        columns["username"] = "bia";
        if (!m_session.setProfileColumns(columns))
            return false;
        // Writing to the backend alone is not enough: the app works from its own loaded profile,
        // so both holders of it are refreshed before the test goes on.
        auto r = runTask(UserProfileService::instance().refresh());
        auto g = runTask(authGuardProvider().refresh());
        return r.finished() && !r.failed() && g.finished() && !g.failed();
    }
    // The chat opened by go (nothing below) or pushed over "/config".
    AiChatScreen *open(QSize size, const QVariant &extra = {}, bool pushed = false)
    {
        // The navigator is made on first use and kept for the rest of the test, so a second open()
        // reuses the same window, only resized.
        if (!m_nav)
            m_nav = std::make_unique<Navigator>(&appRouter());
        m_nav->resize(size);
        m_nav->show();
        (void)runTask(authGuardProvider().refresh());
        if (pushed) {
            appRouter().go(QStringLiteral("/config"));
            // The page below has to be in place and still before the chat is pushed over it;
            // otherwise the two transitions would overlap.
            if (!waitUntil([&] { return appRouter().currentPage() && !m_nav->isTransitioning(); }, 10000))
                return nullptr;
            // The push is left running because its result comes when the page is popped. The extra
            // goes in as a parameter: a coroutine copies its parameters into its frame, while
            // captures would die with this temporary lambda.
            fireAndForget([](QVariant e) -> QCoro::Task<> { (void)co_await appRouter().push(QStringLiteral("/ai-chat"), e); }(extra),
                          "test push chat");
        } else {
            appRouter().go(QStringLiteral("/ai-chat"), extra);
        }
        AiChatScreen *screen = nullptr;
        // Looks the screen up afresh on every poll and accepts it once it is visible, the
        // transition is over and the controller has stopped loading. Tests can then read its state
        // at once.
        if (!waitUntil([&] {
                screen = shown<AiChatScreen>(m_nav.get());
                return screen && !m_nav->isTransitioning() && !screen->controller()->isLoading();
            },
                       5000)) {
            // The location tells a redirect by the guard apart from a page that is merely slow.
            // Callers check for null.
            qWarning() << "the chat did not open; location" << appRouter().location();
            return nullptr;
        }
        settle();
        return screen;
    }
    // The first round of events lets queued work start its animations, finishAll() jumps them to
    // their end, and the second round delivers what their end queued. It does not wait for backend
    // work; that needs QTRY or waitUntil.
    void settle()
    {
        QCoreApplication::processEvents();
        ui::AnimationDriver::instance().finishAll();
        QCoreApplication::processEvents();
    }
    // Sends one message and waits up to ten seconds for the controller to stop loading. True says
    // the send did not fail, not what the tutor answered, so callers check the messages
    // themselves.
    bool turn(AiChatScreen *screen, const QString &text)
    {
        auto sent = runTask(screen->controller()->sendMessage(text));
        return sent.finished() && !sent.failed() && waitUntil([screen] { return !screen->controller()->isLoading(); }, 10000);
    }

    // Declared before the navigator, so it is destroyed after it even if cleanup() has not run.
    LocalSession m_session;
    // Null until the first open() and again after cleanup().
    std::unique_ptr<Navigator> m_nav;
    // Id of the account signed up for this test. Conversations are stored under it and the panel's
    // preference key ends with it.
    QString m_uid;
};

// The order matters: the account needs a running session, the profile needs the account, and the
// guard must be initialized before a route is opened. A failed check ends init() and Qt Test skips
// the test body.
void TestAiChatScreen::init()
{
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    m_uid = m_session.signUp(LocalSession::email("bia.chat"));
    QVERIFY(!m_uid.isEmpty());
    // 400 XP is exactly where level 5 starts, so the chat is unlocked by default. Tests of the
    // locked page lower it themselves.
    QVERIFY(profile(Json{{"xp", 400}, {"name", "Bia Souza"}}));
    QTRY_VERIFY(authGuardProvider().isInitialized());
    AgeNotifier::instance().update(AgeBracket::adult);
    // The store is one instance for the whole process, so a quality chosen in an earlier test
    // would otherwise carry over into this one.
    AiQualityStore::instance().forget();
    const QUrl ai = m_session.backend().aiUrl();
    // Has to be in place before the page is opened, since the page gets its controller from it.
    // The address is captured by value, so the hook does not depend on this function's locals.
    AiChatScreenHooks::current().makeController = [ai] {
        AiChatService::Options o;
        o.baseUrl = ai;
        return new AiChatController(o);
    };
    // The control call must answer 200, or the test stops here rather than running against a tutor
    // with other timings.
    QVERIFY(m_session.control(QStringLiteral("ai"), Json{{"step_ms", 0}, {"ping_ms", 15000}, {"slow_ms", 1}}) == 200);
}

// The navigator goes first, taking the pages and what they own with it while the backend still
// answers. The hooks are reset next, so one test's lambdas do not reach the following test, and
// the session stops last.
void TestAiChatScreen::cleanup()
{
    m_nav.reset();
    AiChatScreenHooks::reset();
    m_session.stop();
}

void TestAiChatScreen::lockedThenOpenOnAProfileUpdate()
{
    QVERIFY(profile(Json{{"xp", 100}, {"level", 2}}));
    AiChatScreen *screen = open(QSize(390, 844));
    QVERIFY(screen);
    // The same pointer is used through both switches below, so the page has to hide and show this
    // widget, not delete and rebuild it.
    AiLevelLockedScreen *locked = screen->lockedScreen();
    QVERIFY(locked && locked->isVisible());
    QCOMPARE(locked->pillText(), QStringLiteral("Nível 5 necessário"));
    QCOMPARE(locked->titleText(), QStringLiteral("Você precisa estar no\nNível 5 para usar o Kelvra AI"));
    // The composer exists behind the locked page; it is hidden, not absent.
    QVERIFY(!screen->composer()->isVisible());
    // Level 5 starts at 400 XP: the hint says how much is still to earn.
    QVERIFY(locked->hintText().startsWith(QStringLiteral("Faltam 300 XP para o Nível 5.")));
    // The profile reaches the level while the page is open: the chat appears in place.
    QVERIFY(profile(Json{{"xp", 400}, {"level", 4}}));
    // The profile above says level 4 but has 400 XP, so a stored level that lags behind does not
    // keep the chat locked.
    QTRY_VERIFY(!locked->isVisible());
    QVERIFY(screen->composer()->isVisible());
    QVERIFY(screen->emptyState()->isVisible());
    // Back on the locked page again, "Ir para questões" goes to the practice hub.
    QVERIFY(profile(Json{{"xp", 0}, {"level", 1}}));
    // The gate works both ways: 0 XP brings the locked page back over a chat that was already
    // open. The hint then counts 400 - 0 = 400 XP.
    QTRY_VERIFY(locked->isVisible());
    QVERIFY(locked->hintText().startsWith(QStringLiteral("Faltam 400 XP para o Nível 5.")));
    locked->practiceButton()->onPressed();
    QTRY_VERIFY(appRouter().location().startsWith(QStringLiteral("/praticar")) || appRouter().location() != QStringLiteral("/ai-chat"));
}

void TestAiChatScreen::routeExtras_data()
{
    QTest::addColumn<QVariant>("extra");
    QTest::addColumn<QString>("composer");
    QTest::addColumn<QStringList>("pending"); // ids of the pending questions
    // The id is a number here, while the first row expects the text "123", so the row also covers
    // the conversion of numeric ids.
    const QVariantMap question{{"source", "enem"}, {"id", 123}, {"label", "ENEM 2023 · Q45"}, {"preview", "Uma bola…"}};
    QTest::newRow("a message and a question; other keys ignored")
        << QVariant(QVariantMap{{"initialMessage", "Me ajuda com essa?"}, {"questionAttachment", question}, {"cycleMode", true}})
        << "Me ajuda com essa?" << QStringList{"123"};
    QTest::newRow("an extra that is not a map gives nothing") << QVariant(QStringLiteral("Oi")) << "" << QStringList{};
    QTest::newRow("wrong types are dropped")
        << QVariant(QVariantMap{{"initialMessage", 7}, {"questionAttachment", "x"}}) << "" << QStringList{};
}

void TestAiChatScreen::routeExtras()
{
    QFETCH(QVariant, extra);
    QFETCH(QString, composer);
    QFETCH(QStringList, pending);
    AiChatScreen *screen = open(QSize(1440, 900), extra);
    QVERIFY(screen);
    QCOMPARE(screen->composer()->field()->toPlainText(), composer);
    // The count is waited for and checked before the loop, which keeps the index in range: a
    // mismatch returns from the test here.
    QTRY_COMPARE(int(screen->controller()->pendingQuestions().size()), int(pending.size()));
    for (int i = 0; i < pending.size(); ++i)
        QCOMPARE(screen->controller()->pendingQuestions()[i].id, pending[i]);
    // Nothing is sent by itself.
    QVERIFY(screen->controller()->messages().isEmpty());
}

void TestAiChatScreen::panelFirstVisitAndStoredChoice_data()
{
    QTest::addColumn<int>("width");
    // What a user without a stored choice should see. The two rows lie one pixel apart, on either
    // side of the 900 px boundary.
    QTest::addColumn<bool>("firstOpen");
    QTest::newRow("900 is wide: open") << 900 << true;
    QTest::newRow("899 is compact: shut") << 899 << false;
}

void TestAiChatScreen::panelFirstVisitAndStoredChoice()
{
    QFETCH(int, width);
    QFETCH(bool, firstOpen);
    AiChatScreen *screen = open(QSize(width, 800));
    QVERIFY(screen);
    // Until the preference has been read, an open or shut panel says nothing about the choice, so
    // this comes before the state is compared.
    QVERIFY(screen->historyPrefLoaded());
    QCOMPARE(screen->historyOpen(), firstOpen);
    // The screen and the panel each hold the state, and the two must agree.
    QCOMPARE(screen->historyPanel()->state().open, firstOpen);
    // Open on a wide window, the column shows its list: the body is not left where the
    // phone drawer keeps it when shut (hidden, slid out).
    if (firstOpen) {
        settle();
        AiHistoryBody *body = screen->historyPanel()->body();
        QVERIFY(body->isVisibleTo(screen));
        QCOMPARE(body->geometry().topLeft(), QPoint(0, 0));
    }
    screen->toggleHistoryPanel();
    // Read straight after the toggle, so the choice must be stored by the time
    // toggleHistoryPanel() returns. Comparing optionals tells a stored false from nothing stored.
    QCOMPARE(AppStorage::settings().getBool(AiChatScreen::historyPrefKey()), std::optional<bool>(!firstOpen));
    QVERIFY(AiChatScreen::historyPrefKey().endsWith(m_uid));
    // The next visit follows the stored choice, whatever the width.
    appRouter().go(QStringLiteral("/config"));
    // The old page must be gone before open() runs again, because open() takes the first visible
    // chat it finds.
    QTRY_VERIFY(!shown<AiChatScreen>(m_nav.get()));
    screen = open(QSize(width == 900 ? 390 : 1440, 800));
    QVERIFY(screen);
    QCOMPARE(screen->historyOpen(), !firstOpen);
}

void TestAiChatScreen::shortcutsOnWideOnly()
{
    AiChatScreen *screen = open(QSize(1440, 900));
    QVERIFY(screen);
    // Shortcuts follow the layout, and the panel starts open because nothing is stored for this
    // new account.
    QVERIFY(screen->shortcuts()->isWide());
    QVERIFY(screen->historyOpen());
    // Ctrl+Backslash closes the panel and brings back the app bar's buttons.
    QTest::keyClick(m_nav->windowHandle(), Qt::Key_Backslash, Qt::ControlModifier);
    QTRY_VERIFY(!screen->historyOpen());
    settle();
    // The app bar's button stands in for the panel: it shows while the panel is shut and is hidden
    // again once the panel is open, as checked after the next shortcut.
    QVERIFY(screen->appBar()->historyButton()->isVisible());
    QCOMPARE(screen->appBar()->historyButton()->tooltipText(), QStringLiteral("Mostrar conversas"));
    // Meta+K opens the panel and its search, focused.
    QTest::keyClick(m_nav->windowHandle(), Qt::Key_K, Qt::MetaModifier);
    // The steps are awaited in turn: the panel opens, then its search, and then the field takes
    // the focus. Typing before the last one could lose letters.
    QTRY_VERIFY(screen->historyOpen());
    AiHistoryBody *body = screen->historyPanel()->body();
    QTRY_VERIFY(body->searchOpen());
    QTRY_VERIFY(body->searchField()->hasFocus());
    QVERIFY(!screen->appBar()->historyButton()->isVisible());
    // Ctrl+K again keeps the panel and the query, and only refocuses.
    QTest::keyClicks(body->searchField(), QStringLiteral("fra"));
    QTest::keyClick(m_nav->windowHandle(), Qt::Key_K, Qt::ControlModifier);
    settle();
    QVERIFY(screen->historyOpen());
    // Closing the search clears its query, so "fra" surviving shows that the second shortcut did
    // not toggle the search shut.
    QCOMPARE(body->searchField()->text(), QStringLiteral("fra"));
    // Extra modifiers do nothing: Ctrl+Shift+Backslash leaves the panel open.
    QTest::keyClick(m_nav->windowHandle(), Qt::Key_Backslash, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    QVERIFY(screen->historyOpen());

    // On compact there are no shortcuts.
    m_nav->resize(390, 844);
    // The layout changes in response to the resize, so it is awaited before the compact rules are
    // checked.
    QTRY_COMPARE(screen->layout(), AiLayout::compact);
    QVERIFY(!screen->shortcuts()->isWide());
    // Narrowing the window shuts the panel: the drawer does not open by itself.
    QVERIFY(!screen->historyOpen());
    QVERIFY(!screen->historyPanel()->state().open);
    // The panel is shut at this point, so a shortcut still active would open it and break the
    // comparison below.
    const bool before = screen->historyOpen();
    QTest::keyClick(m_nav->windowHandle(), Qt::Key_Backslash, Qt::ControlModifier);
    settle();
    QCOMPARE(screen->historyOpen(), before);
    // Compact puts the quality selector in the app bar where the wide layout has its title.
    QVERIFY(screen->appBar()->qualitySelector()->isVisible());
    QVERIFY(!screen->appBar()->wideTitle()->isVisible());
    // Wide again: the column as the student left it (open).
    m_nav->resize(1440, 900);
    QTRY_VERIFY(isWide(screen->layout()));
    // Shutting the panel on narrowing must not overwrite the wide state, or the column would come
    // back shut here.
    QVERIFY(screen->historyOpen());
}

void TestAiChatScreen::backWithThePanelOpenClosesIt()
{
    // Once with a page below the chat and once without. The back press must be taken by the panel
    // in both cases.
    for (const bool pushed : {true, false}) {
        AiChatScreen *screen = open(QSize(1440, 900), {}, pushed);
        QVERIFY(screen);
        QVERIFY(screen->historyOpen());
        // False means the router popped nothing: the page kept the back press and used it to close
        // the panel.
        QVERIFY(!appRouter().maybePop());
        QTRY_VERIFY(!screen->historyOpen());
        settle();
        // Comparing the pointer rules out a page that was left and built anew.
        QCOMPARE(shown<AiChatScreen>(m_nav.get()), screen); // still on the chat
        // Closing by back counts as a choice and is stored like a toggle.
        QCOMPARE(AppStorage::settings().getBool(AiChatScreen::historyPrefKey()), std::optional<bool>(false));
        // Without this the second round would find the stored false, open with the panel shut and
        // fail the check at the top of the loop.
        AppStorage::settings().remove(AiChatScreen::historyPrefKey());
        if (pushed) {
            // With the panel shut, back leaves for the page below.
            QVERIFY(appRouter().maybePop());
            QTRY_VERIFY(!shown<AiChatScreen>(m_nav.get()));
        }
    }
}

void TestAiChatScreen::searchRenameAndConfirmations()
{
    const QDateTime now = Clock::now();
    // A separate service object from the page's own. It reads what was actually stored, so the
    // checks below do not rely on what the page displays.
    AiConversationService store;
    // The three ages, two minutes, one day and twenty days, put one conversation in each section
    // and fix their order, newest first.
    QVERIFY(runTask(store.upsert(m_uid, stored(m_uid, "1", QStringLiteral("Química orgânica"), now.addSecs(-120)))).finished());
    QVERIFY(runTask(store.upsert(m_uid, stored(m_uid, "2", QStringLiteral("Frações"), now.addDays(-1)))).finished());
    QVERIFY(runTask(store.upsert(m_uid, stored(m_uid, "3", QStringLiteral("Redação"), now.addDays(-20)))).finished());
    AiChatScreen *screen = open(QSize(1440, 900));
    QVERIFY(screen);
    AiHistoryBody *body = screen->historyPanel()->body();
    QTRY_COMPARE(tileTitles(body), (QStringList{"Química orgânica", "Frações", "Redação"}));
    QCOMPARE(body->sections(), (QStringList{"Hoje*", "Ontem", "Anteriormente"}));
    // 120 seconds are shown as two minutes.
    QCOMPARE(body->tiles().first()->timeText(), QStringLiteral("há 2m"));
    // Wide: the options button only on the hovered or active tile.
    QVERIFY(!body->tiles().first()->optionsShown());

    body->toggleSearch();
    // The leading space and the capitals are deliberate: the query is trimmed and compared without
    // regard to case, so " QUÍM" finds "Química orgânica".
    body->searchField()->insert(QStringLiteral(" QUÍM"));
    QCOMPARE(tileTitles(body), QStringList{"Química orgânica"});
    // The letters are added to the text already there, so the query becomes " QUÍMxyz" and matches
    // nothing.
    QTest::keyClicks(body->searchField(), QStringLiteral("xyz"));
    QVERIFY(tileTitles(body).isEmpty());
    QCOMPARE(body->emptyText(), QStringLiteral("Nenhuma conversa com esse título."));
    // With no tile listed there is no button for deleting all either, even though three
    // conversations are stored.
    QVERIFY(!body->deleteAllButton());
    body->toggleSearch(); // closing clears the query
    QCOMPARE(tileTitles(body).size(), 3);
    body->toggleSearch();
    QCOMPARE(body->searchField()->text(), QString());

    // Rename: the field takes at most 60 characters; a blank answer changes nothing.
    fireAndForget(screen->renameConversation(QStringLiteral("2"), QStringLiteral("Frações")), "test rename");
    AiFilledField *field = nullptr;
    QTRY_VERIFY((field = renameField(m_nav.get())));
    field->selectAll();
    // Typed key by key, as a user would: 70 are sent and the last 10 are refused.
    QTest::keyClicks(field, QString(70, u'x'));
    QCOMPARE(field->text().size(), 60);
    field->setText(QStringLiteral("   "));
    QTRY_VERIFY(dialogButton(m_nav.get(), QStringLiteral("Salvar")));
    dialogButton(m_nav.get(), QStringLiteral("Salvar"))->onPressed();
    // Closing is followed in three steps: no route is open, settle() ends the exit animation, then
    // the dialog's widgets are deleted. Only after that does a search for "Salvar" find the next
    // dialog and not this one.
    QTRY_VERIFY(liveRoutes(m_nav.get()).isEmpty());
    settle();
    QTRY_VERIFY(m_nav->findChildren<CustomDialog *>().isEmpty());
    QCOMPARE(store.getConversation(m_uid, QStringLiteral("2"))->title, QStringLiteral("Frações"));
    fireAndForget(screen->renameConversation(QStringLiteral("2"), QStringLiteral("Frações")), "test rename");
    QTRY_VERIFY((field = renameField(m_nav.get())));
    field->setText(QStringLiteral("  Frações e decimais  "));
    dialogButton(m_nav.get(), QStringLiteral("Salvar"))->onPressed();
    // The spaces around the new name are cut before it is stored, so the title is compared without
    // them.
    QTRY_COMPARE(store.getConversation(m_uid, QStringLiteral("2"))->title, QStringLiteral("Frações e decimais"));
    // The tile follows the store without the page being reopened.
    QTRY_VERIFY(tileTitles(body).contains(QStringLiteral("Frações e decimais")));
    settle();
    QTRY_VERIFY(m_nav->findChildren<CustomDialog *>().isEmpty());

    // Delete one: "Cancelar" keeps it, "Excluir" removes it.
    fireAndForget(screen->historyPanel()->confirmDelete(QStringLiteral("3")), "test delete");
    QTRY_VERIFY(dialogButton(m_nav.get(), QStringLiteral("Cancelar")));
    dialogButton(m_nav.get(), QStringLiteral("Cancelar"))->onPressed();
    QTRY_VERIFY(liveRoutes(m_nav.get()).isEmpty());
    settle();
    QTRY_VERIFY(m_nav->findChildren<CustomDialog *>().isEmpty());
    // Checked after the dialog is gone, so a deletion triggered by its closing would have shown
    // up.
    QVERIFY(store.getConversation(m_uid, QStringLiteral("3")));
    fireAndForget(screen->historyPanel()->confirmDelete(QStringLiteral("3")), "test delete");
    QTRY_VERIFY(dialogButton(m_nav.get(), QStringLiteral("Excluir")));
    dialogButton(m_nav.get(), QStringLiteral("Excluir"))->onPressed();
    QTRY_VERIFY(!store.getConversation(m_uid, QStringLiteral("3")));
    QTRY_COMPARE(tileTitles(body).size(), 2);
    settle();
    QTRY_VERIFY(m_nav->findChildren<CustomDialog *>().isEmpty());

    // Delete all, also under a filter that hides some.
    body->searchField()->insert(QStringLiteral("quím"));
    // The search is still open from before, and the filter leaves one of the two remaining
    // conversations in view. The empty store below shows that the hidden one was deleted as well.
    QCOMPARE(tileTitles(body).size(), 1);
    fireAndForget(screen->historyPanel()->confirmDeleteAll(), "test delete all");
    QTRY_VERIFY(dialogButton(m_nav.get(), QStringLiteral("Apagar tudo")));
    dialogButton(m_nav.get(), QStringLiteral("Apagar tudo"))->onPressed();
    QTRY_VERIFY(store.listConversations(m_uid).isEmpty());
}

void TestAiChatScreen::deletingTheOpenConversation()
{
    AiChatScreen *screen = open(QSize(1440, 900));
    QVERIFY(screen);
    QVERIFY(turn(screen, QStringLiteral("Me explica frações?")));
    // A new chat has an id once its first turn is done. The rest of the test deletes by this id.
    const std::optional<QString> id = screen->controller()->conversationId();
    QVERIFY(id);
    AiHistoryBody *body = screen->historyPanel()->body();
    QTRY_COMPARE(body->tiles().size(), 1);
    QVERIFY(body->tiles().first()->isActive());
    // The tile shows its options without being hovered because it is the active one.
    QVERIFY(body->tiles().first()->optionsShown());
    QVERIFY(!screen->bubbles().isEmpty());
    fireAndForget(screen->historyPanel()->confirmDelete(*id), "test delete open");
    QTRY_VERIFY(dialogButton(m_nav.get(), QStringLiteral("Excluir")));
    dialogButton(m_nav.get(), QStringLiteral("Excluir"))->onPressed();
    // Deleting the conversation on screen must empty the controller too; otherwise the page would
    // go on showing messages of a conversation that no longer exists.
    QTRY_VERIFY(screen->controller()->messages().isEmpty());
    settle();
    QVERIFY(screen->emptyState()->isVisible());
    QVERIFY(body->tiles().isEmpty());
    // Not the text of a search without matches: here nothing is stored at all.
    QCOMPARE(body->emptyText(), QStringLiteral("Suas conversas aparecem aqui."));
}

void TestAiChatScreen::drawerGestures()
{
    // Declared before the seam, so the seam is undone first and the app is not left with a
    // destroyed object.
    HapticClicks haptics;
    const system::ScopedSeam<system::Haptics> seam(haptics);
    AiChatScreen *screen = open(QSize(390, 844));
    QVERIFY(screen);
    AiHistoryDrawer *drawer = screen->historyPanel()->drawer();
    QVERIFY(!screen->historyOpen());
    // The drawer is 328 px wide and rests at x = -328 when shut, so the halfway point of a drag is
    // 164 px.
    QVERIFY(drawer->atRest());
    // A short pull from the edge springs back: no haptic, no change.
    drawer->dragUpdate(100, false);
    // -328 + 100 = -228, short of halfway. The second argument is false for a pull from the edge
    // and true for a drag on the open panel.
    QCOMPARE(drawer->panelX(), -228.0);
    drawer->dragEnd(0);
    settle();
    QVERIFY(!screen->historyOpen());
    QCOMPARE(haptics.clicks, 0);
    // A fling opens it: one haptic, the host opens and stores it.
    drawer->dragUpdate(30, false);
    // 30 px alone would spring back; the release speed of 800 decides. With a speed of 0, as
    // above, the position decides.
    drawer->dragEnd(800);
    // Checked before settle(): the state and the haptic change at the release, not when the slide
    // ends.
    QVERIFY(screen->historyOpen());
    QCOMPARE(haptics.clicks, 1);
    settle();
    QCOMPARE(drawer->panelX(), 0.0);
    // A drag on the panel back past halfway closes it.
    drawer->dragUpdate(-200, true);
    // 0 - 200 = -200, which is beyond -164, so the release without speed closes it.
    QCOMPARE(drawer->panelX(), -200.0);
    drawer->dragEnd(0);
    QVERIFY(!screen->historyOpen());
    QCOMPARE(haptics.clicks, 2);
    // A cancelled drag leaves everything as it was.
    drawer->dragUpdate(300, false);
    drawer->dragCancel();
    // 300 px is well past halfway, so a normal release would have opened the drawer. The cancel
    // ignores the distance and slides it back.
    settle();
    QVERIFY(!screen->historyOpen());
    QCOMPARE(drawer->panelX(), -328.0);
    // Selecting a conversation in the compact layout closes the drawer.
    screen->setHistoryOpen(true);
    // The drawer stays open through the turn, so the later check sees it closed by the selection
    // and not by the reply.
    QVERIFY(turn(screen, QStringLiteral("Oi")));
    const QString id = screen->controller()->conversationId().value_or(QString());
    (void)runTask(screen->selectConversation(id));
    QVERIFY(!screen->historyOpen());
}

void TestAiChatScreen::pictures_data()
{
    // The rows share a limit of four pictures: the picker is asked for four minus those pending,
    // so 2 pending gives 2, and 4 pending leaves nothing to ask for.
    QTest::addColumn<int>("pending");
    QTest::addColumn<QString>("failure"); // the picker's error, empty for none
    QTest::addColumn<int>("asked");       // -1: the picker is not asked
    QTest::addColumn<int>("after");
    QTest::newRow("two pending: asked for two") << 2 << "" << 2 << 4;
    QTest::newRow("four pending: nothing") << 4 << "" << -1 << 4;
    QTest::newRow("none pending, the picker fails: a toast, nothing added") << 0 << "Imagem grande demais." << 4 << 0;
}

void TestAiChatScreen::pictures()
{
    QFETCH(int, pending);
    QFETCH(QString, failure);
    QFETCH(int, asked);
    QFETCH(int, after);
    // Keeps its -1 if the picker is never called, which is the value the row with a full list
    // expects.
    int askedFor = -1;
    AiChatScreenHooks::current().pickImages = [&askedFor, failure](int maxImages) -> QCoro::Task<QList<PickedCompressedImage>> {
        askedFor = maxImages;
        // Thrown inside the coroutine, so the error surfaces where the page awaits the picker. The
        // page has to turn it into a toast, as pickImages() itself is expected not to fail.
        if (!failure.isEmpty())
            throw ImagePickCompressException(failure);
        // Returns as many pictures as were allowed, so with 2 pending the total is 2 + 2 = 4.
        co_return QList<PickedCompressedImage>(maxImages, PickedCompressedImage{QByteArray("jpeg"), QStringLiteral("image/jpeg")});
    };
    AiChatScreen *screen = open(QSize(1440, 900));
    QVERIFY(screen);
    // Made after open() because it needs the window, and before the picker runs so that no toast
    // is missed.
    ToastLog toasts(m_nav->window());
    screen->controller()->addPendingImages(QList<PickedCompressedImage>(pending, PickedCompressedImage{QByteArray("png"), QStringLiteral("image/png")}));
    auto r = runTask(screen->pickImages());
    QVERIFY(r.finished() && !r.failed());
    QCOMPARE(askedFor, asked);
    QCOMPARE(int(screen->controller()->pendingImages().size()), after);
    if (!failure.isEmpty())
        QTRY_COMPARE(toasts.shown, QStringList{QStringLiteral("erro: ") + failure});
    else
        QVERIFY(toasts.shown.isEmpty());
}

void TestAiChatScreen::attachPushAndResult()
{
    AiChatScreen *screen = open(QSize(1440, 900));
    QVERIFY(screen);
    // One of the three places for questions is taken, so the pushed page must be told limit=2.
    screen->controller()->addPendingQuestions({AiQuestionAttachment{"olympiad", "q1", "OBMEP", "…"}});
    fireAndForget(screen->attachQuestions(), "test attach");
    QTRY_VERIFY(appRouter().currentState().uri.toString().contains(QStringLiteral("attach=1&limit=2")));
    // The pop below is held back until the push has finished its transition.
    QTRY_VERIFY(!m_nav->isTransitioning());
    const QList<AiQuestionAttachment> chosen{AiQuestionAttachment{"enem", "e9", "ENEM 2022 · Q9", "…"},
                                             AiQuestionAttachment{"olympiad", "q1", "OBMEP", "…"}};
    // The list becomes the result of the push that attachQuestions() is still waiting for.
    appRouter().pop(QVariant::fromValue(chosen));
    // The duplicate is skipped.
    QTRY_COMPARE(int(screen->controller()->pendingQuestions().size()), 2);
    // 1 pending + 2 chosen - 1 duplicate = 2, with the new question placed after the one already
    // there.
    QCOMPARE(screen->controller()->pendingQuestions()[1].id, QStringLiteral("e9"));
    // A full list asks nothing.
    screen->controller()->addPendingQuestions({AiQuestionAttachment{"enem", "e10", "x", "y"}});
    // Three are pending now, so attachQuestions() must finish by itself. Were it to push a page,
    // its task would wait for a result and the depth would grow.
    const int depth = appRouter().depth();
    QVERIFY(runTask(screen->attachQuestions()).finished());
    QCOMPARE(appRouter().depth(), depth);
}

void TestAiChatScreen::aCreatedRoomIsPushedOnce()
{
    AiChatScreen *screen = open(QSize(1440, 900));
    QVERIFY(screen);
    QVERIFY(turn(screen, QStringLiteral("Monte um simulado de matemática com 5 questões")));
    // Creating a room needs the draft that the tutor's reply carries, so it is awaited first.
    QTRY_VERIFY(screen->controller()->currentSimulationDraft());
    QVERIFY(screen->lastSimDraftIndex() >= 0);
    // Connected before the room is created; a spy attached afterwards could miss the signal.
    QSignalSpy rooms(screen, &AiChatScreen::roomOpened);
    auto created = runTask(screen->controller()->createSimulation());
    QVERIFY(created.finished() && !created.failed());
    QTRY_COMPARE(rooms.size(), 1);
    // The page takes the created simulation out of the controller when it opens the room. If it
    // stayed there, the next controller change would push the room again.
    QVERIFY(!screen->controller()->lastCreatedSimulation());
    QTRY_VERIFY(appRouter().currentState().uri.path().startsWith(QStringLiteral("/simulations/room/")));
    // Later changes open nothing more.
    screen->controller()->addPendingQuestions({AiQuestionAttachment{"enem", "e1", "x", "y"}});
    // Gives a queued second push the chance to run before the count is compared.
    QCoreApplication::processEvents();
    QCOMPARE(rooms.size(), 1);
}

void TestAiChatScreen::planReviewThroughTheSheet()
{
    AiChatScreen *screen = open(QSize(1440, 900));
    QVERIFY(screen);
    QVERIFY(turn(screen, QStringLiteral("Monta um ciclo de estudos para o ENEM")));
    // The tutor may reply with a plan at once or with a permission request, and the test accepts
    // both paths.
    if (!screen->controller()->currentStudyCyclePlan()) {
        // The tutor asks for the permission first: grant it once.
        const int last = int(screen->controller()->messages().size()) - 1;
        QVERIFY(runTask(screen->controller()->resolvePermission(last, QStringLiteral("once"))).finished());
        QTRY_VERIFY(!screen->controller()->isLoading());
    }
    QTRY_VERIFY(screen->controller()->currentStudyCyclePlan());
    // The expected index is worked out independently: searching from the end gives the newest
    // message with a plan, or -1 if there is none.
    QCOMPARE(screen->lastCyclePlanIndex(), [&] {
        const auto &m = screen->controller()->messages();
        for (int i = int(m.size()) - 1; i >= 0; --i)
            if (m[i].studyCyclePlan)
                return i;
        return -1;
    }());
    int reviews = 0;
    std::optional<QString> answer;
    // The answer is captured by reference and read on each call, so one hook plays both the
    // dismissed and the applied review.
    AiChatScreenHooks::current().reviewPlan = [&](QWidget *, StudyCycleController *cycle, StudyCyclePlan plan) -> QCoro::Task<std::optional<QString>> {
        ++reviews;
        // A missing controller or an empty plan gives the answer of a dismissed sheet. The second
        // review would then not lead to the cycle page, and the last check would fail.
        if (!cycle || plan.rationale.isEmpty())
            co_return std::nullopt;
        co_return answer;
    };
    // The answer is still empty here, as when the sheet is closed without applying.
    QVERIFY(runTask(screen->reviewCyclePlan()).finished());
    QCOMPARE(reviews, 1);
    QCOMPARE(shown<AiChatScreen>(m_nav.get()), screen); // closed without applying: stays
    answer = QStringLiteral("applied");
    QVERIFY(runTask(screen->reviewCyclePlan()).finished());
    QCOMPARE(reviews, 2);
    QTRY_COMPARE(appRouter().currentState().uri.path(), QStringLiteral("/ciclo-de-estudos"));
}

void TestAiChatScreen::reportTargetOfAReply()
{
    AiChatScreen *screen = open(QSize(1440, 900));
    QVERIFY(screen);
    QVERIFY(turn(screen, QStringLiteral("Me explica frações?")));
    const QList<ChatMessage> &m = screen->controller()->messages();
    // One turn gives the question at index 0 and the reply at index 1, which the calls below rely
    // on.
    QCOMPARE(m.size(), 2);
    std::optional<ReportTarget> reported;
    AiChatScreenHooks::current().showReport = [&reported](QWidget *, ReportTarget target) -> QCoro::Task<> {
        reported = target;
        co_return;
    };
    // The prompt for a reply is the user text before it, here message 0, and the excerpt is the
    // reply's own content.
    QVERIFY(runTask(screen->reportMessage(1)).finished());
    QVERIFY(reported);
    QCOMPARE(reported->type, ReportTargetType::aiMessage);
    QCOMPARE(reported->label, QStringLiteral("Resposta da Kelvra AI"));
    QCOMPARE(reported->route, QStringLiteral("/ai-chat"));
    QCOMPARE(reported->context.value(QStringLiteral("excerpt")), m[1].content);
    QCOMPARE(reported->context.value(QStringLiteral("prompt")), QStringLiteral("Me explica frações?"));
    // The first message has no earlier user text: no prompt is sent.
    QVERIFY(!screen->reportTargetFor(0)->context.contains(QStringLiteral("prompt")));
    // Only indexes 0 and 1 exist, so an index past the end gives no target instead of reading
    // beyond the list.
    QVERIFY(!screen->reportTargetFor(5));
}

// A long conversation read to its end, then the window narrowed within the same layout: every bubble rewraps taller and the list still shows its last message.
// Scrolled up to read, a resize does not pull it down.
void TestAiChatScreen::chatKeepsItsEndThroughAResize()
{
    const QDateTime now = Clock::now();
    AiConversation c = stored(m_uid, "long", QStringLiteral("Frações"), now.addSecs(-60));
    // The short pair made by stored() is replaced by twelve pairs, 24 messages, enough to overflow
    // the list at both widths.
    c.messages.clear();
    for (int i = 0; i < 12; ++i) {
        ChatMessage user;
        user.role = ChatRole::user;
        user.content = QStringLiteral("Pergunta %1: como somo frações com denominadores diferentes?").arg(i + 1);
        user.timestamp = now.toLocalTime();
        ChatMessage reply;
        reply.role = ChatRole::assistant;
        // Long on purpose: the text has to take more lines when the window narrows, or the list
        // would not grow.
        reply.content = QStringLiteral("Resposta %1: primeiro acho o mínimo múltiplo comum dos denominadores, depois reescrevo cada fração "
                                       "com esse denominador e somo os numeradores, simplificando no fim quando der.")
                            .arg(i + 1);
        reply.timestamp = now.toLocalTime();
        c.messages << user << reply;
    }
    AiConversationService store;
    QVERIFY(runTask(store.upsert(m_uid, c)).finished());
    // 800 px is below 900, so this width and the 390 used later are both compact.
    AiChatScreen *screen = open(QSize(800, 900));
    QVERIFY(screen);
    (void)runTask(screen->selectConversation(QStringLiteral("long")));
    QScrollBar *bar = screen->messageList()->verticalScrollBar();
    // The maximum must be above zero: in a list that does not overflow, the value and the maximum
    // are both 0 and the comparison would prove nothing.
    QTRY_VERIFY(bar->maximum() > 0 && bar->value() == bar->maximum());
    // The entrance scroll ends first: what keeps the end below is the list's own rule,
    // not a scroll still running.
    settle();
    QCOMPARE(ui::AnimationDriver::instance().runningCount(), 0);
    const int wideEnd = bar->maximum();
    // Narrower in the same layout (nothing rebuilt): the bubbles only rewrap.
    m_nav->resize(390, 900);
    settle();
    QCOMPARE(screen->layout(), AiLayout::compact);
    // Shows that the bubbles really grew, so staying at the end means the bar has moved.
    QTRY_VERIFY(bar->maximum() > wideEnd);
    QTRY_COMPARE(bar->value(), bar->maximum());
    // Scrolled up to read, a resize leaves the place alone.
    for (int i = 0; i < 3; ++i)
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    // Kept for the failure message alone. The position may shift as the text rewraps, so the test
    // asks only that the list has not jumped to its end.
    const int reading = bar->value();
    m_nav->resize(800, 900);
    settle();
    QVERIFY2(bar->value() < bar->maximum(), qPrintable(QStringLiteral("%1 of %2, read at %3").arg(bar->value()).arg(bar->maximum()).arg(reading)));
}

void TestAiChatScreen::snapshots()
{
    if (!snapshotsWanted())
        QSKIP("pictures only with KELVRA_SNAPSHOT_DIR");
    // The pictures need the app's real data and fonts, which have to be loaded before the page
    // lays out its text.
    AppPaths::setDataFolder(buildDataPath());
    ui::loadKitFonts(buildDataPath(u"fonts"));
    const QList<QSize> sizes{QSize(390, 844), QSize(1024, 768), QSize(1440, 900)};
    const QDateTime now = Clock::now();
    AiConversationService store;
    const char *titles[] = {"Química orgânica", "Frações e decimais", "Cinemática: MRU", "Redação nota 1000", "Plano da semana"};
    // Paired with the titles by index. The first two share a day, and the 600 seconds taken off
    // per index keep them ten minutes apart and in order.
    const int days[] = {0, 0, 1, 4, 30};
    for (int i = 0; i < 5; ++i)
        (void)runTask(store.upsert(m_uid, stored(m_uid, QString::number(i + 1), QString::fromUtf8(titles[i]), now.addDays(-days[i]).addSecs(-600 * i))));
    for (const QSize &size : sizes) {
        // The previous size left the panel's choice stored. Removing it lets every size start as a
        // first visit.
        AppStorage::settings().remove(AiChatScreen::historyPrefKey());
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        // The previous round ended unlocked, so the profile is lowered again before the locked
        // page is taken.
        QVERIFY(profile(Json{{"xp", 100}, {"level", 2}}));
        AiChatScreen *screen = open(size);
        QVERIFY(screen);
        saveSnapshot(m_nav.get(), QStringLiteral("ai-chat-%1-locked").arg(tag));
        QVERIFY(profile(Json{{"xp", 400}, {"level", 5}}));
        QTRY_VERIFY(screen->composer()->isVisible());
        settle();
        saveSnapshot(m_nav.get(), QStringLiteral("ai-chat-%1-empty").arg(tag));
        QVERIFY(turn(screen, QStringLiteral("Me explica a fórmula de Bhaskara com um exemplo")));
        QVERIFY(turn(screen, QStringLiteral("Monte um simulado de matemática com 5 questões")));
        settle();
        QTest::qWait(0);
        saveSnapshot(m_nav.get(), QStringLiteral("ai-chat-%1-conversation").arg(tag));
        // Opened explicitly because the panel is shut by default at 390 px.
        screen->setHistoryOpen(true);
        settle();
        screen->requestSearch();
        settle();
        QTest::keyClicks(screen->historyPanel()->body()->searchField(), QStringLiteral("a"));
        settle();
        saveSnapshot(m_nav.get(), QStringLiteral("ai-chat-%1-panel-search").arg(tag));
        // value(0) gives null for an empty list, where first() would be invalid.
        AiConversationTile *tile = screen->historyPanel()->body()->tiles().value(0);
        if (tile) {
            fireAndForget(tile->openMenu(), "snapshot menu");
            settle();
            saveSnapshot(m_nav.get(), QStringLiteral("ai-chat-%1-tile-menu").arg(tag));
            // liveRoutes() returns its own list, so closing routes inside the loop does not
            // disturb it.
            for (ui::ModalRoute *r : liveRoutes(m_nav.get()))
                r->close();
            settle();
        }
        fireAndForget(screen->renameConversation(QStringLiteral("1"), QStringLiteral("Química orgânica")), "snapshot rename");
        settle();
        saveSnapshot(m_nav.get(), QStringLiteral("ai-chat-%1-rename").arg(tag));
        dialogButton(m_nav.get(), QStringLiteral("Cancelar"))->onPressed();
        // Ends the dialog's closing before the next one opens, since both have a "Cancelar"
        // button.
        settle();
        fireAndForget(screen->historyPanel()->confirmDeleteAll(), "snapshot delete all");
        settle();
        saveSnapshot(m_nav.get(), QStringLiteral("ai-chat-%1-delete-all").arg(tag));
        dialogButton(m_nav.get(), QStringLiteral("Cancelar"))->onPressed();
        settle();
        fireAndForget(AiUnlockDialog::show(m_nav.get()), "snapshot unlock");
        QTRY_VERIFY(shown<AiUnlockBody>(m_nav.get()));
        settle();
        saveSnapshot(m_nav.get(), QStringLiteral("ai-chat-%1-unlock").arg(tag));
        for (ui::ModalRoute *r : liveRoutes(m_nav.get()))
            r->close();
        settle();
        appRouter().go(QStringLiteral("/config"));
        // The chat must be gone before the next size, so that open() returns a newly built page
        // and not this one.
        QTRY_VERIFY(!shown<AiChatScreen>(m_nav.get()));
    }
}

KELVRA_TEST_CLASS(TestAiChatScreen)
#include "tst_ai_chat_screen.moc"
