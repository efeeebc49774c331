#pragma once
// The focus workbook's colours and named cell styles, shared by its four sheets. The
// styles are plain format values made once for the process; each workbook registers the
// ones it uses (a format belongs to one workbook), which gives the same file.
//
// Each "Alt" style is its base with the fill of alternate rows: tables use the base style
// on rows of even index (the first data row has index 0) and the "Alt" one on odd rows.

#include "platform/documents/xlsx_workbook.h"

#include <QString>

namespace kelvra::history_workbook {

// 0xRRGGBB; the file writes them as ARGB texts with "FF" in front ("FF1F4E79").
inline constexpr quint32 kNavy = 0x1F4E79;     // title and header fills, section title text
inline constexpr quint32 kWhite = 0xFFFFFF;    // title text, body fill
inline constexpr quint32 kInk = 0x1F2937;      // body text
inline constexpr quint32 kMuted = 0x64748B;    // secondary text
inline constexpr quint32 kLine = 0xD9E2EC;     // border colour
inline constexpr quint32 kSheetBg = 0xF8FAFC;  // alternate rows, empty and note cells
inline constexpr quint32 kSoftBlue = 0xEAF2F8; // section title fill
inline constexpr quint32 kSoftGreen = 0xEAF7F1; // insight label fill
inline constexpr quint32 kBlue = 0x2F80ED;     // card "Tempo total"
inline constexpr quint32 kGreen = 0x17A673;    // card "Sessoes"
inline constexpr quint32 kOrange = 0xF2994A;   // card "Media/sessao"
inline constexpr quint32 kViolet = 0x7B61FF;   // card "Maior sessao"

// "#1f4e79" → "FF1F4E79": no "#", upper case, "FF" before six digits.
[[nodiscard]] QString hexColor(const QString &value);

enum class Style {
    hero,
    heroSub,
    section,
    tableHeader,
    body,
    bodyAlt,
    number,
    numberAlt,
    decimal,
    decimalAlt,
    percent,
    percentAlt,
    date,
    dateAlt,
    dateTime,
    dateTimeAlt,
    empty,
    metricLabel,
    metricValue,
    metricDetail,
    insightLabel,
    insightValue,
    note,
};

[[nodiscard]] const documents::XlsxFormat &styleFormat(Style style);
// The style itself on even rows, its "Alt" form on odd ones (styles without one stay).
[[nodiscard]] Style alternate(Style base, int rowIndex);
// The metric card label with the card's own font colour.
[[nodiscard]] documents::XlsxFormat metricLabelFormat(quint32 cardColor);

} // namespace kelvra::history_workbook
