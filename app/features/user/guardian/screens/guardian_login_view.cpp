/*
 * Guides a guardian through signing in without a password: an e-mail step asks for a code, then a
 * code step checks it. Both steps are built once and stay alive, and render() shows one of them
 * and derives the widgets' state from a few shared members: the busy flag, the error, the notice,
 * whether a code was sent and when a resend is allowed. User actions change those members, call
 * render() and start a coroutine on the panel service, which writes its outcome back and renders
 * again. A one-second timer re-renders while the resend wait runs. A successful code check does
 * not navigate from here; the session's notification replaces the view.
 */
#include "features/user/guardian/screens/guardian_login_view.h"

#include "core/app/log_categories.h"
#include "features/user/guardian/controllers/guardian_panel_controller.h"
#include "features/user/guardian/screens/guardian_screen_parts.h"
#include "features/user/guardian/services/guardian_panel_service.h"
#include "core/user/guardian/guardian_button.h"
#include "features/user/guardian/widgets/guardian_code_input.h"
#include "features/user/guardian/widgets/guardian_split_layout.h"
#include "core/user/guardian/guardian_text_field.h"
#include "core/user/guardian/guardian_ui.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kLoginHeadingPx = 20;
constexpr qreal kLoginLeadPx = 13.5;
constexpr qreal kLoginNotePx = 12.5;
constexpr auto kLoginTick = std::chrono::seconds(1);
// Sets both the number of cells and the length verify() accepts. The error text in verify() spells
// out the 8, so the two have to change together.
constexpr int kLoginCodeLength = 8;

QVBoxLayout *guardianLoginColumn(QWidget *step)
{
    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

// The lead label comes from the caller so that the code step can keep a pointer to its own and
// rewrite it in render().
void addGuardianHeading(QVBoxLayout *column, const QString &title, QLabel *lead)
{
    column->addWidget(guardianLabel(title, kLoginHeadingPx, ui::color::TextPrimary, ui::FontWeight::Bold));
    column->addSpacing(ui::space::Px4);
    column->addWidget(lead);
    column->addSpacing(ui::space::Px16);
}
} // namespace

// A null service or timer source falls back to the shared instance or the system one. Both steps
// must exist before render() runs at the end, because it touches widgets of each without null
// checks.
GuardianLoginView::GuardianLoginView(QString notice, GuardianPanelService *service, TimerSource *timers, QWidget *parent)
    : QWidget(parent),
      m_notice(std::move(notice)),
      m_service(service ? *service : GuardianPanelService::instance()),
      m_timers(timers ? *timers : TimerSource::system())
{
    setObjectName(QStringLiteral("GuardianLoginView"));
    auto *content = new QWidget;
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    m_emailStep = buildEmailStep();
    m_codeStep = buildCodeStep();
    stack->addWidget(m_emailStep);
    stack->addWidget(m_codeStep);
    m_layout = new GuardianSplitLayout(
        QStringLiteral("Painel do responsável"),
        QStringLiteral("Acompanhe a conta de quem tem de 12 a 15 anos no Kelvra: privacidade, tempo de uso e com quem a "
                       "conta interage."),
        content, true);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(m_layout);
    render();
}

GuardianLoginView::~GuardianLoginView() = default;

QWidget *GuardianLoginView::buildEmailStep()
{
    auto *step = new QWidget;
    QVBoxLayout *column = guardianLoginColumn(step);
    addGuardianHeading(column, QStringLiteral("Entrar"),
               guardianLabel(QStringLiteral("Sem senha: mandamos um código para o seu e-mail."), kLoginLeadPx, ui::color::TextBody));
    m_emailNotice = guardian_screen::noticeBox();
    column->addWidget(m_emailNotice);
    column->addSpacing(ui::space::Px16);
    m_email = new GuardianTextField(QStringLiteral("Seu e-mail"));
    m_email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    // Return in the field does not go through the send button, so disabling that button would not
    // stop a second request; the busy check does.
    connect(m_email->edit(), &QLineEdit::returnPressed, this, [this] {
        if (!m_busy)
            send();
    });
    column->addWidget(m_email);
    column->addSpacing(ui::space::Px16);
    m_send = new GuardianButton(GuardianButton::Look::Filled, QStringLiteral("Receber código"));
    connect(m_send, &QPushButton::clicked, this, &GuardianLoginView::send);
    column->addWidget(m_send);
    column->addSpacing(ui::space::Px16);
    column->addWidget(guardianLabel(QStringLiteral("Ainda não tem conta? Ela nasce do convite: o adolescente vai em "
                                                   "Configurações, Responsável, e digita o seu e-mail."),
                                    kLoginNotePx, ui::color::TextMuted));
    column->addSpacing(ui::space::Px8);
    auto *student = new GuardianButton(GuardianButton::Look::Text, QStringLiteral("Sou aluno, quero entrar na minha conta"));
    connect(student, &QPushButton::clicked, this, [this] { guardian_screen::go(this, QStringLiteral("/auth")); });
    column->addWidget(student, 0, Qt::AlignLeft);
    return step;
}

