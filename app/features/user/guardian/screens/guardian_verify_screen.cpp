/*
 * Signs a guardian in with the token hash of a link and shows one of three blocks while doing so.
 * maybeStart is the gate, called by a zero timer and by the auth guard's changes: it waits for the
 * session, holds back while a student is signed in, and sets m_started before it acts, so the link
 * is tried at most once. doVerify makes the request and either navigates on or stores m_error.
 * render shows what shows() works out from m_student, m_started and m_error, so these have to be
 * set before it is called.
 */
#include "features/user/guardian/screens/guardian_verify_screen.h"
#include "core/router/app_router.h"

#include "core/supabase/auth_guard_provider.h"
#include "features/user/guardian/controllers/guardian_panel_controller.h"
#include "features/user/guardian/screens/guardian_screen_parts.h"
#include "features/user/guardian/services/guardian_panel_service.h"
#include "core/user/guardian/guardian_button.h"
#include "features/user/guardian/widgets/guardian_split_layout.h"
#include "core/user/guardian/guardian_ui.h"
#include "platform/async/async.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kVerifySpinnerSpace = ui::space::Px32;
} // namespace

GuardianVerifyScreen::GuardianVerifyScreen(std::optional<QString> tokenHash, GuardianScreenParts parts, QWidget *parent)
    : QWidget(parent), m_tokenHash(std::move(tokenHash)), m_parts(parts)
{
    setObjectName(QStringLiteral("GuardianVerifyScreen"));
    auto *content = new QWidget;
    auto *states = new QVBoxLayout(content);
    states->setContentsMargins(0, 0, 0, 0);

    m_verifying = new QWidget;
    auto *spin = new QVBoxLayout(m_verifying);
    spin->setContentsMargins(kVerifySpinnerSpace, kVerifySpinnerSpace, kVerifySpinnerSpace, kVerifySpinnerSpace);
    spin->addWidget(new GuardianSpinner(32), 0, Qt::AlignCenter);

    auto *signOut = new GuardianButton(GuardianButton::Look::Outlined, QStringLiteral("Sair desta conta"));
    signOut->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(signOut, &QPushButton::clicked, this, [] {
        // The guard's notification of the sign-out starts the verification.
        fireAndForget(guardian_screen::signOutHere(), "student sign-out before a guardian link");
    });
    m_studentBlock = guardian_screen::iconMessage(
        guardian_glyph::Shield,
        QStringLiteral("Este aparelho está com uma conta de aluno aberta. Saia dela para entrar como responsável, ou abra o "
                       "link em outro aparelho."),
        signOut);

    auto *withEmail = new GuardianButton(GuardianButton::Look::Filled, QStringLiteral("Entrar com o e-mail"));
    connect(withEmail, &QPushButton::clicked, this, [this] { guardian_screen::go(this, QStringLiteral("/responsavel")); });
    // Made with an empty text, as the reason is not known yet; render fills it in through
    // m_errorText.
    m_errorBlock = guardian_screen::iconMessage(guardian_glyph::Shield, QString(), withEmail);
    m_errorText = m_errorBlock->findChild<QLabel *>();

    // One block at a time; the hidden ones take no room.
    states->addWidget(m_verifying);
    states->addWidget(m_studentBlock);
    states->addWidget(m_errorBlock);
    m_layout = new GuardianSplitLayout(QStringLiteral("Entrando no painel"), QStringLiteral("Conferindo o seu link de acesso."),
                                       content, false);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(m_layout);

    // Both ways into maybeStart are needed: the timer covers a session that is already up, the
    // signal one that starts or changes later. Whichever comes second finds m_started set or tries
    // again.
    connect(&authGuardProvider(), &AuthGuardProvider::changed, this, &GuardianVerifyScreen::maybeStart);
    QTimer::singleShot(0, this, &GuardianVerifyScreen::maybeStart); // after the first frame
    render();
}

GuardianVerifyScreen::~GuardianVerifyScreen() = default;

GuardianVerifyScreen::Shows GuardianVerifyScreen::shows() const
{
    // m_started counts too because m_student can be out of date: when a student session gives way
    // to a guardian one, maybeStart leaves before it sets m_student again.
    if (m_student && !m_started)
        return Shows::Student;
    return m_error ? Shows::Error : Shows::Verifying;
}

void GuardianVerifyScreen::maybeStart()
{
    if (m_started || !guardian_screen::sessionReady())
        return;
    if (guardian_screen::guardianSession()) {
        m_started = true;
        guardian_screen::go(this, QStringLiteral("/responsavel"));
        return;
    }
    m_student = guardian_screen::studentSession();
    // m_started stays false here, so the guard's next change comes through again. After the
    // student signs out, m_student turns false and the verification goes on below.
    if (m_student) {
        render();
        return;
    }
    m_started = true;
    // A link without the hash and one with an empty hash end the same way, and no request is sent.
    if (!m_tokenHash || m_tokenHash->isEmpty()) {
        m_error = QStringLiteral("Link incompleto.");
        render();
        return;
    }
    // Drawn before the request goes out, so that the student block gives way to the spinner at
    // once.
    render();
    fireAndForget(doVerify(*m_tokenHash), "guardian sign-in link");
}

// The hash is taken by value so that the coroutine's frame has its own copy, even if the screen
// and its m_tokenHash go away during the wait.
QCoro::Task<> GuardianVerifyScreen::doVerify(QString tokenHash)
{
    const QPointer<GuardianVerifyScreen> self(this);
    // m_parts is read before the wait, while the screen is sure to exist. A service passed in
    // through it has to outlive the request.
    GuardianPanelService &service = m_parts.service ? *m_parts.service : GuardianPanelService::instance();
    std::optional<QString> failure;
    try {
        co_await service.verifyTokenHash(tokenHash);
    } catch (const GuardianPanelException &e) {
        // This exception brings a text meant for the user; anything else is shown as the general
        // failure.
        failure = e.message();
    } catch (...) {
        failure = GuardianPanelController::kGeneralFailure;
    }
    // The screen may have been closed during the wait, so no member is touched before this check.
    if (!self)
        co_return;
    if (!failure) {
        guardian_screen::go(this, QStringLiteral("/responsavel"));
        co_return;
    }
    m_error = failure;
    render();
}

void GuardianVerifyScreen::render()
{
    const Shows now = shows();
    // shows() gives Error only when m_error holds a value, which is what allows it to be
    // dereferenced here.
    if (now == Shows::Error)
        m_errorText->setText(*m_error);
    m_verifying->setVisible(now == Shows::Verifying);
    m_studentBlock->setVisible(now == Shows::Student);
    m_errorBlock->setVisible(now == Shows::Error);
}

} // namespace kelvra

#include "moc_guardian_verify_screen.cpp"
