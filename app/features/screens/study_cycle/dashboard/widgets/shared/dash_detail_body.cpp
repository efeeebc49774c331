/*
 * Paints one dashboard detail straight onto a widget, either as a single column of label–value
 * lines or as a two-column grid of tiles, with an optional note box at the bottom. Each widget
 * holds its own DashDetail and builds no child widgets for it. heightForWidth() adds up the same
 * offsets that paintEvent() walks through, so a spacing changed in one has to change in the other,
 * or the last part is cut off. The note helpers pair up the same way: one measures the box, the
 * other fills it with the same font and padding.
 */
#include "features/screens/study_cycle/dashboard/widgets/shared/dash_detail_body.h"

#include "core/utils/responsive.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kDbNotePad = 12;
// Plain pixels, not scaled by Responsive, so tile positions depend on the index and the width
// alone.
constexpr qreal kDbTileHeight = 64;
const ui::TextStyle kDbTitle{16, ui::FontWeight::Bold};
const ui::TextStyle kDbSub{12.5, ui::FontWeight::Regular};
const ui::TextStyle kDbLabel{13, ui::FontWeight::Regular};
const ui::TextStyle kDbValue{13, ui::FontWeight::Bold};
const ui::TextStyle kDbNote{12.5, ui::FontWeight::Regular, 0, 1.45};
const ui::TextStyle kDbTileLabel{12, ui::FontWeight::Regular};
const ui::TextStyle kDbTileValue{20, ui::FontWeight::ExtraBold};

QColor dbValueColor(const DashDetailRow &row)
{
    return row.highlight ? ui::color::Success.color() : ui::color::TextPrimary.color();
}
} // namespace

// Wraps the note inside the padding and measures the result; the 20 px floor keeps a usable wrap
// width in a very narrow widget. The text height gets 12 % headroom before the padding: 50 px of
// text gives 50 × 1.12 + 24 = 80.
double dashDetailNoteHeight(const QString &note, double width)
{
    const QFontMetricsF fm(ui::font(kDbNote));
    const QRectF r = fm.boundingRect(QRectF(0, 0, std::max(20.0, width - 2 * kDbNotePad), 4000), Qt::TextWordWrap, note);
    return std::ceil(r.height() * 1.12 + 2 * kDbNotePad);
}

// Expects a box as tall as dashDetailNoteHeight() returns for the same note and the box's width.
// The painter's pen, brush and font are left changed.
void paintDashDetailNote(QPainter &p, const QRectF &box, const QString &note, const QColor &accent)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ui::withAlpha(accent, 0.09));
    p.drawRoundedRect(box, 10, 10);
    p.setFont(ui::font(kDbNote));
    p.setPen(ui::color::TextBody.color());
    p.drawText(box.adjusted(kDbNotePad, kDbNotePad, -kDbNotePad, -kDbNotePad), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, note);
}

