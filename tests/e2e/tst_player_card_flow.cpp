// A new account in the whole application on a freshly seeded data file: it saves one focus
// session, opens "Ranking semanal" on the timer page and finds this week's focus time of the
// seeded students on the national board and on its own state's; then the banner of its
// profile page opens its player card, which flips in, carries the places the boards just
// gave it, and is saved as a 1200 × 1920 PNG.

#include "e2e_support.h"
#include "core/app/app_fonts.h"
#include "core/app/app_paths.h"
#include "core/app/backend_config.h"
#include "shell/my_app.h"
#include "core/export/capture_boundary.h"
#include "core/export/image_export_screen.h"
#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/supabase/supabase_backend.h"
#include "features/screens/timer/ranking/timer_weekly_ranking_sheet.h"
#include "features/screens/timer/services/timer_sync_service.h"
#include "features/user/profile/player_card/card_pack_entry.h"
#include "features/user/profile/player_card/player_card_screen.h"
#include "core/auth/profile_links.h"
#include "core/widgets/player_card/player_card_widget.h"
#include "platform/async/clock.h"
#include "platform/router/router.h"
#include "platform/system/save_file_dialog.h"
#include "support/event_wait.h"
#include "support/local_session.h"
#include "support/manual_animation_clock.h"
#include "support/multi_test.h"
#include "support/snapshot.h"
#include "support/test_paths.h"

#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace kelvra;
using kelvra::test::LocalSession;
using kelvra::test::runTask;

namespace {

// The page at address as a browser would fetch it: its status and text.
std::pair<int, QString> fetchPage(const QString &address)
{
    QNetworkAccessManager nam;
    QPointer<QNetworkReply> reply = nam.get(QNetworkRequest(QUrl(address)));
    (void)kelvra::test::waitUntil([&] { return !reply || reply->isFinished(); }, 10000);
    if (!reply)
        return {0, {}};
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString text = QString::fromUtf8(reply->readAll());
    reply->deleteLater();
    return {status, text};
}

} // namespace

class TestPlayerCardFlow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        kelvra::test::useBuildData();
    }
    void init()
    {
        // A Wednesday afternoon: the ranking week began on Monday 00:00 in Brasília.
        m_clock = std::make_unique<ScopedFixedClock>(QDateTime::fromString(QStringLiteral("2026-05-06T18:00:00Z"), Qt::ISODate));
        QVERIFY(m_dir.isValid());
        m_session.useDataFile(m_dir.filePath(QStringLiteral("local_backend.sqlite3")));
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        m_app = std::make_unique<MyApp>();
        m_app->resize(1440, 900);
        m_app->show();
        QVERIFY(kelvra::test::waitUntil([] { return appRouter().location() == QLatin1String("/auth"); }, 15000));
    }
    void cleanup()
    {
        qApp->setProperty(kLocalBackendUrlProperty, QVariant());
        m_app.reset();
        m_session.stop();
        m_clock.reset();
    }
    void weeklyBoardsThenTheCardSavedAsAPicture();

private:
    void press(const QString &name)
    {
        QWidget *control = nullptr;
        QVERIFY2(kelvra::test::waitUntil([&] { return (control = test::visibleNamed(m_app.get(), name)) != nullptr; }, 10000),
                 qPrintable(name));
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    }

    std::unique_ptr<ScopedFixedClock> m_clock;
    QTemporaryDir m_dir;
    LocalSession m_session;
    std::unique_ptr<MyApp> m_app;
};

