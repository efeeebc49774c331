#include "core/utils/search_fold.h"

namespace kelvra {

QString searchFolded(const QString &text)
{
    // Decomposed, an accented letter is its base letter and combining marks.
    const QString decomposed = text.trimmed().normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c);
    }
    return out.toCaseFolded();
}

} // namespace kelvra
