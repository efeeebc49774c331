/*
 * Fills a fixed-height strip with one colour; the layout decides its width.
 */
#include "features/user/presentation/stages/stage_rule.h"

#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

StageRule::StageRule(QColor color, QWidget *parent) : QWidget(parent), m_color(color)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The fixed height makes the fill in paintEvent exactly one hairline thick, whatever height
    // the column has to spare.
    setFixedHeight(ui::space::Hairline);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StageRule::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_color);
}

} // namespace kelvra

#include "moc_stage_rule.cpp"
