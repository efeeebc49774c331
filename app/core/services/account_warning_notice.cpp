/*
 * Takes the warning held by AccountStatusService, shows it in a dialog that cannot be dismissed,
 * and tells the caller whether a dialog was shown. Its only button runs a callback that sends the
 * acknowledgement for that same warning.
 */
#include "core/services/account_warning_notice.h"

#include "core/services/account_status_service.h"
#include "core/widgets/custom_dialog.h"
#include "platform/ui/tokens.h"

#include <QPointer>
#include <QWidget>

namespace kelvra {

namespace {

QCoro::Task<QVariant> acknowledgeShownWarning(QString id)
{
    (void)co_await AccountStatusService::instance().acknowledgeWarning(std::move(id));
    co_return QVariant();
}

} // namespace

QCoro::Task<bool> AccountWarningNotice::maybeShow(QWidget *context)
{
    const QPointer<QWidget> ctx(context);
    const auto warning = AccountStatusService::instance().warning();
    if (!warning || !ctx)
        co_return false;
    // The id is copied into the callback, so the acknowledgement names the warning that was shown
    // even if the service holds another one by then.
    const QString id = warning->id;
    CustomDialogOptions options;
    options.subtitle = warning->message;
    options.iconColor = ui::color::Warning.color();
    options.dismissible = false;
    DialogAction close{.label = QStringLiteral("Fechar"), .callback = [id] { return acknowledgeShownWarning(id); }};
    const QString title = QStringLiteral("Advertência");
    (void)co_await CustomDialog::show(ctx, kAlertGlyph, std::move(close), title, std::move(options));
    co_return true;
}

} // namespace kelvra
