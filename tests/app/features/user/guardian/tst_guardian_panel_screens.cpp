// The guardian panel's screens over a scripted service: the host's layout choice at
// 979/980 px, a notification shown in place (the same bars moving from their old
// heights, a longer history laid out whole), no, one and two teens in both layouts, a suspended teen's tile and pill, a
// selection clearing the detail to a spinner, a pull-to-refresh spinning until the
// detail is back, the "Proteções" card drawn whole in the first frame after a load, and the dialogs (the birth date's years, the rename sending the text
// untrimmed, confirmations cancelled and dismissed). Pictures with KELVRA_SNAPSHOT_DIR.

#include "core/widgets/custom_dialog.h"
#include "core/widgets/custom_dialog_button.h"
#include "features/user/guardian/controllers/guardian_panel_controller.h"
#include "features/user/guardian/screens/guardian_panel_cards.h"
#include "features/user/guardian/screens/guardian_panel_desktop_screen.h"
#include "features/user/guardian/screens/guardian_panel_host.h"
#include "features/user/guardian/screens/guardian_panel_mobile_screen.h"
#include "core/user/guardian/guardian_button.h"
#include "core/user/guardian/guardian_text_field.h"
#include "core/user/guardian/guardian_ui.h"
#include "core/widgets/birth_dropdown.h"
#include "guardian_scripted_service.h"
#include "guardian_screen_support.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "platform/ui/pull_to_refresh.h"
#include "support/coro_test.h"
#include "support/event_wait.h"
#include "support/manual_animation_clock.h"
#include "support/multi_test.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace kelvra;

