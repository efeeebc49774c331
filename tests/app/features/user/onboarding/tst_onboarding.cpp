// The first profile: the answers the backend is sent, its refusals as the student reads
// them, and the form that takes a new account to the home shell.

#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/user/streak/streak_notifier.h"
#include "features/user/onboarding/onboarding_controller.h"
#include "features/user/onboarding/onboarding_screen.h"
#include "features/user/onboarding/onboarding_service.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "support/local_session.h"
#include "support/snapshot.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;

class TestOnboarding : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parametersKeepTheirShape();
    void refusalsReadAsTheStudentSeesThem_data();
    void refusalsReadAsTheStudentSeesThem();
    void init();
    void cleanup();
    void withoutASessionNothingIsSent();
    void theFormRefusesThenLandsOnToday();

private:
    OnboardingScreen *screen() const;

    LocalSession m_session;
    std::unique_ptr<Navigator> m_nav;
};

void TestOnboarding::parametersKeepTheirShape()
{
    const Json p = OnboardingService::parametersFor(Json{{"selected_olympics", Json::array({7, "obmep"})}, {"main_goals", {"medalha"}}});
    QCOMPARE(readString(p, "p_name"), QString()); // absent texts go as empty, not null
    QVERIFY(p["p_name"].is_string() && p["p_username"].is_string());
    QCOMPARE(p["p_selected_olympics"], (Json::array({Json{{"id", "7"}}, Json{{"id", "obmep"}}})));
    QCOMPARE(p["p_main_goals"], Json::array({"medalha"}));
    QVERIFY(p["p_birth_month"].is_null() && p["p_bio"].is_null());
    QCOMPARE(p.size(), size_t(11));
}

void TestOnboarding::refusalsReadAsTheStudentSeesThem_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("step"); // -1: no page fixes it
    QTest::newRow("name") << "invalid_name" << "Falta ajustar uma coisa" << 0;
    QTest::newRow("state") << "invalid_state" << "Falta ajustar uma coisa" << 1;
    QTest::newRow("daily time") << "invalid_daily_time" << "Falta ajustar uma coisa" << 5;
    QTest::newRow("rate limit") << "rate_limited" << "Calma aí" << -1;
    QTest::newRow("session") << "not_authenticated" << "Sua sessão expirou" << -1;
    QTest::newRow("unknown code") << "shrug" << "Ops! Algo deu errado" << -1;
}

void TestOnboarding::refusalsReadAsTheStudentSeesThem()
{
    QFETCH(QString, code);
    QFETCH(QString, title);
    QFETCH(int, step);
    const OnboardingException e(code);
    QCOMPARE(e.title(), title);
    QCOMPARE(e.fixableAtStep().value_or(-1), step);
    if (code == QLatin1String("shrug"))
        QCOMPARE(e.message(), QStringLiteral("Não foi possível salvar seu perfil. Tente novamente."));
}

void TestOnboarding::init()
{
    if (QString::fromLatin1(QTest::currentTestFunction()).startsWith(QLatin1String("parameters"))
        || QString::fromLatin1(QTest::currentTestFunction()).startsWith(QLatin1String("refusals")))
        return;
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    QTRY_VERIFY(authGuardProvider().isInitialized());
}

void TestOnboarding::cleanup()
{
    m_nav.reset();
    m_session.stop();
}

void TestOnboarding::withoutASessionNothingIsSent()
{
    OnboardingService service;
    auto r = kelvra::test::runTask(service.completeOnboarding(Json{{"name", "Ana"}}));
    QVERIFY(r.failed());
    try {
        std::rethrow_exception(r.outcome->error);
    } catch (const OnboardingException &e) {
        QCOMPARE(e.code(), QStringLiteral("not_authenticated"));
    } catch (...) {
        QFAIL("expected the refusal of a missing session");
    }
}

OnboardingScreen *TestOnboarding::screen() const
{
    for (auto *s : m_nav->findChildren<OnboardingScreen *>()) {
        if (s->isVisible() && s->pos() == QPoint(0, 0))
            return s;
    }
    return nullptr;
}

void TestOnboarding::theFormRefusesThenLandsOnToday()
{
    m_nav = std::make_unique<Navigator>(&appRouter());
    m_nav->resize(390, 844);
    m_nav->show();
    QVERIFY(!m_session.signUp(LocalSession::email("nina")).isEmpty());
    appRouter().go(QStringLiteral("/hoje"));
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/onboarding"));
    QTRY_VERIFY(screen());

    const auto fill = [this](const QString &name, const QString &username, const QString &month, const QString &year) {
        const auto fields = screen()->findChildren<QLineEdit *>();
        QCOMPARE(fields.size(), 4);
        fields[0]->setText(name);
        fields[1]->setText(username);
        fields[2]->setText(month);
        fields[3]->setText(year);
        QTest::mouseClick(screen()->findChild<QPushButton *>(QStringLiteral("AuthSubmit")), Qt::LeftButton);
    };
    const auto error = [this] {
        const auto *label = screen()->findChild<QLabel *>(QStringLiteral("AuthError"));
        return label && label->isVisible() ? label->text() : QString();
    };

    fill(QStringLiteral("Ni"), QStringLiteral("nina"), QStringLiteral("5"), QStringLiteral("2009"));
    QTRY_COMPARE(error(), QStringLiteral("Nome inválido. Use 3 a 40 caracteres, com pelo menos uma letra."));
    fill(QStringLiteral("Nina Souza"), QStringLiteral("nina"), QStringLiteral("5"), QStringLiteral("2020"));
    QTRY_COMPARE(error(), QStringLiteral("O Kelvra é para quem tem 12 anos ou mais. Confira a data que você escolheu."));
    kelvra::test::saveSnapshot(m_nav.get(), QStringLiteral("onboarding-error-390"));

    fill(QStringLiteral("Nina Souza"), QStringLiteral("Nina_S"), QStringLiteral("5"), QStringLiteral("2009"));
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/hoje"));
    // The local mark opens the shell at once; the refreshed profile follows.
    const auto &profile = authGuardProvider().profile();
    QVERIFY(profile && profile->onboardingCompleted);
    QTRY_COMPARE(authGuardProvider().profile()->name, QStringLiteral("Nina Souza"));
    QCOMPARE(profile->username, QStringLiteral("nina_s"));
    QCOMPARE(profile->birthYear, std::optional<int>(2009));
    // Completing the profile counts the first study day.
    QTRY_COMPARE(StreakNotifier::instance().displayStreak(0), 1);
}

QTEST_MAIN(TestOnboarding)
#include "tst_onboarding.moc"
