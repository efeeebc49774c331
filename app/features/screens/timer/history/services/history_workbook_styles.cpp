/*
 * The formats sit in one array indexed by the numeric value of Style, filled by makeStyles on the
 * first request and only read after that. Tables choose between a base style and its striped form
 * through alternate, then look the format up with styleFormat. A metric label is the exception:
 * its colour varies by card, so it is handed out as a changed copy.
 */
#include "features/screens/timer/history/services/history_workbook_styles.h"

#include <array>

namespace kelvra::history_workbook {

namespace {
using documents::XlsxBorders;
using documents::XlsxFormat;
using documents::XlsxHAlign;
using documents::XlsxVAlign;

// Relies on `note` being the last enumerator. A style added after it would index past the end of
// the array.
constexpr int kStyleCount = int(Style::note) + 1;

constexpr XlsxBorders kWorkbookAllSides{true, true, true, true};

std::array<XlsxFormat, kStyleCount> makeStyles()
{
    // Starts with default formats, so a style not assigned below would come out plain rather than
    // fail.
    std::array<XlsxFormat, kStyleCount> s{};
    const auto at = [&s](Style style) -> XlsxFormat & { return s[size_t(style)]; };
    // The with... calls leave this constant unchanged and give a new format, so several styles can
    // branch from it.
    const XlsxFormat centred = XlsxFormat().withAlign(XlsxHAlign::centre, XlsxVAlign::centre);
    at(Style::hero) = centred.withBold().withFontSize(20).withFontColor(kWhite).withFill(kNavy);
    at(Style::heroSub) = centred.withFontSize(10).withFontColor(kWhite).withFill(kNavy).withWrap();
    at(Style::section) = XlsxFormat()
                             .withBold()
                             .withFontSize(12)
                             .withFontColor(kNavy)
                             .withFill(kSoftBlue)
                             .withAlign(XlsxHAlign::left, XlsxVAlign::centre)
                             .withBorders(kWorkbookAllSides, kLine);
    at(Style::tableHeader) = centred.withBold().withFontSize(10).withFontColor(kWhite).withFill(kNavy).withBorders(kWorkbookAllSides, kLine);
    const XlsxFormat body = XlsxFormat()
                                .withFontSize(10)
                                .withFontColor(kInk)
                                .withFill(kWhite)
                                .withAlign(XlsxHAlign::left, XlsxVAlign::centre)
                                .withWrap()
                                .withBorders(kWorkbookAllSides, kLine);
    // Differs from the body only in its right alignment; font, fill, wrap and borders carry over.
    const XlsxFormat number = body.withAlign(XlsxHAlign::right, XlsxVAlign::centre);
    at(Style::body) = body;
    at(Style::number) = number;
    at(Style::decimal) = number.withNumberFormat(QStringLiteral("0.0"));
    // Expects a fraction: the cell holds 0.25 and shows 25%.
    at(Style::percent) = number.withNumberFormat(QStringLiteral("0%"));
    at(Style::date) = body.withNumberFormat(QStringLiteral("dd/mm/yyyy"));
    at(Style::dateTime) = body.withNumberFormat(QStringLiteral("dd/mm/yyyy hh:mm"));
    // Must come after the base styles are set, since each striped style copies its base as it is
    // now and changes only the fill. A later change to a base would not reach its pair.
    for (const auto &[base, alt] : {std::pair{Style::body, Style::bodyAlt}, std::pair{Style::number, Style::numberAlt},
                                    std::pair{Style::decimal, Style::decimalAlt}, std::pair{Style::percent, Style::percentAlt},
                                    std::pair{Style::date, Style::dateAlt}, std::pair{Style::dateTime, Style::dateTimeAlt}})
        at(alt) = at(base).withFill(kSheetBg);
    at(Style::empty) = centred.withItalic().withFontColor(kMuted).withFill(kSheetBg).withWrap().withBorders(kWorkbookAllSides, kLine);
    const XlsxFormat card = centred.withFill(kWhite);
    // The muted colour is only a default, replaced in metricLabelFormat. Borders are left off
    // where label, value and detail meet, so the three stacked cells read as one box.
    at(Style::metricLabel) = card.withBold().withFontSize(9).withFontColor(kMuted).withBorders({true, true, true, false}, kLine);
    at(Style::metricValue) = card.withBold().withFontSize(16).withFontColor(kInk).withBorders({true, true, false, false}, kLine);
    at(Style::metricDetail) = card.withFontSize(9).withFontColor(kMuted).withBorders({true, true, false, true}, kLine);
    const XlsxFormat insight = XlsxFormat().withFontColor(kInk).withAlign(XlsxHAlign::left, XlsxVAlign::centre);
    at(Style::insightLabel) = insight.withBold().withFill(kSoftGreen).withBorders(kWorkbookAllSides, kLine);
    at(Style::insightValue) = insight.withFill(kWhite).withWrap().withBorders(kWorkbookAllSides, kLine);
    at(Style::note) = XlsxFormat()
                          .withItalic()
                          .withFontSize(9)
                          .withFontColor(kMuted)
                          .withFill(kSheetBg)
                          .withAlign(XlsxHAlign::centre, XlsxVAlign::bottom)
                          .withWrap();
    return s;
}
} // namespace

// Only a six-digit value gets the "FF" in front; any other length is returned upper-cased without
// "#", so "#80abcdef" becomes "80ABCDEF".
QString hexColor(const QString &value)
{
    QString hex = value;
    hex.remove(QLatin1Char('#'));
    hex = hex.toUpper();
    return hex.size() == 6 ? QStringLiteral("FF") + hex : hex;
}

const documents::XlsxFormat &styleFormat(Style style)
{
    // Built on the first call; C++ makes this initialisation happen once even with several
    // threads. The returned reference stays valid until the program ends.
    static const std::array<XlsxFormat, kStyleCount> styles = makeStyles();
    return styles[size_t(style)];
}

// `rowIndex` is the index of the data row, not of the sheet row; passing the latter could flip the
// striping.
Style alternate(Style base, int rowIndex)
{
    if (rowIndex % 2 == 0)
        return base;
    switch (base) {
    case Style::body: return Style::bodyAlt;
    case Style::number: return Style::numberAlt;
    case Style::decimal: return Style::decimalAlt;
    case Style::percent: return Style::percentAlt;
    case Style::date: return Style::dateAlt;
    case Style::dateTime: return Style::dateTimeAlt;
    // Styles without a pair, including the "Alt" ones themselves, come back unchanged on odd rows.
    default: return base;
    }
}

documents::XlsxFormat metricLabelFormat(quint32 cardColor)
{
    // A copy, so the card's colour does not leak into the shared table.
    XlsxFormat f = styleFormat(Style::metricLabel);
    f.fontColor = cardColor;
    return f;
}

} // namespace kelvra::history_workbook
