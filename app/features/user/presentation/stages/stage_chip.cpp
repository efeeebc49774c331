/*
 * Measures and draws a pill with an optional icon and a label. The static pair does the work,
 * sizeFor giving the space needed and paint filling a box, and the widget applies both to its
 * stored look. The two must agree on insets, icon size, gap and font: a change made in only one
 * would crowd the label or leave it off balance.
 */
#include "features/user/presentation/stages/stage_chip.h"

#include "features/user/presentation/stages/stage_palette.h"
#include "platform/ui/icon_glyph.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kChipInsetH = 9;
constexpr qreal kChipInsetV = ui::space::Px4;
constexpr qreal kChipIcon = 11;
constexpr qreal kChipIconGap = ui::space::Px5;
constexpr qreal kChipTintAlpha = 0.10;
constexpr qreal kChipBorderAlpha = 0.32;
constexpr ui::TextStyle kStageChipText{10, ui::FontWeight::SemiBold, 0.2};
} // namespace

StageChip::StageChip(StageChipLook look, QWidget *parent) : QWidget(parent), m_look(std::move(look))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(m_look.label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSizeF StageChip::sizeFor(const StageChipLook &look)
{
    const QFontMetricsF metrics(ui::font(kStageChipText));
    const qreal icon = look.icon ? kChipIcon + kChipIconGap : 0;
    // The taller of text and icon sets the height, so neither is cut when the font's line is lower
    // than 11 px.
    const qreal content = std::max(metrics.height(), look.icon ? kChipIcon : qreal(0));
    return {kChipInsetH * 2 + icon + metrics.horizontalAdvance(look.label), kChipInsetV * 2 + content};
}

QSize StageChip::sizeHint() const
{
    const QSizeF s = sizeFor(m_look);
    // Rounded up, since a width of 52.3 px cut down to 52 could clip the last letter.
    return {int(std::ceil(s.width())), int(std::ceil(s.height()))};
}

void StageChip::paint(QPainter &p, const QRectF &box, const StageChipLook &look)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor content = look.filled ? stage_palette::Primary.color() : look.color;
    const QColor fill = look.filled ? look.color : ui::withAlpha(look.color, kChipTintAlpha);
    const QColor border = look.filled ? look.color : ui::withAlpha(look.color, kChipBorderAlpha);
    const qreal half = ui::space::Hairline / 2.0;
    // A pen straddles its path, so the path moves in by half the pen to keep the whole border
    // inside the box.
    const QRectF pill = box.adjusted(half, half, -half, -half);
    p.setPen(QPen(border, ui::space::Hairline));
    p.setBrush(fill);
    p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    qreal x = box.left() + kChipInsetH;
    if (look.icon) {
        ui::IconGlyph{look.icon, kChipIcon, content}.paint(p, QRectF(x, box.center().y() - kChipIcon / 2, kChipIcon, kChipIcon));
        x += kChipIcon + kChipIconGap;
    }
    p.setFont(ui::font(kStageChipText));
    p.setPen(content);
    // The text box runs on to the pill's edge, right inset included, which leaves slack for
    // rounding.
    p.drawText(QRectF(x, box.top(), box.right() - x, box.height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               look.label);
    p.restore();
}

void StageChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paint(p, QRectF(rect()), m_look);
}

} // namespace kelvra

#include "moc_stage_chip.cpp"