DashDetailBody::DashDetailBody(DashDetail detail, QWidget *parent) : QWidget(parent), m_detail(std::move(detail))
{
    setObjectName(QStringLiteral("dashDetailBody"));
    // Read from m_detail, because the detail argument has already been moved from.
    setAccessibleName(m_detail.title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// Header, gap, rows and the optional note, rounded up so a fractional scale does not lose the last
// pixel row. At scale 1, five rows without a note need 44 + 16 + 5 × 34 = 230.
int DashDetailBody::heightForWidth(int width) const
{
    const double s = Responsive(this).space(1);
    double h = 44 * s + 16 * s + m_detail.rows.size() * 34 * s;
    if (m_detail.note)
        h += 10 * s + dashDetailNoteHeight(*m_detail.note, width);
    return int(std::ceil(h));
}

QSize DashDetailBody::sizeHint() const
{
    const int w = width() > 0 ? width() : 320;
    return {w, heightForWidth(w)};
}

void DashDetailBody::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = Responsive(this).space(1);
    const double icon = 44 * s;
    const QRectF iconBox(0, 0, icon, icon);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::withAlpha(m_detail.accent, 0.15));
    p.drawRoundedRect(iconBox, 10, 10);
    ui::IconGlyph{m_detail.icon, 22 * s, m_detail.accent}.paint(p, iconBox);
    const QFont title = ui::font(kDbTitle), sub = ui::font(kDbSub);
    // Clamped at zero, as a widget narrower than the icon would otherwise give a negative text
    // width.
    const double tx = icon + 12 * s, tw = std::max(0.0, width() - tx);
    p.setFont(title);
    p.setPen(ui::color::TextPrimary.color());
    p.drawText(QRectF(tx, 0, tw, icon / 2 + 2), Qt::AlignLeft | Qt::AlignBottom,
               QFontMetricsF(title).elidedText(m_detail.title, Qt::ElideRight, tw));
    p.setFont(sub);
    p.setPen(ui::color::TextMuted.color());
    p.drawText(QRectF(tx, icon / 2 + 2, tw, icon / 2 - 2), Qt::AlignLeft | Qt::AlignTop,
               QFontMetricsF(sub).elidedText(m_detail.subtitle, Qt::ElideRight, tw));

    double y = icon + 16 * s;
    const QFont label = ui::font(kDbLabel), value = ui::font(kDbValue);
    for (const DashDetailRow &row : m_detail.rows) {
        const QRectF line(0, y, width(), 34 * s);
        p.setPen(ui::color::Hairline.color());
        p.drawLine(line.bottomLeft(), line.bottomRight());
        p.setFont(value);
        p.setPen(dbValueColor(row));
        // The value is drawn in full and the label gets what is left: at width 320 a 60 px value
        // leaves 320 − 60 − 12 = 248 before the label is elided.
        p.drawText(line, Qt::AlignVCenter | Qt::AlignRight, row.value);
        const double vw = QFontMetricsF(value).horizontalAdvance(row.value);
        p.setFont(label);
        p.setPen(ui::color::TextMuted.color());
        p.drawText(QRectF(0, y, std::max(0.0, width() - vw - 12), line.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(label).elidedText(row.label, Qt::ElideRight, std::max(0.0, width() - vw - 12)));
        y += line.height();
    }
    if (m_detail.note) {
        y += 10 * s;
        paintDashDetailNote(p, QRectF(0, y, width(), dashDetailNoteHeight(*m_detail.note, width())), *m_detail.note, m_detail.accent);
    }
}

DashDetailTiles::DashDetailTiles(DashDetail detail, QWidget *parent) : QWidget(parent), m_detail(std::move(detail))
{
    setObjectName(QStringLiteral("dashDetailTiles"));
    setAccessibleName(m_detail.title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// Even indexes go left, odd ones right. At width 500 a tile is 245 wide, so index 3 sits at x =
// 255, y = 74.
QRectF DashDetailTiles::tileRect(int index, double width) const
{
    const double w = (width - kGap) / 2;
    return QRectF((index % 2) * (w + kGap), (index / 2) * (kDbTileHeight + kGap), w, kDbTileHeight);
}

int DashDetailTiles::heightForWidth(int width) const
{
    const int rows = tileRows();
    // Gaps count between tile rows, and max() keeps an empty detail from giving −10. Five entries
    // make three tile rows: 3 × 64 + 2 × 10 = 212.
    double h = rows * kDbTileHeight + std::max(0, rows - 1) * kGap;
    if (m_detail.note)
        h += kGap + dashDetailNoteHeight(*m_detail.note, width);
    return int(std::ceil(h));
}

QSize DashDetailTiles::sizeHint() const
{
    return {500, heightForWidth(500)};
}

void DashDetailTiles::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont label = ui::font(kDbTileLabel), value = ui::font(kDbTileValue);
    for (int i = 0; i < m_detail.rows.size(); ++i) {
        const DashDetailRow &row = m_detail.rows[i];
        const QRectF tile = tileRect(i, width());
        p.setPen(QPen(ui::color::Hairline.color(), 1));
        p.setBrush(ui::color::PageBackground.color());
        // The half-pixel inset puts the 1 px outline on whole pixels instead of across two.
        p.drawRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        const QRectF inner = tile.adjusted(12, 8, -12, -8);
        p.setFont(label);
        p.setPen(ui::color::TextMuted.color());
        p.drawText(QRectF(inner.left(), inner.top(), inner.width(), 18), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(label).elidedText(row.label, Qt::ElideRight, inner.width()));
        p.setFont(value);
        p.setPen(dbValueColor(row));
        p.drawText(QRectF(inner.left(), inner.top() + 18, inner.width(), inner.height() - 18), Qt::AlignLeft | Qt::AlignVCenter,
                   row.value);
    }
    if (m_detail.note) {
        // Each tile row counts with its trailing gap here, so three rows put the note at 222,
        // which is the 212 from heightForWidth() plus kGap.
        const double y = tileRows() * (kDbTileHeight + kGap);
        paintDashDetailNote(p, QRectF(0, y, width(), dashDetailNoteHeight(*m_detail.note, width())), *m_detail.note, m_detail.accent);
    }
}

} // namespace kelvra

#include "moc_dash_detail_body.cpp"