namespace {

// Builds the reply the service would give for one teen's detail. The birth date (3/2011), the 60
// minute limit and the two events are fixed, and later slots count on them: the birth dialog must
// open on 3 and 2011, and the history grows from these two events to twelve.
Json screensTeenJson(const QString &id, const QString &bracket, bool suspended = false)
{
    // The date is fixed rather than read from the clock, so the bars and the pictures come out the
    // same on whichever day the tests run.
    Json usage = Json::array();
    const QDate today(2026, 12, 17);
    // Fourteen days, oldest first, so today is the last entry and `usage.back()` is the one to
    // change for more use today. The seconds are spread by the modulus: i = 13 gives 12701 % 4200
    // = 101, i = 4 gives 3908 (over the 3600 s limit), and i = 0, today, gives 0.
    for (int i = 13; i >= 0; --i)
        usage.push_back(Json{{"day", today.addDays(-i).toString(Qt::ISODate).toStdString()}, {"seconds", (i * 977) % 4200}});
    Json json{{"teen", {{"teen_id", id.toStdString()}, {"username", id.toStdString()}, {"name", ""}, {"bracket", bracket},
                        {"birth_month", 3}, {"birth_year", 2011}}},
              {"link", {{"since", "2026-06-01T10:00:00Z"}}},
              {"controls", {{"allow_rankings", true}, {"daily_limit_minutes", 60}}},
              {"usage", usage},
              {"adults", Json::array({Json{{"username", "prof.lima"}, {"name", "Prof. Lima"}, {"kinds", {"room", "follows"}}}})},
              {"events", Json::array({Json{{"kind", "linked"}, {"at", "2026-06-01T10:00:00Z"}},
                                      Json{{"kind", "controls_changed"},
                                           {"details", {{"allow_rankings", true}}},
                                           {"at", "2026-06-02T10:00:00Z"}}})}};
    // The key is added only for a suspended teen; otherwise the reply has no "suspension" at all,
    // rather than a null one.
    if (suspended)
        json["suspension"] = Json{{"ends_at", "2026-12-24T12:00:00Z"}};
    return json;
}

// Replaces the whole account and every detail in the service, so a slot must call it before
// changing `me` or `details` by hand. The first id gets the "under_14" bracket and the others
// "14_15". An id in `suspended` marks both the summary (read by the tile) and the detail (read by
// the header), which have to agree.
void screensSetTeens(test::ScriptedPanelService &service, const QStringList &ids, const QString &suspended = {})
{
    service.me = GuardianMe::fromJson(Json{{"name", "Marta Souza"}, {"email", "marta@kelvra.test"}});
    service.details.clear();
    for (const QString &id : ids) {
        // The 42 seconds are what a tile turns into "Hoje: menos de 1 min". This figure belongs to
        // the summary alone; the detail has its own use per day, which is 0 for today.
        service.me.teens << GuardianTeenSummary::fromJson(Json{{"teen_id", id.toStdString()},
                                                                {"username", id.toStdString()},
                                                                {"usage_today_seconds", 42},
                                                                {"since", "2026-06-01T10:00:00Z"},
                                                                {"suspended", id == suspended}});
        service.details.insert(id, GuardianTeenDetail::fromJson(screensTeenJson(
                                       id, id == ids.front() ? QStringLiteral("under_14") : QStringLiteral("14_15"), id == suspended)));
    }
}

// Finds the descendants of type T that would be seen if `root` were shown; `root` itself is not
// among them. A widget waiting for deleteLater is still a child and may still be counted, which is
// why the slots flush deferred deletions before they count.
template <class T>
QList<T *> shownOf(QWidget *root)
{
    QList<T *> out;
    for (T *w : root->findChildren<T *>())
        if (w->isVisibleTo(root))
            out << w;
    return out;
}

// The "Proteções" card as each frame draws it: a frame where the card is not as tall as its
// contents, or a line of its header not as tall as its text (stretched into room the card
// had before, squeezed into room it does not have yet), is written down.
class ControlsCardFrames : public QObject {
public:
    // The filter sits on the application, not on the card, so a recorder can be set up before the
    // card exists and still catch its very first paint. A card built anew by a reload is caught in
    // the same way.
    explicit ControlsCardFrames(QWidget *root) : m_root(root) { qApp->installEventFilter(this); }
    ~ControlsCardFrames() override { qApp->removeEventFilter(this); }
    [[nodiscard]] const QStringList &faults() const { return m_faults; }
    // The height of the card in the last frame drawn; 0 before one.
    [[nodiscard]] int drawnHeight() const { return m_drawnHeight; }

protected:
    // Sees each paint just before it is delivered, when the geometry is the one about to be drawn.
    // It returns false on every path, so that the card is still painted.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto *card = qobject_cast<GuardianCard *>(watched);
        // Counts only the card directly inside a GuardianControlsCard under `m_root`; paints of
        // the panel's other cards would otherwise be mixed into the frame numbers and the drawn
        // height.
        if (!card || !qobject_cast<GuardianControlsCard *>(card->parentWidget()) || !m_root->isAncestorOf(card))
            return false;
        m_drawnHeight = card->height();
        QString fault;
        // The height the contents ask for depends on the width, since their text wraps, so it is
        // asked again at the width of this very frame. A card 300 px tall that needs 320 adds "
        // card 300 for 320".
        if (const int own = card->heightForWidth(card->width()); card->height() != own)
            fault += QStringLiteral(" card %1 for %2").arg(card->height()).arg(own);
        // Only labels that are direct children of the card are measured. Each one is named in the
        // fault by its first word, enough to tell which line was stretched or squeezed.
        for (QLabel *l : card->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
            if (const int own = l->heightForWidth(l->width()); l->isVisible() && l->height() != own)
                fault += QStringLiteral(" \"%1\" %2 for %3").arg(l->text().section(u' ', 0, 0)).arg(l->height()).arg(own);
        // Frames are counted from 1 whether or not they have a fault, so "frame 1: card 300 for
        // 320" means the first frame drawn since this recorder was made.
        if (!fault.isEmpty())
            m_faults << QStringLiteral("frame %1:%2").arg(++m_frames).arg(fault);
        else
            ++m_frames;
        return false;
    }

private:
    QWidget *m_root;
    QStringList m_faults;
    int m_frames = 0;
    int m_drawnHeight = 0;
};

CustomDialog *openDialog(QWidget *window)
{
    // The lookup is repeated at each poll because the dialog may be built only after the click has
    // been handled. Finding it is not enough: its route must be visible too, so that clicks and
    // pictures meet a dialog on screen. `findChild` takes the first match, so a former dialog must
    // be gone before this is called.
    CustomDialog *dialog = nullptr;
    (void)test::waitUntil([&] { return (dialog = window->findChild<CustomDialog *>()) && ui::ModalRoute::of(dialog)->isVisible(); },
                          5000);
    return dialog;
}

} // namespace

// Each slot, and each data row of it, gets its own service and window from init() and loses them
// in cleanup(), so held calls and changed details cannot leak into the next row. The host is made
// inside the slot, since the service has to be filled before the host starts loading.
class TestGuardianPanelScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fonts are loaded once, before any widget is made: label heights, wrapping and pill widths
    // are measured below and all depend on them.
    void initTestCase() { test::loadGuardianFonts(); }
    void init()
    {
        m_service = std::make_unique<test::ScriptedPanelService>();
        m_window = std::make_unique<QWidget>();
        (new QVBoxLayout(m_window.get()))->setContentsMargins(0, 0, 0, 0);
    }
    // The window goes first, and the host with it, because the host was built on a reference to
    // the service and must not outlive it.
    void cleanup()
    {
        m_window.reset();
        m_service.reset();
    }

    void hostChoosesTheLayoutAt980_data();
    void hostChoosesTheLayoutAt980();
    void notificationUpdatesInPlace_data();
    void notificationUpdatesInPlace();
    void teensInBothLayouts_data();
    void teensInBothLayouts();
    void selectionClearsTheDetail();
    void pullToRefreshSpinsUntilTheDetail();
    void firstFrameOfTheControls_data();
    void firstFrameOfTheControls();
    void dialogs_data();
    void dialogs();

