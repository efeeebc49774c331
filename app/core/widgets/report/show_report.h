#pragma once
// Opens the report form for one target: in the desktop dialog from a 700-wide window
// (the report icon, the red accent, "Denunciar" over the target's label, at most 600
// wide, "Cancelar" and "Enviar denúncia" in its footer), else in a bottom sheet of at
// most 90 % of the window's height. The form talks to ReportService. Completes when the
// form has closed.

#include "core/widgets/report/report_palette.h"
#include "core/widgets/report/report_target.h"
#include "core/widgets/report/report_view.h"

#include <QCoroTask>

class QWidget;

namespace kelvra {

QCoro::Task<> showReport(QWidget *context, ReportTarget target, ReportPalette palette = {});

// The form's calls over ReportService for that target.
[[nodiscard]] ReportFormActions reportServiceActions(const ReportTarget &target);

} // namespace kelvra
