#include "core/models/parse_hex_color.h"

namespace kelvra {

ui::Rgba parseHexColor(const QString &text)
{
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    digits = digits.trimmed();
    if (digits.size() != 6)
        return kStudyCycleDefaultColor;
    bool ok = false;
    const uint rgb = digits.toUInt(&ok, 16);
    // toUInt would take a sign or blanks; only six digits are a colour.
    for (const QChar c : digits)
        ok = ok && ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
    return ok ? ui::Rgba{0xFF000000u | rgb} : kStudyCycleDefaultColor;
}

} // namespace kelvra
