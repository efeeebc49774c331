/*
 * Sizes and paints a selectable chip from one style and two single-line text blocks. The setters
 * change the style, content or weight, then ask for a new layout and a repaint; colours fade with
 * the select and hover progress of the base class. sizeHint and paintEvent lay out the same text
 * blocks, the first at a fixed wide width, the second at the room really left, and in a row both
 * take the leading marks from leadWidth. A change to what is drawn before the label therefore has
 * to be made in leadWidth too.
 */
#include "features/screens/simulations/widgets/config/config_choice_chip.h"

#include "platform/ui/icon_glyph.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kChoiceBox = 16;
constexpr qreal kChoiceBoxRadius = 4;
constexpr qreal kChoiceCheck = 12;
constexpr qreal kChoiceLeadGap = 8;
constexpr qreal kChoiceStackGap = 4;
constexpr qreal kChoiceLineGap = 1;
// Width at which sizeHint lays the text out, so the hint follows the text and not the chip's
// current width.
constexpr int kChoiceLayoutWidth = 1000;
} // namespace

ConfigChoiceChip::ConfigChoiceChip(const ConfigChipStyle &style, QWidget *parent) : ConfigTappable(style.look, parent), m_style(style)
{
    restyleText(false);
}

void ConfigChoiceChip::setStyle(const ConfigChipStyle &style)
{
    m_style = style;
    restyleText(isSelected());
    updateGeometry();
    update();
}

void ConfigChoiceChip::setContent(const QString &label, const QString &subtitle, char32_t icon)
{
    // Unchanged content returns early and costs no new layout or repaint.
    if (label == m_label.text() && subtitle == m_subtitle.text() && icon == m_icon)
        return;
    m_label.setText(label);
    m_subtitle.setText(subtitle);
    m_icon = icon;
    setAccessibleName(subtitle.isEmpty() ? label : label + QStringLiteral(", ") + subtitle);
    updateGeometry();
    update();
}

void ConfigChoiceChip::setChosen(bool chosen)
{
    // The weight switches at once while the colours fade. Bold text and the optional check glyph
    // change the width, so the geometry is refreshed only when this flag flips.
    if (chosen != m_textSelected) {
        restyleText(chosen);
        updateGeometry();
    }
    setSelected(chosen);
}

void ConfigChoiceChip::restyleText(bool selected)
{
    // leadWidth reads this flag as well, so the check glyph's room appears together with the
    // selected weight.
    m_textSelected = selected;
    m_label.setStyle(ui::TextStyle{m_style.textPx, selected ? m_style.selectedWeight : m_style.weight});
    m_subtitle.setStyle(ui::TextStyle{m_style.subtitlePx});
    m_label.setAlignment(m_style.stacked ? Qt::AlignHCenter : Qt::AlignLeft);
    m_subtitle.setAlignment(m_style.stacked ? Qt::AlignHCenter : Qt::AlignLeft);
    m_label.setMaxLines(1);
    m_subtitle.setMaxLines(1);
}

// Room taken before the label in a row, each mark with its gap: a check box and a 16 px icon give
// 16 + 8 + 16 + 8 = 48. Stacked chips return 0 because their icon sits above the text.
qreal ConfigChoiceChip::leadWidth() const
{
    if (m_style.stacked)
        return 0;
    qreal w = 0;
    if (m_style.checkBox)
        w += kChoiceBox + kChoiceLeadGap;
    if (m_style.checkWhenSelected && m_textSelected)
        w += kChoiceCheck + kChoiceLeadGap;
    if (m_icon)
        w += m_style.iconPx + kChoiceLeadGap;
    return w;
}

QSize ConfigChoiceChip::sizeHint() const
{
    m_label.layout(kChoiceLayoutWidth);
    const bool sub = !m_subtitle.text().isEmpty();
    if (sub)
        m_subtitle.layout(kChoiceLayoutWidth);
    const qreal textW = std::max(m_label.naturalWidth(), sub ? m_subtitle.naturalWidth() : 0.0);
    qreal textH = m_label.height() + (sub ? kChoiceLineGap + m_subtitle.height() : 0);
    if (m_style.stacked) {
        const qreal iconH = m_icon ? m_style.iconPx + kChoiceStackGap : 0;
        // Fractions are rounded up before the padding is added, so the text keeps its full
        // measured size.
        return {int(std::ceil(textW)) + 2 * m_style.padH, int(std::ceil(textH + iconH)) + 2 * m_style.padV};
    }
    // Without a check box, iconPx counts even when no icon is set, so chips with and without one
    // share the same least height.
    textH = std::max(textH, m_style.checkBox ? kChoiceBox : m_style.iconPx);
    return {int(std::ceil(textW + leadWidth())) + 2 * m_style.padH, int(std::ceil(textH)) + 2 * m_style.padV};
}

