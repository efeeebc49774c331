// Draws the question bank's figures as PNG files: kelvra-question-figures <folder> <name>...
// Run by the build into the backend's seed resource; every name the bank uses must be
// one this program knows (an unknown name fails the build).

#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>
#include <cstdio>
#include <functional>

namespace {

const QColor kInk(0x22, 0x22, 0x2A);
const QColor kAccent(0x8B, 0x45, 0xA3);
const QColor kFill(0xEE, 0xE6, 0xF3);
const QColor kBlue(0x29, 0x7F, 0xC9);
const QColor kOrange(0xE9, 0x8A, 0x2C);
constexpr int kLine = 4;

using Painter = std::function<void(QPainter &, const QSizeF &)>;

// Centres the text on the given point, so callers pass the middle of the text and not its
// baseline. The painter keeps the new font and the ink pen afterwards; a figure that draws on
// after a label has to set its own pen again.
void label(QPainter &p, const QPointF &at, const QString &text, int size = 22)
{
    QFont f = p.font();
    f.setPixelSize(size);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kInk);
    const QRectF box(at.x() - 60, at.y() - 20, 120, 40);
    p.drawText(box, Qt::AlignCenter, text);
}

// Leaves its pen and fill brush set on the painter, which affects what the figure draws next.
void shape(QPainter &p, const QPolygonF &polygon)
{
    p.setPen(QPen(kAccent, kLine, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kFill);
    p.drawPolygon(polygon);
}

// Places the corners on a circle around the image's centre, with a radius of 0.38 of the shorter
// side: 91.2 pixels in a 320 by 240 image. Since y grows downwards, a rotation of -pi/2 puts the
// first corner at the top, and pi/4 sets a square level with the image's edges.
QPolygonF regular(const QSizeF &s, int sides, double rotation)
{
    QPolygonF out;
    const QPointF c(s.width() / 2, s.height() / 2);
    const double r = std::min(s.width(), s.height()) * 0.38;
    for (int i = 0; i < sides; ++i) {
        const double a = rotation + 2 * M_PI * i / sides;
        out << c + QPointF(r * std::cos(a), r * std::sin(a));
    }
    return out;
}

// The origin is at x = 60, 50 pixels above the bottom edge. The graphs that call this repeat those
// numbers for their baseline and first column, so a change here has to be made there too.
void axes(QPainter &p, const QSizeF &s, const QString &x, const QString &y)
{
    p.setPen(QPen(kInk, 2));
    p.drawLine(QPointF(60, s.height() - 50), QPointF(s.width() - 30, s.height() - 50));
    p.drawLine(QPointF(60, s.height() - 50), QPointF(60, 30));
    label(p, QPointF(s.width() - 60, s.height() - 22), x, 18);
    label(p, QPointF(70, 18), y, 18);
}

// Maps each file name to its image size and its drawing. The table is built at the first call and
// lives on, so main() can hold iterators into it. Drawings that leave the size parameter unnamed
// use fixed coordinates and do not scale when only their size is changed.
const QHash<QString, std::pair<QSize, Painter>> &painters()
{
    static const QHash<QString, std::pair<QSize, Painter>> table{
        {QStringLiteral("tri-retangulo.png"), {QSize(560, 400), [](QPainter &p, const QSizeF &) {
             const QPointF a(110, 60), b(110, 330), c(470, 330);
             shape(p, QPolygonF{a, b, c});
             p.setPen(QPen(kInk, 2));
             // The right-angle mark, whose lower left corner is B. It is filled with the brush
             // that shape() left behind.
             p.drawRect(QRectF(110, 300, 30, 30));
             p.setPen(QPen(kOrange, 3, Qt::DashLine));
             // The foot of the height is B projected onto the side AC: the dot products give 72900
             // / 202500 = 0.36, so the foot lies 0.36 of the way from A to C, at (239.6, 157.2).
             const QPointF foot(a + (c - a) * (QPointF::dotProduct(b - a, c - a) / QPointF::dotProduct(c - a, c - a)));
             p.drawLine(b, foot);
             label(p, a + QPointF(-24, -10), QStringLiteral("A"));
             label(p, b + QPointF(-24, 18), QStringLiteral("B"));
             label(p, c + QPointF(24, 18), QStringLiteral("C"));
             label(p, foot + QPointF(18, -16), QStringLiteral("h"));
         }}},
        {QStringLiteral("circuito-simples.png"), {QSize(560, 360), [](QPainter &p, const QSizeF &) {
             p.setPen(QPen(kInk, kLine));
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(90, 70, 380, 220));
             p.setBrush(Qt::white);
             p.setPen(QPen(kAccent, kLine));
             QPainterPath zig;
             zig.moveTo(220, 70);
             // Even steps go down to y = 90 and odd ones up to y = 50, around the wire at y = 70.
             for (int i = 0; i < 6; ++i)
                 zig.lineTo(230 + i * 20, i % 2 ? 50 : 90);
             zig.lineTo(350, 70);
             // Wipes out the wire beneath the resistor, so it has to come after the rectangle and
             // before the zigzag.
             p.fillRect(QRectF(215, 60, 140, 20), Qt::white);
             p.setBrush(Qt::NoBrush);
             p.drawPath(zig);
             p.setPen(QPen(kInk, kLine));
             // Cuts the left wire at x = 90 in the same way; the two plates drawn next are 40 and
             // 20 pixels long.
             p.fillRect(QRectF(80, 150, 20, 60), Qt::white);
             p.drawLine(QPointF(70, 160), QPointF(110, 160));
             p.drawLine(QPointF(80, 200), QPointF(100, 200));
             label(p, QPointF(285, 115), QStringLiteral("R"));
             label(p, QPointF(40, 180), QStringLiteral("U"));
         }}},
        {QStringLiteral("grafico-velocidade.png"), {QSize(560, 380), [](QPainter &p, const QSizeF &s) {
             axes(p, s, QStringLiteral("t (s)"), QStringLiteral("v (m/s)"));
             // The area under the line is painted first and without an outline, so that the line
             // drawn afterwards lies whole on top of it.
             QPolygonF area{QPointF(60, s.height() - 50), QPointF(460, 70), QPointF(460, s.height() - 50)};
             p.setPen(Qt::NoPen);
             p.setBrush(kFill);
             p.drawPolygon(area);
             p.setPen(QPen(kAccent, kLine));
             p.drawLine(QPointF(60, s.height() - 50), QPointF(460, 70));
         }}},
        {QStringLiteral("fig-paralelogramo.png"), {QSize(320, 240), [](QPainter &p, const QSizeF &) {
             // The top and bottom sides are both 190 pixels long, with the bottom one shifted 50
             // to the left, which keeps opposite sides parallel.
             shape(p, QPolygonF{QPointF(90, 60), QPointF(280, 60), QPointF(230, 180), QPointF(40, 180)});
         }}},
        {QStringLiteral("fig-isosceles.png"), {QSize(320, 240), [](QPainter &p, const QSizeF &) {
             // The apex is midway above the base, so the two slanted sides are equal, at about 197
             // pixels; the base is 160, which keeps the triangle from being equilateral.
             shape(p, QPolygonF{QPointF(160, 30), QPointF(240, 210), QPointF(80, 210)});
         }}},
        {QStringLiteral("fig-retangulo.png"), {QSize(320, 240), [](QPainter &p, const QSizeF &) {
             shape(p, QPolygonF{QPointF(50, 70), QPointF(270, 70), QPointF(270, 170), QPointF(50, 170)});
         }}},
        {QStringLiteral("fig-equilatero.png"), {QSize(320, 240), [](QPainter &p, const QSizeF &s) { shape(p, regular(s, 3, -M_PI / 2)); }}},
        {QStringLiteral("fig-quadrado.png"), {QSize(320, 240), [](QPainter &p, const QSizeF &s) { shape(p, regular(s, 4, M_PI / 4)); }}},
        {QStringLiteral("fig-pentagono.png"), {QSize(320, 240), [](QPainter &p, const QSizeF &s) { shape(p, regular(s, 5, -M_PI / 2)); }}},
        {QStringLiteral("fig-hexagono.png"), {QSize(320, 240), [](QPainter &p, const QSizeF &s) { shape(p, regular(s, 6, 0)); }}},
        {QStringLiteral("climograma-exemplo.png"), {QSize(640, 420), [](QPainter &p, const QSizeF &s) {
             axes(p, s, QStringLiteral("meses"), QStringLiteral("mm / °C"));
             const int rain[12] = {260, 230, 200, 110, 50, 20, 15, 25, 60, 120, 190, 240};
             const int temp[12] = {27, 27, 26, 26, 25, 24, 24, 25, 26, 27, 27, 27};
             // The twelve columns share the width left after a margin of 110 pixels, about 44.2
             // each.
             const double w = (s.width() - 110) / 12;
             QPolygonF line;
             for (int i = 0; i < 12; ++i) {
                 const double x = 65 + i * w;
                 p.fillRect(QRectF(x + 4, s.height() - 50 - rain[i], w - 8, rain[i]), kBlue);
                 // Rain is drawn at one pixel per unit and temperature at 11, so both fit the 340
                 // pixels of the vertical axis: 260 of rain reaches y = 110 and 27 degrees reaches
                 // y = 73, from a baseline at y = 370.
                 line << QPointF(x + w / 2, s.height() - 50 - temp[i] * 11);
             }
             p.setPen(QPen(kOrange, kLine));
             p.drawPolyline(line);
         }}},
        {QStringLiteral("mapa-exemplo.png"), {QSize(560, 420), [](QPainter &p, const QSizeF &) {
             QPainterPath land;
             land.moveTo(120, 80);
             land.cubicTo(260, 20, 420, 90, 450, 180);
             land.cubicTo(480, 290, 360, 380, 260, 360);
             // The last curve returns to the starting point, which closes the outline.
             land.cubicTo(150, 340, 60, 220, 120, 80);
             p.setPen(QPen(kInk, 3));
             p.setBrush(QColor(0xCF, 0xE8, 0xC4));
             p.drawPath(land);
             p.setPen(QPen(kBlue, 4));
             p.drawLine(QPointF(200, 120), QPointF(330, 320));
             label(p, QPointF(470, 60), QStringLiteral("N ↑"));
         }}},
        {QStringLiteral("mapa-escala.png"), {QSize(600, 380), [](QPainter &p, const QSizeF &) {
             p.fillRect(QRectF(0, 0, 600, 380), QColor(0xE8, 0xF1, 0xF8));
             p.setPen(QPen(kInk, 2, Qt::DashLine));
             p.drawLine(QPointF(140, 260), QPointF(460, 110));
             p.setBrush(kAccent);
             p.setPen(Qt::NoPen);
             p.drawEllipse(QPointF(140, 260), 12, 12);
             p.drawEllipse(QPointF(460, 110), 12, 12);
             label(p, QPointF(120, 295), QStringLiteral("Cidade A"), 18);
             label(p, QPointF(480, 80), QStringLiteral("Cidade B"), 18);
             p.setPen(QPen(kInk, 3));
             // The scale bar is 100 pixels long and the cities' centres are about 353 apart, or
             // roughly 3.5 bars. Moving a city or resizing the bar changes the distance a reader
             // measures.
             p.drawLine(QPointF(40, 340), QPointF(140, 340));
             label(p, QPointF(90, 318), QStringLiteral("1 cm"), 16);
         }}},
        {QStringLiteral("grafico-populacao.png"), {QSize(600, 380), [](QPainter &p, const QSizeF &s) {
             axes(p, s, QStringLiteral("ano"), QStringLiteral("habitantes"));
             const int values[6] = {90, 130, 170, 200, 240, 270};
             for (int i = 0; i < 6; ++i)
                 p.fillRect(QRectF(90 + i * 80, s.height() - 50 - values[i], 50, values[i]), kAccent);
         }}},
    };
    return table;
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before the application object is made, because its constructor loads the
    // platform plugin. With this one the program needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application object is made, since that removes Qt's own options from the
    // arguments. The folder and at least one name must remain.
    if (argc < 3) {
        std::fprintf(stderr, "usage: kelvra-question-figures <folder> <name>...\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path()))
        return 1;
    for (int i = 2; i < argc; ++i) {
        const QString name = QString::fromLocal8Bit(argv[i]);
        const auto it = painters().constFind(name);
        // Stops at the first unknown name; images already written stay in the folder.
        if (it == painters().constEnd()) {
            std::fprintf(stderr, "kelvra-question-figures: no drawing for %s\n", argv[i]);
            return 1;
        }
        QImage image(it->first, QImage::Format_ARGB32);
        // A new QImage has undefined pixels, so it is filled before anything is drawn.
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        it->second(p, QSizeF(it->first));
        // Painting has to be finished before the image is saved.
        p.end();
        if (!image.save(out.filePath(name), "PNG")) {
            std::fprintf(stderr, "kelvra-question-figures: cannot write %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
