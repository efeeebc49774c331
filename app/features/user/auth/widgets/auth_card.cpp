/*
 * Builds the sign-in card as one column of widgets and keeps it in step with an AuthController.
 * The constructor creates the widgets once; after that each change signal runs render(), which
 * copies mode and loading state into them and leaves the typed texts alone. User actions go the
 * other way: submit() and signInWithGoogle() start a coroutine on the controller and turn its
 * result into a toast, while navigation is handed to the callbacks in AuthCardActions. The
 * controller is not owned and is held through a QPointer, so it may go away first.
 */
#include "features/user/auth/widgets/auth_card.h"

#include "features/user/auth/widgets/auth_glyphs.h"
#include "core/app/app_fonts.h"
#include "core/utils/responsive.h"
#include "core/widgets/app_message.h"
#include "features/user/auth/auth_controller.h"
#include "features/user/auth/widgets/auth_button.h"
#include "features/user/auth/widgets/auth_divider.h"
#include "features/user/auth/widgets/auth_text_field.h"
#include "features/user/auth/widgets/google_sign_in_button.h"
#include "platform/async/async.h"
#include "platform/ui/entrance_effect.h"
#include "platform/ui/tokens.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kCardWidePadding = ui::space::Px32;
constexpr int kCardNarrowPadding = ui::space::Px24;
constexpr int kCardTitleWidePx = 30;
constexpr int kCardTitleNarrowPx = 28;
constexpr int kCardSubtitlePx = 14;
constexpr int kCardSmallPx = 12;
constexpr auto kAuthCardEntrance = std::chrono::milliseconds(800);
constexpr auto kCardEntranceDelay = std::chrono::milliseconds(100);
constexpr auto kCardToastConfirm = std::chrono::milliseconds(5000);
constexpr auto kCardToastShort = std::chrono::milliseconds(3000);
constexpr auto kCardToastGoogle = std::chrono::milliseconds(2000);

QLabel *cardLabel(int px, QRgb colour, bool bold, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    // The two-argument arg() fills %1 and %2 together, so the calls after it fill %3 and %4.
    // applyMetrics() later searches this sheet for "font-size: Npx", so the spelling here must
    // match the pattern there.
    l->setStyleSheet(QStringLiteral("QLabel { color: %1; font-family: %2; font-size: %3px; font-weight: %4; background: transparent; }")
                         .arg(QColor::fromRgba(colour).name(QColor::HexArgb), QLatin1String(kAppFontFamily))
                         .arg(px)
                         .arg(bold ? 700 : 400));
    return l;
}

QString termsHtml()
{
    const QString gold = ui::color::Gold.color().name();
    // A template with three places: link address, colour and text. arg() returns a new string, so
    // the same template serves both links. The addresses are app paths, which arrive in
    // linkActivated as they stand here.
    const QString link = QStringLiteral("<a href=\"%1\" style=\"color:%2; font-weight:600; text-decoration:none;\">%3</a>");
    return QStringLiteral("Ao fazer login ou cadastro, você concorda com os %1 e a %2 do Kelvra.")
        .arg(link.arg(QStringLiteral("/termos"), gold, QStringLiteral("Termos de Uso")),
             link.arg(QStringLiteral("/privacidade"), gold, QStringLiteral("Política de Privacidade")));
}

// Takes the focus away only if it lies within root, so a field in another window keeps its own.
void clearFocusWithin(QWidget *root)
{
    QWidget *focus = QApplication::focusWidget();
    if (focus && root->isAncestorOf(focus))
        focus->clearFocus();
}

} // namespace

