#pragma once
// A one-line row that scrolls sideways when it is wider than its place: items are laid
// left to right, each followed by its own gap; a sideways wheel (or Shift and the wheel)
// scrolls it, a plain wheel is left to the page around it. The row is as high as its
// tallest item and shows no scroll bar; while more of it lies past an edge, that edge
// fades out, so a cut item reads as "there is more".

#include <QScrollArea>

class QHBoxLayout;

namespace kelvra::ui {

class Pressable;

class HorizontalScrollRow : public QScrollArea {
    Q_OBJECT
public:
    explicit HorizontalScrollRow(QWidget *parent = nullptr);

    // Appends an item (the row takes it) followed by gapAfter pixels.
    void addItem(QWidget *item, int gapAfter);
    // Puts next in place of an item of the row (deleting it) with the same gap after it;
    // false, with nothing changed, when item is not in the row.
    bool replaceItem(QWidget *item, QWidget *next);
    // Deletes every item; the scroll position is kept as far as the new row allows.
    void clearItems();
    // Room before the first item and after the last, scrolled with the items (the row's own
    // contents margins would cut the items off at the inset instead).
    void setSidePadding(int padding);
    [[nodiscard]] int itemCount() const;
    // The items in their order along the row.
    [[nodiscard]] QList<QWidget *> items() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    // The round buttons at the ends that show there is more past them and scroll by
    // most of a width (each shown only while there is more on its side).
    [[nodiscard]] Pressable *backCue() const { return m_back; }
    [[nodiscard]] Pressable *onCue() const { return m_on; }

protected:
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void fitContent();
    void placeCues();

    QWidget *m_content;
    QHBoxLayout *m_layout;
    Pressable *m_back = nullptr;
    Pressable *m_on = nullptr;
};

} // namespace kelvra::ui