void TestPlayerCardFlow::weeklyBoardsThenTheCardSavedAsAPicture()
{
    const QString me = m_session.signUp(LocalSession::email("carta"));
    QVERIFY(!me.isEmpty());
    QVERIFY(kelvra::test::waitUntil([] { return appRouter().location() == QLatin1String("/onboarding"); }, 10000));
    QVERIFY(m_session.setProfileColumns(Json{{"name", "Paula Nova"}, {"username", "paula_nova"}, {"onboarding_completed", true},
                                             {"birth_month", 5}, {"birth_year", 2007}, {"state_code", "SP"}, {"state", "São Paulo"}}));
    KELVRA_AWAIT(refreshed, authGuardProvider().refresh());
    QVERIFY(kelvra::test::waitUntil([] { return appRouter().location() == QLatin1String("/hoje"); }, 10000));

    // 25 minutes of focus this morning, saved as the timer page saves it.
    TimerSessionEntry session;
    session.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    session.startedAt = Clock::now().addSecs(-4 * 3600).toLocalTime();
    session.durationSeconds = 1500;
    session.savedAt = session.startedAt.addSecs(1500);
    session.activityType = QStringLiteral("estudo");
    KELVRA_AWAIT(saved, TimerSyncService().saveSession(session));
    QCOMPARE(saved.value().status, SessionSaveStatus::synced);

    // "Ranking semanal" on the timer page: both boards hold the seeded students' week.
    appRouter().go(QStringLiteral("/timer"));
    press(QStringLiteral("Ranking semanal"));
    TimerWeeklyRankingSheet *sheet = nullptr;
    QVERIFY(kelvra::test::waitUntil([&] {
        sheet = kelvra::test::visibleOf<TimerWeeklyRankingSheet>(m_app.get());
        return sheet && !sheet->model()->nationalLoading() && !sheet->model()->stateLoading();
    }, 10000));
    QVERIFY(sheet->isDialog());
    const auto &national = sheet->model()->national();
    QVERIFY(national && national->entries.size() > 5);
    int seededShown = 0;
    for (const TimerWeeklyRankingEntry &e : national->entries) {
        QVERIFY(e.totalSeconds > 0);
        seededShown += e.userId != me ? 1 : 0;
    }
    QVERIFY(seededShown >= 5);
    QVERIFY(national->currentUser);
    QCOMPARE(national->currentUser->totalSeconds, 1500);
    const int nationalPlace = national->currentUser->position;
    QVERIFY(nationalPlace >= 1);
    const auto &state = sheet->model()->stateBoard();
    QVERIFY(state);
    QCOMPARE(state->stateCode, QStringLiteral("SP"));
    QCOMPARE(sheet->model()->ownState(), std::optional<QString>(QStringLiteral("SP")));
    QVERIFY(state->entries.size() >= 2);
    for (const TimerWeeklyRankingEntry &e : state->entries)
        QCOMPARE(e.stateCode.value_or(QStringLiteral("SP")), QStringLiteral("SP"));
    QVERIFY(state->currentUser);
    const int statePlace = state->currentUser->position;
    QVERIFY(statePlace >= 1 && statePlace <= nationalPlace);
    QVERIFY(!sheet->weekLabel().isEmpty());
    if (kelvra::test::snapshotsWanted()) {
        QTest::qWait(400); // the dialog's entrance ends, for the picture alone
        kelvra::test::saveSnapshot(m_app.get(), QStringLiteral("e2e_weekly_ranking_1440x900"));
    }
    QWidget *close = test::visibleNamed(sheet, QStringLiteral("Fechar"));
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    QVERIFY(kelvra::test::waitUntil([&] { return !kelvra::test::visibleOf<TimerWeeklyRankingSheet>(m_app.get()); }, 10000));

    // The profile page's banner opens the card; its entrance runs on the animation clock.
    appRouter().go(QStringLiteral("/eu"));
    QWidget *banner = nullptr;
    QVERIFY(kelvra::test::waitUntil([&] { return (banner = test::visibleNamed(m_app.get(), QStringLiteral("Sua Carta Kelvra"))) != nullptr; },
                                    15000));
    // The web address the card's QR code starts with: the backend's web stand-in, as the
    // host publishes it under `make run`.
    qApp->setProperty(kLocalBackendUrlProperty, m_session.backend().baseUrl().toString());
    test::ManualAnimationClock animation;
    QTest::mouseClick(banner, Qt::LeftButton, {}, banner->rect().center());
    PlayerCardScreen *screen = nullptr;
    QVERIFY(kelvra::test::waitUntil([&] {
        animation.advance(16);
        screen = kelvra::test::visibleOf<PlayerCardScreen>(m_app.get());
        return screen && screen->view() == PlayerCardScreen::View::ready;
    }, 15000));
    const PlayerCardData &card = *screen->controller()->data();
    QCOMPARE(card.userId, me);
    QCOMPARE(card.username, QStringLiteral("paula_nova"));
    QCOMPARE(card.stateName, std::optional<QString>(QStringLiteral("São Paulo")));
    QCOMPARE(card.focusWeeklyNationalRank, std::optional<int>(nationalPlace));
    QCOMPARE(card.focusWeeklyStateRank, std::optional<int>(statePlace));

    ImageExportScreen *page = screen->exportScreen();
    QVERIFY(page);
    CardPackEntry *entry = nullptr;
    QVERIFY(kelvra::test::waitUntil([&] { return (entry = kelvra::test::visibleOf<CardPackEntry>(page)) != nullptr; }, 5000));
    // Mid-flip the card is turned, small and faded in; 1.1 s after its start it rests face on.
    animation.advance(400);
    const CardPackEntry::Frame mid = entry->frame();
    QVERIFY2(mid.turn < -0.05 && mid.turn > -2.2, qPrintable(QString::number(mid.turn)));
    QVERIFY(mid.scale > 0.08 && mid.scale < 1.0);
    QCOMPARE(mid.opacity, 1.0);
    animation.advance(CardPackEntry::kFlip.count());
    QVERIFY(!entry->running());
    QCOMPARE(entry->frame().turn, 0.0);
    QCOMPARE(entry->frame().scale, 1.0);

    // A card that is shared never points at the embedded backend: without a configured site
    // its QR carries the profile's app link, which opens the profile in the application.
    // The public page a site would lead to is served by the web stand-in all the same.
    PlayerCardWidget *face = page->boundary() ? page->boundary()->findChild<PlayerCardWidget *>() : nullptr;
    QVERIFY(face);
    QCOMPARE(face->profileAddress(), QStringLiteral("com.kelvra.prod://profile/paula_nova"));
    QCOMPARE(ProfileLinks::locationOf(QUrl(face->profileAddress())), std::optional<QString>(QStringLiteral("/profile/paula_nova")));
    const QString standIn = PlayerCardWidget::profileAddressFor(m_session.backend().baseUrl().toString(QUrl::StripTrailingSlash),
                                                                QStringLiteral("paula_nova"));
    const auto [status, publicPage] = fetchPage(standIn);
    QCOMPARE(status, 200);
    QVERIFY2(publicPage.contains(QStringLiteral("@paula_nova")), qPrintable(publicPage.left(400)));

    QCOMPARE(page->sizeLine(), QStringLiteral("PNG de 1200 × 1920 px"));
    QVERIFY(kelvra::test::waitUntil([&] { return page->actionsResolved(); }, 10000));
    QTemporaryDir out;
    system::RecordingSaveFileDialog dialog;
    const system::ScopedSeam<system::SaveFileDialog> seam(dialog);
    dialog.answer = out.filePath(QStringLiteral("minha_carta.png"));
    QSignalSpy finished(page, &ImageExportScreen::runFinished);
    page->runAction(QStringLiteral("Salvar PNG"));
    Clock::advance(std::chrono::seconds(1)); // past the page's wait for its running state to paint
    QVERIFY(kelvra::test::waitUntil([&] { return finished.count() == 1; }, 15000));
    QCOMPARE(dialog.asked.size(), 1);
    QVERIFY(dialog.asked.front().suggestedName.startsWith(QStringLiteral("kelvra_carta_")));
    const QImage picture(*dialog.answer);
    QCOMPARE(picture.size(), QSize(1200, 1920));
    // The picture is the card face on: opaque from corner to corner along the middle row,
    // which a turned or shrunken capture would leave clear at its sides.
    for (int x : {20, 600, 1180})
        QCOMPARE(qAlpha(picture.pixel(x, 960)), 255);
    if (kelvra::test::snapshotsWanted()) {
        picture.save(QDir(qEnvironmentVariable("KELVRA_SNAPSHOT_DIR")).filePath(QStringLiteral("e2e_player_card_1200x1920.png")));
        kelvra::test::saveSnapshot(m_app.get(), QStringLiteral("e2e_player_card_screen_1440x900"));
    }
}

KELVRA_TEST_CLASS(TestPlayerCardFlow)
#include "tst_player_card_flow.moc"