private:
    // Shows a host at `size` and returns it once its first load has settled, or nullptr if the
    // window or the panel does not come up in time; callers check for that. The window owns the
    // host. A slot that shows several sizes deletes one host before asking for the next, or both
    // would share the layout.
    GuardianPanelHost *showHost(QSize size)
    {
        auto *host = new GuardianPanelHost(QStringLiteral("g1"), *m_service);
        m_window->layout()->addWidget(host);
        m_window->resize(size);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return nullptr;
        // The wait below asks for the panel, the layout that fits the width, and either a detail
        // or an empty list of teens. Without the last case an account with no teens would wait for
        // a detail that never comes and time out.
        const bool wide = size.width() >= GuardianPanelHost::kDesktopFrom;
        if (!test::waitUntil([host, wide] { return host->shows() == GuardianPanelHost::Shows::Panel && host->showsWide() == wide &&
                                             (host->controller()->detail() || host->controller()->overview()->teens.isEmpty()); },
                             5000))
            return nullptr;
        // Widgets replaced during the load may still be waiting for deleteLater. They are deleted
        // here, so that `findChild` and shownOf() meet only the current ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return host;
    }

    // Declared before the window so that it is destroyed after it, the same order cleanup() keeps.
    std::unique_ptr<test::ScriptedPanelService> m_service;
    std::unique_ptr<QWidget> m_window;
};

void TestGuardianPanelScreens::hostChoosesTheLayoutAt980_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wide");
    QTest::newRow("979") << 979 << false;
    QTest::newRow("980") << 980 << true;
}

void TestGuardianPanelScreens::hostChoosesTheLayoutAt980()
{
    QFETCH(int, width);
    QFETCH(bool, wide);
    screensSetTeens(*m_service, {QStringLiteral("caio")});
    GuardianPanelHost *host = showHost({width, 800});
    QVERIFY(host);
    // The expected value comes from the row, not from `kDesktopFrom`. If that constant became
    // 1000, showHost() would follow it and still succeed at 980 px, and this line would fail.
    QCOMPARE(host->showsWide(), wide);
    QCOMPARE(qobject_cast<GuardianPanelDesktopScreen *>(host->panel()) != nullptr, wide);
    QCOMPARE(qobject_cast<GuardianPanelMobileScreen *>(host->panel()) != nullptr, !wide);
    // A notification keeps the screen; crossing 980 px changes it.
    QPointer<QWidget> panel = host->panel();
    // A notification is played by running the controller's load() again; the panel must be the
    // same object afterwards, not an equal one built anew.
    QVERIFY(test::runTask(host->controller()->load()).finished());
    QCOMPARE(host->panel(), panel.data());
    // One pixel is enough to cross: the 980 row goes down to 979 and the 979 row up to 980, so
    // both directions are covered.
    m_window->resize(wide ? 979 : 980, 800);
    QTRY_COMPARE(host->showsWide(), !wide);
    // `panel` is a QPointer, null once the old screen is deleted. A raw pointer could compare
    // equal if a new screen were given the freed address.
    QVERIFY(host->panel() != panel.data());
}

void TestGuardianPanelScreens::notificationUpdatesInPlace_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("narrow") << QSize(390, 844);
    QTest::newRow("wide") << QSize(1440, 900);
}

