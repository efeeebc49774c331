#pragma once
// The wrapper around the sign-in and onboarding forms that hides a touch keyboard on a
// tap outside a field. Desktops have no such keyboard, so it only shows its child.

#include "core/widgets/single_child_host.h"

namespace kelvra {

class KeyboardDismissHandler : public SingleChildHost {
    Q_OBJECT
public:
    explicit KeyboardDismissHandler(QWidget *child, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;
};

} // namespace kelvra
