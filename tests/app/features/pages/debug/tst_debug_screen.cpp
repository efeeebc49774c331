// The debug panel over a local session: the status line's independent 3 s timers, the
// route field, the settings sheet's cut and full copy, seeding that writes four
// snapshots before its status, and the texts shown without a session.

#include "app/core/widgets/widgets_test_support.h"
#include "core/db/app_storage.h"
#include "core/db/hive_db.h"
#include "core/router/app_router.h"
#include "features/pages/debug/debug_action_tile.h"
#include "features/pages/debug/debug_screen.h"
#include "features/pages/debug/debug_settings_sheet.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/snapshot.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace kelvra;

class TestDebugScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadKitFonts(); }
    void init();
    void cleanup();
    void eachStatusClearsOnItsOwnTimer();
    void routeField_data();
    void routeField();
    void settingsSheetCutsButCopiesInFull();
    void clearingTheStoreCountsItsKeys();
    void seedingWritesFourSnapshotsBeforeItsStatus();
    void withoutASession();
    void snapshots_data();
    void snapshots();

private:
    DebugScreen *screen() const { return m_window->findChild<DebugScreen *>(); }
    void press(const QString &tile) const { QTest::mouseClick(screen()->tile(tile), Qt::LeftButton); }
    test::LocalSession m_session;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<ui::ScopedReducedMotion> m_motion;
};

void TestDebugScreen::init()
{
    m_motion = std::make_unique<ui::ScopedReducedMotion>();
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    m_window = test::shownWindow({390, 844});
    auto *panel = new DebugScreen(m_window.get());
    panel->setGeometry(m_window->rect());
    panel->show();
}

void TestDebugScreen::cleanup()
{
    m_window.reset();
    m_session.stop();
    m_motion.reset();
}

void TestDebugScreen::eachStatusClearsOnItsOwnTimer()
{
    QElapsedTimer since;
    since.start();
    screen()->showStatus(QStringLiteral("primeiro"));
    QTest::qWait(1000);
    screen()->showStatus(QStringLiteral("segundo"));
    QCOMPARE(screen()->status(), QStringLiteral("segundo"));
    // The first status's timer clears the second one too.
    QTRY_COMPARE_WITH_TIMEOUT(screen()->status(), QString(), 5000);
    QVERIFY2(since.elapsed() < 3800, qPrintable(QString::number(since.elapsed())));
    QVERIFY(since.elapsed() >= 2900);
}

void TestDebugScreen::routeField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("fieldAfter");
    QTest::newRow("empty") << "" << "Digite uma rota válida." << "";
    QTest::newRow("blank stays as typed") << "   " << "Digite uma rota válida." << "   ";
    QTest::newRow("a route, trimmed") << " /hoje " << "Navegando para: /hoje" << "";
}

void TestDebugScreen::routeField()
{
    QFETCH(QString, typed);
    QFETCH(QString, status);
    QFETCH(QString, fieldAfter);
    QVERIFY(!m_session.signUp(test::LocalSession::email("rota")).isEmpty());
    (void)appRouter();
    screen()->routeField()->setText(typed);
    QTest::keyClick(screen()->routeField(), Qt::Key_Return);
    QCOMPARE(screen()->status(), status);
    QCOMPARE(screen()->routeField()->text(), fieldAfter);
}

void TestDebugScreen::settingsSheetCutsButCopiesInFull()
{
    const QString longValue = QString(100, QLatin1Char('x')) + QStringLiteral("fim");
    AppStorage::settings().setString(QStringLiteral("zz_longo"), longValue);
    AppStorage::settings().setInt(QStringLiteral("aa_numero"), 7);
    press(QStringLiteral("Ver Preferências"));
    auto *sheet = m_window->findChild<DebugSettingsSheet *>();
    QVERIFY(sheet);
    const QStringList shown = sheet->shownValues();
    QCOMPARE(shown.first(), QStringLiteral("7")); // sorted: aa_numero first
    QCOMPARE(shown.last(), QString(80, QLatin1Char('x')) + QStringLiteral("..."));
    test::saveSnapshot(m_window.get(), QStringLiteral("debug_settings_sheet"));
    sheet->copy();
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY(copied.startsWith(QStringLiteral("aa_numero = 7\n")));
    QVERIFY(copied.endsWith(QStringLiteral("zz_longo = ") + longValue));
    QCOMPARE(screen()->status(), QStringLiteral("Copiado para clipboard."));
}

void TestDebugScreen::clearingTheStoreCountsItsKeys()
{
    AppStorage::settings().setBool(QStringLiteral("tour_pending"), true);
    const qsizetype keys = AppStorage::settings().keys().size();
    press(QStringLiteral("Limpar Preferências"));
    QCOMPARE(screen()->status(), QStringLiteral("Preferências limpo (%1 chaves removidas).").arg(keys));
    QVERIFY(AppStorage::settings().keys().isEmpty());
    press(QStringLiteral("Limpar Preferências"));
    QCOMPARE(screen()->status(), QStringLiteral("Preferências limpo (0 chaves removidas)."));
}

void TestDebugScreen::seedingWritesFourSnapshotsBeforeItsStatus()
{
    const QString uid = m_session.signUp(test::LocalSession::email("painel"));
    QVERIFY(!uid.isEmpty());
    qsizetype keysAtStatus = -1;
    connect(screen(), &DebugScreen::statusChanged, this, [&](const QString &s) {
        if (!s.isEmpty() && keysAtStatus < 0)
            keysAtStatus = HiveDB::instance().cycleDashboard().keys().size();
    });
    press(QStringLiteral("Inflar painel: Diário"));
    QTRY_VERIFY(keysAtStatus >= 0);
    QCOMPARE(keysAtStatus, 4);
    QCOMPARE(screen()->status(),
             QStringLiteral("Painel do Ciclo inflado (Diário). Vale por 10 min, depois o painel volta a buscar do servidor."));
    QCOMPARE(screen()->infoValues().first(), uid);
}

void TestDebugScreen::withoutASession()
{
    press(QStringLiteral("Inflar painel: Pouco"));
    QTRY_COMPARE(screen()->status(), QStringLiteral("Sem sessão ativa — entre numa conta primeiro."));
    QVERIFY(HiveDB::instance().cycleDashboard().keys().isEmpty());
    if (DebugActionTile *token = screen()->tile(QStringLiteral("Copiar Bearer token"))) {
        QTest::mouseClick(token, Qt::LeftButton);
        QCOMPARE(screen()->status(), QStringLiteral("Nenhuma sessão ativa — sem token."));
    }
    const QStringList values = screen()->infoValues();
    QCOMPARE(values.mid(0, 4), (QStringList{"—", "—", "—", "—"}));
    QCOMPARE(values.at(4), QStringLiteral("false"));
}

void TestDebugScreen::snapshots_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("phone") << QSize(390, 844);
    QTest::newRow("desktop") << QSize(1440, 900);
}

void TestDebugScreen::snapshots()
{
    QFETCH(QSize, size);
    m_window->resize(size);
    screen()->setGeometry(m_window->rect());
    screen()->showStatus(QStringLiteral("Tour resetado. Feche e abra o app para ver o tour."));
    QVERIFY(screen()->tileTitles().contains(QStringLiteral("Cancelar todas as smart notifications")));
    test::saveSnapshot(m_window.get(), QStringLiteral("debug_panel_%1x%2").arg(size.width()).arg(size.height()));
}

KELVRA_TEST_CLASS(TestDebugScreen)
#include "tst_debug_screen.moc"
