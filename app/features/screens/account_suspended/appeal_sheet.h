#pragma once
// The appeal form's container: from 600 px a dialog (the form at most 560 px wide), below
// a bottom sheet that may take the whole height. When the form closes it after sending and
// the calling page is still there, a success toast says so.

#include "core/services/account_status.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace kelvra {

// Sends the appeal's text; none on success.
using AppealSubmit = std::function<QCoro::Task<std::optional<AppealSubmitError>>(QString text)>;

inline constexpr int kAppealDialogFrom = 600;
inline constexpr int kAppealDialogMaxWidth = 560;

// Completes when the form is closed; true when the appeal was sent.
QCoro::Task<bool> showAppealSheet(QWidget *context, AppealSubmit submit);

} // namespace kelvra
