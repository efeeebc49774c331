#pragma once
// The cycle dashboard with nothing to show: «Seu painel começa agora» when a cycle is
// already set up, «Monte seu ciclo primeiro» when not; both lead to the cycle screen.

#include "core/widgets/dashboard/dash_message.h"

#include <QPointer>
#include <memory>

namespace kelvra {

class DashEmptyState : public DashMessage {
    Q_OBJECT
public:
    explicit DashEmptyState(bool hasCycle, QWidget *parent = nullptr);
    [[nodiscard]] bool hasCycle() const { return m_hasCycle; }

private:
    DashEmptyState(bool hasCycle, std::shared_ptr<QPointer<QWidget>> self, QWidget *parent);
    bool m_hasCycle;
};

} // namespace kelvra
