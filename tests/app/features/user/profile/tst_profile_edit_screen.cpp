// The profile edit page over its real controller and the local backend: what makes the
// form savable (the typed name never does, nor spaces around the bio), the save control
// and the arrangement by width, the lock rules of the visibility switches by age bracket,
// the discard question on the way back, a refused save that keeps every edit, and a saved
// bio and hidden section that say "Perfil salvo" and reach another student's view.

#include "core/user/age/age_notifier.h"
#include "core/user/guardian/guardian_status_service.h"
#include "core/widgets/app_message.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/custom_dialog.h"
#include "core/widgets/custom_dialog_button.h"
#include "features/user/profile/edit/visibility_section.h"
#include "platform/router/pop_scope.h"
#include "platform/ui/toast_card.h"
#include "platform/ui/toast_presenter.h"
#include "features/user/profile/screens/profile_edit_screen.h"
#include "features/user/profile/services/profile_page_service.h"
#include "features/user/profile/services/profile_showcase_service.h"
#include "profile_view_support.h"
#include "profile_world.h"
#include "support/coro_test.h"
#include "support/multi_test.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// The page inside a window of its own, as the navigator holds it: the toasts and the
// dialog lie over that window.
struct EditorWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    ProfileEditScreen *screen = nullptr;
};

std::unique_ptr<EditorWindow> openEditor(int width)
{
    auto w = std::make_unique<EditorWindow>();
    auto *column = new QVBoxLayout(w->window.get());
    column->setContentsMargins(0, 0, 0, 0);
    w->screen = new ProfileEditScreen(QStringLiteral("qualquer"), w->window.get());
    column->addWidget(w->screen);
    w->window->resize(width, 844);
    showAndSettle(w->window.get());
    return w;
}

VisibilitySection *shownSection(QWidget *root)
{
    for (auto *s : root->findChildren<VisibilitySection *>())
        if (s->isVisible())
            return s;
    return nullptr;
}

VisibilityToggle *toggleNamed(QWidget *root, const QString &label)
{
    for (auto *t : root->findChildren<VisibilityToggle *>())
        if (t->accessibleName() == label && t->isVisible())
            return t;
    return nullptr;
}


} // namespace

class TestProfileEditScreen : public QObject {
    Q_OBJECT
private:
    AgeBracket m_bracket = AgeBracket::adult;

private Q_SLOTS:
    void init()
    {
        m_bracket = AgeNotifier::instance().value();
        ProfileShowcaseService::instance().clear();
        ProfilePageService::instance().clearCache();
    }
    void cleanup()
    {
        AppMessage::dismissAll();
        AgeNotifier::instance().update(m_bracket);
    }

