#pragma once
// A question's figures in one, two or three columns by their number and the width: one
// column for a single figure or below 400 wide; three from 680 wide when there are more
// than two; two otherwise. A short last row keeps the width of the others.

#include "core/models/question_asset_model.h"

#include <QList>
#include <QWidget>

namespace kelvra {

class ColumnGrid;

class QuestionImagesGrid : public QWidget {
    Q_OBJECT
public:
    explicit QuestionImagesGrid(QList<QuestionAssetModel> assets, QWidget *parent = nullptr);

    [[nodiscard]] static int columnsFor(qsizetype count, qreal width);
    // The figure addresses in the order shown.
    [[nodiscard]] QStringList shownUrls() const;
    [[nodiscard]] ColumnGrid *grid() const { return m_grid; }

    static constexpr int kGap = 8;

private:
    QList<QuestionAssetModel> m_sorted;
    ColumnGrid *m_grid = nullptr;
};

} // namespace kelvra