void TestGuardianPanelScreens::notificationUpdatesInPlace()
{
    QFETCH(QSize, size);
    screensSetTeens(*m_service, {QStringLiteral("caio"), QStringLiteral("duda")});
    GuardianPanelHost *host = showHost(size);
    QVERIFY(host);
    // QPointers, so that a chart or history card rebuilt by the reload shows up as null below
    // instead of as a dangling pointer.
    QPointer<GuardianUsageBars> bars = host->panel()->findChild<GuardianUsageBars *>();
    QPointer<GuardianHistoryCard> history = host->panel()->findChild<GuardianHistoryCard *>();
    QVERIFY(bars && history);
    // Taken before the manual clock is in place and before the reload: these are the heights the
    // animation has to start from.
    const QList<qreal> before = bars->shownHeights();
    // The page scrolls to its end: the account card, last, can be reached.
    const auto reachable = [host] {
        // Walks up from the account card to the nearest scroll area, then maps the card's bottom
        // edge into the scrolled widget. If that edge lies below the widget's own height, no
        // scrolling could bring it into view. No scroll area at all counts as not reachable.
        QWidget *account = shownOf<GuardianAccountCard>(host->panel()).front();
        QScrollArea *scroll = nullptr;
        for (QWidget *w = account; w && !scroll; w = w->parentWidget())
            scroll = qobject_cast<QScrollArea *>(w);
        return scroll && account->mapTo(scroll->widget(), QPoint(0, account->height())).y() <= scroll->widget()->height();
    };
    QVERIFY(reachable());

    // The reload brings more use today, a limit of 30 minutes and ten more events.
    Json json = screensTeenJson(QStringLiteral("caio"), QStringLiteral("under_14"));
    // Today goes from 0 to 1700 s, just under the new limit of 1800 s, so the last bar is sure to
    // have a different height before and after. That bar is the one watched halfway through the
    // animation.
    json["usage"].back()["seconds"] = 1700;
    json["controls"]["daily_limit_minutes"] = 30;
    for (int i = 0; i < 10; ++i)
        json["events"].push_back(Json{{"kind", "controls_changed"},
                                      {"details", {{"daily_limit_minutes", 30}}},
                                      {"at", "2026-12-16T10:00:00Z"}});
    m_service->details[QStringLiteral("caio")] = GuardianTeenDetail::fromJson(json);
    // The clock has to be in place before the reload starts the animation; from here on time moves
    // only through advance(), so each step below falls at an exact point of it.
    test::ManualAnimationClock clock;
    QVERIFY(test::runTask(host->controller()->load()).finished());
    // Had the reload swapped the chart for a new one, the old one would be deleted here and the
    // QPointer check below would fail.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The same chart moves from the old heights to the new ones over 300 ms.
    QVERIFY(bars && history);
    // The old chart being alive does not prove it is the one in the panel, so the panel's own
    // lookup must return the same object.
    QCOMPARE(host->panel()->findChild<GuardianUsageBars *>(), bars.data());
    const QList<qreal> after = bars->geometry().heights;
    QVERIFY(after != before);
    // With no time passed, the chart must still show the old heights; a jump to the new ones on
    // reload would be caught here.
    clock.advance(0);
    QCOMPARE(bars->shownHeights(), before);
    // Halfway through the 300 ms the last bar must be at neither end. The 200 ms that follow bring
    // the total to 350, past the end, where the heights must equal the new ones exactly.
    clock.advance(150);
    QVERIFY(bars->shownHeights().last() != before.last() && bars->shownHeights().last() != after.last());
    clock.advance(200);
    QCOMPARE(bars->shownHeights(), after);
    QCOMPARE(bars->summary().endsWith(QStringLiteral(" A linha laranja é o limite.")), true);

    // The longer history is laid out whole, in its column too.
    const QList<QLabel *> labels = shownOf<QLabel>(history);
    // Twelve lines: the two events every detail starts with and the ten added above.
    QCOMPARE(std::count_if(labels.cbegin(), labels.cend(),
                           [](QLabel *l) { return l->objectName() == QLatin1String("GuardianHistoryLine"); }),
             12);
    // Height-for-width is asked first because wrapped lines need more room in a narrower column;
    // the size hint serves only widgets that have no such rule.
    const auto fits = [](QWidget *w) {
        return w->height() >= (w->hasHeightForWidth() ? w->heightForWidth(w->width()) : w->sizeHint().height());
    };
    QTRY_VERIFY(fits(history));
    QWidget *account = shownOf<GuardianAccountCard>(host->panel()).front();
    // Both positions are mapped to the panel, since the two cards need not share a parent. The
    // account card must begin at or below the history's bottom edge, so a history that grew
    // without pushing it down would overlap it and fail.
    QTRY_VERIFY(account->mapTo(host->panel(), QPoint()).y() >= history->mapTo(host->panel(), QPoint(0, history->height())).y());
    // The scrolled page grew with it.
    QTRY_VERIFY(reachable());
    if (test::snapshotsWanted()) {
        // Scrolls every visible area to its end, so that the picture shows the lower part, where
        // the longer history pushes the page.
        for (QScrollArea *scroll : host->panel()->findChildren<QScrollArea *>())
            if (scroll->isVisibleTo(host->panel()) && scroll->verticalScrollBar())
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        test::snapshotAt(m_window.get(), QStringLiteral("guardian-panel-reloaded-end-%1").arg(size.width()));
    }

    // Another teen: its bars are shown at once, not grown from the first teen's.
    m_service->held.clear();
    QVERIFY(test::runTask(host->controller()->select(QStringLiteral("duda"))).finished());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(host->controller()->detail()->teenId, QStringLiteral("duda"));
    // The manual clock is still in place and is not advanced after the selection. Heights that
    // were animating would therefore be stuck at their start, so being equal now means they were
    // set at once.
    QCOMPARE(bars->shownHeights(), bars->geometry().heights);
}

