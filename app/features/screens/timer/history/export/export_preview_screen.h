#pragma once
// The focus history's image export: the story card of an export's data on the shared
// image-export page, with the focus texts and the file name "foco_<period suffix>".

#include "core/export/image_export_screen.h"
#include "core/models/export_data.h"

#include <QCoroTask>

namespace kelvra {

class ExportPreviewScreen {
public:
    // Opens the page on top of context's navigator; completes when it closes.
    static QCoro::Task<> push(QWidget *context, ExportData data);
    // The card and texts push() hands the page (the caller owns the card).
    [[nodiscard]] static ImageExportRequest request(const ExportData &data);
};

} // namespace kelvra
