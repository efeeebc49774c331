#pragma once
// One printed alternative: its letter and its text, in the notation of question texts
// (formulas between dollar signs, figures as image links).

#include <QString>

namespace kelvra {

struct PdfAlternative {
    QString letter;
    QString text;

    friend bool operator==(const PdfAlternative &, const PdfAlternative &) = default;
};

} // namespace kelvra
