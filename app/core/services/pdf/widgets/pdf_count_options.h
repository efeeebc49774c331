#pragma once
// The choices of how many loaded questions go into a PDF: the first 10, 25 and 50 when
// more than that many are loaded, and always, last, all of them; each with a time
// estimate. No two choices print the same questions.

#include <QList>
#include <QString>

namespace kelvra {

struct PdfCountOption {
    QString title;
    QString subtitle;
    int count = 0;
    bool all = false;

    friend bool operator==(const PdfCountOption &, const PdfCountOption &) = default;
};

class PdfCountOptions {
public:
    [[nodiscard]] static QList<PdfCountOption> build(int loaded);
    // "poucos segundos" under 5 s at a tenth of a second per question, else "cerca de N s".
    [[nodiscard]] static QString estimate(int count);
};

} // namespace kelvra
