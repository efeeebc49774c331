#pragma once
// The palette, page geometry and small shared pieces of the question PDF: every view of
// the document (frame, question blocks, answer key) draws with these. Lengths are points.

#include "core/services/pdf/models/pdf_fonts.h"
#include "platform/documents/pdf_paragraph.h"
#include "platform/documents/pdf_unit.h"

#include <QMarginsF>
#include <QRgb>
#include <QString>

namespace kelvra::questions_pdf {

// Colours, all opaque.
inline constexpr QRgb kBlack = 0xFF000000;       // titles, question text, thick rules
inline constexpr QRgb kWhite = 0xFFFFFFFF;       // text on purple, odd answer-key rows
inline constexpr QRgb kPurple = 0xFF8B45A3;      // accents, letter circles, key headers
inline constexpr QRgb kDeepPurple = 0xFF3D1E4D;  // brand bar, compact header's logo
inline constexpr QRgb kGold = 0xFFECC855;        // logo and weekday on the brand bar
inline constexpr QRgb kSlate = 0xFF64748B;       // secondary text
inline constexpr QRgb kMutedGrey = 0xFF94A3B8;   // panel labels, date, unmarked letters
inline constexpr QRgb kRuleGrey = 0xFFCBD5E1;    // thin rules, panel borders
inline constexpr QRgb kPanelGrey = 0xFFF8F8F8;   // student panel, even key rows
inline constexpr QRgb kLavender = 0xFFF5F0FF;    // instructions panel, disclaimer
inline constexpr QRgb kGreen = 0xFF2E7D32;       // right answers in the key
inline constexpr QRgb kRed = 0xFFC62828;         // wrong chosen answers in the key

// A4 portrait and its margins; the plan measures the body at kMeasureWidth.
inline constexpr qreal kPageWidth = 595.2755905511812;
inline constexpr qreal kPageHeight = 841.8897637795275;
inline constexpr qreal kMarginLeft = 44;
inline constexpr qreal kMarginTop = 36;
inline constexpr qreal kMarginRight = 44;
inline constexpr qreal kMarginBottom = 56;
inline constexpr qreal kMeasureWidth = 507;

// Statement and alternative text: font sizes, capture widths of the formula images
// (the body width times 4/3) and body widths.
inline constexpr qreal kStatementFontSize = 14;
inline constexpr qreal kStatementBodyWidth = 507;
inline constexpr qreal kStatementCaptureWidth = kStatementBodyWidth * 4 / 3;
inline constexpr qreal kAlternativeFontSize = 13;
inline constexpr qreal kAlternativeBodyWidth = 478;
inline constexpr qreal kAlternativeCaptureWidth = kAlternativeBodyWidth * 4 / 3;

[[nodiscard]] QMarginsF pageMargins();

enum class Weight { Regular, Medium, SemiBold, Bold };

struct TextLook {
    Weight weight = Weight::Regular;
    qreal size = 10;
    QRgb color = kBlack;
    qreal letterSpacing = 0;
    bool underline = false;
};

[[nodiscard]] documents::PdfTextRun run(const QString &text, const PdfFonts &fonts, const TextLook &look,
                                        const QString &href = {});
[[nodiscard]] documents::PdfUnitPtr text(const QString &text, const PdfFonts &fonts, const TextLook &look,
                                         const documents::PdfParagraphStyle &paragraph = {});
[[nodiscard]] documents::PdfUnitPtr space(qreal height);
[[nodiscard]] documents::PdfUnitPtr hspace(qreal width);

// Semibold 6, muted grey, letter spacing 0.8: the student panel's labels.
[[nodiscard]] documents::PdfUnitPtr labelText(const QString &label, const PdfFonts &fonts);
// A full-width bar 1.5 high in black.
[[nodiscard]] documents::PdfUnitPtr dividerThick();
// A full-width bar 0.5 high in rule grey.
[[nodiscard]] documents::PdfUnitPtr dividerThin();
// A bar 0.5 wide and 44 high in rule grey.
[[nodiscard]] documents::PdfUnitPtr vDivider();
// A panel on lavender with a rule-grey border and a purple bar along its left edge,
// holding content padded as given.
[[nodiscard]] documents::PdfUnitPtr accentPanel(std::vector<documents::PdfUnitPtr> leading,
                                                documents::PdfUnitPtr content, const QMarginsF &padding,
                                                const QMarginsF &margin = {});

} // namespace kelvra::questions_pdf