//  ┌──────────────────────────────┐
//  │          Bem-vindo!           │  header
//  │ [G  Entrar com Google       ] │
//  │ ───────────  OU  ──────────── │
//  │ [✉ E-mail                   ] │
//  │ [🔒 Senha                 👁] │
//  │             Esqueceu a senha? │
//  │ [          Entrar           ] │
//  │   Não tem uma conta? Criar conta
//  │ ───────────────────────────── │
//  │ [👥 Sou mãe, pai ou responsável]
//  │  Ao fazer login ou cadastro…  │
//  └──────────────────────────────┘
AuthCard::AuthCard(AuthController *controller, bool wide, AuthCardActions actions, QWidget *parent)
    : AuthPanel(parent), m_controller(controller), m_wide(wide), m_actions(std::move(actions)),
      m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("AuthCard"));
    m_column->setSpacing(ui::space::Gap);
    m_title = cardLabel(kCardTitleWidePx, ui::color::TextPrimary.argb, true, this);
    m_subtitle = cardLabel(kCardSubtitlePx, ui::color::TextBody.argb, false, this);
    m_column->addWidget(m_title);
    m_column->addSpacing(-ui::space::Gap);
    m_column->addWidget(m_subtitle);

    m_google = new GoogleSignInButton(controller->mode(), this);
    connect(m_google, &QPushButton::clicked, this, &AuthCard::signInWithGoogle);
    m_column->addWidget(m_google);

    // Hint and cancel button share one container, so render() can show or hide them with a single
    // call; while hidden it takes no room in the column.
    m_waiting = new QWidget(this);
    auto *waitingRow = new QVBoxLayout(m_waiting);
    waitingRow->setContentsMargins(0, 0, 0, 0);
    waitingRow->setSpacing(ui::space::GapTight);
    QLabel *hint = cardLabel(kCardSmallPx, ui::color::TextBody.argb, false, m_waiting);
    hint->setText(QStringLiteral("Termine o login no navegador que abriu."));
    m_cancelGoogle = new AuthButton(AuthButton::Look::Text, QStringLiteral("Cancelar"), m_waiting);
    connect(m_cancelGoogle, &QPushButton::clicked, this, [this] {
        // The controller may have been destroyed before the card; the QPointer is then null and
        // the click does nothing.
        if (m_controller)
            m_controller->cancelGoogleSignIn();
    });
    waitingRow->addWidget(hint);
    waitingRow->addWidget(m_cancelGoogle, 0, Qt::AlignHCenter);
    m_column->addWidget(m_waiting);

    m_divider = new AuthDivider(this);
    m_column->addWidget(m_divider);

    // The submit callback uses m_password, which is created only further down. That works because
    // the lambda captures this and reads the member when the user submits, not here.
    m_email = new AuthTextField({.label = QStringLiteral("E-mail"),
                                 .hint = QStringLiteral("voce@exemplo.com"),
                                 .leadingIcon = auth_glyph::Mail,
                                 .emailKeyboard = true,
                                 .nextAction = true,
                                 .onSubmit = [this] {
                                     if (!m_email->text().trimmed().isEmpty())
                                         m_password->edit()->setFocus(Qt::OtherFocusReason);
                                 }},
                                this);
    m_email->edit()->setObjectName(QStringLiteral("email_field"));
    m_password = new AuthTextField({.label = QStringLiteral("Senha"),
                                    .hint = QStringLiteral("••••••••"),
                                    .leadingIcon = auth_glyph::Lock,
                                    .obscured = true,
                                    .onSubmit = [this] {
                                        // This path does not go through the main button, so that
                                        // button's disabled state does not guard it and loading is
                                        // checked here.
                                        if (m_controller && !m_controller->isLoading())
                                            submit();
                                    },
                                    .trailingIcon = auth_glyph::Eye,
                                    .trailingLabel = QStringLiteral("Mostrar senha"),
                                    .onTrailing = [this] { togglePasswordHidden(); }},
                                   this);
    m_password->edit()->setObjectName(QStringLiteral("password_field"));
    m_column->addWidget(m_email);
    m_column->addWidget(m_password);
    m_forgot = new AuthButton(AuthButton::Look::Text, QStringLiteral("Esqueceu a senha?"), this);
    connect(m_forgot, &QPushButton::clicked, this, [this] {
        if (m_actions.forgotPassword)
            m_actions.forgotPassword();
    });
    m_column->addWidget(m_forgot, 0, Qt::AlignRight);

    m_primary = new AuthButton(AuthButton::Look::Primary, {}, this);
    m_primary->setObjectName(QStringLiteral("AuthSubmit"));
    connect(m_primary, &QPushButton::clicked, this, &AuthCard::submit);
    m_column->addWidget(m_primary);

    auto *footer = new QHBoxLayout;
    footer->setSpacing(0);
    footer->addStretch();
    m_footerQuestion = cardLabel(kCardSubtitlePx, ui::color::TextBody.argb, false, this);
    m_footerQuestion->setWordWrap(false);
    m_switch = new AuthButton(AuthButton::Look::Text, {}, this);
    m_switch->setObjectName(QStringLiteral("AuthSwitch"));
    m_switch->setFontPx(kCardSubtitlePx);
    connect(m_switch, &QPushButton::clicked, this, [this] {
        // Drops the focus in the whole window before the mode changes, so no field stays active
        // across the switch.
        clearFocusWithin(window());
        if (m_actions.switchMode)
            m_actions.switchMode();
    });
    footer->addWidget(m_footerQuestion);
    footer->addWidget(m_switch);
    footer->addStretch();
    m_column->addLayout(footer);

    auto *rule = new QFrame(this);
    rule->setFixedHeight(ui::space::Hairline);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(ui::color::Hairline.color().name()));
    m_column->addWidget(rule);

    m_guardian = new AuthButton(AuthButton::Look::Outlined, QStringLiteral("Sou mãe, pai ou responsável"), this);
    m_guardian->setLeadingIcon(auth_glyph::Guardian);
    connect(m_guardian, &QPushButton::clicked, this, [this] {
        if (m_actions.guardian)
            m_actions.guardian();
    });
    m_column->addWidget(m_guardian);

    m_terms = cardLabel(kCardSmallPx, ui::color::TextBody.argb, false, this);
    m_terms->setObjectName(QStringLiteral("AuthTermsNotice"));
    m_terms->setTextFormat(Qt::RichText);
    m_terms->setText(termsHtml());
    m_terms->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // QLabel emits linkActivated only when it does not open links itself, so this must stay false
    // for the handler below to run.
    m_terms->setOpenExternalLinks(false);
    m_terms->setCursor(Qt::PointingHandCursor);
    connect(m_terms, &QLabel::linkActivated, this, [this](const QString &path) {
        if (m_actions.openPage)
            m_actions.openPage(path);
    });
    m_column->addWidget(m_terms);

    // These steps come last because applyMetrics() and render() use the widgets made above, whose
    // pointers have no value before that. The direct call to render() gives the first content,
    // without waiting for a change signal.
    connect(controller, &AuthController::changed, this, &AuthCard::render);
    applyMetrics();
    render();
    // Once, when the card is made: a mode change does not replay it.
    ui::EntranceEffect::play(this, {.duration = kAuthCardEntrance, .delay = kCardEntranceDelay, .curve = QEasingCurve::OutCubic,
                                    .fadeCurve = QEasingCurve::OutQuad, .fadeFrom = 0,
                                    .slideFromFraction = QPointF(0, 0.08), .scaleFrom = 0.92});
}

