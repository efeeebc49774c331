/*
 * Resolves a room's state key to a text, a colour and a glyph once, in the constructor, and paints
 * them as a pill. The look never changes afterwards, so a new state needs a new chip. sizeHint()
 * and paintEvent() lay out the same pieces from the same constants and font, so a change to one
 * has to be made in the other.
 */
#include "features/screens/simulations/widgets/join/join_status_chip.h"

#include "platform/ui/icon_glyph.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr char32_t kJoinChipGlyphClock = 0xE087;
constexpr char32_t kJoinChipGlyphPlay = 0xE13C;
constexpr char32_t kJoinChipGlyphUsers = 0xE1A4;
constexpr char32_t kJoinChipGlyphHourglass = 0xE296;
constexpr qreal kJoinChipChipText = 12.5;
constexpr qreal kJoinChipChipGlyph = 14;
constexpr int kJoinChipChipHeight = 30;
constexpr double kJoinChipChipTint = 0.12;
constexpr double kJoinChipChipBorder = 0.55;
const ui::TextStyle kJoinChipChipStyle{kJoinChipChipText, ui::FontWeight::SemiBold};
} // namespace

JoinStatusLook JoinStatusLook::of(const QString &key)
{
    if (key == QLatin1String("countdown"))
        return {QStringLiteral("Começando agora"), ui::color::Info, kJoinChipGlyphClock};
    if (key == QLatin1String("started"))
        return {QStringLiteral("Prova em andamento"), ui::color::Warning, kJoinChipGlyphPlay};
    if (key == QLatin1String("full"))
        return {QStringLiteral("Sala cheia"), ui::color::Warning, kJoinChipGlyphUsers};
    // The comparisons are exact and case-sensitive, so an empty key or "Full" also ends here.
    return {QStringLiteral("Aguardando início"), ui::color::Success, kJoinChipGlyphHourglass};
}

JoinStatusChip::JoinStatusChip(const QString &key, QWidget *parent) : QWidget(parent), m_look(JoinStatusLook::of(key))
{
    setAccessibleName(m_look.text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize JoinStatusChip::sizeHint() const
{
    const QFontMetrics fm(ui::font(kJoinChipChipStyle));
    // Left to right: Px12, the glyph's 14, GapTight, the text, Px12, and 2 spare pixels so that
    // rounding does not cut the last letter.
    return {2 * ui::space::Px12 + int(kJoinChipChipGlyph) + ui::space::GapTight + 2 + fm.horizontalAdvance(m_look.text), kJoinChipChipHeight};
}

void JoinStatusChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Half the height gives full round ends: 30 high leaves a box of 29 and a radius of 14.5.
    const qreal r = box.height() / 2;
    p.setPen(QPen(m_look.color.withAlpha(kJoinChipChipBorder).color(), ui::space::Hairline));
    p.setBrush(m_look.color.withAlpha(kJoinChipChipTint).color());
    p.drawRoundedRect(box, r, r);
    const QRectF glyph(ui::space::Px12, (height() - kJoinChipChipGlyph) / 2, kJoinChipChipGlyph, kJoinChipChipGlyph);
    ui::IconGlyph{m_look.glyph, kJoinChipChipGlyph, m_look.color.color()}.paint(p, glyph);
    p.setFont(ui::font(kJoinChipChipStyle));
    p.setPen(m_look.color.color());
    p.drawText(QRectF(glyph.right() + ui::space::GapTight, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, m_look.text);
}

} // namespace kelvra

#include "moc_join_status_chip.cpp"
