// Renders the moderation screens from a local backend's moderation controls at 390 × 844,
// 1024 × 768 and 1440 × 900:   render_moderation [output folder]   (default: /tmp)
// Files: suspended-<timed|permanent|rejected>-<w>x<h>.png (the suspended-account page: a
// timed case with its countdown, a permanent one, a rejected appeal), appeal-<w>x<h>.png
// (the form: a sheet below 600 px, a dialog from there), warning-, returned- and
// admin-<w>x<h>.png (the home-entry dialogs).

#include "core/services/account_returned_notice.h"
#include "core/services/account_status_service.h"
#include "core/services/account_warning_notice.h"
#include "features/pages/home/widgets/admin_dialog_notice.h"
#include "features/screens/account_suspended/account_suspended_layout.h"
#include "features/screens/account_suspended/account_suspended_screen.h"
#include "features/screens/account_suspended/widgets/appeal_form.h"
#include "features/screens/account_suspended/widgets/suspension_cards.h"
#include "shell_fixture.h"
#include "support/local_session.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTest>

using namespace kelvra;

namespace {

// Puts one signed-up account through suspensions, an appeal, a warning, a return and an operator's
// message, and saves the page or dialog the app shows for each. The backend's controls change only
// the backend, so the suspension, warning and return pictures need a refresh of the shared
// AccountStatusService between the change and the new window. Each suspension case first lifts
// whatever the one before left behind. The operator's dialog comes last, after a restart of the
// app. Times sent to the backend are offsets from the current clock, written in UTC.
QString stampIn(qint64 secs)
{
    return Clock::now().addSecs(secs).toUTC().toString(Qt::ISODateWithMs);
}

// Call this after a control has changed the account and before opening a widget that shows it.
// False covers both a refresh that failed and one that didn't finish.
bool refreshStatus()
{
    auto done = test::runTask(AccountStatusService::instance().refresh(true));
    return done.finished() && !done.failed();
}

QString tagOf(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// The window is visible on return and belongs to the caller. A page created in it later needs its
// own show() and size, as no layout is set.
std::unique_ptr<QWidget> darkWindow(QSize size)
{
    auto window = std::make_unique<QWidget>();
    QPalette page = window->palette();
    page.setColor(QPalette::Window, QColor(0xFF1A1A1A));
    window->setPalette(page);
    window->setAutoFillBackground(true);
    window->resize(size);
    window->show();
    (void)QTest::qWaitForWindowExposed(window.get());
    return window;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to precede QApplication, which chooses its platform plugin from this variable; a value
    // from outside wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    QDir().mkpath(out);
    ui::Motion::setReduced(true);
    test::LocalSession session;
    if (!session.start()) {
        std::printf("backend: %s\n", qPrintable(session.error()));
        return 1;
    }
    bench::prepareShellWorld();
    // Names the account in every control call below. It is empty when the sign-up failed, which is
    // why `ok` starts from it.
    const QString uid = session.signUp(test::LocalSession::email("render"));
    const QList<QSize> sizes{QSize(390, 844), QSize(1024, 768), QSize(1440, 900)};
    bool ok = !uid.isEmpty();
    const Json reasons = Json::array({"Automação", "Respostas copiadas"});
    const char *message = "Detectamos respostas enviadas por um programa externo em sequência, em poucos segundos.";

    // `body` holds only the fields that set a case apart; the loop adds the common ones. `name`
    // goes into the file name and also selects the case that pictures the appeal form. `rejected`
    // has an appeal sent and turned down before the pictures.
    struct Case {
        const char *name;
        Json body;
        bool rejected;
    };
    // The stamps are fixed when this list is built, not when a case runs. The timed case ends
    // after 259200 + 14400 + 125 = 273725 seconds, that is 3 days, 4 hours, 2 minutes and 5
    // seconds. The permanent case has no "ends_at" at all, only a deadline for the appeal.
    const std::vector<Case> cases{
        {"timed", Json{{"ends_at", stampIn(3 * 86400 + 4 * 3600 + 125)}, {"username_reset", true}}, false},
        {"permanent", Json{{"appeal_deadline", stampIn(5 * 86400)}}, false},
        {"rejected", Json{{"ends_at", stampIn(9 * 3600)}}, true},
    };
    for (const Case &c : cases) {
        (void)session.control(QStringLiteral("account_suspension/lift"), Json{{"user_id", uid}});
        // A copy, because the cases are const and the common fields are added to it.
        Json body = c.body;
        body["user_id"] = uid;
        body["code"] = "SUS-20417";
        body["public_message"] = message;
        body["reasons"] = reasons;
        ok &= session.control(QStringLiteral("account_suspension"), body) == 200;
        if (c.rejected) {
            // The appeal must exist before it can be decided. It is sent through the app's own
            // service, while the decision that follows is made by a backend control.
            auto sent = test::runTask(AccountStatusService::instance().submitAppeal(QString(60, QLatin1Char('a'))));
            ok &= sent.finished();
            ok &= session.control(QStringLiteral("account_appeal/decide"),
                                  Json{{"user_id", uid}, {"status", "rejected"}, {"decision_message", "Os registros mostram o uso de automação."},
                                       {"next_review_at", stampIn(20 * 86400)}})
                  == 200;
        }
        // Once per case is enough, as the three sizes picture the same status. It must follow the
        // appeal's decision, or the page would be drawn from the state before it.
        ok &= refreshStatus();
        for (const QSize size : sizes) {
            auto window = darkWindow(size);
            auto *page = new AccountSuspendedScreen(window.get());
            page->resize(size);
            page->show();
            QTest::qWait(300);
            ok &= bench::saveShot(window.get(), QStringLiteral("%1/suspended-%2-%3.png").arg(out, c.name, tagOf(size)));
            // Compared by text with the case's name, so renaming that case means changing this
            // line too. Limiting it to one case also keeps the appeal pictures, whose names carry
            // only the size, from overwriting each other.
            if (QString::fromLatin1(c.name) == QLatin1String("permanent")) {
                // The appeal form over the page, with a refused text.
                const QList<MaintenanceButton *> buttons = page->currentLayout()->appealButtons();
                if (!buttons.isEmpty()) {
                    // The form is opened with the keyboard, through the button's own key handling.
                    // The buttons are read from the layout of this very page, since a new page is
                    // made for each size.
                    buttons.first()->setFocus();
                    QTest::keyClick(buttons.first(), Qt::Key_Return);
                    QTest::qWait(300);
                    if (auto *form = window->findChild<AppealForm *>())
                        form->editor()->setPlainText(QStringLiteral("Eu estava resolvendo o simulado no celular e não usei nenhum programa."));
                    QTest::qWait(100);
                    ok &= bench::saveShot(window.get(), QStringLiteral("%1/appeal-%2.png").arg(out, tagOf(size)));
                }
            }
        }
    }

    // The home-entry dialogs: a warning, the return notice with a reset username, and an
    // operator dialog (the welcome one first) on an entry of a restored session.
    (void)session.control(QStringLiteral("account_suspension/lift"), Json{{"user_id", uid}});
    // The warning is issued once, before the loop, and nothing in the loop confirms it.
    ok &= session.control(QStringLiteral("account_warning"),
                          Json{{"user_id", uid}, {"message", "Mensagens ofensivas no chat da sala não são permitidas. Da próxima vez a conta é suspensa."}})
          == 200;
    for (const QSize size : sizes) {
        // Needed in each pass, because the pass before ended with a lifted suspension loaded into
        // the service.
        ok &= refreshStatus();
        {
            auto window = darkWindow(size);
            // `shown` is declared after `window` and so is destroyed first, while the window
            // handed to the task still exists. The inner block ends both before the account is
            // suspended again.
            auto shown = test::startTask(AccountWarningNotice::maybeShow(window.get()));
            QTest::qWait(300);
            ok &= bench::saveShot(window.get(), QStringLiteral("%1/warning-%2.png").arg(out, tagOf(size)));
        }
        // Every size gets its own suspension and lift, so each has a fresh return to announce. The
        // status isn't refreshed between the two calls, only after the lift. The reset username
        // comes with the suspension; the kind and message of the return come with the lift.
        ok &= session.control(QStringLiteral("account_suspension"), Json{{"user_id", uid}, {"username_reset", true}}) == 200;
        ok &= session.control(QStringLiteral("account_suspension/lift"),
                              Json{{"user_id", uid}, {"lift_kind", "appeal_accepted"}, {"lift_message", "Revimos os registros: era um engano nosso."}})
              == 200;
        ok &= refreshStatus();
        {
            auto window = darkWindow(size);
            auto shown = test::startTask(AccountReturnedNotice::maybeShow(window.get()));
            QTest::qWait(300);
            ok &= bench::saveShot(window.get(), QStringLiteral("%1/returned-%2.png").arg(out, tagOf(size)));
        }
    }
    // Stays after the other dialogs, because everything from here on runs in the restored session.
    ok &= session.restartApp();
    bench::prepareShellWorld();
    for (const QSize size : sizes) {
        // A dialog is posted anew for each size. The primary button carries an action and a route,
        // the secondary only a label.
        ok &= session.control(QStringLiteral("admin_dialog"),
                              Json{{"user_id", uid}, {"title", "Simulado nacional no sábado"},
                                   {"body", "Neste sábado, às 14h, abrimos um simulado de Física com 40 questões. Quer reservar sua vaga?"},
                                   {"primary", Json{{"label", "Reservar vaga"}, {"action", "ROUTER"}, {"route", "/simulations"}}},
                                   {"secondary", Json{{"label", "Agora não"}}}})
              == 200;
        auto window = darkWindow(size);
        // No refreshStatus comes before this one, unlike the two notices above; it is given the
        // auth guard instead. The task is left pending so that the dialog is still open for the
        // picture.
        auto shown = test::startTask(AdminDialogNotice::maybeShow(window.get(), authGuardProvider()));
        QTest::qWait(300);
        ok &= bench::saveShot(window.get(), QStringLiteral("%1/admin-%2.png").arg(out, tagOf(size)));
    }
    return ok ? 0 : 1;
}