void TestGuardianPanelScreens::teensInBothLayouts_data()
{
    QTest::addColumn<QStringList>("teens");
    QTest::addColumn<QString>("suspended");
    QTest::addColumn<QString>("picture");
    QTest::newRow("no teen") << QStringList{} << QString() << "guardian-panel-empty";
    QTest::newRow("one teen") << QStringList{QStringLiteral("caio")} << QString() << "guardian-panel-one";
    QTest::newRow("two teens, the second suspended")
        << QStringList{QStringLiteral("caio"), QStringLiteral("duda")} << QStringLiteral("duda") << "guardian-panel-two";
}

void TestGuardianPanelScreens::teensInBothLayouts()
{
    QFETCH(QStringList, teens);
    QFETCH(QString, suspended);
    QFETCH(QString, picture);
    screensSetTeens(*m_service, teens, suspended);
    // The ended link is present in all rows, but its line is checked only in the row without
    // teens. The check on its text stops just before the date.
    m_service->me.recentlyEnded << GuardianEndedLink::fromJson(
        Json{{"username", "lia"}, {"ended_at", "2026-12-10T12:00:00Z"}, {"reason", "birth_date"}});

    // One phone width and two wide ones. 1024 is close above the 980 px limit, where the sidebar
    // leaves the content the least room of the two.
    for (const QSize size : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)}) {
        auto *host = showHost(size);
        QVERIFY(host);
        QWidget *panel = host->panel();
        QVERIFY(panel);
        const bool wide = size.width() >= 980;
        // The account card is always there, last on the narrow layout.
        QCOMPARE(shownOf<GuardianAccountCard>(panel).size(), 1);
        // The empty state and the teen's cards exclude each other: exactly one empty state without
        // teens, none as soon as there is one.
        QCOMPARE(shownOf<GuardianEmptyState>(panel).size(), teens.isEmpty() ? 1 : 0);
        if (teens.isEmpty()) {
            QVERIFY(shownOf<QLabel>(panel).size() > 0);
            const auto lines = panel->findChildren<QLabel *>(QStringLiteral("GuardianEndedLine"));
            QCOMPARE(lines.size(), 1);
            QVERIFY(lines.front()->text().startsWith(QStringLiteral("@lia: a data corrigida passou de 16, em ")));
        } else {
            QCOMPARE(shownOf<GuardianTeenHeader>(panel).size(), 1);
            QCOMPARE(shownOf<GuardianControlsCard>(panel).size(), 1);
            QCOMPARE(shownOf<GuardianHistoryCard>(panel).size(), 1);
            // The first teen is selected.
            QCOMPARE(host->controller()->selectedTeen(), std::optional<QString>(teens.front()));
        }
        if (wide) {
            auto *desktop = qobject_cast<GuardianPanelDesktopScreen *>(panel);
            QVERIFY(desktop);
            QCOMPARE(desktop->sidebar()->width(), GuardianPanelDesktopScreen::kSidebarWidth);
            const auto tiles = shownOf<GuardianTeenTile>(desktop->sidebar());
            QCOMPARE(tiles.size(), teens.size());
            for (qsizetype i = 0; i < tiles.size(); ++i) {
                QCOMPARE(tiles[i]->isSelected(), i == 0);
                // Suspension takes the place of the use: a suspended teen's tile does not show its
                // 42 seconds.
                QCOMPARE(tiles[i]->subtitle(), teens[i] == suspended ? QStringLiteral("Conta suspensa")
                                                                     : QStringLiteral("Hoje: menos de 1 min"));
            }
            // With teens this holds whatever the sidebar says; without any, the sidebar must
            // announce "Nenhuma ainda.".
            QCOMPARE(test::announced(desktop->sidebar(), QStringLiteral("Nenhuma ainda.")) != nullptr || !teens.isEmpty(), true);
        } else {
            // Chips are there to switch teens, so one teen gets none and two get two. The search
            // does not filter by visibility, so a hidden chip would count as well.
            QCOMPARE(panel->findChildren<QAbstractButton *>(QStringLiteral("GuardianTeenChip")).size(),
                     teens.size() > 1 ? teens.size() : 0);
        }
        test::snapshotAt(m_window.get(), picture + QStringLiteral("-%1").arg(size.width()));
        if (!suspended.isEmpty()) {
            // The suspended teen: its header carries the red pill with the end date.
            QVERIFY(test::runTask(host->controller()->select(suspended)).finished());
            // Selecting replaces the first teen's header; it must be gone before the pills are
            // read, or the lookup could return the old one.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const auto pills = shownOf<GuardianPill>(host->panel()->findChild<GuardianTeenHeader *>());
            QCOMPARE(pills.size(), 2);
            // The suspension ends at noon UTC, so the day reads 24/12 in UTC and in any local time
            // from UTC−12 to UTC+11.
            QCOMPARE(pills.back()->accessibleName(), QStringLiteral("Suspensa até 24/12/2026"));
            // Both pills read whole: on a narrow header the second wraps below the first.
            for (GuardianPill *pill : pills)
                QVERIFY2(pill->width() >= pill->sizeHint().width(), qPrintable(pill->accessibleName()));
            // On the wide layouts the second pill must not sit lower than the first; on the narrow
            // one it must.
            QCOMPARE(pills.back()->y() > pills.front()->y(), !wide);
            test::snapshotAt(m_window.get(), QStringLiteral("guardian-panel-suspended-%1").arg(size.width()));
        }
        // Deleted at once, not later, so that the next size starts with an empty layout and a new
        // host, which selects the first teen again.
        delete host;
    }
}

