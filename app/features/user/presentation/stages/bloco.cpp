/*
 * Draws a study block as a checkable tile and reports left clicks through a signal, leaving its
 * done and next flags for setState to change. setState stores the fill, border and disc share
 * drawn at that moment, switches the flags and restarts one shared 0 to 1 animation, from which
 * all three are blended. The chip and the strike through the subject follow the flags at once.
 * Painting works inwards from the right edge, so the subject and topic get the width that the
 * minutes and chip leave over.
 */
#include "features/user/presentation/stages/bloco.h"

#include "features/user/presentation/stages/stage_chip.h"
#include "features/user/presentation/stages/stage_palette.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace kelvra::stage {

namespace {
constexpr qreal kBlocoInsetH = ui::space::Px10;
constexpr qreal kBlocoInsetV = 9;
constexpr qreal kBlocoDisc = 20;
constexpr qreal kBlocoCheck = 12;
constexpr qreal kBlocoDiscGap = ui::space::Px10;
constexpr qreal kBlocoChipGap = ui::space::Px8;
constexpr qreal kBlocoMinutesGap = 7;
constexpr ui::TextStyle kMateriaText{12, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kTopicoText{10.5, ui::FontWeight::Regular};
constexpr ui::TextStyle kMinutesText{11, ui::FontWeight::SemiBold};
constexpr qreal kDoneFillAlpha = 0.09;
constexpr qreal kDoneBorderAlpha = 0.40;
constexpr qreal kBlocoOpenFillAlpha = 0.03;
constexpr qreal kNextBorderAlpha = 0.40;
constexpr char32_t kBlocoCheckGlyph = 0xE06C; // check

StageChipLook nextChip()
{
    return {QStringLiteral("próximo"), stage_palette::Lilac, false};
}

// The fill depends on done alone; being next shows only in the border and the chip.
QColor fillFor(bool done)
{
    return done ? ui::withAlpha(stage_palette::Success, kDoneFillAlpha) : ui::withAlpha(stage_palette::Tint, kBlocoOpenFillAlpha);
}

QColor borderFor(bool done, bool next)
{
    // Done is tested first, so a block flagged both done and next gets the Success border, though
    // its chip is still drawn.
    if (done)
        return ui::withAlpha(stage_palette::Success, kDoneBorderAlpha);
    if (next)
        return ui::withAlpha(stage_palette::Lilac, kNextBorderAlpha);
    return stage_palette::Line;
}
} // namespace

Bloco::Bloco(const QString &materia, const QString &topico, int minutes, QWidget *parent)
    : QWidget(parent), m_materia(materia, kMateriaText), m_topico(topico, kTopicoText), m_minutes(minutes),
      m_fromFill(fillFor(false)), m_fromBorder(borderFor(false, false))
{
    // sizeHint counts one line of each text, so neither may wrap to a second.
    m_materia.setMaxLines(1);
    m_topico.setMaxLines(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    ui::setAccessibleRole(this, QAccessible::CheckBox);
    setAccessibleName(materia);
    // Sets the checked state and description for a block that never gets a setState call.
    announce();
}

void Bloco::setState(bool done, bool next)
{
    // An unchanged pair of flags must not restart a running glide.
    if (done == m_done && next == m_next)
        return;
    // The three reads come before the flags change, because each blends towards the look the flags
    // ask for. A block turned back when its disc is half filled starts from 0.5 and fades to 0,
    // with no jump to full.
    m_fromFill = tileFill();
    m_fromBorder = tileBorder();
    m_fromDisc = discShare();
    m_done = done;
    m_next = next;
    announce();
    m_restyle.start([this] { update(); }, 0, 1, kRestyle, {.easing = QEasingCurve::Linear, .keepsDurationWhenReduced = true});
    updateGeometry();
    update();
}

void Bloco::announce()
{
    ui::setAccessibleChecked(this, m_done);
    QString description = QStringLiteral("%1, %2min").arg(m_topico.text()).arg(m_minutes);
    if (m_next)
        description += QStringLiteral(", próximo");
    setAccessibleDescription(description);
}

QColor Bloco::tileFill() const
{
    return ui::blend(m_fromFill, fillFor(m_done), m_restyle.value());
}

QColor Bloco::tileBorder() const
{
    return ui::blend(m_fromBorder, borderFor(m_done, m_next), m_restyle.value());
}

double Bloco::discShare() const
{
    // The disc fades between its two looks with the tile.
    return ui::lerp(m_fromDisc, m_done ? 1 : 0, m_restyle.value());
}

QSize Bloco::sizeHint() const
{
    const qreal text = QFontMetricsF(ui::font(kMateriaText)).height() + QFontMetricsF(ui::font(kTopicoText)).height();
    // The taller of disc and text sets the height: two text lines of 27 together give 18 + 27 =
    // 45, while a pair lower than the 20 disc would give 38.
    return {ui::space::Px40, int(std::ceil(2 * kBlocoInsetV + std::max(kBlocoDisc, text)))};
}

QSize Bloco::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void Bloco::mousePressEvent(QMouseEvent *event)
{
    // Done and open blocks both take the press; other buttons pass on to the parent widget.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    event->accept();
}

void Bloco::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap needs a press that began on this tile and a release inside it; dragging off cancels
    // it.
    const bool tap = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tap)
        Q_EMIT tapped();
}

