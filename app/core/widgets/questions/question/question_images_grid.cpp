/*
 * Sorts a question's figures once, on construction, and gives a column grid one zoomable image for
 * each. The grid receives the column rule as a function of its width, so the number of figures is
 * fixed while the width may vary. With no figures no grid is made and grid() stays null.
 */
#include "core/widgets/questions/question/question_images_grid.h"

#include "core/widgets/zoomable_image.h"
#include "core/widgets/questions/shared/column_grid.h"

#include <QVBoxLayout>
#include <algorithm>

namespace kelvra {

namespace {
constexpr qreal kOneColumnBelow = 400;
constexpr qreal kThreeColumnsFrom = 680;
} // namespace

int QuestionImagesGrid::columnsFor(qsizetype count, qreal width)
{
    // Five figures get one column at 399 wide, two at 400 and three at 680; two figures stay at
    // two columns however wide the grid is.
    if (count <= 1 || width < kOneColumnBelow)
        return 1;
    if (width >= kThreeColumnsFrom && count > 2)
        return 3;
    return 2;
}

QuestionImagesGrid::QuestionImagesGrid(QList<QuestionAssetModel> assets, QWidget *parent)
    : QWidget(parent), m_sorted(std::move(assets))
{
    // A stable sort keeps figures with the same orderIndex in the order they arrived.
    std::stable_sort(m_sorted.begin(), m_sorted.end(),
                     [](const QuestionAssetModel &a, const QuestionAssetModel &b) { return a.orderIndex < b.orderIndex; });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (m_sorted.isEmpty())
        return;
    const qsizetype count = m_sorted.size();
    m_grid = new ColumnGrid([count](qreal w) { return columnsFor(count, w); }, kGap, this);
    for (const QuestionAssetModel &asset : m_sorted)
        m_grid->addCell(new ZoomableImage(asset.assetUrl, std::nullopt, true, m_grid));
    column->addWidget(m_grid);
}

QStringList QuestionImagesGrid::shownUrls() const
{
    QStringList out;
    for (const QuestionAssetModel &a : m_sorted)
        out << a.assetUrl;
    return out;
}

} // namespace kelvra

#include "moc_question_images_grid.cpp"
