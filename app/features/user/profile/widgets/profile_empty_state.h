#pragma once
// What a profile board shows when it has nothing to show: a plain card around the
// app's empty state (icon disc and message in the accent), without padding of its own.

#include "features/user/profile/widgets/profile_card.h"

namespace kelvra {

class AppEmptyState;

class ProfileEmptyState : public ProfileCard {
    Q_OBJECT
public:
    ProfileEmptyState(char32_t icon, const QString &message, const QColor &accent, QWidget *parent = nullptr);

    [[nodiscard]] AppEmptyState *emptyState() const;
};

} // namespace kelvra
