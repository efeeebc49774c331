#pragma once
// The report calls: the catalog from "get_report_catalog", held in memory for six hours
// (a failed fetch never falls back to an older copy), and "submit_report", which answers
// the report's reference. Every failure reaches the caller as a ReportException. The
// service checks neither the description nor the tags: the form does, and the backend
// repeats the rules.

#include "core/services/report_catalog.h"
#include "core/widgets/report/report_target.h"

#include <QCoroTask>
#include <QStringList>
#include <chrono>
#include <optional>

namespace kelvra {

class ReportService {
public:
    static constexpr std::chrono::milliseconds kCatalogMaxAge{21'600'000};
    static constexpr char kPlatform[] = "windows";

    static ReportService &instance();

    QCoro::Task<ReportCatalog> catalog();
    // The reference code, possibly empty.
    QCoro::Task<QString> submit(QString description, QString subkindCode, QStringList tagCodes, ReportTarget target);

    // The version sent in the report context: the build's version name and code ("4.5.0+79").
    [[nodiscard]] static QString appVersion();

    void resetForTests();

private:
    ReportService() = default;

    std::optional<ReportCatalog> m_catalog;
    qint64 m_fetchedAtMs = 0;
};

} // namespace kelvra
