#pragma once
// The choice after a group's exam date has passed: the next phase on a new date, the same
// exam again on its next date, going on without a date, or archiving the group. From a
// 700-wide window it is a dialog with the four options in two rows of two, below that a
// bottom sheet with four rows. A new date is picked between today and three years ahead
// (opening 90 days ahead) and saved through the cycle controller, then the exam stage is
// set; the outcome is told by one toast.
//
// show() answers true only when this choice archived the group; false when it was
// dismissed, the picker was cancelled, a date was saved or removed, anything failed, or
// the calling view left the screen before the choice was carried out.

#include "features/screens/study_cycle/models/study_cycle_group.h"

#include <QCoroTask>
#include <QDate>
#include <QString>
#include <optional>

class QWidget;

namespace kelvra {

class StudyCycleController;

class DeadlinePassedSheet {
public:
    static constexpr char kNextPhase[] = "nextphase";
    static constexpr char kAgain[] = "again";
    static constexpr char kNoDate[] = "nodate";
    static constexpr char kArchive[] = "archive";

    static QCoro::Task<bool> show(QWidget *context, StudyCycleController *controller, StudyCycleGroup group);

    // "A data da prova passou. E agora?" or "Sua prova foi dia dd/mm. E agora?".
    [[nodiscard]] static QString headline(const std::optional<QDateTime> &examDate);
    [[nodiscard]] static QString explanation();
    // The view of the choice (a DesktopDialog or the sheet's card), closing its route
    // with the chosen value.
    [[nodiscard]] static QWidget *build(const StudyCycleGroup &group, const std::optional<QDateTime> &examDate, bool asDialog,
                                        int windowWidth);
};

} // namespace kelvra
