#pragma once
// The cycle dashboard's export: a story image, a text report or a JSON document of the
// dashboard on screen. It asks for the format (those three only), reads the student's
// profile for the name and handle, and opens the image page or the text preview; it
// completes when that page closes, or at once when no format was chosen or the screen left.

#include "core/db/dashboard_range.h"
#include "core/db/study_cycle_dashboard.h"
#include "core/export/image_export_screen.h"
#include "core/export/text_preview_screen.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace kelvra {

class CycleExportFlow {
public:
    static QCoro::Task<> start(QWidget *context, StudyCycleDashboard dashboard, DashboardRange range);

    // «ciclo_12sem»; the texts go as «kelvra_ciclo_12sem».
    [[nodiscard]] static QString imageBaseName(DashboardRange range);
    [[nodiscard]] static QString textBaseName(DashboardRange range);
    // «Exportando 12 semanas».
    [[nodiscard]] static QString formatSubtitle(DashboardRange range);
    [[nodiscard]] static QList<ExportFormat> formats();
    // What the pages receive for a format, with the profile's name and handle (or none).
    [[nodiscard]] static ImageExportRequest imageRequest(const StudyCycleDashboard &dashboard, DashboardRange range,
                                                         std::optional<QString> name, std::optional<QString> username);
    [[nodiscard]] static TextPreviewRequest textRequest(const StudyCycleDashboard &dashboard, DashboardRange range, ExportFormat format,
                                                        const std::optional<QString> &name);
};

} // namespace kelvra
