#pragma once
// A row whose children all take the height of the tallest, with widths shared out by
// integer flex factors; the profile puts two sections side by side with it.

#include <QPointer>
#include <QVector>
#include <QWidget>

namespace kelvra {

class RenderMatchedHeightRow;

class MatchedHeightRow : public QWidget {
    Q_OBJECT
public:
    // flex: one positive factor per child (3 and 2 when not given, for two children).
    MatchedHeightRow(const QVector<QWidget *> &children, QVector<int> flex = {}, int gap = 16, QWidget *parent = nullptr);

    void setFlex(const QVector<int> &flex);
    [[nodiscard]] RenderMatchedHeightRow *rowLayout() const { return m_layout; }

private:
    QPointer<RenderMatchedHeightRow> m_layout;
};

} // namespace kelvra
