#pragma once
// The notice that a group's exam date has passed, asking what comes next: a warning icon,
// "Sua prova foi dia dd/mm. E agora?" (or, without a date, "A data da sua prova passou.
// E agora?"), with the group's label in front on the cycle home, and a chevron, inside an
// orange hairline frame. The whole banner is one button that runs its tap action.

#include "core/utils/responsive.h"
#include "features/screens/study_cycle/models/study_cycle_group.h"
#include "platform/ui/pressable.h"

#include <functional>

namespace kelvra {

class DeadlinePassedBanner : public ui::Pressable {
    Q_OBJECT
public:
    DeadlinePassedBanner(const Responsive &r, const StudyCycleGroup &group, std::function<void()> onTap, bool showGroupName,
                         QWidget *parent = nullptr);

    [[nodiscard]] static QString text(const StudyCycleGroup &group, bool showGroupName);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kelvra
