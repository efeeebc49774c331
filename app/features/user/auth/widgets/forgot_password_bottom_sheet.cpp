/*
 * Runs the password recovery form in either of two frames around one widget. show() picks the
 * frame, fills in the trimmed address and suspends until the frame closes. The button or Enter
 * calls send(), which starts a detached coroutine on the controller; the controller's changed
 * signal leads to render(), which locks or frees the controls. On success the form closes itself
 * and the toast goes to the surrounding window; on failure the form stays and carries the toast.
 */
#include "features/user/auth/widgets/forgot_password_bottom_sheet.h"

#include "features/user/auth/widgets/auth_glyphs.h"
#include "features/user/auth/widgets/auth_notice_parts.h"
#include "core/app/app_fonts.h"
#include "core/widgets/app_message.h"
#include "core/widgets/desktop_dialog.h"
#include "features/user/auth/forgot_password_controller.h"
#include "features/user/auth/widgets/auth_button.h"
#include "features/user/auth/widgets/auth_text_field.h"
#include "platform/async/async.h"
#include "platform/ui/entrance_effect.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/tokens.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr auto kRecoverySheetEntrance = std::chrono::milliseconds(380);
constexpr auto kSheetSuccessToast = std::chrono::milliseconds(5000);
constexpr qreal kSheetHandleW = 40, kSheetHandleH = 4;
constexpr qreal kSheetBadge = 64;
constexpr int kSheetTitlePx = 24;
constexpr int kSheetTextPx = 14;
constexpr int kSheetSendPx = 15;

QString subtitleText(bool dialog)
{
    const QString text = QStringLiteral("Digite seu e-mail e enviaremos instruções para redefinir sua senha");
    return dialog ? text + QLatin1Char('.') : text;
}

} // namespace

QCoro::Task<> ForgotPasswordBottomSheet::show(QWidget *context, QString email)
{
    if (!context)
        co_return;
    email = email.trimmed();
    if (DesktopDialog::applies(context)) {
        // DesktopDialog is given a builder rather than a finished dialog; email is captured by
        // value, so the builder holds its own copy.
        std::function<QWidget *()> builder = [email]() -> QWidget * {
            auto *sheet = new ForgotPasswordBottomSheet(true);
            sheet->field()->edit()->setText(email);
            DesktopDialogOptions options;
            options.icon = auth_glyph::Key;
            options.accent = ui::color::Gold.color();
            options.title = QStringLiteral("Recuperar senha");
            options.subtitle = subtitleText(true);
            options.body = sheet;
            options.actions = {sheet->cancelButton(), sheet->sendButton()};
            options.maxWidth = kDialogMaxWidth;
            auto *dialog = new DesktopDialog(options);
            // The timer is bound to the dialog and this pointer is guarded, so a dialog or field
            // that is gone by then is left alone.
            const QPointer<AuthTextField> field(sheet->field());
            // The dialog's first frame comes first; then the field takes the focus.
            QTimer::singleShot(0, dialog, [field] {
                if (field)
                    field->edit()->setFocus(Qt::OtherFocusReason);
            });
            return dialog;
        };
        (void)co_await DesktopDialog::show(context, std::move(builder), true);
        co_return;
    }
    ui::SheetOptions options;
    options.dismissible = true;
    options.draggable = true;
    // Each call makes a new form with its own controller, so no loading state carries over from an
    // earlier one.
    auto *sheet = new ForgotPasswordBottomSheet(false);
    sheet->field()->edit()->setText(email);
    ui::SheetRoute *route = ui::SheetRoute::show(context, sheet, options);
    // Taken before the first suspension: the route deletes itself once it has closed.
    QCoro::Task<QVariant> result = route->result();
    (void)co_await std::move(result);
}

