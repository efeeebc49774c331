#pragma once
// The debug panel's way to the cycle's planning sheets while no screen of the cycle opens
// them: a new group, a new subject of the first group, the study windows, the weekly
// commitments of the first subject and the first group's mock exam. Each opening makes
// its own controller, waits for its first load and answers the panel's status line.

#include <QCoroTask>
#include <QString>

class QWidget;

namespace kelvra {

enum class CycleDebugSheet { group, subject, windows, commitments, exam };

inline constexpr CycleDebugSheet kCycleDebugSheets[] = {CycleDebugSheet::group, CycleDebugSheet::subject, CycleDebugSheet::windows,
                                                        CycleDebugSheet::commitments, CycleDebugSheet::exam};

[[nodiscard]] QString cycleDebugSheetTitle(CycleDebugSheet sheet);
[[nodiscard]] QString cycleDebugSheetSubtitle(CycleDebugSheet sheet);

QCoro::Task<QString> openCycleDebugSheet(QWidget *context, CycleDebugSheet sheet);

} // namespace kelvra
