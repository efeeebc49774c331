/*
 * Runs each way of inviting as a coroutine that takes the room or its id by value, so the data
 * outlives the caller's copy while a sheet or dialog is open. Only share has a fallback; the other
 * two hand over to their dialog and finish with it.
 */
#include "features/screens/simulations/widgets/lobby/lobby_invite_actions.h"

#include "core/widgets/app_message.h"
#include "features/screens/simulations/models/simulation_share_helper.h"
#include "features/screens/simulations/widgets/lobby/invite_friends_sheet.h"
#include "features/screens/simulations/widgets/lobby/room_qr_dialog.h"
#include "platform/system/clipboard.h"
#include "platform/system/share_sheet.h"

#include <QPointer>
#include <QWidget>
#include <chrono>

namespace kelvra {

namespace {
constexpr std::chrono::milliseconds kShareCopiedToast{3000};
} // namespace

QCoro::Task<> LobbyInviteActions::share(QWidget *context, SimulationRoom room)
{
    // The widget can be destroyed while the share sheet is awaited, so it is tracked rather than
    // used directly afterwards.
    QPointer<QWidget> guard(context);
    const QString text = SimulationShareHelper::inviteText(room.code, room.durationLabel(), room.questionCount(), room.title);
    system::ShareSheet &sheet = system::ShareSheet::current();
    if (sheet.hasSystemSheet()) {
        try {
            co_await sheet.shareText(text, room.title);
            // Returning here keeps the clipboard untouched after a successful share; an exception
            // falls through to the copy below.
            co_return;
        } catch (const std::exception &) {
        }
    }
    (void)system::Clipboard::setText(text);
    // The text is copied even if the widget is gone; only the toast is dropped.
    if (guard)
        AppMessage::success(guard, QString::fromUtf8(kCopied), {.duration = kShareCopiedToast});
}

QCoro::Task<> LobbyInviteActions::showQr(QWidget *context, SimulationRoom room)
{
    co_await RoomQrDialog::show(context, room.title, room.code, SimulationShareHelper::roomJoinUrl(room.code));
}

QCoro::Task<> LobbyInviteActions::inviteFriends(QWidget *context, QString roomId)
{
    co_await InviteFriendsSheet::show(context, std::move(roomId));
}

} // namespace kelvra
