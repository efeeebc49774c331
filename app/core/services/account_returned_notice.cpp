/*
 * Shows the return notice as a dialog and follows up on the student's choice. maybeShow takes the
 * notice from AccountStatusService, builds the content and waits for the dialog to close. It then
 * acknowledges the return, and only afterwards reads the profile and pushes the editor's route.
 * The context widget may be destroyed during any of these waits, so it is held weakly and tested
 * again before use.
 */
#include "core/services/account_returned_notice.h"

#include "core/router/app_router.h"
#include "core/services/account_status_service.h"
#include "core/user/services/user_profile_service.h"
#include "core/widgets/custom_dialog.h"
#include "core/services/account_suspended_text.h"
#include "platform/async/async.h"
#include "platform/router/router.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

namespace kelvra {

namespace {

const ui::TextStyle kReturnBodyStyle{14, ui::FontWeight::Regular, 0, 1.5};
const ui::TextStyle kReturnNoteStyle{13, ui::FontWeight::Medium, 0, 1.45};

// Opened on top of the home shell, not waited for.
QCoro::Task<> pushReturnLocation(QString location)
{
    (void)co_await appRouter().push(location);
}

QWidget *returnContent(const AccountReturnNotice &notice)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Gap);
    const auto add = [column](const QString &text, const ui::TextStyle &style, const QColor &colour) {
        auto *view = new ui::TextBlockView(text, style, colour);
        view->setAlignment(Qt::AlignHCenter);
        column->addWidget(view);
    };
    add(AccountSuspendedText::returnBody(notice), kReturnBodyStyle, ui::color::TextBody.color());
    // A missing message and an empty one are treated alike: no pair of bare quotation marks
    // appears.
    const QString lift = notice.liftMessage.value_or(QString());
    if (!lift.isEmpty())
        add(QLatin1Char('"') + lift + QLatin1Char('"'), kReturnBodyStyle, ui::color::TextPrimary.color());
    if (notice.usernameReset)
        add(QStringLiteral("O seu username foi trocado durante a suspensão. Escolha um novo agora, sem esperar a carência."),
            kReturnNoteStyle, ui::color::Gold.color());
    return content;
}

} // namespace

QCoro::Task<bool> AccountReturnedNotice::maybeShow(QWidget *context)
{
    const QPointer<QWidget> ctx(context);
    // This is a copy, so it stays usable after acknowledgeReturn has dropped the notice from the
    // held status.
    const auto notice = AccountStatusService::instance().returnNotice();
    if (!notice || !ctx)
        co_return false;
    CustomDialogOptions options;
    options.content = returnContent(*notice);
    options.iconColor = ui::color::Success.color();
    options.dismissible = true;
    DialogAction primary{.label = QStringLiteral("Entendi")};
    if (notice->usernameReset) {
        // Only this button is given a true result; the test after the dialog relies on that to
        // tell it from "Entendi".
        primary = DialogAction{.label = QStringLiteral("Escolher username"), .callback = DialogAction::returning(true)};
        options.secondaryAction = DialogAction{.label = QStringLiteral("Entendi")};
    }
    const char32_t icon = notice->wasMistake() ? kMistakeGlyph : kReturnGlyph;
    const QString title = AccountSuspendedText::returnTitle(*notice);
    const QVariant chosen = co_await CustomDialog::show(ctx, icon, std::move(primary), title, std::move(options));
    co_await AccountStatusService::instance().acknowledgeReturn();
    if (chosen.isValid() && chosen.toBool() && ctx) {
        // The read is forced because the username was changed during the suspension, and the path
        // below is built from it.
        const std::optional<UserProfile> profile = co_await UserProfileService::instance().getProfile(true);
        const QString username = profile ? profile->username : QString();
        if (!username.isEmpty() && ctx) {
            const QString location = QStringLiteral("/profile/") + username + QStringLiteral("/edit");
            // Not waited for: maybeShow finishes without depending on how long the editor stays
            // open.
            fireAndForget(pushReturnLocation(location), "profile editor");
        }
    }
    co_return true;
}

} // namespace kelvra
