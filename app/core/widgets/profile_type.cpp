#include "core/widgets/profile_type.h"

#include "platform/ui/text_advance.h"

#include <QFontMetricsF>
#include <QHash>
#include <QHashFunctions>
#include <QPainter>
#include <algorithm>

namespace kelvra {

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBodyGrey = 0xFFB0B0B0;
constexpr QRgb kCaptionGrey = 0xFF808080;

qreal widestDigit(const QFontMetricsF &metrics)
{
    qreal widest = 0;
    for (char16_t d = u'0'; d <= u'9'; ++d)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(d)));
    return widest;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The end of the figure that starts with the digit at from: the next blank, so "1h39",
// "1.700", "02:29" and "267h" are each one figure, and "162 XP" is "162" and " XP".
qsizetype figureEnd(const QString &text, qsizetype from)
{
    qsizetype end = from + 1;
    while (end < text.size() && !text.at(end).isSpace())
        ++end;
    return end;
}

// Walks text as runs of plain text and figures, each with the x it is drawn at. Poppins
// has no tabular digits, so a figure takes the room it would take if each digit were as
// wide as the widest one, and is drawn whole (the font's own spacing and kerning) in the
// middle of that room: what follows it stays put as its digits change, and no digit
// stands apart from its neighbours the way a narrow "1" centred in a wide cell does.
template <class Visit>
qreal walkTabular(const ProfileTextStyle &style, const QString &text, Visit &&visit)
{
    // Runs and figures repeat from frame to frame: their widths come from the kit's memory.
    // A single character is not shaped, so its width is asked of the font each time.
    const QFont font = style.font();
    const QFontMetricsF metrics(font);
    const qreal cell = widestDigit(metrics);
    qreal x = 0;
    qsizetype runStart = 0;
    auto flushRun = [&](qsizetype end) {
        if (end > runStart) {
            const QString run = text.mid(runStart, end - runStart);
            visit(run, x);
            x += ui::textAdvance(font, run);
        }
    };
    for (qsizetype i = 0; i < text.size();) {
        if (!isDigit(text.at(i))) {
            ++i;
            continue;
        }
        flushRun(i);
        const qsizetype end = figureEnd(text, i);
        const QString figure = text.mid(i, end - i);
        const qreal natural = ui::textAdvance(font, figure);
        qreal room = natural;
        for (const QChar c : figure)
            if (isDigit(c))
                room += cell - metrics.horizontalAdvance(c);
        visit(figure, x + (room - natural) / 2);
        x += room;
        i = end;
        runStart = end;
    }
    flushRun(text.size());
    return x;
}

// What a style's font depends on.
struct FontKey {
    int pixels = 0;
    int weight = 0;
    qreal letterSpacing = 0;
    friend bool operator==(const FontKey &, const FontKey &) = default;
    friend size_t qHash(const FontKey &k, size_t seed = 0) { return qHashMulti(seed, k.pixels, k.weight, k.letterSpacing); }
};

FontKey fontKey(const ProfileTextStyle &style)
{
    return {std::max(1, qRound(style.size)), style.weight, style.letterSpacing};
}

} // namespace

QFont ProfileTextStyle::font() const
{
    // One QFont per look: copies share its resolved font engine, where a new QFont would
    // look the engine up again on its first measurement.
    thread_local QHash<FontKey, QFont> fonts;
    const FontKey key = fontKey(*this);
    auto it = fonts.constFind(key);
    if (it == fonts.constEnd()) {
        QFont f(QStringLiteral("Poppins"));
        f.setPixelSize(key.pixels);
        f.setWeight(QFont::Weight(weight));
        if (letterSpacing != 0)
            f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
        it = fonts.insert(key, f);
    }
    return *it;
}

qreal ProfileTextStyle::advance(const QString &text) const
{
    if (!tabularFigures)
        return ui::textAdvance(font(), text);
    return walkTabular(*this, text, [](const QString &, qreal) {});
}

void ProfileTextStyle::draw(QPainter &painter, const QPointF &origin, const QString &text) const
{
    painter.save();
    painter.setFont(font());
    painter.setPen(color);
    if (!tabularFigures) {
        painter.drawText(origin, text);
    } else {
        walkTabular(*this, text, [&](const QString &part, qreal x) {
            painter.drawText(origin + QPointF(x, 0), part);
        });
    }
    painter.restore();
}

ProfileTextStyle ProfileType::title(qreal size)
{
    return {size, 700, QColor::fromRgba(kWhite), -0.2, 1.25, false};
}

ProfileTextStyle ProfileType::body(qreal size)
{
    return {size, 400, QColor::fromRgba(kBodyGrey), 0, 1.45, false};
}

ProfileTextStyle ProfileType::caption(std::optional<QColor> color)
{
    return {12, 500, color.value_or(QColor::fromRgba(kCaptionGrey)), 0, 1.3, false};
}

ProfileTextStyle ProfileType::eyebrow(const QColor &color)
{
    return {11, 700, color, 1.4, 1.2, false};
}

ProfileTextStyle ProfileType::display(qreal size, std::optional<QColor> color)
{
    return {size, 700, color.value_or(QColor::fromRgba(kWhite)), -0.035 * size, 1.0, true};
}

} // namespace kelvra