    // The arrangement from 700 and the feature bar from 1024; a typed name or spaces
    // around the bio never make the form savable, a changed bio does.
    void savableAndWidths_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("desktop");
        QTest::newRow("phone") << 390 << false;
        QTest::newRow("699") << 699 << false;
        QTest::newRow("tablet with the check mark") << 800 << true;
        QTest::newRow("desktop") << 1440 << true;
    }
    void savableAndWidths()
    {
        QFETCH(int, width);
        QFETCH(bool, desktop);
        ProfileWorld w;
        QVERIFY(w.start());
        auto holder = openEditor(width);
        ProfileEditScreen *screen = holder->screen;
        QTRY_VERIFY(!screen->controller()->loading());
        QCOMPARE(screen->isDesktopArrangement(), desktop);
        QCOMPARE(screen->cardTitles(),
                 (QStringList{"Avatar", "Identidade", "Capa", "Vitrine e título", "Moldura do avatar", "Olimpíadas",
                              "Estilo do Nome", "Cor de destaque", "Visibilidade"}));
        QCOMPARE(screen->nameField()->text(), QStringLiteral("Aluno eu_mesmo"));
        // What follows the name ("Alterar", or the lock while the name must wait) sits on its
        // row, whatever the width.
        const auto trailingShown = [screen]() -> QWidget * {
            for (QWidget *w : screen->findChildren<QWidget *>(QStringLiteral("NameTrailing")))
                if (w->isVisible())
                    return w;
            return nullptr;
        };
        QTRY_VERIFY(trailingShown());
        QWidget *trailing = trailingShown();
        const QRect field(screen->nameField()->mapTo(screen, QPoint()), screen->nameField()->size());
        const QRect after(trailing->mapTo(screen, QPoint()), trailing->size());
        QVERIFY2(after.left() > field.right() && after.center().y() >= field.top() && after.center().y() <= field.bottom(),
                 qPrintable(QStringLiteral("field %1,%2 %3x%4, after it %5,%6").arg(field.x()).arg(field.y()).arg(field.width())
                                .arg(field.height()).arg(after.x()).arg(after.y())));
        QVERIFY(!screen->savable());
        screen->nameField()->setText(QStringLiteral("Outro Nome"));
        QVERIFY(!screen->savable());
        screen->bioField()->setPlainText(QStringLiteral("  Estudando.  "));
        QVERIFY(!screen->savable());
        screen->bioField()->setPlainText(QStringLiteral("Rumo à OBMEP."));
        QVERIFY(screen->savable());
        QTRY_COMPARE(screen->appBar()->isFeatureBar(), width >= 1024);
    }

    // Locked switches show off with their note and do not react; the stored value stays.
    void locksByAge_data()
    {
        QTest::addColumn<int>("bracket");
        QTest::addColumn<bool>("bioLocked");
        QTest::newRow("under 14") << int(AgeBracket::under14) << true;
        QTest::newRow("14 to 15") << int(AgeBracket::age14to15) << true;
        QTest::newRow("16 to 17") << int(AgeBracket::age16to17) << false;
        QTest::newRow("adult") << int(AgeBracket::adult) << false;
    }
    void locksByAge()
    {
        QFETCH(int, bracket);
        QFETCH(bool, bioLocked);
        ProfileWorld w;
        QVERIFY(w.start());
        auto holder = openEditor(390);
        ProfileEditScreen *screen = holder->screen;
        QTRY_VERIFY(!screen->controller()->loading());
        // The bracket as the card reads it when it is next built.
        AgeNotifier::instance().update(AgeBracket(bracket));
        screen->controller()->toggleVisibility(QStringLiteral("nenhuma"));
        VisibilityToggle *bio = nullptr;
        QTRY_VERIFY((bio = toggleNamed(screen, QStringLiteral("Bio"))));
        QCOMPARE(bio->isLocked(), bioLocked);
        QCOMPARE(bio->shownOn(), !bioLocked);
        QTRY_VERIFY(bio->height() > 0);
        tapCentre(bio);
        QCOMPARE(screen->controller()->showBio(), bioLocked); // a locked row does not react
        QCOMPARE(screen->controller()->isDirty(), !bioLocked);
        // The bio itself stays editable.
        QVERIFY(screen->bioField()->isEnabled());
    }

    // The lock table, whatever the guardian's answer is.
    void lockTable_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("bracket");
        QTest::addColumn<bool>("guardian");
        QTest::addColumn<QString>("note");
        const QString guardian = guardianLockNote();
        QTest::newRow("state under 14") << "state" << int(AgeBracket::under14) << true << "Seu estado não aparece no seu perfil público.";
        QTest::newRow("state 16-17 without permission") << "state" << int(AgeBracket::age16to17) << false << guardian;
        QTest::newRow("state 16-17 with permission") << "state" << int(AgeBracket::age16to17) << true << "";
        QTest::newRow("heatmap without permission") << "heatmap" << int(AgeBracket::adult) << false << guardian;
        QTest::newRow("bio 14-15") << "bio" << int(AgeBracket::age14to15) << true << "Sua bio é só para você e não aparece no seu perfil público.";
        QTest::newRow("stats never") << "stats" << int(AgeBracket::under14) << false << "";
    }
    void lockTable()
    {
        QFETCH(QString, key);
        QFETCH(int, bracket);
        QFETCH(bool, guardian);
        QFETCH(QString, note);
        QCOMPARE(visibilityLockNote(key, AgeBracket(bracket), guardian).value_or(QString()), note);
    }

    void visibilityColumnsFrom520()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        auto phone = openEditor(390);
        QTRY_VERIFY(!phone->screen->controller()->loading());
        QTRY_VERIFY(shownSection(phone->screen) && !shownSection(phone->screen)->twoColumns());
        auto desktop = openEditor(1440);
        QTRY_VERIFY(!desktop->screen->controller()->loading());
        QTRY_VERIFY(shownSection(desktop->screen) && shownSection(desktop->screen)->twoColumns());
    }

    // Clean: back leaves at once. Dirty: every back request is refused so that the
    // discard question runs; the router's guard then keeps its fallback to itself.
    void backIsRefusedWhileDirty()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        auto holder = openEditor(390);
        ProfileEditScreen *screen = holder->screen;
        QTRY_VERIFY(!screen->controller()->loading());
        auto *scope = screen->findChild<PopScope *>();
        QVERIFY(scope);
        QVERIFY(scope->canPop());
        auto clean = runTask(screen->confirmDiscard());
        QVERIFY(clean.finished() && clean.value());
        screen->controller()->toggleVisibility(QStringLiteral("heatmap"));
        QVERIFY(!scope->canPop());
        screen->controller()->toggleVisibility(QStringLiteral("heatmap"));
        QVERIFY(scope->canPop());
    }

    // The discard question: "Continuar editando" keeps the page and its edits, "Descartar"
    // lets the page go; a clean form asks nothing.
    void discardQuestionAnswers_data()
    {
        QTest::addColumn<bool>("discard");
        QTest::newRow("continuar editando") << false;
        QTest::newRow("descartar") << true;
    }
    void discardQuestionAnswers()
    {
        QFETCH(bool, discard);
        ProfileWorld w;
        QVERIFY(w.start());
        auto holder = openEditor(390);
        ProfileEditScreen *screen = holder->screen;
        QTRY_VERIFY(!screen->controller()->loading());
        screen->controller()->toggleVisibility(QStringLiteral("heatmap"));
        QVERIFY(screen->controller()->isDirty());
        auto asked = startTask(screen->confirmDiscard());
        CustomDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = holder->window->findChild<CustomDialog *>()) != nullptr);
        QCOMPARE(dialog->accessibleName(), QStringLiteral("Descartar alterações?"));
        QCOMPARE(dialog->primaryButton()->accessibleName(), QStringLiteral("Continuar editando"));
        QVERIFY(dialog->secondaryButton());
        QCOMPARE(dialog->secondaryButton()->accessibleName(), QStringLiteral("Descartar"));
        tapCentre(discard ? static_cast<QWidget *>(dialog->secondaryButton()) : static_cast<QWidget *>(dialog->primaryButton()));
        QTRY_VERIFY(asked.finished());
        QCOMPARE(asked.value(), discard);
        QVERIFY(screen->controller()->isDirty()); // the answer alone changes nothing on the form
        QTRY_VERIFY(!holder->window->findChild<CustomDialog *>());
    }

    // A refused save keeps the page and its edits, and saving is possible again.
    void refusedSaveKeepsTheEdits()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        auto holder = openEditor(1440);
        ProfileEditScreen *screen = holder->screen;
        QTRY_VERIFY(!screen->controller()->loading());
        screen->bioField()->setPlainText(QStringLiteral("Nova bio"));
        QVERIFY(failNext(w.session, QStringLiteral("/rest/v1/rpc/save_profile_edits"), 400,
                         Json{{"code", "P0001"}, {"message", "rate_limited"}}));
        QVERIFY(runTask(screen->save()).finished());
        QVERIFY(!screen->isLeaving());
        QCOMPARE(screen->bioField()->toPlainText(), QStringLiteral("Nova bio"));
        QVERIFY(screen->savable());
        const int revision = ProfilePageService::instance().revision();
        QVERIFY(runTask(screen->save()).finished());
        QVERIFY(screen->isLeaving());
        QCOMPARE(ProfilePageService::instance().revision(), revision + 1);
        // The toasts queued on this window go before it does.
        AppMessage::dismissAll();
        QCoreApplication::processEvents();
    }

    // A name typed and not sent with "Alterar" goes with "Salvar"; a refused one stops the
    // save with the field as typed and its reason, and nothing is called saved.
    void salvarSendsATypedName()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        auto holder = openEditor(1440);
        ProfileEditScreen *screen = holder->screen;
        QTRY_VERIFY(!screen->controller()->loading());
        screen->nameField()->setText(QStringLiteral("X"));
        screen->bioField()->setPlainText(QStringLiteral("Rumo à OBMEP."));
        QVERIFY(screen->savable());
        QVERIFY(runTask(screen->save()).finished());
        QVERIFY(!screen->isLeaving());
        QCOMPARE(screen->nameField()->text(), QStringLiteral("X"));
        QCOMPARE(screen->controller()->name(), QStringLiteral("Aluno eu_mesmo"));

        screen->nameField()->setText(QStringLiteral("Ana Lima"));
        QVERIFY(runTask(screen->save()).finished());
        QVERIFY(screen->isLeaving());
        QCOMPARE(screen->controller()->name(), QStringLiteral("Ana Lima"));
        ProfilePageService::instance().clearCache();
        auto settings = runTask(ProfilePageService::instance().getSettings());
        QVERIFY(settings.finished() && settings.value().has_value());
        QCOMPARE(settings.value()->previousName, std::optional<QString>(QStringLiteral("Aluno eu_mesmo")));
        AppMessage::dismissAll();
        QCoreApplication::processEvents();
    }

    // The bio and a visibility switch changed on the page and saved with "Salvar": the
    // window says "Perfil salvo" and another student sees the bio and not the section.
    void savedBioAndVisibilityReachTheVisitor()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        auto holder = openEditor(1440);
        ProfileEditScreen *screen = holder->screen;
        QTRY_VERIFY(!screen->controller()->loading());
        QStringList shown;
        ui::ToastPresenter *presenter = ui::ToastPresenter::of(holder->window.get());
        QVERIFY(presenter);
        QObject::connect(presenter, &ui::ToastPresenter::shown, presenter, [&shown, presenter](quint64 id) {
            if (ui::ToastCard *card = presenter->card(id))
                shown << card->toast().message;
        });
        QVERIFY(screen->controller()->showRecords());
        screen->bioField()->setPlainText(QStringLiteral("Treinando para a OBF todo sábado."));
        VisibilityToggle *records = nullptr;
        QTRY_VERIFY((records = toggleNamed(screen, QStringLiteral("Recordes e Modo Foco"))));
        tapCentre(records);
        QVERIFY(!screen->controller()->showRecords());
        QVERIFY(screen->savable());
        QVERIFY(runTask(screen->save()).finished());
        QVERIFY(screen->isLeaving());
        QTRY_VERIFY(shown.contains(QStringLiteral("Perfil salvo")));

        ProfileShowcaseService::instance().clear();
        ProfilePageService::instance().clearCache();
        QVERIFY(w.session.signIn(LocalSession::email("outro1")));
        auto seen = runTask(ProfileShowcaseService::instance().load(QStringLiteral("eu_mesmo"), true));
        QVERIFY(seen.finished() && !seen.failed() && seen.value().has_value());
        const ProfileShowcase &s = *seen.value();
        QVERIFY(!s.isOwner);
        QCOMPARE(s.identity.bio, std::optional<QString>(QStringLiteral("Treinando para a OBF todo sábado.")));
        QVERIFY(!s.records);
        QVERIFY(!s.focus);
        AppMessage::dismissAll();
        QCoreApplication::processEvents();
    }
};

KELVRA_TEST_CLASS(TestProfileEditScreen)
#include "tst_profile_edit_screen.moc"
