#pragma once
// The dashboards' load failure: «Não deu para carregar», the reason, and a retry.

#include "core/widgets/dashboard/dash_message.h"

namespace kelvra {

class DashErrorState : public DashMessage {
    Q_OBJECT
public:
    DashErrorState(const QString &message, std::function<void()> onRetry, QWidget *parent = nullptr);
};

} // namespace kelvra
