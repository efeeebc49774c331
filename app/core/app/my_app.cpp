/*
 * Fills its whole rectangle with one opaque dark colour, which is why Qt's own background fill is
 * turned off.
 */
#include "core/app/my_app.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr QRgb kBackground = 0xFF1A1A1A;
}

MyApp::MyApp(QWidget *parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Kelvra"));
    setAutoFillBackground(false);
}

void MyApp::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(kBackground));
}

} // namespace kelvra
