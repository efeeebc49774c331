/*
 * Draws a bordered box over the whole widget and hands a centred area of it to the grid painter.
 * The height is fixed while the width follows the layout, so only the horizontal position varies.
 */
#include "features/user/presentation/stages/question_figure.h"

#include "features/user/presentation/stages/stage_palette.h"

#include <QPainter>

namespace kelvra::stage {

namespace {
constexpr int kFigureInset = ui::space::Px10;
constexpr qreal kFigureBoxAlpha = 0.28;
} // namespace

QuestionFigure::QuestionFigure(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kArea.height() + 2 * kFigureInset);
    setAccessibleName(QStringLiteral("Figura: polígono amarelo sobre um quadriculado de 6 por 5"));
}

// Spare width is split evenly: a widget 300 wide puts the area's left edge at (300 - 168) / 2 =
// 66.
QRectF QuestionFigure::areaRect() const
{
    return {(width() - kArea.width()) / 2.0, qreal(kFigureInset), qreal(kArea.width()), qreal(kArea.height())};
}

QSize QuestionFigure::sizeHint() const
{
    return {kArea.width() + 2 * kFigureInset, kArea.height() + 2 * kFigureInset};
}

void QuestionFigure::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen straddles its path, so moving the rect in by half its width keeps the whole border
    // inside the widget.
    const qreal half = ui::space::Hairline / 2.0;
    p.setPen(QPen(stage_palette::Line.color(), ui::space::Hairline));
    p.setBrush(ui::withAlpha(stage_palette::Shade, kFigureBoxAlpha));
    p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), stage_palette::TileRadius, stage_palette::TileRadius);
    const QRectF area = areaRect();
    p.translate(area.topLeft());
    m_painter.paint(p, area.size());
}

} // namespace kelvra::stage

#include "moc_question_figure.cpp"
