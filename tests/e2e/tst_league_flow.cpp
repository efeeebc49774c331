// A new account on a freshly seeded data file, as the embedded backend of a first run makes
// it: this week's national board is full of seeded rivals, the student creates a league and
// joins the testers' seeded league by its code, and both show in the league list. Then the
// same on the "Liga" tab itself, on a phone: the seeded board with the own card inviting an
// answer, the student on the board after an answer and a pull to refresh, "Criar liga"
// showing the new code, and "Entrar com código" opening the seeded league's board.

#include "core/app/app_fonts.h"
#include "core/app/app_paths.h"
#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/supabase/supabase_backend.h"
#include "features/pages/liga/liga_controller.h"
#include "features/pages/liga/screens/liga_mobile_screen.h"
#include "features/pages/liga/screens/liga_screen.h"
#include "features/pages/liga/widgets/liga_board_section.h"
#include "features/pages/liga/widgets/liga_controls.h"
#include "core/services/ranking/ranking_service.h"
#include "local_backend/services/question_bank_seed.h"
#include "platform/async/clock.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/ui/animation.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "platform/ui/pressable.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/text_block_view.h"
#include "support/coro_test.h"
#include "e2e_support.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/rpc_calls.h"
#include "support/snapshot.h"
#include "support/test_paths.h"

#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace kelvra;
using kelvra::test::LocalSession;

namespace {

// The visible widgets under root that announce name.
QList<QWidget *> announced(const QWidget *root, const QString &name)
{
    QList<QWidget *> out;
    for (QWidget *w : root->findChildren<QWidget *>())
        if (w->accessibleName() == name && w->isVisibleTo(root->window()))
            out << w;
    return out;
}

QWidget *firstAnnounced(const QWidget *root, const QString &name)
{
    const QList<QWidget *> all = announced(root, name);
    return all.isEmpty() ? nullptr : all.front();
}

// The first visible control among them.
QWidget *controlAnnounced(const QWidget *root, const QString &name)
{
    for (QWidget *w : announced(root, name))
        if (qobject_cast<ui::Pressable *>(w))
            return w;
    return nullptr;
}

bool showsText(const QWidget *root, const QString &text)
{
    for (auto *t : root->findChildren<ui::TextBlockView *>())
        if (t->text() == text && t->isVisibleTo(root->window()))
            return true;
    return false;
}

// For pictures only: the entrances and queued layouts run out before a grab.
void snapshotSettled(QWidget *window, const QString &name)
{
    if (!kelvra::test::snapshotsWanted())
        return;
    for (int i = 0; i < 6; ++i) {
        QCoreApplication::processEvents();
        ui::AnimationDriver::instance().finishAll();
    }
    kelvra::test::saveSnapshot(window, name);
}

void clickCentre(QWidget *w)
{
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// A downward drag through the window system, from a point of the scroll area's view.
void pullDown(QWidget *window, QScrollArea *area, int distance)
{
    QWindow *handle = window->windowHandle();
    const QPoint from = area->viewport()->mapTo(window, QPoint(area->viewport()->width() / 2, 40));
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 8; ++i)
        QTest::mouseMove(handle, from + QPoint(0, distance * i / 8));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, from + QPoint(0, distance));
}

} // namespace

class TestLeagueFlow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        kelvra::test::useBuildData();
    }
    // Each case on a data file of its own, seeded as a first run seeds it.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_session.useDataFile(m_dir->filePath(QStringLiteral("local_backend.sqlite3")));
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    }
    void cleanup()
    {
        m_window.reset();
        m_session.stop();
        m_clock.reset();
        m_dir.reset();
    }

    void newAccountFindsRivalsAndJoinsTheSeededLeague()
    {
        QVERIFY(!m_session.signUp(LocalSession::email("novata")).isEmpty());
        // The birth date onboarding asks for: a student of unknown age is kept out of rankings.
        const Json birth{{"p_month", 3}, {"p_year", 2007}};
        KELVRA_AWAIT(dated, SupabaseBackend::client().rpc(QStringLiteral("update_birth_date"), birth));
        QVERIFY(readBool(dated.value(), "success"));
        RankingRequest week;
        week.period = QStringLiteral("week");
        KELVRA_AWAIT(board, RankingService::instance().getRanking(QStringLiteral("nacional"), week));
        QVERIFY(board.value());
        QCOMPARE(int(board.value()->entries.size()), RankingService::kPageSize);
        QVERIFY(board.value()->participants > RankingService::kPageSize);
        QVERIFY(!board.value()->currentUser); // no XP yet this week
        for (const RankingEntry &e : board.value()->entries)
            QVERIFY(!e.displayName().isEmpty() && e.xpTotal > 0);

        LigaController controller;
        KELVRA_AWAIT(made, controller.createLeague(QStringLiteral("Minha turma")));
        QVERIFY(made.value().codeLabel());
        KELVRA_AWAIT(joined, controller.joinLeague(QStringLiteral("KELV-RA26")));
        QCOMPARE(joined.value().name, QStringLiteral("Turma do ENEM 2027"));
        QCOMPARE(controller.snapshot().leagues.size(), size_t(2));
        QTRY_VERIFY(controller.snapshot().board && controller.snapshot().board->league);
    }

    void newAccountOnTheLeagueTab();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    LocalSession m_session;
    std::unique_ptr<ScopedFixedClock> m_clock;
    std::unique_ptr<QWidget> m_window;
};