void TestGuardianPanelScreens::selectionClearsTheDetail()
{
    screensSetTeens(*m_service, {QStringLiteral("caio"), QStringLiteral("duda")});
    for (const QSize size : {QSize(390, 844), QSize(1440, 900)}) {
        auto *host = showHost(size);
        QVERIFY(host);
        // Held only after showHost(), whose own load needs a fetchTeen that answers. From here the
        // next fetch stays pending, which keeps the cleared state on screen long enough to be
        // checked.
        m_service->held << QStringLiteral("fetchTeen");
        // The count of calls before the click; a click on the teen already selected must leave it
        // as it is, with no second fetch.
        const int calls = int(m_service->steps.size());
        if (size.width() >= 980) {
            auto *desktop = qobject_cast<GuardianPanelDesktopScreen *>(host->panel());
            const auto tiles = shownOf<GuardianTeenTile>(desktop->sidebar());
            test::clickWidget(tiles[0]); // already selected: nothing
            QCOMPARE(int(m_service->steps.size()), calls);
            test::clickWidget(tiles[1]);
        } else {
            const auto chips = host->panel()->findChildren<QAbstractButton *>(QStringLiteral("GuardianTeenChip"));
            chips[0]->click();
            QCOMPARE(int(m_service->steps.size()), calls);
            chips[1]->click();
        }
        // The selection changes at once, before any reply, and the first teen's detail is dropped
        // with it, so "caio" is never shown under the name of "duda".
        QCOMPARE(host->controller()->selectedTeen(), std::optional<QString>(QStringLiteral("duda")));
        QVERIFY(!host->controller()->detail());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(shownOf<GuardianSpinner>(host->panel()).size(), 1);
        QCOMPARE(shownOf<GuardianTeenHeader>(host->panel()).size(), 0);
        // The account card stays on the narrow layout, the sidebar on the wide one.
        if (size.width() < 980)
            QCOMPARE(shownOf<GuardianAccountCard>(host->panel()).size(), 1);
        else
            QCOMPARE(shownOf<GuardianTeenTile>(host->panel()).size(), 2);
        // Release lets the waiting fetch finish; clearing `held` is for the next round, whose
        // showHost() would otherwise time out waiting for its detail.
        m_service->held.clear();
        m_service->release(QStringLiteral("fetchTeen"));
        QTRY_VERIFY(host->controller()->detail());
        QCOMPARE(host->controller()->detail()->teenId, QStringLiteral("duda"));
        delete host;
    }
}

void TestGuardianPanelScreens::pullToRefreshSpinsUntilTheDetail()
{
    screensSetTeens(*m_service, {QStringLiteral("caio")});
    auto *host = showHost({390, 844});
    QVERIFY(host);
    auto *mobile = qobject_cast<GuardianPanelMobileScreen *>(host->panel());
    QVERIFY(mobile);
    // With the fetch held, the refresh cannot end by itself, so the spinner can be checked while
    // the reload is surely unfinished.
    m_service->held << QStringLiteral("fetchTeen");
    mobile->pullToRefresh()->refresh();
    QTRY_VERIFY(m_service->callNames().contains(QStringLiteral("fetchTeen:caio")) &&
                m_service->callNames().endsWith(QStringLiteral("fetchTeen:caio")));
    QVERIFY(mobile->pullToRefresh()->isRefreshing());
    // The content stays while it reloads.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(shownOf<GuardianTeenHeader>(mobile).size(), 1);
    // The spinner may stop only now that the detail has come back, and the refresh must have kept
    // the same screen rather than built another.
    m_service->held.clear();
    m_service->release(QStringLiteral("fetchTeen"));
    QTRY_VERIFY(!mobile->pullToRefresh()->isRefreshing());
    QCOMPARE(host->panel(), mobile);
}

