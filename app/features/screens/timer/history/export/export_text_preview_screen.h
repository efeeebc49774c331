#pragma once
// Joins the focus text exporter to the shared text preview: the JSON document for the JSON
// format and the text report otherwise, under the base name "kelvra_timer_<period suffix>"
// with the period's label as subtitle.

#include "core/export/text_preview_screen.h"
#include "core/models/export_data.h"

#include <QCoroTask>

namespace kelvra {

class ExportTextPreviewScreen {
public:
    // Completes when the preview closes.
    static QCoro::Task<> push(QWidget *context, ExportData data, ExportFormat format);
    // What push() hands the preview.
    [[nodiscard]] static TextPreviewRequest request(const ExportData &data, ExportFormat format);
};

} // namespace kelvra
