/*
 * Draws a row of key caps, each followed by a muted word, as a purely visual legend that handles
 * no input. The bar's constructor builds the whole row once through a small lambda, and the layout
 * then places it. A cap shows either a glyph or a text, and both its size and its painting branch
 * on whether the glyph is zero.
 */
#include "core/widgets/palette_hint_bar.h"

#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace kelvra {

namespace {
constexpr int kCapPadH = ui::space::Px6;
constexpr int kCapPadV = ui::space::Px1;
constexpr qreal kCapRadius = ui::radius::Px4;
constexpr qreal kCapGlyph = 11;
constexpr ui::TextStyle kCapText{10, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kWord{11, ui::FontWeight::Regular};
constexpr int kCapToWord = ui::space::Px6;
constexpr int kBetweenPairs = ui::space::Px14;
constexpr int kBarPadH = ui::space::Px16;
constexpr int kBarPadV = 9;
constexpr char32_t kArrowsGlyph = 0xE37D; // arrow-up-down
} // namespace

PaletteKeyCap::PaletteKeyCap(QString text, char32_t glyph, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_glyph(glyph)
{
    // Fixed in both directions, so the layout gives a cap exactly its sizeHint and never stretches
    // the box.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PaletteKeyCap::sizeHint() const
{
    const QFontMetricsF metrics(ui::font(kCapText));
    const qreal inner = m_glyph ? kCapGlyph : metrics.horizontalAdvance(m_text);
    // Taking the larger of text height and glyph size gives glyph caps and text caps the same
    // height, so they line up in the row.
    const qreal innerHeight = std::max<qreal>(metrics.height(), kCapGlyph);
    return {int(std::ceil(inner)) + 2 * (kCapPadH + ui::space::Hairline),
            int(std::ceil(innerHeight)) + 2 * (kCapPadV + ui::space::Hairline)};
}

void PaletteKeyCap::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so that a one-pixel outline covers whole pixels and is not cut
    // off at the widget's edge.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(frame, kCapRadius, kCapRadius);
    p.fillPath(path, ui::color::Hairline.color());
    p.setPen(QPen(ui::color::Outline.color(), ui::space::Hairline));
    p.drawPath(path);
    if (m_glyph) {
        ui::IconGlyph{m_glyph, kCapGlyph, ui::color::TextBody}.paint(p, QRectF(rect()));
        return;
    }
    p.setFont(ui::font(kCapText));
    p.setPen(ui::color::TextBody.color());
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

PaletteHintBar::PaletteHintBar(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kBarPadH, kBarPadV, kBarPadH, kBarPadV);
    row->setSpacing(0);
    // Cap and label are created without a parent; adding them to the row, already installed on the
    // bar, makes the bar their owner.
    const auto pair = [row](PaletteKeyCap *cap, const QString &word, bool last) {
        auto *label = new QLabel(word);
        label->setTextFormat(Qt::PlainText);
        label->setFont(ui::font(kWord));
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, ui::color::TextMuted.color());
        label->setPalette(pal);
        row->addWidget(cap);
        row->addSpacing(kCapToWord);
        row->addWidget(label);
        if (!last)
            row->addSpacing(kBetweenPairs);
    };
    pair(new PaletteKeyCap({}, kArrowsGlyph), QStringLiteral("navegar"), false);
    pair(new PaletteKeyCap(QStringLiteral("Enter"), 0), QStringLiteral("abrir"), false);
    pair(new PaletteKeyCap(QStringLiteral("Esc"), 0), QStringLiteral("fechar"), true);
    // The stretch takes the spare width and keeps the pairs together at the left.
    row->addStretch(1);
}

} // namespace kelvra

#include "moc_palette_hint_bar.cpp"
