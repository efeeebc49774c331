/*
 * Declares three self-painting widgets that take their content once, in the constructor, and offer
 * no setters. Tag has one size, whereas Bullet and Facts override heightForWidth() so that a
 * layout can trade width for height.
 */
#pragma once
// The pieces of a slide's copy: the tag pill, one bullet with its check mark, and the
// strip of big-number facts. All are pictures: they pass pointer input to the page.

#include "features/user/presentation/presentation_slide.h"
#include "platform/ui/text_block.h"

#include <QWidget>
#include <vector>

namespace kelvra {

// Declared outside copy_part, where the class belongs, so Bullet can hold a pointer without this
// header including the class.
class StageText;

namespace copy_part {

class Tag : public QWidget {
    Q_OBJECT
public:
    Tag(const QString &text, std::optional<char32_t> icon, QColor accent, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    // Equal to the hint, so a layout has no smaller size to squeeze the pill into.
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    // When empty, both the size and the painting leave out the icon and its gap.
    std::optional<char32_t> m_icon;
    QColor m_accent;
};

class Bullet : public QWidget {
    Q_OBJECT
public:
    Bullet(const QString &text, qreal size, qreal checkDrop, QWidget *parent = nullptr);
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // A child widget, deleted by Qt along with the bullet.
    StageText *m_text;
    // Distance from the widget's top to the top of the check mark; it also counts towards the
    // least height.
    qreal m_checkDrop;
};

class Facts : public QWidget {
    Q_OBJECT
public:
    Facts(const QList<PresentationFact> &facts, qreal valueSize, qreal labelSize, int topSpace, int spacing,
          QWidget *parent = nullptr);
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] qreal columnWidth(qreal width) const;

    QList<PresentationFact> m_facts;
    // Mutable because the const heightForWidth() has to lay the blocks out to measure them. Entry
    // i here, in m_labels and in m_facts belongs to the same fact.
    mutable std::vector<ui::TextBlock> m_values;
    mutable std::vector<ui::TextBlock> m_labels;
    int m_topSpace;
    int m_spacing;
};

} // namespace copy_part
} // namespace kelvra
