/*
 * Shows the form for choosing a new password after a recovery link and, once it is saved, leads
 * the user back into the app. Input flows from the two fields through submit() to
 * ResetPasswordController, whose changed() signal brings render() to lock or unlock the form.
 * After a successful update submit() must keep its order: prepare the session, end recovery mode,
 * show the toast, then navigate. The controller's loading flag and the screen's own m_busy
 * together decide whether the form is locked.
 */
#include "features/user/auth/reset_password_screen.h"

#include "features/user/auth/widgets/auth_glyphs.h"
#include "features/user/auth/widgets/auth_notice_parts.h"
#include "core/app/app_fonts.h"
#include "core/platform/keyboard_dismiss_handler.h"
#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/utils/responsive.h"
#include "core/widgets/app_message.h"
#include "features/user/auth/reset_password_controller.h"
#include "features/user/auth/widgets/auth_button.h"
#include "features/user/auth/widgets/auth_logo_section.h"
#include "features/user/auth/widgets/auth_panel.h"
#include "features/user/auth/widgets/auth_text_field.h"
#include "core/widgets/animated_gradient_background.h"
#include "platform/async/async.h"
#include "platform/router/router.h"
#include "platform/ui/entrance_effect.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr auto kResetLoop = std::chrono::milliseconds(14000);
constexpr auto kResetEntrance = std::chrono::milliseconds(800);
constexpr auto kResetEntranceDelay = std::chrono::milliseconds(80);
constexpr auto kResetSuccessToast = std::chrono::milliseconds(3000);
constexpr qreal kResetBadge = 64;
constexpr int kResetTitlePx = 26;
constexpr int kResetTextPx = 14;
constexpr int kResetCardPadding = ui::space::Px24;

} // namespace

ResetPasswordScreen::ResetPasswordScreen(QWidget *parent)
    : QWidget(parent), m_controller(new ResetPasswordController(this))
{
    setObjectName(QStringLiteral("ResetPasswordScreen"));
    auto *card = new AuthPanel;
    card->setObjectName(QStringLiteral("ResetPasswordCard"));
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(kResetCardPadding, kResetCardPadding, kResetCardPadding, kResetCardPadding);
    cardColumn->setSpacing(ui::space::GapLarge);
    cardColumn->addWidget(new AuthIconBadge(auth_glyph::Lock, kResetBadge), 0, Qt::AlignHCenter);
    cardColumn->addWidget(authCentredLabel(QStringLiteral("Nova Senha"), kResetTitlePx, ui::color::TextPrimary.argb, 700));
    cardColumn->addWidget(authCentredLabel(QStringLiteral("Digite e confirme sua nova senha.\nEla deve ter pelo menos 6 caracteres."),
                                     kResetTextPx, ui::color::TextBody.argb, 400));
    // Enter in this field only moves on to the confirmation. The lambda names m_confirm before it
    // is created, which works because the member is read when Enter is pressed. While a request
    // runs, Enter does nothing.
    m_password = new AuthTextField({.label = QStringLiteral("Nova Senha"),
                                    .hint = QStringLiteral("••••••••"),
                                    .leadingIcon = auth_glyph::Lock,
                                    .obscured = true,
                                    .nextAction = true,
                                    .onSubmit = [this] {
                                        if (!m_controller->isLoading() && !m_busy)
                                            m_confirm->edit()->setFocus(Qt::OtherFocusReason);
                                    },
                                    .trailingIcon = auth_glyph::Eye,
                                    .trailingLabel = QStringLiteral("Mostrar nova senha"),
                                    .onTrailing = [this] { toggleHidden(m_password, m_passwordHidden); }});
    // Enter here submits the form, under the same check as above, so a second Enter during a
    // request does not send the password again.
    m_confirm = new AuthTextField({.label = QStringLiteral("Confirmar Senha"),
                                   .hint = QStringLiteral("••••••••"),
                                   .leadingIcon = auth_glyph::Lock,
                                   .obscured = true,
                                   .onSubmit = [this] {
                                       if (!m_controller->isLoading() && !m_busy)
                                           submit();
                                   },
                                   .trailingIcon = auth_glyph::Eye,
                                   .trailingLabel = QStringLiteral("Mostrar confirmação"),
                                   .onTrailing = [this] { toggleHidden(m_confirm, m_confirmHidden); }});
    m_submit = new AuthButton(AuthButton::Look::Primary, QStringLiteral("Salvar Nova Senha"));
    connect(m_submit, &QPushButton::clicked, this, &ResetPasswordScreen::submit);
    cardColumn->addWidget(m_password);
    cardColumn->addWidget(m_confirm);
    cardColumn->addWidget(m_submit);

    auto *column = new QWidget;
    auto *columnLayout = new QVBoxLayout(column);
    const int margin = int(Responsive(this).space(ui::space::Px16));
    columnLayout->setContentsMargins(margin, margin, margin, margin);
    columnLayout->setSpacing(ui::space::GapSection);
    // Together with the stretch after the card this centres the content vertically; on a low
    // window both collapse and the area scrolls.
    columnLayout->addStretch();
    columnLayout->addWidget(new AuthLogoSection(AuthLogoSection::Form::Compact), 0, Qt::AlignHCenter);
    // The cap is passed as a function, so it can be asked again after the screen's size changes
    // instead of being fixed at its value during construction.
    auto *capped = new CenteredBox(card, [card] { return Responsive(card).maxFormWidth(); });
    columnLayout->addWidget(capped);
    columnLayout->addStretch();

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setAutoFillBackground(false);
    // Area, viewport and column must all stay unfilled, or the moving gradient behind them would
    // be hidden.
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(column);
    // Has to follow setWidget(), which turns this property on for the widget it receives.
    column->setAutoFillBackground(false);

    m_background = new AnimatedGradientBackground(new KeyboardDismissHandler(scroll), kResetLoop, {}, this);
    connect(m_controller, &ResetPasswordController::changed, this, &ResetPasswordScreen::render);
    // The effect is played on the column alone, so logo and card move in while the backdrop stays
    // still.
    ui::EntranceEffect::play(column, {.duration = kResetEntrance, .delay = kResetEntranceDelay, .curve = QEasingCurve::OutCubic,
                                      .fadeCurve = QEasingCurve::OutQuad, .fadeFrom = 0,
                                      .slideFromFraction = QPointF(0, 0.08), .scaleFrom = 0.94});
    // Brings the fields and the button in line with the initial state; it needs all three widgets
    // and the controller to exist, hence its place at the end.
    render();
}

