#include "features/screens/simulations/services/simulation_export_service.h"

#include "core/app/log_categories.h"
#include "core/utils/study_day.h"
#include "core/utils/tag_label.h"
#include "core/models/sim_json.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "platform/async/clock.h"
#include "platform/system/save_file_dialog.h"

#include <QCoroFuture>
#include <QDebug>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

namespace kelvra {

namespace {

using documents::XlsxCell;
using documents::XlsxRow;

const char *const kExportTitles[] = {"Data",      "Simulado", "Com sala",       "Fonte",   "Prova",
                                     "Questão nº", "Ano da questão", "Nível",   "Fase",    "Área",
                                     "Subárea",   "Assuntos", "Dificuldade (1-10)", "Acertou", "Tempo (s)"};

QString exportText(const Json &row, const char *key)
{
    return sim_json::asText(row, key);
}

QString exportYesNo(const Json &row, const char *key)
{
    return sim_json::exactlyTrue(row, key) ? QStringLiteral("sim") : QStringLiteral("não");
}

std::optional<qint64> exportNumber(const Json &row, const char *key)
{
    const auto it = row.find(key);
    return it == row.end() ? std::nullopt : sim_json::numberValue(*it);
}

// An integer cell, 0 when absent.
XlsxCell exportCount(const Json &row, const char *key)
{
    return XlsxCell::ofInteger(exportNumber(row, key).value_or(0));
}

// An integer cell, or empty text when absent or 0.
XlsxCell exportOptionalNumber(const Json &row, const char *key)
{
    const auto n = exportNumber(row, key);
    return n && *n != 0 ? XlsxCell::ofInteger(*n) : XlsxCell::ofText({});
}

QString exportDate(const Json &row)
{
    // The Brasília wall-clock time of the hand-in, as every stamp the student reads.
    const auto t = sim_json::timestamp(row, "completed_at");
    return t ? StudyDay::format(*t, QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
}

QString exportTags(const Json &row)
{
    const auto it = row.find("tags");
    if (it == row.end() || !it->is_array())
        return {};
    QStringList labels;
    for (const Json &tag : *it)
        labels << tagLabel(sim_json::textForm(tag));
    return labels.join(QStringLiteral(", "));
}

bool exportWriteWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

SimulationExportService &SimulationExportService::instance()
{
    static SimulationExportService service;
    return service;
}

std::vector<XlsxRow> SimulationExportService::sheetRows(const QList<Json> &rows)
{
    std::vector<XlsxRow> sheet;
    sheet.reserve(size_t(rows.size()) + 1);
    XlsxRow titles;
    for (const char *title : kExportTitles)
        titles.push_back(XlsxCell::ofText(QString::fromUtf8(title)));
    sheet.push_back(std::move(titles));
    for (const Json &row : rows) {
        if (!row.is_object())
            continue;
        sheet.push_back({XlsxCell::ofText(exportDate(row)),
                         XlsxCell::ofText(exportText(row, "title")),
                         XlsxCell::ofText(exportYesNo(row, "is_multiplayer")),
                         XlsxCell::ofText(exportText(row, "source") == QLatin1String("enem") ? QStringLiteral("ENEM")
                                                                                              : QStringLiteral("Olimpíada")),
                         XlsxCell::ofText(exportText(row, "olympiad")),
                         exportCount(row, "question_order"),
                         exportOptionalNumber(row, "question_year"),
                         exportOptionalNumber(row, "level"),
                         exportOptionalNumber(row, "stage"),
                         XlsxCell::ofText(exportText(row, "discipline")),
                         XlsxCell::ofText(exportText(row, "subarea")),
                         XlsxCell::ofText(exportTags(row)),
                         exportOptionalNumber(row, "difficulty"),
                         XlsxCell::ofText(exportYesNo(row, "is_correct")),
                         exportCount(row, "seconds")});
    }
    return sheet;
}

QString SimulationExportService::fileName(const QDateTime &localTime)
{
    return QStringLiteral("simulados-kelvra-") + localTime.toString(QStringLiteral("yyyyMMdd-HHmm"));
}

QCoro::Task<std::optional<QString>> SimulationExportService::exportAll()
{
    const SimulationResult<QList<Json>> fetched = co_await SimulationService::instance().getRawRows();
    if (!fetched.isSuccess())
        co_return fetched.error;
    const QList<Json> rows = fetched.data.value_or(QList<Json>());
    if (rows.isEmpty())
        co_return QString::fromLatin1(kEmpty);

    // Labels are made here; the workbook is written off the interface thread.
    std::vector<XlsxRow> sheet = sheetRows(rows);
    QFuture<std::optional<QByteArray>> encoding = QtConcurrent::run([sheet = std::move(sheet)] {
        return documents::xlsxSheetBytes(QString::fromLatin1(kSheetName), sheet);
    });
    const std::optional<QByteArray> bytes = co_await encoding;
    if (!bytes) {
        qCWarning(lcSimulations) << "⚠️ the simulation spreadsheet could not be built";
        co_return QString::fromLatin1(kSaveFailed);
    }

    system::SaveFileRequest request{fileName(StudyDay::now()), QString::fromLatin1(kExtension),
                                    QString::fromLatin1(kMimeType), QStringLiteral("Salvar planilha"),
                                    system::SaveFolder::documents};
    const std::optional<QString> chosen = co_await system::SaveFileDialog::current().askPath(std::move(request));
    if (!chosen || chosen->trimmed().isEmpty())
        co_return QString::fromLatin1(kCancelled);
    const QString path = *chosen;
    const QByteArray data = *bytes;
    QFuture<bool> writing = QtConcurrent::run([path, data] { return exportWriteWhole(path, data); });
    const bool written = co_await writing;
    if (!written) {
        qCWarning(lcSimulations) << "⚠️ the simulation spreadsheet could not be saved";
        co_return QString::fromLatin1(kSaveFailed);
    }
    co_return std::nullopt;
}

} // namespace kelvra
