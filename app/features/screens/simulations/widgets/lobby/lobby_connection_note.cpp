/*
 * Builds the notice once, in the constructor, as a row holding a warning glyph and the wrapped
 * message, and has no state to update afterwards. The owner decides when the strip is on screen;
 * paintEvent only draws the tinted card that lies behind the two labels.
 */
#include "features/screens/simulations/widgets/lobby/lobby_connection_note.h"

#include "features/screens/simulations/widgets/config/config_text.h"
#include "features/screens/simulations/widgets/lobby/lobby_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace kelvra {

namespace {
constexpr char32_t kConnectionGlyph = 0xE1AF; // wifi-off
constexpr qreal kConnectionText = 13;
constexpr qreal kConnectionGlyphPx = 16;
constexpr double kConnectionFill = 0.10;
constexpr double kConnectionBorder = 0.35;
} // namespace

LobbyConnectionNote::LobbyConnectionNote(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LobbyConnectionNote"));
    setAccessibleName(QString::fromUtf8(kText));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(ui::space::GapLarge, ui::space::Gap, ui::space::GapLarge, ui::space::Gap);
    row->setSpacing(ui::space::Gap);
    // The constant is a single code point with no terminator, so the length 1 must be passed.
    auto *glyph = new QLabel(QString::fromUcs4(&kConnectionGlyph, 1));
    glyph->setFont(ui::iconFont(kConnectionGlyphPx));
    setConfigLabelColor(glyph, ui::color::Warning.color());
    // Top alignment keeps the glyph beside the first line when a narrow window wraps the text.
    row->addWidget(glyph, 0, Qt::AlignTop);
    QLabel *text = configLabel(QString::fromUtf8(kText), kConnectionText, ui::color::TextPrimary, ui::FontWeight::SemiBold);
    text->setWordWrap(true);
    row->addWidget(text, 1);
}

void LobbyConnectionNote::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(ui::withAlpha(ui::color::Warning.color(), kConnectionFill));
    p.setPen(QPen(ui::withAlpha(ui::color::Warning.color(), kConnectionBorder), ui::space::Hairline));
    // The pen is centred on the path, so the half-pixel inset keeps a one-pixel border inside the
    // widget instead of clipping its outer half.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Card, ui::radius::Card);
}

} // namespace kelvra

#include "moc_lobby_connection_note.cpp"