ResetPasswordScreen::~ResetPasswordScreen() = default;

void ResetPasswordScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout manages the backdrop, so it is stretched over the screen at each resize.
    m_background->setGeometry(rect());
}

void ResetPasswordScreen::mousePressEvent(QMouseEvent *event)
{
    // Pressing an empty spot ends text entry; a focused widget outside this screen keeps its
    // focus.
    if (QWidget *focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
    QWidget::mousePressEvent(event);
}

// Covers the stretch after the controller has finished loading, when the password is saved but the
// session is still being prepared.
void ResetPasswordScreen::setBusy(bool busy)
{
    m_busy = busy;
    render();
}

void ResetPasswordScreen::render()
{
    // Either flag is enough to lock the form, so the end of the controller's request does not
    // unlock it while m_busy is set.
    const bool loading = m_controller->isLoading() || m_busy;
    m_password->setInputEnabled(!loading);
    m_confirm->setInputEnabled(!loading);
    m_submit->setLoading(loading);
}

// The flag comes in by reference so that one method serves both fields, each with its own state.
// Icon and label describe what the next press does: a hidden password shows Eye with "Mostrar nova
// senha", a visible one EyeOff with "Ocultar nova senha".
void ResetPasswordScreen::toggleHidden(AuthTextField *field, bool &hidden)
{
    hidden = !hidden;
    field->setObscured(hidden);
    const QString what = field == m_password ? QStringLiteral("nova senha") : QStringLiteral("confirmação");
    field->setTrailing(hidden ? auth_glyph::Eye : auth_glyph::EyeOff,
                       (hidden ? QStringLiteral("Mostrar ") : QStringLiteral("Ocultar ")) + what);
}

void ResetPasswordScreen::submit()
{
    if (QWidget *focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
    const QPointer<ResetPasswordScreen> self(this);
    const QPointer<ResetPasswordController> controller(m_controller);
    // The texts are read once here, so the request works with what was in the fields at the moment
    // of submitting.
    const QString password = m_password->text();
    const QString confirmation = m_confirm->text();
    // The lambda captures nothing and takes everything as parameters on purpose: parameters are
    // copied into the coroutine's frame, while captures would live in the temporary lambda and be
    // gone after the first suspension.
    fireAndForget([](QPointer<ResetPasswordScreen> screen, QPointer<ResetPasswordController> c, QString pass,
                     QString confirm) -> QCoro::Task<> {
        const ResetPasswordResult result = co_await c->updatePassword(pass, confirm);
        // The screen can be destroyed during any co_await, so its pointer is tested again after
        // each one before it is used.
        if (!screen)
            co_return;
        // A refusal leaves recovery mode on and the typed texts in place, so the user can correct
        // them and submit again.
        if (!result.success) {
            AppMessage::error(screen, result.message);
            co_return;
        }
        // The user is prepared as at a sign-in before recovery mode ends: leaving it lets
        // the redirect route by the profile, which the recovery link did not load.
        screen->setBusy(true);
        // Held weakly because the next line suspends; both the provider and the screen have to be
        // still there before recovery mode is ended.
        QPointer<AuthGuardProvider> guard(&authGuardProvider());
        co_await guard->prepareRecoveredSession();
        if (!screen || !guard)
            co_return;
        // Recovery mode ends first, so the splash's hand-over no longer leads back here.
        guard->clearPasswordRecovery();
        // A refusal of an earlier attempt would hold the queue for its whole time; the
        // success waits for it to leave, so it belongs to the window, which outlives this
        // page once the splash takes over.
        AppMessage::dismissAll();
        AppMessage::success(screen->window(), result.message, {.duration = kResetSuccessToast});
        // Navigation comes last because it may take this screen down, and the toast above still
        // needs the screen to find its window. Without a router the screen simply stays.
        if (Router *router = Router::of(screen))
            router->go(QStringLiteral("/"));
    }(self, controller, password, confirmation),
                  "new password");
}

} // namespace kelvra

#include "moc_reset_password_screen.cpp"
