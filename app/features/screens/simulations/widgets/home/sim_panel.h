#pragma once
// The hub's panel: its child inside the caller's insets, on the panel surface with a
// 1 px border and rounded corners.

#include <QMargins>
#include <QWidget>

namespace kelvra {

class SimPanel : public QWidget {
    Q_OBJECT
public:
    SimPanel(QWidget *child, QMargins insets, QWidget *parent = nullptr);

    [[nodiscard]] QWidget *child() const { return m_child; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_child;
};

} // namespace kelvra
