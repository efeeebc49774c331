/*
 * Builds a column of placeholder blocks once and keeps them in a list whose order is the layout's
 * contract. A single walk over that list serves both size queries and resizes, so the reported
 * height and the real placement come from the same arithmetic. The walk finds blocks by a running
 * index, so a block added in the constructor needs a matching step at the same position in the
 * walk.
 */
#include "features/user/profile/widgets/profile_skeleton.h"

#include "core/utils/responsive.h"
#include "core/widgets/skeleton_box.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
struct SkeletonBlock {
    int width; // 0: the full width
    int height;
    qreal radius;
};

constexpr int kHeroNarrow = 320;
constexpr int kHeroWide = 220;
constexpr SkeletonBlock kStrip{0, 96, ui::radius::Px16};
constexpr SkeletonBlock kFirstHeading{160, 20, ui::radius::Px12};
constexpr SkeletonBlock kRowBlock{0, 168, ui::radius::Px16};
constexpr SkeletonBlock kSecondHeading{140, 20, ui::radius::Px12};
constexpr SkeletonBlock kBoard{0, 180, ui::radius::Px16};
constexpr int kSkeletonRowGap = ui::space::Px12;

SkeletonBox *skeletonBlock(const SkeletonBlock &b, QWidget *parent)
{
    return new SkeletonBox(b.width > 0 ? std::optional(b.width) : std::nullopt, b.height, b.radius, parent);
}
} // namespace

ProfileSkeleton::ProfileSkeleton(bool wide, QWidget *parent) : QWidget(parent), m_wide(wide)
{
    m_blocks.append(skeletonBlock({0, wide ? kHeroWide : kHeroNarrow, ui::radius::Px24}, this));
    m_blocks.append(skeletonBlock(kStrip, this));
    m_blocks.append(skeletonBlock(kFirstHeading, this));
    for (int i = 0; i < rowCount(); ++i)
        m_blocks.append(skeletonBlock(kRowBlock, this));
    m_blocks.append(skeletonBlock(kSecondHeading, this));
    m_blocks.append(skeletonBlock(kBoard, this));
    setAccessibleName(QStringLiteral("Carregando perfil"));
}

QSize ProfileSkeleton::sizeHint() const
{
    // The fallback of 400 affects the hint's width alone: the walk's height comes from block
    // heights and scaled gaps, not from the width passed in.
    const int w = width() > 0 ? width() : 400;
    return {w, layoutBlocks(w, false)};
}

// With apply false the walk moves no widget and just adds up y. At scale 1 the narrow form comes
// to 908 and the wide one, with its lower hero, to 808.
int ProfileSkeleton::layoutBlocks(int width, bool apply) const
{
    const Responsive r(this);
    const auto scaled = [&r](int v) { return int(std::lround(r.space(v))); };
    const int padH = scaled(ui::space::Px16);
    const int padV = scaled(ui::space::Px8);
    const int inner = std::max(0, width - 2 * padH);
    int y = padV;
    int index = 0;
    const auto place = [&](int blockWidth, int height) {
        if (apply)
            m_blocks.at(index)->setGeometry(padH, y, blockWidth > 0 ? blockWidth : inner, height);
        // Advances when measuring too, so the index means the same block in both modes.
        ++index;
        y += height;
    };
    place(0, m_wide ? kHeroWide : kHeroNarrow);
    y += scaled(ui::space::Px16);
    place(0, kStrip.height);
    y += scaled(ui::space::Px24);
    place(kFirstHeading.width, kFirstHeading.height);
    y += scaled(ui::space::Px12);
    const int cells = rowCount();
    // Integer division drops the remainder. At scale 1 and width 400, inner is 368: two cells get
    // (368 - 12) / 2 = 178, three get (368 - 24) / 3 = 114.
    const int cellWidth = std::max(0, (inner - (cells - 1) * kSkeletonRowGap) / cells);
    for (int i = 0; i < cells; ++i) {
        if (apply)
            m_blocks.at(index)->setGeometry(padH + i * (cellWidth + kSkeletonRowGap), y, cellWidth, kRowBlock.height);
        ++index;
    }
    // The cells share one y, so the row's height is added once here, not per cell.
    y += kRowBlock.height + scaled(ui::space::Px24);
    place(kSecondHeading.width, kSecondHeading.height);
    y += scaled(ui::space::Px12);
    place(0, kBoard.height);
    return y + padV;
}

void ProfileSkeleton::resizeEvent(QResizeEvent *)
{
    layoutBlocks(width(), true);
}

void ProfileSkeleton::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), ui::color::PageBackground);
}

} // namespace kelvra

#include "moc_profile_skeleton.cpp"
