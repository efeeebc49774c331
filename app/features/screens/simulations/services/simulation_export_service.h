#pragma once
// The spreadsheet of every question the student answered in simulations: one row per
// answered question under a title row, on the sheet "Questoes", saved where the student
// chooses. One instance for the process; it holds no state.

#include "platform/documents/xlsx_sheet.h"
#include "platform/json/json.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace kelvra {

class SimulationExportService {
public:
    static constexpr char kSheetName[] = "Questoes";
    static constexpr char kExtension[] = "xlsx";
    static constexpr char kMimeType[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
    // Outcomes besides the row fetch's own codes. "cancelled": the student closed the save
    // dialog (callers show nothing); "save_failed": the file could not be written.
    static constexpr char kEmpty[] = "empty";
    static constexpr char kCancelled[] = "cancelled";
    static constexpr char kSaveFailed[] = "save_failed";

    static SimulationExportService &instance();

    // Nothing once the file is written; otherwise one of the codes above or the fetch's.
    QCoro::Task<std::optional<QString>> exportAll();

    // The sheet for these answered-question rows: the 15 column titles, then one row each.
    [[nodiscard]] static std::vector<documents::XlsxRow> sheetRows(const QList<Json> &rows);
    // "simulados-kelvra-" and the local time as "yyyyMMdd-HHmm", without the extension.
    [[nodiscard]] static QString fileName(const QDateTime &localTime);

private:
    SimulationExportService() = default;
};

} // namespace kelvra