int AuthCard::maxWidth() const
{
    return m_wide ? kWideMaxWidth : int(Responsive(this).maxFormWidth());
}

void AuthCard::setWide(bool wide)
{
    if (wide == m_wide)
        return;
    m_wide = wide;
    applyMetrics();
}

// Sets what differs between wide and narrow: the padding and the title size. The size is swapped
// inside the title's style sheet, so in the narrow layout "font-size: 30px" becomes "font-size:
// 28px" while colour, font and weight stay. Running it twice gives the same result.
void AuthCard::applyMetrics()
{
    const int pad = m_wide ? kCardWidePadding : kCardNarrowPadding;
    m_column->setContentsMargins(pad, pad, pad, pad);
    m_title->setStyleSheet(m_title->styleSheet().replace(QRegularExpression(QStringLiteral("font-size: \\d+px")),
                                                         QStringLiteral("font-size: %1px").arg(m_wide ? kCardTitleWidePx : kCardTitleNarrowPx)));
}

// Can run as often as needed once the card is built, since it only sets state derived from the
// controller. It leaves out the typed texts, the hidden-password flag, the guardian button and the
// terms.
void AuthCard::render()
{
    if (!m_controller)
        return;
    const AuthMode mode = m_controller->mode();
    const bool loading = m_controller->isLoading();
    const bool google = m_controller->canCancelGoogle();
    m_title->setText(AuthModeExtension::title(mode));
    m_subtitle->setText(AuthModeExtension::subtitle(mode));
    m_google->setMode(mode);
    m_google->setBusy(loading);
    m_waiting->setVisible(google);
    m_email->setInputEnabled(!loading);
    m_password->setInputEnabled(!loading);
    m_forgot->setVisible(mode == AuthMode::login);
    m_forgot->setEnabled(!loading);
    m_primary->setLabel(AuthModeExtension::primaryButtonText(mode));
    m_primary->setLoading(loading);
    m_footerQuestion->setText(AuthModeExtension::footerQuestion(mode));
    m_switch->setLabel(AuthModeExtension::footerActionText(mode));
    m_switch->setEnabled(!loading);
}

