#pragma once
// A titled group of pickers (chips or swatches) in rows that wrap at the width, in the
// order given; the section's height follows its width.

#include "platform/ui/text_block.h"

#include <QList>
#include <QWidget>

namespace kelvra {

class AvatarWrapSection : public QWidget {
    Q_OBJECT
public:
    // Takes the items; the gap between them and between rows is given.
    AvatarWrapSection(const QString &title, QList<QWidget *> items, int gap, QWidget *parent = nullptr);

    [[nodiscard]] const QList<QWidget *> &items() const { return m_items; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Places the items for width (or only measures), returning the height.
    int arrange(int width, bool place) const;

    mutable ui::TextBlock m_title;
    QList<QWidget *> m_items;
    int m_gap;
};

} // namespace kelvra
