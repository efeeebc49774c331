/*
 * Lays out a group's chips in wrapping rows and paints the shadows they cannot paint outside their
 * own bounds. setChips() either passes new specs to the existing chips or replaces them all,
 * depending on whether labels and badges still match in order. The chips belong to the flow as
 * child widgets, and m_chips holds guarded pointers to them. A parent paints before its children,
 * which puts the shadows behind the chips.
 */
#include "features/screens/questions/widgets/filter/selectable_chip_flow.h"

#include "platform/ui/flow_layout.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QPaintEvent>

namespace kelvra {

namespace {
constexpr qreal kChipShadowAlpha = 0.30;
constexpr qreal kChipShadowBlur = 8;
constexpr qreal kChipShadowDrop = 2;
// The same distance that SelectableChip::repaintWithShadow() adds around a chip. A larger blur or
// drop may need both raised, or edges of the shadow stay unpainted.
constexpr int kChipShadowReach = ui::space::Px12;
} // namespace

SelectableChipFlow::SelectableChipFlow(QWidget *parent) : QWidget(parent)
{
    auto *flow = new ui::FlowLayout(ui::space::GapSmall, this);
    flow->setContentsMargins(0, 0, 0, 0);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Wrapping makes the height depend on the width, so the parent layout has to ask
    // heightForWidth().
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QList<SelectableChip *> SelectableChipFlow::chips() const
{
    QList<SelectableChip *> out;
    for (const auto &c : m_chips)
        if (c)
            out << c.data();
    return out;
}

int SelectableChipFlow::heightForWidth(int width) const
{
    return layout()->heightForWidth(width);
}

void SelectableChipFlow::setChips(QList<SelectableChipSpec> chips)
{
    // Order counts: going from A, B to B, A is a rebuild, and so is a chip that has been
    // destroyed. Accent, tooltip and tap handler may differ without forcing one.
    bool same = m_chips.size() == chips.size();
    for (int i = 0; same && i < chips.size(); ++i)
        same = m_chips[i] && m_chips[i]->label() == chips[i].label && m_chips[i]->spec().badge == chips[i].badge;
    if (same) {
        for (int i = 0; i < chips.size(); ++i)
            m_chips[i]->setSpec(std::move(chips[i]));
        return;
    }
    QLayout *flow = layout();
    while (QLayoutItem *item = flow->takeAt(0)) {
        // Later: the tap that led here may still be running in one of these chips.
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        // takeAt() hands over the layout item, and deleting it does not delete the widget.
        delete item;
    }
    m_chips.clear();
    for (SelectableChipSpec &spec : chips) {
        auto *chip = new SelectableChip(std::move(spec), this);
        flow->addWidget(chip);
        // A child added to a parent that is already visible stays hidden until it is shown.
        chip->show();
        m_chips << chip;
    }
    flow->invalidate();
    updateGeometry();
    update();
}

void SelectableChipFlow::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (const auto &chip : std::as_const(m_chips)) {
        if (!chip || !chip->isVisible() || chip->selectionLevel() <= 0)
            continue;
        const QRectF box(chip->geometry());
        if (!event->rect().intersects(box.toAlignedRect().adjusted(-kChipShadowReach, -kChipShadowReach, kChipShadowReach, kChipShadowReach)))
            continue;
        // The shadow fades with the chip: at level 0.5 its alpha is 0.30 × 0.5 = 0.15.
        const ui::ShadowSpec shadow{ui::Rgba{chip->spec().accent.rgba()}.withAlpha(kChipShadowAlpha * chip->selectionLevel()), 0,
                                    kChipShadowDrop, kChipShadowBlur};
        ui::paintShadow(p, box, std::min(SelectableChip::kRadius, box.height() / 2), shadow);
    }
}

} // namespace kelvra

#include "moc_selectable_chip_flow.cpp"
