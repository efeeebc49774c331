#pragma once
// The layout of MatchedHeightRow: widths shared out by integer flex factors (the last
// child takes what rounding leaves), every child as tall as the tallest. A child is
// measured once at its width; only those whose height differs from the row's are laid
// out a second time, at the row's height.

#include <QLayout>
#include <QList>
#include <QVector>

namespace kelvra {

class RenderMatchedHeightRow : public QLayout {
    Q_OBJECT
public:
    explicit RenderMatchedHeightRow(QWidget *parent = nullptr);
    ~RenderMatchedHeightRow() override;

    // One positive factor per child, in child order. A list of the same length with the
    // same values changes nothing.
    void setFlex(const QVector<int> &flex);
    [[nodiscard]] const QVector<int> &flex() const { return m_flex; }
    void setGap(int gap);
    [[nodiscard]] int gap() const { return m_gap; }

    // The children's widths for a row width W.
    [[nodiscard]] QVector<int> widthsFor(int width) const;
    // Children laid out a second time (at the row's height) by the last layout.
    [[nodiscard]] int secondPassCount() const { return m_secondPasses; }
    // Layouts run so far (each a first pass over every child).
    [[nodiscard]] int layoutCount() const { return m_layouts; }

    void addItem(QLayoutItem *item) override;
    [[nodiscard]] QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    [[nodiscard]] int count() const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    void setGeometry(const QRect &rect) override;
    void invalidate() override;

private:
    [[nodiscard]] int naturalHeight(QLayoutItem *item, int width) const;
    [[nodiscard]] int tallest(const QVector<int> &widths) const;

    QList<QLayoutItem *> m_items;
    QVector<int> m_flex;
    int m_gap = 16;
    int m_secondPasses = 0;
    int m_layouts = 0;
    mutable int m_cachedWidth = -1;
    mutable int m_cachedHeight = 0;
};

} // namespace kelvra