void AuthCard::togglePasswordHidden()
{
    m_passwordHidden = !m_passwordHidden;
    m_password->setObscured(m_passwordHidden);
    // Icon and label name what a click will do, not the present state: while the password is
    // hidden the eye offers "Mostrar senha".
    m_password->setTrailing(m_passwordHidden ? auth_glyph::Eye : auth_glyph::EyeOff,
                            m_passwordHidden ? QStringLiteral("Mostrar senha") : QStringLiteral("Ocultar senha"));
}

void AuthCard::submit()
{
    if (!m_controller)
        return;
    clearFocusWithin(window());
    const QPointer<AuthCard> self(this);
    const QPointer<AuthController> controller(m_controller);
    const QString email = m_email->text();
    const QString password = m_password->text();
    // The lambda captures nothing and takes everything as parameters. A coroutine keeps its
    // parameters in its frame, but captures live in the lambda object, which is gone at the end of
    // this statement while the task may still be waiting. The card can be destroyed during that
    // wait, hence the QPointer.
    fireAndForget([](QPointer<AuthCard> card, QPointer<AuthController> c, QString mail, QString pass) -> QCoro::Task<> {
        // A QCoro task runs at once up to its first wait, so c is still the controller checked
        // above; after the wait it is not used again.
        const AuthResult result = co_await c->submit(mail, pass);
        // The result may arrive after the card was destroyed or hidden, and then there is nowhere
        // to show it.
        if (!card || !card->isVisible())
            co_return;
        if (result.success) {
            AppMessage::success(card, result.message,
                                {.duration = result.requiresEmailConfirmation ? kCardToastConfirm : kCardToastShort});
            if (result.shouldClearForm) {
                card->m_email->edit()->clear();
                card->m_password->edit()->clear();
            }
        } else if (result.focusField) {
            // The result names a field to correct, so this is a warning and the focus goes there;
            // a failure without a field is shown as an error instead.
            AppMessage::warning(card, result.message);
            AuthTextField *field = *result.focusField == AuthField::email ? card->m_email : card->m_password;
            field->edit()->setFocus(Qt::OtherFocusReason);
        } else {
            AppMessage::error(card, result.message);
        }
    }(self, controller, email, password),
                  "sign-in submit");
}

// Runs like submit(), with the same null check and the same parameter-only coroutine, but needs no
// typed text.
void AuthCard::signInWithGoogle()
{
    if (!m_controller)
        return;
    clearFocusWithin(window());
    const QPointer<AuthCard> self(this);
    const QPointer<AuthController> controller(m_controller);
    fireAndForget([](QPointer<AuthCard> card, QPointer<AuthController> c) -> QCoro::Task<> {
        const AuthResult result = co_await c->signInWithGoogle();
        // A cancelled sign-in ends without a toast, neither success nor error.
        if (!card || !card->isVisible() || result.cancelled)
            co_return;
        if (result.success)
            AppMessage::info(card, result.message, {.duration = kCardToastGoogle});
        else
            AppMessage::error(card, result.message);
    }(self, controller),
                  "Google sign-in");
}

} // namespace kelvra

#include "moc_auth_card.cpp"
