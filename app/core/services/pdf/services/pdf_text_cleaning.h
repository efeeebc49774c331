#pragma once
// Question texts may carry stray HTML and Markdown markup that a PDF prints as plain text.
// Only real tags go: a known tag name right after "<" or "</", then attributes with values;
// a lone "<" or ">" in a sentence ("se a < b e c > d") is text and stays.

#include <QString>

namespace kelvra {

[[nodiscard]] QString removeMarkupTags(const QString &text);
// The text of a formula image's paragraph: tags removed, the common entities decoded,
// Markdown links and emphasis reduced to their text, runs of blank lines shortened to one.
// Nothing is trimmed: the spaces around a formula belong to the line.
[[nodiscard]] QString cleanTextForCapture(const QString &text);

// A statement or alternative as plain printed text: tags removed, then the entities
// decoded (so an encoded tag prints as a tag), Markdown images dropped and links and
// emphasis reduced to their text, blank-line runs shortened, the signs the fonts may lack
// written in ASCII ("≥" as ">=", "—" as "--"), and the result trimmed.
[[nodiscard]] QString cleanPdfText(const QString &text);

} // namespace kelvra
