#pragma once
// The scrolling body of the wide dashboards: the page content at most 1,560 wide, at the
// top centre, inside a padding that grows with the width, in a bouncing vertical scroll.

#include <QMargins>
#include <QPointer>
#include <QWidget>

class QScrollArea;

namespace kelvra {

class ContentShell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxContentWidth = 1560;

    explicit ContentShell(QWidget *child, int maxContentWidth = kMaxContentWidth, QWidget *parent = nullptr);

    // 16 all round below 700; 24 by 20 up to 1,100; 32 by 24 from there.
    [[nodiscard]] static QMargins paddingFor(int width);
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }
    [[nodiscard]] QWidget *content() const { return m_child; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Holder;

    QPointer<QWidget> m_child;
    QScrollArea *m_scroll = nullptr; // a child, dies with the view
};

} // namespace kelvra
