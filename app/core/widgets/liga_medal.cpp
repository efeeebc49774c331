/*
 * Draws a league medal from an SVG chosen by board position; the widget and rows that paint
 * themselves share paintLigaMedal, which keeps one parsed renderer per position until the program
 * ends.
 */
#include "core/widgets/liga_medal.h"

#include "core/app/app_paths.h"

#include <QPainter>
#include <QSvgRenderer>
#include <map>
#include <memory>

namespace kelvra {

// Every position other than 1 and 2 falls through to bronze, so 3 does, and so would 0 or 7.
QString ligaMedalAsset(int position)
{
    return position == 1   ? QStringLiteral("bradges/medal-gold.svg")
           : position == 2 ? QStringLiteral("bradges/medal-silver.svg")
                           : QStringLiteral("bradges/medal-bronze.svg");
}

LigaMedal::LigaMedal(int position, int size, QWidget *parent) : QWidget(parent), m_position(position)
{
    setFixedSize(size, size);
    setAccessibleName(QString::number(position) + QStringLiteral("º"));
}

void paintLigaMedal(QPainter &p, const QRectF &box, int position)
{
    // Parsed once per medal: a board paints them on every frame it scrolls.
    static std::map<int, std::unique_ptr<QSvgRenderer>> renderers;
    std::unique_ptr<QSvgRenderer> &svg = renderers[position];
    if (!svg)
        svg = std::make_unique<QSvgRenderer>(AppPaths::asset(ligaMedalAsset(position)));
    // A renderer whose file failed to load stays in the map, so that medal is left blank and not
    // loaded again.
    if (svg->isValid())
        svg->render(&p, box);
}

void LigaMedal::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintLigaMedal(p, QRectF(rect()), m_position);
}

} // namespace kelvra

#include "moc_liga_medal.cpp"