QWidget *GuardianLoginView::buildCodeStep()
{
    auto *step = new QWidget;
    QVBoxLayout *column = guardianLoginColumn(step);
    m_codeSubtitle = guardianLabel(QString(), kLoginLeadPx, ui::color::TextBody);
    addGuardianHeading(column, QStringLiteral("Digite o código"), m_codeSubtitle);
    m_codeNotice = guardian_screen::noticeBox();
    // The box keeps two lines of room, shown or not: a notice turning into an error (or
    // one appearing) never moves the cells under the guardian's pointer.
    QSizePolicy keep = m_codeNotice->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_codeNotice->setSizePolicy(keep);
    const QMargins pad = m_codeNotice->contentsMargins();
    m_codeNotice->setMinimumHeight(2 * QFontMetrics(m_codeNotice->font()).lineSpacing() + pad.top() + pad.bottom());
    column->addWidget(m_codeNotice);
    column->addSpacing(ui::space::Px16);
    m_code = new GuardianCodeInput(kLoginCodeLength);
    // The input can submit by itself, past the disabled button, hence the same busy check as on
    // the e-mail field.
    connect(m_code, &GuardianCodeInput::submitted, this, [this] {
        if (!m_busy)
            verify();
    });
    // The first edit after a failure removes the error, and the original notice, if there is one,
    // shows again. Without an error nothing is rendered, so ordinary typing costs nothing here.
    connect(m_code, &GuardianCodeInput::changed, this, [this] {
        if (m_error) {
            m_error.reset();
            render();
        }
    });
    column->addWidget(m_code);
    column->addSpacing(ui::space::Px16);
    m_verify = new GuardianButton(GuardianButton::Look::Filled, QStringLiteral("Entrar"));
    connect(m_verify, &QPushButton::clicked, this, &GuardianLoginView::verify);
    column->addWidget(m_verify);
    column->addSpacing(ui::space::Px8);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    m_changeEmail = new GuardianButton(GuardianButton::Look::Text, QStringLiteral("Trocar e-mail"));
    connect(m_changeEmail, &QPushButton::clicked, this, &GuardianLoginView::changeEmail);
    m_resend = new GuardianButton(GuardianButton::Look::Text, QStringLiteral("Reenviar"));
    // A resend is the same send() as the first request and reads the address from the hidden
    // e-mail field, which keeps its text.
    connect(m_resend, &QPushButton::clicked, this, &GuardianLoginView::send);
    row->addWidget(m_changeEmail);
    row->addStretch();
    row->addWidget(m_resend);
    column->addLayout(row);
    return step;
}

QLineEdit *GuardianLoginView::emailEdit() const
{
    return m_email->edit();
}

// Each step has its own box, and render() fills both alike; this returns the one belonging to the
// visible step.
QLabel *GuardianLoginView::noticeBox() const
{
    return m_codeSent ? m_codeNotice : m_emailNotice;
}

GuardianLoginView::NoticeShows GuardianLoginView::noticeShows() const
{
    if (m_error)
        return NoticeShows::Error;
    return m_notice.isEmpty() ? NoticeShows::Nothing : NoticeShows::Notice;
}

// Whole seconds until a resend is allowed, rounded down: 2500 ms left gives 2, and 999 ms gives 0,
// so the wait ends up to a second before m_resendAt. Zero also stands for no code requested yet.
int GuardianLoginView::secondsLeft() const
{
    if (!m_resendAt)
        return 0;
    const qint64 ms = Clock::now().msecsTo(*m_resendAt);
    return ms <= 0 ? 0 : int(ms / 1000);
}

void GuardianLoginView::send()
{
    const QString email = m_email->text().trimmed();
    // Only the "@" is checked here, which also catches an empty field; anything else about the
    // address is left to the service's answer.
    if (!email.contains(QLatin1Char('@'))) {
        m_error = QStringLiteral("Digite o e-mail que recebeu o convite.");
        render();
        return;
    }
    m_busy = true;
    m_error.reset();
    render();
    fireAndForget(doSend(email), "guardian code request");
}