//  ┌──────────── ▬▬▬ ─────────────┐  the sheet form
//  │            ( ✉ )              │
//  │        Recuperar Senha        │
//  │  Digite seu e-mail e …        │
//  │ [✉ E-mail                   ] │
//  │ [        Enviar E-mail      ] │
//  │            Cancelar           │
//  └───────────────────────────────┘
ForgotPasswordBottomSheet::ForgotPasswordBottomSheet(bool dialog, QWidget *parent)
    : QWidget(parent), m_dialog(dialog), m_controller(new ForgotPasswordController(this))
{
    setObjectName(QStringLiteral("ForgotPasswordBottomSheet"));
    m_field = new AuthTextField({.label = QStringLiteral("E-mail"),
                                 .hint = QStringLiteral("voce@exemplo.com"),
                                 .leadingIcon = auth_glyph::Mail,
                                 .emailKeyboard = true,
                                 .onSubmit = [this] {
                                     // send() does not test for a running request itself, so the
                                     // Enter path does it here.
                                     if (!m_controller->isLoading())
                                         send();
                                 }});
    m_send = new AuthButton(AuthButton::Look::Primary, QStringLiteral("Enviar E-mail"));
    m_send->setFontPx(kSheetSendPx);
    m_cancel = new AuthButton(AuthButton::Look::Text, QStringLiteral("Cancelar"));
    connect(m_send, &QPushButton::clicked, this, &ForgotPasswordBottomSheet::send);
    connect(m_cancel, &QPushButton::clicked, this, &ForgotPasswordBottomSheet::closeSelf);
    // In the dialog form the two buttons go to the dialog's footer, which then owns them.

    auto *column = new QVBoxLayout(this);
    // In this form the layout takes only the field, so code that builds it without show() must
    // find a place for both buttons.
    if (dialog) {
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(m_field);
        m_send->setFixedWidth(kSendWidth);
    } else {
        column->setContentsMargins(ui::space::PaddingPanel, ui::space::Px32, ui::space::PaddingPanel, ui::space::PaddingPanel);
        column->setSpacing(ui::space::GapLarge);
        auto *badge = new AuthIconBadge(auth_glyph::Mail, kSheetBadge);
        column->addWidget(badge, 0, Qt::AlignHCenter);
        column->addWidget(authCentredLabel(QStringLiteral("Recuperar Senha"), kSheetTitlePx, ui::color::TextPrimary.argb, 700));
        column->addWidget(authCentredLabel(subtitleText(false), kSheetTextPx, ui::color::TextBody.argb, 400));
        column->addWidget(m_field);
        column->addWidget(m_send);
        column->addWidget(m_cancel, 0, Qt::AlignHCenter);
        m_cancel->setFontPx(kSheetTextPx);
    }
    connect(m_controller, &ForgotPasswordController::changed, this, &ForgotPasswordBottomSheet::render);
    ui::EntranceEffect::play(dialog ? static_cast<QWidget *>(m_field) : this,
                             {.duration = kRecoverySheetEntrance, .curve = QEasingCurve::OutCubic, .fadeCurve = QEasingCurve::OutQuad,
                              .fadeFrom = 0, .slideFromFraction = QPointF(0, 0.1)});
    // The controls need a first state before the controller reports a change, so it is applied by
    // hand.
    render();
}

ForgotPasswordBottomSheet::~ForgotPasswordBottomSheet() = default;

void ForgotPasswordBottomSheet::render()
{
    const bool loading = m_controller->isLoading();
    m_field->setInputEnabled(!loading);
    m_send->setLoading(loading);
    // Cancel is locked too, so the form's own buttons can't close it during a request.
    m_cancel->setEnabled(!loading);
}

void ForgotPasswordBottomSheet::closeSelf()
{
    // The form is only the dialog's body, so it asks DesktopDialog to close what it sits in.
    if (m_dialog) {
        DesktopDialog::close(this);
        return;
    }
    // Without a route around it, as when the widget stands alone, nothing happens.
    if (ui::ModalRoute *route = ui::ModalRoute::of(this))
        route->close();
}

void ForgotPasswordBottomSheet::mousePressEvent(QMouseEvent *event)
{
    // A press that no child handles lands here and takes the focus out of the field.
    if (QWidget *focus = focusWidget())
        focus->clearFocus();
    QWidget::mousePressEvent(event);
}

void ForgotPasswordBottomSheet::send()
{
    if (QWidget *focus = focusWidget())
        focus->clearFocus();
    const QPointer<ForgotPasswordBottomSheet> self(this);
    // The window is looked up before the wait, because the success toast is shown after the form
    // has been told to close.
    const QPointer<QWidget> toastContext(window());
    const QPointer<ForgotPasswordController> controller(m_controller);
    const QString email = m_field->text();
    // The lambda captures nothing: its closure object dies with this statement while the coroutine
    // may still be suspended, and captures would die with it. Parameters are copied into the
    // coroutine's frame and last until it ends.
    fireAndForget([](QPointer<ForgotPasswordBottomSheet> sheet, QPointer<QWidget> context,
                     QPointer<ForgotPasswordController> c, QString mail) -> QCoro::Task<> {
        const ForgotPasswordResult result = co_await c->sendRecoveryEmail(mail);
        // The form may have been closed and deleted during the request; then the outcome is
        // dropped without a toast.
        if (!sheet)
            co_return;
        if (result.success) {
            sheet->closeSelf();
            if (context)
                AppMessage::success(context, result.message, {.duration = kSheetSuccessToast});
            co_return;
        }
        const bool inputMessage = result.message.contains(QLatin1String("Por favor")) || result.message.contains(QLatin1String("inválido"));
        if (inputMessage)
            AppMessage::warning(sheet, result.message);
        else
            AppMessage::error(sheet, result.message);
    }(self, toastContext, controller, email),
                  "recovery mail");
}

void ForgotPasswordBottomSheet::paintEvent(QPaintEvent *)
{
    if (m_dialog)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, 0);
    QPainterPath path;
    // The path runs one corner radius past the bottom edge, so the widget cuts off the lower round
    // corners and the bottom border: at height 400 the corners would only start at y = 400, and
    // the sides meet the edge straight.
    path.addRoundedRect(box.adjusted(0, 0, 0, ui::radius::Sheet), ui::radius::Sheet, ui::radius::Sheet);
    p.fillPath(path, ui::color::Surface.color());
    p.setPen(QPen(ui::withAlpha(ui::color::Gold, 0.35), 1));
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::color::Outline.color());
    // At width 360 the handle starts at (360 - 40) / 2 = 160 and ends at 200; a radius of half its
    // height gives it round ends.
    p.drawRoundedRect(QRectF((width() - kSheetHandleW) / 2, ui::space::Gap, kSheetHandleW, kSheetHandleH), kSheetHandleH / 2, kSheetHandleH / 2);
}

} // namespace kelvra

#include "moc_forgot_password_bottom_sheet.cpp"
