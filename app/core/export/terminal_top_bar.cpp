/*
 * Paints the bar's background, dots and file name by hand and leaves the copy glyph to a child
 * PreviewControl. resizeEvent places that child and paintEvent reads its geometry to know where
 * the name must end, so both depend on one layout. The bar does not act on a tap itself: its owner
 * connects to the child through copyControl().
 */
#include "core/export/terminal_top_bar.h"

#include "core/export/preview_control.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace kelvra {

namespace {
constexpr int kTerminalTopBarHeight = 40;
constexpr qreal kDot = 10;
constexpr QRgb kDotColours[] = {0xFFFF5F57, 0xFFFFBD2E, 0xFF28C840};
constexpr qreal kNamePx = 12;
constexpr QRgb kBarFill = 0xFF141414;
} // namespace

//  ● ● ●  focus_2024.json …                      [copy]
TerminalTopBar::TerminalTopBar(QString fileName, QColor accent, QWidget *parent)
    : QWidget(parent), m_fileName(std::move(fileName))
{
    m_copy = new PreviewControl(PreviewControl::Kind::TerminalCopy, accent, this);
}

QSize TerminalTopBar::sizeHint() const
{
    return {ui::space::Px48 * 6, kTerminalTopBarHeight};
}

void TerminalTopBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QSize c = m_copy->sizeHint();
    m_copy->setGeometry(width() - ui::space::Px8 - c.width(), (height() - c.height()) / 2, c.width(), c.height());
}

void TerminalTopBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Rounded at the top like the panel it sits in; square where the content follows.
    QPainterPath shape;
    const QRectF r(rect());
    // The shape runs one corner radius past the bottom edge and the clip cuts it there, so the
    // lower rounded corners fall outside and the bottom stays square.
    shape.addRoundedRect(r.adjusted(0, 0, 0, ui::radius::Card), ui::radius::Card, ui::radius::Card);
    p.setClipRect(r);
    p.fillPath(shape, QColor::fromRgba(kBarFill));
    qreal x = ui::space::Gap;
    p.setPen(Qt::NoPen);
    for (QRgb colour : kDotColours) {
        p.setBrush(QColor::fromRgba(colour));
        p.drawEllipse(QRectF(x, (height() - kDot) / 2, kDot, kDot));
        x += kDot + ui::space::GapSmall;
    }
    x += ui::space::GapTight;
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(int(kNamePx));
    // The name gets what is left between the last dot and the copy glyph; in a bar too narrow for
    // both, the width is held at 0 instead of going negative.
    const qreal right = m_copy->geometry().left() - ui::space::GapSmall;
    const QString shown = QFontMetricsF(mono).elidedText(m_fileName, Qt::ElideRight, std::max<qreal>(0, right - x));
    p.setFont(mono);
    p.setPen(QColor(ui::color::TextMuted));
    p.drawText(QRectF(x, 0, std::max<qreal>(0, right - x), height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
    // Comes after the fill, which would otherwise cover it.
    p.fillRect(QRectF(0, height() - ui::space::Hairline, width(), ui::space::Hairline), QColor(ui::color::Hairline));
}

} // namespace kelvra

#include "moc_terminal_top_bar.cpp"
