#pragma once
// Items of their own widths in a row, wrapping onto further lines, a fixed gap apart
// (or one gap along a line and another between lines), inside the layout's contents
// margins. Items of a line sit at its top, or centred on it when asked; lines start at the
// left, or are centred when asked. An item wider than the whole line is narrowed to it.

#include <QLayout>
#include <QList>

namespace kelvra::ui {

class FlowLayout : public QLayout {
public:
    explicit FlowLayout(int gap, QWidget *parent = nullptr);
    FlowLayout(int spacing, int runSpacing, QWidget *parent = nullptr);
    // Items shorter than their line are centred on it instead of sitting at its top.
    void setCentredAcross(bool centred) { m_centredAcross = centred; }
    // Each line is centred in the width instead of starting at the left.
    void setCentredAlong(bool centred) { m_centredAlong = centred; }
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    [[nodiscard]] int count() const override { return int(m_items.size()); }
    [[nodiscard]] QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    // The widest item's width; the minimum lets an item that can narrow (its widget's
    // minimum size hint says how far) narrow to the line.
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override { return {}; }

private:
    int place(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    int m_gap;
    int m_runGap;
    bool m_centredAcross = false;
    bool m_centredAlong = false;
};

} // namespace kelvra::ui
