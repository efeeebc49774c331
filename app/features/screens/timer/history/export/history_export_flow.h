#pragma once
// What the focus history's "Exportar" runs: the format, then the period (with the first
// study day of the dashboard on screen), one data build, and the exporter of the format:
// the image page, the workbook saved into Downloads ("Planilha salva"), or the text and
// JSON preview. The exporting flag covers only the build and the exporter; while it is set
// the action is disabled. A failure of either shows one error toast. Leaving the screen
// ends the flow at its next step without a message.

#include "core/export/export_format.h"
#include "core/models/export_data.h"
#include "features/screens/timer/history/services/history_excel_export_service.h"
#include "features/screens/timer/history/services/history_export_service.h"

#include <QCoroTask>
#include <QDate>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class HistoryExportFlow : public QObject {
    Q_OBJECT
public:
    using DataBuilder = std::function<QCoro::Task<ExportData>(ExportSelection, ExportFormat)>;
    static inline const QString kSaved = QStringLiteral("Planilha salva");
    static inline const QString kFailed = QStringLiteral("Não deu para exportar. Tente de novo.");

    // screen: where the sheets, pages and toasts open; firstDay reads the first study day.
    HistoryExportFlow(QWidget *screen, std::function<std::optional<QDate>()> firstDay, QObject *parent = nullptr);

    [[nodiscard]] bool exporting() const { return m_exporting; }
    // Starts the flow unless one is exporting.
    void start();
    // Test hook: builds the data in place of the export data service.
    void setDataBuilder(DataBuilder builder) { m_builder = std::move(builder); }

Q_SIGNALS:
    void exportingChanged(bool exporting);

private:
    static QCoro::Task<> run(QPointer<HistoryExportFlow> self);
    void setExporting(bool exporting);

    QPointer<QWidget> m_screen;
    std::function<std::optional<QDate>()> m_firstDay;
    // Shared with a running flow, which keeps them alive if the screen closes meanwhile.
    std::shared_ptr<HistoryExportService> m_data;
    std::shared_ptr<HistoryExcelExportService> m_excel;
    DataBuilder m_builder;
    bool m_exporting = false;
};

} // namespace kelvra