// The view may be destroyed while the request is pending. The outcome is therefore kept in a
// local, and members are touched only after the QPointer check. The address is taken by value so
// that it lives in the coroutine's frame across the wait.
QCoro::Task<> GuardianLoginView::doSend(QString email)
{
    const QPointer<GuardianLoginView> self(this);
    GuardianPanelService &service = m_service;
    std::optional<QString> failure;
    try {
        co_await service.requestLoginCode(email);
    } catch (const GuardianPanelException &e) {
        failure = e.message();
    } catch (...) {
        failure = GuardianPanelController::kGeneralFailure;
    }
    if (!self)
        co_return;
    // A failure leaves the current step and any earlier resend time as they were, so a failed
    // resend stays on the code step. Only a success moves on and restarts the wait.
    if (failure) {
        m_error = failure;
    } else {
        m_codeSent = true;
        m_resendAt = Clock::now().addSecs(kResendWait.count());
        startCountdown();
    }
    // Rendering comes before the focus change, so the code step is already visible and no longer
    // busy when its input receives focus.
    m_busy = false;
    render();
    if (!failure)
        m_code->edit()->setFocus(Qt::OtherFocusReason);
}

// Assigning m_countdown replaces the countdown of an earlier request. The tick that finds no
// seconds left still renders, which is what turns the label back to "Reenviar" and enables the
// button.
void GuardianLoginView::startCountdown()
{
    m_countdown = m_timers.repeating(kLoginTick, [this] {
        if (secondsLeft() <= 0)
            m_countdown.reset(); // the call may end itself
        render();
    });
}

void GuardianLoginView::verify()
{
    QString code;
    // Keeps digits only, so "1234-5678" becomes "12345678" and passes, while "1234 567" leaves
    // seven digits and is refused without a request.
    for (const QChar c : m_code->text()) {
        if (c.isDigit())
            code.append(c);
    }
    if (code.size() != kLoginCodeLength) {
        m_error = QStringLiteral("O código tem 8 números.");
        render();
        return;
    }
    m_busy = true;
    m_error.reset();
    render();
    fireAndForget(doVerify(m_email->text(), code), "guardian code sign-in");
}

QCoro::Task<> GuardianLoginView::doVerify(QString email, QString code)
{
    // Same guard as in doSend(): a sign-in can lead to this view being replaced before the
    // coroutine resumes.
    const QPointer<GuardianLoginView> self(this);
    GuardianPanelService &service = m_service;
    std::optional<QString> failure;
    try {
        co_await service.verifyCode(email, code);
    } catch (const GuardianPanelException &e) {
        failure = e.message();
    } catch (...) {
        failure = GuardianPanelController::kGeneralFailure;
    }
    if (!self)
        co_return;
    // On success the session's notification replaces this view.
    m_error = failure;
    // Runs on success too, where the empty failure has just cleared the error, so the view is
    // usable again for as long as it remains.
    m_busy = false;
    render();
}

// Returns to the e-mail step with the address still filled in for correction. The resend time is
// not reset, so the countdown goes on while the code step is hidden.
void GuardianLoginView::changeEmail()
{
    m_codeSent = false;
    m_code->clear();
    m_error.reset();
    render();
    m_email->edit()->setFocus(Qt::OtherFocusReason);
}

// Applies the whole state to both steps and is called after every change and on each tick, so it
// must stay repeatable and free of side effects on the state.
void GuardianLoginView::render()
{
    // An error takes the place of the notice without erasing it; once m_error is reset the notice
    // is back.
    const QString noticeText = m_error.value_or(m_notice);
    guardian_screen::showNotice(m_emailNotice, noticeText, m_error.has_value());
    guardian_screen::showNotice(m_codeNotice, noticeText, m_error.has_value());
    m_emailStep->setVisible(!m_codeSent);
    m_codeStep->setVisible(m_codeSent);

    m_email->setInputEnabled(!m_busy);
    // The loading look belongs to the first request only. During a resend or a code check
    // m_codeSent is true, and this button is merely disabled.
    m_send->setLoading(m_busy && !m_codeSent);
    m_send->setEnabled(!m_busy);

    m_codeSubtitle->setText(QStringLiteral("Se ") + m_email->text().trimmed()
                            + QStringLiteral(" for de um responsável cadastrado, o código chega em instantes. Olhe também o spam."));
    m_code->setBusy(m_busy);
    m_code->setError(m_error.has_value());
    m_verify->setEnabled(!m_busy);
    m_changeEmail->setEnabled(!m_busy);
    // Read once so that label and enabled state agree: with 12 left the button reads "Reenviar em
    // 12s" and is disabled, with 0 it reads "Reenviar" and needs only the view not to be busy.
    const int left = secondsLeft();
    m_resend->setLabel(left < 1 ? QStringLiteral("Reenviar") : QStringLiteral("Reenviar em %1s").arg(left));
    m_resend->setEnabled(!m_busy && left == 0);
}

} // namespace kelvra

#include "moc_guardian_login_view.cpp"
