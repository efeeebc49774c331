#pragma once
// What the window shows when start-up ends before the root is mounted.

#include <QWidget>

namespace kelvra {

class StartupFailureView : public QWidget {
    Q_OBJECT
public:
    explicit StartupFailureView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kelvra
