// The first profile: the answers the backend is sent, its refusals as the student reads
// them, and the form that takes a new account to the home shell.

#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/user/streak/streak_notifier.h"
#include "features/user/onboarding/onboarding_screen.h"
#include "features/user/onboarding/onboarding_service.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/snapshot.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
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
    void aHalfFilledFormComesBackForItsAccountOnly();

private:
    OnboardingScreen *screen() const;
    template<typename W>
    W *part(const QString &name) const;
    void openOnboarding();
    void type(const QString &field, const QString &text) const;
    void check(const QString &list, const QString &itemText) const;
    void pick(const QString &box, const QString &textStart) const;
    QString error() const;
    void submit() const;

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

template<typename W>
W *TestOnboarding::part(const QString &name) const
{
    for (W *w : screen()->findChildren<W *>()) {
        if (w->accessibleName() == name)
            return w;
    }
    return nullptr;
}

void TestOnboarding::openOnboarding()
{
    m_nav = std::make_unique<Navigator>(&appRouter());
    m_nav->resize(390, 844);
    m_nav->show();
    appRouter().go(QStringLiteral("/hoje"));
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/onboarding"));
    QTRY_VERIFY(screen());
}

void TestOnboarding::type(const QString &field, const QString &text) const
{
    QLineEdit *edit = part<QLineEdit>(field);
    QVERIFY2(edit, qPrintable(field));
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void TestOnboarding::check(const QString &list, const QString &itemText) const
{
    QListWidget *w = part<QListWidget>(list);
    QVERIFY(w);
    const auto found = w->findItems(itemText, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(itemText));
    found.first()->setCheckState(Qt::Checked);
}

void TestOnboarding::pick(const QString &box, const QString &textStart) const
{
    QComboBox *w = part<QComboBox>(box);
    QVERIFY(w);
    for (int i = 0; i < w->count(); ++i) {
        if (w->itemText(i).startsWith(textStart)) {
            w->setCurrentIndex(i);
            return;
        }
    }
    QFAIL(qPrintable(textStart));
}

QString TestOnboarding::error() const
{
    const auto *label = screen()->findChild<QLabel *>(QStringLiteral("AuthError"));
    return label && label->isVisible() ? label->text() : QString();
}

void TestOnboarding::submit() const
{
    QTest::mouseClick(screen()->findChild<QPushButton *>(QStringLiteral("AuthSubmit")), Qt::LeftButton);
}

void TestOnboarding::theFormRefusesThenLandsOnToday()
{
    QVERIFY(!m_session.signUp(LocalSession::email("nina")).isEmpty());
    openOnboarding();
    type(QStringLiteral("Nome"), QStringLiteral("Ni"));
    type(QStringLiteral("Username"), QStringLiteral("nina"));
    type(QStringLiteral("Mês"), QStringLiteral("5"));
    type(QStringLiteral("Ano"), QStringLiteral("2009"));
    submit();
    QTRY_COMPARE(error(), QStringLiteral("Nome inválido. Use 3 a 40 caracteres, com pelo menos uma letra."));
    type(QStringLiteral("Nome"), QStringLiteral("Nina Souza"));
    submit();
    QTRY_COMPARE(error(), QStringLiteral("Escolha de 1 a 20 olimpíadas."));

    QTRY_VERIFY(part<QListWidget>(QStringLiteral("Competições"))->count() > 0);
    QTRY_VERIFY(part<QComboBox>(QStringLiteral("Estado"))->count() > 1);
    check(QStringLiteral("Competições"), QStringLiteral("Olimpíada Mandacaru de Matemática"));
    pick(QStringLiteral("Estado"), QStringLiteral("Paraíba"));
    pick(QStringLiteral("Nível"), QStringLiteral("Já competi"));
    check(QStringLiteral("Objetivos"), QStringLiteral("Dominar a teoria"));
    pick(QStringLiteral("Meta"), QStringLiteral("Intensivo"));
    kelvra::test::saveSnapshot(m_nav.get(), QStringLiteral("onboarding-form-390"));
    type(QStringLiteral("Username"), QStringLiteral("Nina_S"));
    submit();
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/hoje"));
    // The local mark opens the shell at once; the refreshed profile follows.
    const auto &profile = authGuardProvider().profile();
    QVERIFY(profile && profile->onboardingCompleted);
    QTRY_COMPARE(authGuardProvider().profile()->name, QStringLiteral("Nina Souza"));
    QCOMPARE(profile->username, QStringLiteral("nina_s"));
    QCOMPARE(profile->birthYear, std::optional<int>(2009));
    QCOMPARE(profile->stateCode, std::optional<QString>(QStringLiteral("PB")));
    // Completing the profile counts the first study day, and the draft is gone.
    QTRY_COMPARE(StreakNotifier::instance().displayStreak(0), 1);
    QVERIFY(!AppStorage::settings().contains(QStringLiteral("onboarding_draft_v2")));
}

void TestOnboarding::aHalfFilledFormComesBackForItsAccountOnly()
{
    QVERIFY(!m_session.signUp(LocalSession::email("nina")).isEmpty());
    openOnboarding();
    type(QStringLiteral("Nome"), QStringLiteral("Nina Souza"));
    type(QStringLiteral("Mês"), QStringLiteral("5"));
    pick(QStringLiteral("Nível"), QStringLiteral("Já competi"));
    m_nav.reset();
    QVERIFY(m_session.restartApp());
    QTRY_VERIFY(authGuardProvider().isInitialized());
    openOnboarding();
    QCOMPARE(part<QLineEdit>(QStringLiteral("Nome"))->text(), QStringLiteral("Nina Souza"));
    QCOMPARE(part<QLineEdit>(QStringLiteral("Mês"))->text(), QStringLiteral("5"));
    QVERIFY(part<QComboBox>(QStringLiteral("Nível"))->currentText().startsWith(QStringLiteral("Já competi")));

    // Another account on this machine, its session started without the sign-out wipe.
    m_nav.reset();
    QVERIFY(!m_session.signUp(LocalSession::email("bia")).isEmpty());
    QVERIFY(m_session.restartApp());
    QTRY_VERIFY(authGuardProvider().isInitialized());
    openOnboarding();
    QCOMPARE(part<QLineEdit>(QStringLiteral("Nome"))->text(), QString());
    QCOMPARE(part<QComboBox>(QStringLiteral("Nível"))->currentIndex(), 0);
    QVERIFY(!AppStorage::settings().contains(QStringLiteral("onboarding_draft_v2")));
}

KELVRA_TEST_CLASS(TestOnboarding)
#include "tst_onboarding.moc"
