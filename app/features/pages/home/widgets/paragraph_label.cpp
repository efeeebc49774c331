#include "features/pages/home/widgets/paragraph_label.h"

#include "platform/ui/accessibility.h"

#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kNaturalWidth = 480; // the width a paragraph asks for before it is laid out
}

ParagraphLabel::ParagraphLabel(const QString &text, const ui::TextStyle &style, const QColor &color, QWidget *parent)
    : QWidget(parent), m_block(text, style), m_color(color)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAccessibleName(text);
    ui::setAccessibleRole(this, QAccessible::StaticText);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int ParagraphLabel::heightForWidth(int width) const
{
    return int(std::ceil(m_block.layout(std::max(1, width))));
}

QSize ParagraphLabel::sizeHint() const
{
    const int w = std::min(kNaturalWidth, int(std::ceil(QFontMetricsF(m_block.font()).horizontalAdvance(m_block.text()))) + 1);
    return {w, heightForWidth(w)};
}

void ParagraphLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    m_block.layout(width());
    m_block.paint(p, QPointF(0, 0), m_color);
}

} // namespace kelvra

#include "moc_paragraph_label.cpp"