QSize ConfigChoiceChip::minimumSizeHint() const
{
    const QSize s = sizeHint();
    // Lets a layout squeeze the chip down to its padding plus one icon width: padH 12 and iconPx
    // 16 give 40, unless the full hint is already narrower.
    return {std::min(s.width(), 2 * m_style.padH + int(m_style.iconPx)), s.height()};
}

void ConfigChoiceChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ConfigChipStyle &st = m_style;
    const double sel = selectProgress();
    // Hover fades out as selection fades in, so a fully selected chip shows no hover tint.
    const double hover = hoverProgress() * (1 - sel);
    QColor fill = ui::blend(st.idleFill, st.hoverIdleFill, hover);
    // A hoverFill of 0 means no tint. Without the test, the blend would run towards a transparent
    // accent and wash out the hoverIdleFill just applied.
    fill = ui::blend(fill, ui::withAlpha(st.accent, st.hoverFill), st.hoverFill > 0 ? hover : 0);
    fill = ui::blend(fill, ui::withAlpha(st.accent, st.selectedFill), sel);
    QColor border = ui::blend(st.idleBorder, ui::withAlpha(st.accent, st.hoverBorder), st.hoverBorder > 0 ? hover : 0);
    border = ui::blend(border, ui::withAlpha(st.accent, st.selectedBorder), sel);
    const qreal bw = ui::lerp(st.idleBorderWidth, st.selectedBorderWidth, sel);
    // A pen stroke is centred on its path, so half its width is taken off each side to keep the
    // border inside the widget.
    const QRectF box = QRectF(rect()).adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2);
    p.setPen(QPen(border, bw));
    p.setBrush(fill);
    p.drawRoundedRect(box, st.radius, st.radius);

    const QColor ink = ui::blend(st.idleText, st.selectedText, sel);
    const QColor iconInk = ui::blend(st.idleIcon, st.selectedIcon, sel);
    const QColor subInk = ui::blend(st.subtitleIdle, ui::withAlpha(st.selectedText, st.subtitleSelected), sel);
    const bool sub = !m_subtitle.text().isEmpty();
    // Keeps the layout width positive in a squeezed chip: 40 wide with padH 12 and 24 of lead
    // would give -8.
    const qreal inner = std::max<qreal>(1, width() - 2 * st.padH - leadWidth());
    const qreal lh = m_label.layout(inner);
    const qreal sh = sub ? m_subtitle.layout(inner) : 0;
    const qreal textH = lh + (sub ? kChoiceLineGap + sh : 0);

    if (st.stacked) {
        const qreal iconH = m_icon ? st.iconPx + kChoiceStackGap : 0;
        qreal y = (height() - textH - iconH) / 2;
        if (m_icon) {
            ui::IconGlyph{m_icon, st.iconPx, iconInk}.paint(p, QRectF((width() - st.iconPx) / 2, y, st.iconPx, st.iconPx));
            y += iconH;
        }
        // Starting at padH still centres the label, because restyleText aligned it to the centre
        // of the inner width.
        m_label.paint(p, QPointF(st.padH, y), ink);
        if (sub)
            m_subtitle.paint(p, QPointF(st.padH, y + lh + kChoiceLineGap), subInk);
        return;
    }
    qreal x = st.padH;
    const qreal mid = height() / 2.0;
    if (st.checkBox) {
        const QRectF cb(x, mid - kChoiceBox / 2, kChoiceBox, kChoiceBox);
        p.setPen(QPen(ui::blend(st.idleBorder, st.accent, sel), 1.5));
        p.setBrush(ui::withAlpha(st.accent, sel));
        p.drawRoundedRect(cb.adjusted(0.75, 0.75, -0.75, -0.75), kChoiceBoxRadius, kChoiceBoxRadius);
        if (sel > 0)
            ui::IconGlyph{0xE06C, kChoiceCheck, ui::withAlpha(Qt::white, sel)}.paint(p, cb);
        x += kChoiceBox + kChoiceLeadGap;
    }
    // Tests the flag and not the fade, to match the lead already taken off the inner width; the
    // label would otherwise be laid out for a different position during the fade.
    if (st.checkWhenSelected && m_textSelected) {
        ui::IconGlyph{0xE06C, kChoiceCheck, st.accent}.paint(p, QRectF(x, mid - kChoiceCheck / 2, kChoiceCheck, kChoiceCheck));
        x += kChoiceCheck + kChoiceLeadGap;
    }
    if (m_icon) {
        ui::IconGlyph{m_icon, st.iconPx, iconInk}.paint(p, QRectF(x, mid - st.iconPx / 2, st.iconPx, st.iconPx));
        x += st.iconPx + kChoiceLeadGap;
    }
    const qreal y = (height() - textH) / 2;
    m_label.paint(p, QPointF(x, y), ink);
    if (sub)
        m_subtitle.paint(p, QPointF(x, y + lh + kChoiceLineGap), subInk);
}

} // namespace kelvra

#include "moc_config_choice_chip.cpp"
