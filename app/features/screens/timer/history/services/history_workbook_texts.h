#pragma once
// The focus workbook's texts, written without accents: durations, the user part of the
// subtitle and of the file name, month and weekday names and the activity labels.

#include "core/models/export_data.h"

#include <QDate>
#include <QString>

namespace kelvra::history_workbook {

// 45 → "45min", 120 → "2h", 65 → "1h 5min".
[[nodiscard]] QString formatMinutes(int minutes);
// Minutes as hours with one decimal, a point and ties up: 150 → "2.5h", 15 → "0.3h".
[[nodiscard]] QString formatHours(int minutes);
// "Aluno Novo - @aluno", either part alone, or empty.
[[nodiscard]] QString displayUser(const ExportData &data);
// The username, else the name, else "usuario", kept to letters A–Z, digits, "_" and "-"
// (any other run becomes one "-"): "@@Aluno Novo" → "Aluno-Novo". Never empty, and never
// a path: no separators and no dots survive.
[[nodiscard]] QString fileUserName(const ExportData &data);
// "dd/MM/yyyy".
[[nodiscard]] QString dayText(const QDate &day);
// "mar./2025": the pt-BR month abbreviation with its period, a slash and the year.
[[nodiscard]] QString monthLabel(const QDate &month);
// "Segunda" … "Domingo" for Qt's weekdays 1 (Monday) to 7 (Sunday).
[[nodiscard]] QString weekdayName(int qtWeekday);
// The label of the activity UserActivityService resolves for the key.
[[nodiscard]] QString activityLabel(const QString &key);

} // namespace kelvra::history_workbook
