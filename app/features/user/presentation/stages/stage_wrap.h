#pragma once
// A row of chips that wraps onto further lines when the width runs out, each line
// aligned left or centred.

#include <QList>
#include <QWidget>

namespace kelvra {

class StageWrap : public QWidget {
    Q_OBJECT
public:
    StageWrap(int spacing, int runSpacing, Qt::Alignment alignment, QWidget *parent = nullptr);

    // Takes the widget.
    void addWidget(QWidget *widget);
    // Where each child goes for a width; the height of all lines.
    [[nodiscard]] QList<QRect> placements(int width, int *height = nullptr) const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<QWidget *> m_items;
    int m_spacing;
    int m_runSpacing;
    Qt::Alignment m_alignment;
};

} // namespace kelvra