void TestLeagueFlow::newAccountOnTheLeagueTab()
{
    ui::ScopedReducedMotion motion;
    m_clock = std::make_unique<ScopedFixedClock>(Clock::now());
    m_window = std::make_unique<QWidget>();
    m_window->resize(390, 844);
    auto *navigator = new Navigator(&appRouter(), m_window.get());
    navigator->setGeometry(m_window->rect());
    m_window->show();
    QTRY_COMPARE_WITH_TIMEOUT(appRouter().location(), QStringLiteral("/auth"), 15000);
    QVERIFY(!m_session.signUp(LocalSession::email("caloura")).isEmpty());
    QVERIFY(m_session.setProfileColumns(Json{{"name", "Iara Lemos"}, {"username", "caloura"}, {"onboarding_completed", true},
                                             {"birth_month", 3}, {"birth_year", 2007}}));
    QVERIFY(kelvra::test::runTask(authGuardProvider().refresh()).finished());
    QTRY_COMPARE_WITH_TIMEOUT(appRouter().location(), QStringLiteral("/hoje"), 10000);
    QVERIFY(LocalSession::waitForTheGuard());

    // The tab: this week's national board of seeded rivals, the student on none of it.
    appRouter().go(QStringLiteral("/liga"));
    LigaScreen *tab = nullptr;
    QTRY_VERIFY(appRouter().currentPage() && (tab = appRouter().currentPage()->findChild<LigaScreen *>()) && tab->isVisible());
    const auto boardShown = [tab] {
        const LigaSnapshot s = tab->controller()->snapshot();
        return s.board.has_value() && !s.loading && s.summary.has_value();
    };
    QTRY_VERIFY_WITH_TIMEOUT(boardShown(), 10000);
    QVERIFY(tab->mobile());
    LigaSnapshot s = tab->controller()->snapshot();
    QCOMPARE(s.scope, LigaScope::nacional);
    QCOMPARE(s.period, LigaPeriod::week);
    QCOMPARE(int(s.board->entries.size()), RankingService::kPageSize);
    QVERIFY(!s.board->me());
    LigaMobileScreen *phone = tab->mobile();
    QTRY_VERIFY(int(phone->findChildren<LigaRow *>().size()) >= 10);
    QTRY_VERIFY(firstAnnounced(phone, QStringLiteral("Responda uma questão para entrar no placar da semana.")));
    QVERIFY(firstAnnounced(phone, QStringLiteral("Praticar")));
    QVERIFY(!phone->board()->ownRow());
    snapshotSettled(m_window.get(), QStringLiteral("liga-new-account"));

    // One right answer, then a pull once the refresh's wait is over.
    const backend::SeedQuestion question = backend::QuestionBankSeed::build().questions.front();
    const Json answer = kelvra::test::callRpc(QStringLiteral("submit_question_answer"),
                                              Json{{"p_question_id", question.id}, {"p_alternative_id", question.correctAlternativeId}});
    QVERIFY2(readBool(answer, "is_correct"), answer.dump().c_str());
    Clock::advance(std::chrono::seconds(31)); // past the 30 s refresh wait of the board
    QScrollArea *area = phone->scrollArea();
    QTRY_COMPARE(area->verticalScrollBar()->value(), 0);
    QSignalSpy pulled(phone->pullToRefresh(), &ui::PullToRefresh::refreshFinished);
    pullDown(m_window.get(), area, int(ui::PullToRefresh::kThreshold * 2));
    QTRY_COMPARE_WITH_TIMEOUT(pulled.size(), 1, 10000);
    QTRY_VERIFY(tab->controller()->snapshot().board && tab->controller()->snapshot().board->me());
    QTRY_VERIFY(tab->mobile() && tab->mobile()->board()->ownRow());
    QWidget *own = tab->mobile()->board()->ownRow();
    QVERIFY(firstAnnounced(own, QStringLiteral("você")));
    auto *ownRow = qobject_cast<LigaRow *>(own);
    QVERIFY(ownRow && ownRow->entry().isCurrentUser && ownRow->entry().xpTotal > 0);
    if (kelvra::test::snapshotsWanted()) {
        tab->mobile()->scrollArea()->ensureWidgetVisible(own);
        snapshotSettled(m_window.get(), QStringLiteral("liga-after-answer"));
    }

    // "Criar liga" from the add-league chip: the new league's code.
    const auto fromTheChipMenu = [&](const QString &entry) {
        auto *chip = tab->mobile()->findChild<LigaAddLeagueChip *>();
        QVERIFY(chip && chip->isVisibleTo(m_window.get()));
        chip->openMenu();
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = chip->findChild<QMenu *>()) && menu->isVisible());
        for (QAction *a : menu->actions())
            if (a->text() == entry)
                a->trigger();
        menu->close();
        QTRY_COMPARE(kelvra::test::openRoutes(m_window.get()).size(), 1);
    };
    fromTheChipMenu(QStringLiteral("Criar liga"));
    ui::ModalRoute *sheet = kelvra::test::openRoutes(m_window.get()).front();
    QTest::keyClicks(sheet->findChild<QLineEdit *>(), QStringLiteral("Turma da noite"));
    clickCentre(controlAnnounced(sheet, QStringLiteral("Criar liga")));
    QTRY_VERIFY_WITH_TIMEOUT(kelvra::test::openRoutes(m_window.get()).size() == 1 && kelvra::test::openRoutes(m_window.get()).front() != sheet, 10000);
    ui::ModalRoute *codeSheet = kelvra::test::openRoutes(m_window.get()).front();
    QTRY_VERIFY(tab->controller()->snapshot().league && tab->controller()->snapshot().league->isOwner());
    const PrivateLeague made = *tab->controller()->snapshot().league;
    QCOMPARE(made.name, QStringLiteral("Turma da noite"));
    QVERIFY(made.codeLabel());
    QVERIFY2(firstAnnounced(codeSheet, *made.codeLabel()), qPrintable(*made.codeLabel()));
    snapshotSettled(m_window.get(), QStringLiteral("liga-new-code"));
    codeSheet->close();
    QTRY_VERIFY(kelvra::test::openRoutes(m_window.get()).isEmpty());

    // "Entrar com código" with the testers' code: that league's board.
    QTRY_VERIFY(tab->mobile());
    fromTheChipMenu(QStringLiteral("Entrar com código"));
    sheet = kelvra::test::openRoutes(m_window.get()).front();
    QTest::keyClicks(sheet->findChild<QLineEdit *>(), QStringLiteral("kelvra26"));
    QCOMPARE(sheet->findChild<QLineEdit *>()->text(), QStringLiteral("KELVRA26")); // cleaned and upper-cased as typed
    clickCentre(controlAnnounced(sheet, QStringLiteral("Entrar")));
    QTRY_VERIFY_WITH_TIMEOUT(kelvra::test::openRoutes(m_window.get()).isEmpty(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(tab->controller()->snapshot().league
                                 && tab->controller()->snapshot().league->name == QLatin1String("Turma do ENEM 2027"),
                             10000);
    QTRY_VERIFY_WITH_TIMEOUT(boardShown() && tab->controller()->snapshot().board->league, 10000);
    s = tab->controller()->snapshot();
    QCOMPARE(s.scope, LigaScope::privada);
    QVERIFY(!s.league->isOwner());
    QVERIFY(s.board->participants > 1);
    QTRY_VERIFY(tab->mobile() && showsText(tab->mobile(), QStringLiteral("Turma do ENEM 2027")));
    snapshotSettled(m_window.get(), QStringLiteral("liga-joined"));
}

#include "tst_league_flow.moc"
KELVRA_TEST_CLASS(TestLeagueFlow)
