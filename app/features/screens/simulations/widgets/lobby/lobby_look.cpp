/*
 * Supplies the lobby panels with glyph labels and with the arithmetic and wording for a room's
 * free places.
 */
#include "features/screens/simulations/widgets/lobby/lobby_look.h"

#include <QLabel>
#include <algorithm>

namespace kelvra::lobby {

namespace {
constexpr int kLookMaxPlaceholders = 5;
} // namespace

QString glyphText(char32_t glyph)
{
    return QString::fromUcs4(&glyph, 1);
}

QLabel *glyphLabel(char32_t glyph, qreal px, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(glyphText(glyph), parent);
    label->setFont(ui::iconFont(px));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A limit of 10 with 2 members leaves 8 places: 5 placeholders and 3 beyond. With 4 places left,
// beyond is 0. More members than the limit counts as no free place, never a negative number.
FreeSlots freeSlots(qint64 limit, qint64 members)
{
    const qint64 remaining = std::max<qint64>(limit - members, 0);
    const int shown = int(std::min<qint64>(remaining, kLookMaxPlaceholders));
    return {shown, int(remaining - shown)};
}

QString beyondLine(int beyond)
{
    return QStringLiteral("+%1 vagas disponíveis").arg(beyond);
}

} // namespace kelvra::lobby
