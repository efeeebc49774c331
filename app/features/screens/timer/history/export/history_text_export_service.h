#pragma once
// The focus history's text and JSON exports of one period's data: a plain report to read
// or paste (box-drawing rules, padded label columns, sessions oldest first) and a JSON
// document for other tools (members in a fixed order, two-space indentation, UTC instants
// with milliseconds). Both are built whole in one call from the data alone plus the clock
// (read once per call); the service keeps nothing.

#include "core/models/export_data.h"

#include <QString>

namespace kelvra {

class HistoryTextExportService {
public:
    // The web address of the footer and of "$meta"."url": the build's configured site unless
    // given; none with the embedded backend, and then neither prints one.
    HistoryTextExportService();
    explicit HistoryTextExportService(QString webAddress);

    [[nodiscard]] QString buildText(const ExportData &data) const;
    [[nodiscard]] QString buildJson(const ExportData &data) const;

    // Two spaces, the label padded to 20, a space and the value.
    [[nodiscard]] static QString kv(const QString &label, const QString &value);
    // A session's duration: «45min», «1h», «1h 2min».
    [[nodiscard]] static QString sessionDuration(int seconds);

private:
    QString m_webAddress;
};

} // namespace kelvra
