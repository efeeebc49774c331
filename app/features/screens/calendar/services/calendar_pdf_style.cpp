/*
 * Supplies the page margins, count texts and derived colours, working out each colour channel as a
 * fraction from 0 to 1 and dropping the input's alpha.
 */
#include "features/screens/calendar/services/calendar_pdf_style.h"

#include <cmath>

namespace kelvra::calendar_pdf {

namespace {
constexpr qreal kTintShare = 0.86;
constexpr qreal kDeepenFactor = 0.62;
constexpr qreal kPageSide = 44;
constexpr qreal kPageTop = 36;
constexpr qreal kPageBottom = 52;

int channelByte(qreal c)
{
    // Rounds instead of truncating, so 227.84 gives 228; the clamp keeps the result a valid byte.
    return int(std::lround(std::clamp<qreal>(c, 0, 1) * 255));
}
} // namespace

QMarginsF calendarPageMargins()
{
    return {kPageSide, kPageTop, kPageSide, kPageBottom};
}

QRgb tint(quint32 argb)
{
    auto up = [](int byte) {
        const qreal c = byte / 255.0;
        // A channel of 61 becomes 61 + 194 * 0.86 = 227.84, so 228; 255 stays 255.
        return channelByte(c + (1 - c) * kTintShare);
    };
    return qRgb(up(qRed(argb)), up(qGreen(argb)), up(qBlue(argb)));
}

QRgb deepen(quint32 argb)
{
    // A channel of 200 becomes 124.
    auto down = [](int byte) { return channelByte(byte / 255.0 * kDeepenFactor); };
    return qRgb(down(qRed(argb)), down(qGreen(argb)), down(qBlue(argb)));
}

QString plural(int n, const QString &singular, const QString &pluralText)
{
    // Zero takes the plural: "0 provas".
    return QString::number(n) + QLatin1Char(' ') + (n == 1 ? singular : pluralText);
}

} // namespace kelvra::calendar_pdf
