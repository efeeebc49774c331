/*
 * Lays out a painted title and a set of child widgets in left-aligned rows. arrange is the single
 * source of geometry: heightForWidth and sizeHint measure with it, resizeEvent places with it, and
 * paintEvent draws the title in the space it left at the top.
 */
#include "features/user/avatar/widgets/avatar_wrap_section.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr ui::TextStyle kWrapSectionTitle{14, ui::FontWeight::SemiBold};
constexpr int kWrapSectionHintWidth = 360;
} // namespace

AvatarWrapSection::AvatarWrapSection(const QString &title, QList<QWidget *> items, int gap, QWidget *parent)
    : QWidget(parent), m_title(title, kWrapSectionTitle), m_items(std::move(items)), m_gap(gap)
{
    setAccessibleName(title);
    // Reparenting hands the items to Qt's ownership: they are deleted with the section.
    for (QWidget *item : std::as_const(m_items))
        item->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

//   title (semibold 14)
//   ↕ 8
//   [item] gap [item] gap [item]      rows wrap at the width
//   ↕ gap
//   [item] …
int AvatarWrapSection::arrange(int width, bool place) const
{
    int y = 0;
    // The title's height is rounded up to whole pixels so the items start below it; an empty title
    // takes neither height nor gap.
    if (!m_title.text().isEmpty())
        y = int(std::ceil(m_title.layout(std::max(1, width)))) + ui::space::GapSmall;
    int x = 0;
    int rowHeight = 0;
    for (QWidget *item : m_items) {
        const QSize hint = item->sizeHint();
        // An item at x = 0 never wraps, so one wider than the section makes no empty row. With
        // width 300, gap 8 and three items of 120, the second starts at 128 and the third would
        // end at 376, so it opens a new row.
        if (x > 0 && x + hint.width() > width) {
            y += rowHeight + m_gap;
            x = 0;
            rowHeight = 0;
        }
        if (place)
            item->setGeometry(x, y, std::min(hint.width(), width), hint.height());
        x += hint.width() + m_gap;
        rowHeight = std::max(rowHeight, hint.height());
    }
    return y + rowHeight;
}

int AvatarWrapSection::heightForWidth(int width) const
{
    return arrange(width, false);
}

QSize AvatarWrapSection::sizeHint() const
{
    return {kWrapSectionHintWidth, heightForWidth(kWrapSectionHintWidth)};
}

void AvatarWrapSection::resizeEvent(QResizeEvent *)
{
    arrange(width(), true);
}

void AvatarWrapSection::paintEvent(QPaintEvent *)
{
    if (m_title.text().isEmpty())
        return;
    QPainter p(this);
    m_title.paint(p, QPointF(0, 0), ui::color::TextPrimary);
}

} // namespace kelvra

#include "moc_avatar_wrap_section.cpp"