// The detail arrives, then a reload where the teen has turned 14 (the profile toggle's note
// goes, the card is a line shorter): the first frame of each draws the "Proteções" card at
// its own height. Laid out a request at a time, the phone's first frame squeezed the new card
// into the page's old height, and after the reload both layouts drew the card in its old
// height with the spare line in its header.
void TestGuardianPanelScreens::firstFrameOfTheControls_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("phone") << QSize(390, 844);
    QTest::newRow("wide") << QSize(1440, 900);
}

void TestGuardianPanelScreens::firstFrameOfTheControls()
{
    QFETCH(QSize, size);
    screensSetTeens(*m_service, {QStringLiteral("caio")});
    // Held before the host is made, so its first load stops just short of the detail. showHost()
    // cannot be used here: it waits for that very detail and would miss the first frame.
    m_service->held << QStringLiteral("fetchTeen");
    auto *host = new GuardianPanelHost(QStringLiteral("g1"), *m_service);
    m_window->layout()->addWidget(host);
    m_window->resize(size);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(test::waitUntil([this] { return !m_service->steps.empty() && m_service->steps.back()->call == u"fetchTeen"; }));
    // Looks the card up anew on each call: there is none before the detail arrives, and a reload
    // might put another in its place.
    const auto card = [host]() -> GuardianCard * {
        GuardianControlsCard *controls = host->findChild<GuardianControlsCard *>();
        return controls ? controls->findChild<GuardianCard *>() : nullptr;
    };
    // Settled: the card drawn at the height its contents ask.
    const auto settled = [&card](const ControlsCardFrames &frames) {
        // The drawn height is 0 until a first paint, so this cannot hold before the recorder has
        // seen a frame. Comparing the current height too rules out a card that was resized after
        // its last paint.
        return card() && frames.drawnHeight() == card()->heightForWidth(card()->width()) && card()->height() == frames.drawnHeight();
    };

    // Set up before the release, so that the first frame with the card is recorded and not only
    // the settled one.
    ControlsCardFrames loaded(host);
    m_service->release(QStringLiteral("fetchTeen"));
    QVERIFY(test::waitUntil([&] { return settled(loaded); }));
    QCOMPARE(loaded.faults(), QStringList());
    const int before = card()->height();

    m_service->held.clear();
    // Only the bracket changes, from "under_14" to "14_15"; whatever height the card loses comes
    // from that.
    m_service->details[QStringLiteral("caio")] = GuardianTeenDetail::fromJson(screensTeenJson(QStringLiteral("caio"), QStringLiteral("14_15")));
    // A second recorder starts with no faults and no drawn height, so the wait below needs a frame
    // painted after this point.
    ControlsCardFrames reloaded(host);
    QVERIFY(test::runTask(host->controller()->load()).finished());
    // The card must also be shorter than before. Without that, a repaint of the old card at its
    // old, correct height would end the wait before the new content was drawn.
    QVERIFY(test::waitUntil([&] { return settled(reloaded) && reloaded.drawnHeight() < before; }));
    QCOMPARE(reloaded.faults(), QStringList());
}

void TestGuardianPanelScreens::dialogs_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("390") << QSize(390, 844);
    QTest::newRow("1024") << QSize(1024, 768);
    QTest::newRow("1440") << QSize(1440, 900);
}

