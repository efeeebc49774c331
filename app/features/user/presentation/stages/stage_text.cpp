#include "features/user/presentation/stages/stage_text.h"

#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kStageTextUnbounded = 1 << 16;
} // namespace

StageText::StageText(const QString &text, const ui::TextStyle &style, const QColor &color, QWidget *parent)
    : QWidget(parent), m_block(text, style), m_color(color)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void StageText::setText(const QString &text)
{
    if (text == m_block.text())
        return;
    m_block.setText(text);
    setAccessibleName(text);
    updateGeometry();
    update();
}

void StageText::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void StageText::setMaxLines(int lines)
{
    m_maxLines = lines;
    m_block.setMaxLines(lines);
    updateGeometry();
}

void StageText::setAlignment(Qt::Alignment alignment)
{
    m_block.setAlignment(alignment);
    update();
}

QSize StageText::sizeHint() const
{
    const qreal h = m_block.layout(kStageTextUnbounded);
    return {int(std::ceil(m_block.naturalWidth())), int(std::ceil(h))};
}

QSize StageText::minimumSizeHint() const
{
    // Narrower than its text it wraps, or elides when cut to one line.
    return {0, 0};
}

int StageText::heightForWidth(int width) const
{
    return int(std::ceil(m_block.layout(std::max(1, width))));
}

void StageText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    m_block.layout(width());
    p.setPen(m_color);
    m_block.paint(p, QPointF(0, 0), m_color);
}

} // namespace kelvra

#include "moc_stage_text.cpp"
