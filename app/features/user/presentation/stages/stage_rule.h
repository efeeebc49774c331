#pragma once
// A one-pixel hairline across a stage's column.

#include <QColor>
#include <QWidget>

namespace kelvra {

class StageRule : public QWidget {
    Q_OBJECT
public:
    explicit StageRule(QColor color, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};

} // namespace kelvra
