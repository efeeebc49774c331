/*
 * Walks the UTF-16 units and skips the low half of each surrogate pair, so an unpaired surrogate
 * still counts as one character.
 */
#include "core/utils/code_points.h"

namespace kelvra {

namespace {
bool isPairTail(const QString &text, qsizetype i)
{
    return text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate();
}
} // namespace

qsizetype codePointCount(const QString &text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isPairTail(text, i))
            ++n;
    }
    return n;
}

QString leftCodePoints(const QString &text, qsizetype max)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isPairTail(text, i))
            continue;
        // Tested before counting, so the cut falls where character max + 1 starts.
        if (n == max)
            return text.left(i);
        ++n;
    }
    return text;
}

} // namespace kelvra
