#pragma once
// The application root. For now it paints the dark base surface; the start-up
// sequence, overlays and the router mount into it as they land.

#include <QWidget>

namespace kelvra {

class MyApp : public QWidget {
    Q_OBJECT
public:
    explicit MyApp(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kelvra