void TestGuardianPanelScreens::dialogs()
{
    QFETCH(QSize, size);
    // Stays in force until the slot returns, so every dialog here opens and closes under reduced
    // motion.
    const ui::ScopedReducedMotion motion;
    screensSetTeens(*m_service, {QStringLiteral("caio")});
    m_service->me.name = QStringLiteral("Marta Souza");
    auto *host = showHost(size);
    const QString px = QString::number(size.width());
    QVERIFY(host);
    auto *birth = host->panel()->findChild<GuardianBirthCard *>();
    QVERIFY(birth);

    // The birth date: "Mês" 1–12 and 14 years newest first, starting on the stored date.
    QVERIFY(test::buttonNamed(birth, QStringLiteral("Corrigir")));
    test::buttonNamed(birth, QStringLiteral("Corrigir"))->click();
    CustomDialog *dialog = openDialog(m_window.get());
    QVERIFY(dialog);
    auto *month = dialog->findChild<BirthDropdown *>(QStringLiteral("GuardianBirthMês"));
    auto *year = dialog->findChild<BirthDropdown *>(QStringLiteral("GuardianBirthAno"));
    QVERIFY(month && year);
    QCOMPARE(month->count(), 12);
    QCOMPARE(month->value(), std::optional<int>(3));
    const int current = QDate::currentDate().year();
    // The list runs from twelve years ago back to twenty-five, which makes 14; the stored year is
    // added when it falls outside. In 2026 that is 2014 to 2001, and 2011 is among them: 14. In
    // 2037 it is 2025 to 2012, so 2011 makes 15.
    QCOMPARE(year->count(), 14 + (2011 < current - 25 || 2011 > current - 12 ? 1 : 0));
    QCOMPARE(year->value(), std::optional<int>(2011));
    test::snapshotAt(m_window.get(), QStringLiteral("guardian-dialog-birth-") + px);
    // Index 1 is the second newest year, `current - 13`: 2013 in 2026. `chosen` is emitted by hand
    // with the same year, standing for the user's pick. The month is left alone, so the call must
    // carry the stored 3, as in "setTeenBirthDate:caio 3/2013".
    year->setCurrentIndex(1);
    Q_EMIT year->chosen(current - 13);
    test::clickWidget(dialog->primaryButton());
    QTRY_VERIFY(m_service->callNames().contains(QStringLiteral("setTeenBirthDate:caio 3/%1").arg(current - 13)));
    // The dialog must be gone before the next one opens, or openDialog() could return this one.
    QTRY_VERIFY(!m_window->findChild<CustomDialog *>());

    // The rename sends the text exactly as typed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Looked up again rather than kept from before, since the change just sent may have rebuilt
    // the panel's cards.
    auto *account = host->panel()->findChild<GuardianAccountCard *>();
    test::buttonNamed(account, QStringLiteral("Mudar o nome"))->click();
    dialog = openDialog(m_window.get());
    QVERIFY(dialog);
    auto *field = dialog->findChild<GuardianTextField *>();
    QCOMPARE(field->edit()->text(), QStringLiteral("Marta Souza"));
    QCOMPARE(field->edit()->maxLength(), 80);
    // Two spaces on each side: trimming in the field, the dialog or the controller would change
    // the recorded call and fail the wait below.
    field->edit()->setText(QStringLiteral("  Marta  "));
    test::snapshotAt(m_window.get(), QStringLiteral("guardian-dialog-rename-") + px);
    test::clickWidget(dialog->primaryButton());
    QTRY_VERIFY(m_service->callNames().contains(QStringLiteral("updateName:  Marta  ")));
    QTRY_VERIFY(!m_window->findChild<CustomDialog *>());

    // The deletion (its button named in plain words), cancelled, then dismissed with Escape: nothing is sent.
    for (bool escape : {false, true}) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        account = host->panel()->findChild<GuardianAccountCard *>();
        test::buttonNamed(account, QStringLiteral("Excluir minha conta"))->click();
        dialog = openDialog(m_window.get());
        QVERIFY(dialog);
        if (!escape)
            test::snapshotAt(m_window.get(), QStringLiteral("guardian-dialog-delete-") + px);
        // Escape goes to the native window, not straight to the dialog, so it takes the same way
        // to the focused widget as a real key press.
        if (escape)
            QTest::keyClick(dialog->window()->windowHandle(), Qt::Key_Escape);
        else
            test::clickWidget(dialog->secondaryButton());
        QTRY_VERIFY(!m_window->findChild<CustomDialog *>());
    }
    // The end of the supervision, cancelled.
    test::buttonNamed(host->panel()->findChild<GuardianEndLinkCard *>(), QStringLiteral("Encerrar supervisão"))->click();
    dialog = openDialog(m_window.get());
    QVERIFY(dialog);
    test::snapshotAt(m_window.get(), QStringLiteral("guardian-dialog-endlink-") + px);
    test::clickWidget(dialog->secondaryButton());
    QTRY_VERIFY(!m_window->findChild<CustomDialog *>());
    // Checked once at the end, so it covers both ways out of the deletion as well as the cancelled
    // end of supervision.
    QVERIFY(!m_service->callNames().contains(QStringLiteral("deleteAccount:")));
    QVERIFY(!m_service->callNames().contains(QStringLiteral("endLink:caio")));
}

// The moc file is included after the class because a Q_OBJECT class defined in a .cpp has no
// header for the generated code to include; it must be compiled in this unit.
KELVRA_TEST_CLASS(TestGuardianPanelScreens)
#include "tst_guardian_panel_screens.moc"