//  ┌──────────────────────────────────────────────────────────────┐
//  │ (✓)  Subject ───────────────────────  [próximo]  50min       │  insets 10 × 9
//  │      topic                                                   │
//  └──────────────────────────────────────────────────────────────┘
void Bloco::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal half = ui::space::Hairline / 2.0;
    p.setPen(QPen(tileBorder(), ui::space::Hairline));
    p.setBrush(tileFill());
    p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), stage_palette::TileRadius, stage_palette::TileRadius);

    // Read once, so that ring, disc fill and check mark agree within a frame.
    const double doneShare = discShare();
    const QRectF disc(kBlocoInsetH, (height() - kBlocoDisc) / 2, kBlocoDisc, kBlocoDisc);
    const qreal ringHalf = stage_palette::RingStroke / 2;
    p.setPen(QPen(ui::blend(stage_palette::Border, stage_palette::Success, doneShare), stage_palette::RingStroke));
    p.setBrush(ui::withAlpha(stage_palette::Success, doneShare));
    p.drawEllipse(disc.adjusted(ringHalf, ringHalf, -ringHalf, -ringHalf));
    if (doneShare > 0)
        ui::IconGlyph{kBlocoCheckGlyph, kBlocoCheck, ui::withAlpha(stage_palette::Ink, doneShare)}.paint(p, disc);

    const QString minutes = QStringLiteral("%1min").arg(m_minutes);
    const QFont minutesFont = ui::font(kMinutesText);
    const qreal minutesWidth = QFontMetricsF(minutesFont).horizontalAdvance(minutes);
    // From here on, right is the left edge of the space already taken. In a tile 300 wide with
    // minutes 30 wide it is 300 - 10 - 30 = 260; a chip 50 wide moves it to 260 - 7 - 50 = 203.
    qreal right = width() - kBlocoInsetH - minutesWidth;
    p.setFont(minutesFont);
    p.setPen(stage_palette::Secondary.color());
    p.drawText(QRectF(right, 0, minutesWidth, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, minutes);
    if (m_next) {
        // The same look is measured and painted, so the room reserved fits the chip.
        const StageChipLook chip = nextChip();
        const QSizeF chipSize = StageChip::sizeFor(chip);
        right -= kBlocoMinutesGap + chipSize.width();
        StageChip::paint(p, QRectF(QPointF(right, (height() - chipSize.height()) / 2), chipSize), chip);
    }

    const qreal textLeft = disc.right() + kBlocoDiscGap;
    // With right at 203 and the text starting at 40, this leaves 203 - 8 - 40 = 155. The floor of
    // 1 keeps the width positive in a very narrow tile.
    const qreal textWidth = std::max<qreal>(1, right - kBlocoChipGap - textLeft);
    // layout sets each block for this width and returns its height, so it must run before the
    // height, naturalWidth and paint calls below. The two lines are centred as one group.
    const qreal top = (height() - m_materia.layout(textWidth) - m_topico.layout(textWidth)) / 2;
    const QColor subject = stage_palette::Primary;
    m_materia.paint(p, QPointF(textLeft, top), subject);
    if (m_done) {
        // The strike runs through the middle of the subject for the text's own width, not the
        // column's, and is drawn after the text so that it lies on top.
        const qreal mid = top + m_materia.height() / 2;
        p.setPen(QPen(stage_palette::Caption.color(), ui::space::Hairline));
        p.drawLine(QPointF(textLeft, mid), QPointF(textLeft + m_materia.naturalWidth(), mid));
    }
    m_topico.paint(p, QPointF(textLeft, top + m_materia.height()), stage_palette::Caption);
}

} // namespace kelvra::stage

#include "moc_bloco.cpp"
