#pragma once
// A grid of equal tiles under a maximum tile width: as many columns as that width lets
// fit, the tiles sharing the row equally, hidden tiles leaving no hole.

#include <QLayout>
#include <QList>

namespace kelvra {

class TileGridLayout : public QLayout {
public:
    TileGridLayout(int maxTileWidth, int tileHeight, int spacing, QWidget *parent = nullptr);
    ~TileGridLayout() override;

    // The columns a width holds: the fewest whose tiles stay within the maximum width.
    [[nodiscard]] static int columnsFor(int width, int maxTileWidth, int spacing);
    [[nodiscard]] int columnCount() const { return m_columns; }

    void addItem(QLayoutItem *item) override;
    [[nodiscard]] int count() const override { return int(m_items.size()); }
    [[nodiscard]] QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }

private:
    [[nodiscard]] int visibleCount() const;

    QList<QLayoutItem *> m_items;
    int m_maxTileWidth;
    int m_tileHeight;
    int m_gap;
    int m_columns = 1;
};

} // namespace kelvra
