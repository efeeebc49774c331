/*
 * Lays out a heading row of icon, title, optional subtitle and optional trailing widget. The title
 * holds its measured width, and the subtitle or a stretch takes up the rest, which keeps the
 * trailing widget at the right end.
 */
#include "features/screens/study_cycle/widgets/home/cycle_section_title.h"

#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"

#include <QHBoxLayout>
#include <cmath>

namespace kelvra {

QWidget *cycleText(const Responsive &r, const QString &text, qreal px, ui::FontWeight weight, QColor color, int maxLines,
                   qreal letterSpacing)
{
    // Created without a parent, so the caller must take it over; adding it to a widget's layout
    // does that.
    return new ui::TextBlockView(text, cyclehome::textStyle(r, px, weight, letterSpacing), color, maxLines);
}

CycleSectionTitle::CycleSectionTitle(const Responsive &r, char32_t icon, const QString &title,
                                     const std::optional<QString> &subtitle, QWidget *trailing, QWidget *parent)
    : QWidget(parent), m_trailing(trailing)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, int(std::round(r.space(ui::space::Px8))));
    row->setSpacing(int(std::round(r.space(ui::space::Px6))));
    const qreal iconSize = r.icon(14);
    auto *glyph = new ui::IconGlyphView(ui::IconGlyph{icon, iconSize, cyclehome::Grey});
    glyph->setFixedSize(int(std::ceil(iconSize)), int(std::ceil(iconSize)));
    row->addWidget(glyph, 0, Qt::AlignVCenter);
    QWidget *heading = cycleText(r, title, 11.5, ui::FontWeight::ExtraBold, cyclehome::Grey, 1, 1.2);
    heading->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // Pinned to its measured width so that a long subtitle cannot squeeze the title.
    heading->setFixedWidth(heading->sizeHint().width());
    row->addWidget(heading, 0, Qt::AlignVCenter);
    if (subtitle) {
        QWidget *sub = cycleText(r, *subtitle, 12, ui::FontWeight::Regular, cyclehome::GreyDim, 1);
        // Ignored discards the subtitle's own width hint: it gets whatever space is left and does
        // not widen the row.
        sub->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(sub, 1, Qt::AlignVCenter);
    } else {
        row->addStretch(1);
    }
    // The row's layout makes the trailing widget a child of this title; null simply leaves the end
    // empty.
    if (trailing)
        row->addWidget(trailing, 0, Qt::AlignVCenter);
}

} // namespace kelvra

#include "moc_cycle_section_title.cpp"
