#include "core/widgets/centered_text.h"

#include "platform/ui/accessibility.h"

#include <QPainter>
#include <cmath>

namespace kelvra {

CenteredText::CenteredText(const QString &text, const ui::TextStyle &style, const QColor &color, QWidget *parent)
    : QWidget(parent), m_block(text, style), m_color(color)
{
    setAttribute(Qt::WA_NoSystemBackground);
    m_block.setAlignment(Qt::AlignHCenter);
    ui::setAccessibleRole(this, QAccessible::StaticText);
    setAccessibleName(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CenteredText::setText(const QString &text)
{
    m_block.setText(text);
    setAccessibleName(text);
    updateGeometry();
    update();
}

void CenteredText::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void CenteredText::setAlignment(Qt::Alignment alignment)
{
    m_block.setAlignment(alignment);
    update();
}

int CenteredText::heightForWidth(int width) const
{
    return int(std::ceil(m_block.layout(std::max(1, width))));
}

QSize CenteredText::sizeHint() const
{
    // The widest line the text wants, for layouts that ask before they give a width.
    (void)m_block.layout(QWIDGETSIZE_MAX / 4);
    const int natural = int(std::ceil(m_block.naturalWidth()));
    return {natural, heightForWidth(natural)};
}

QSize CenteredText::minimumSizeHint() const
{
    // The height at the natural width: the width it has before the first layout is no guide.
    return {0, heightForWidth(sizeHint().width())};
}

void CenteredText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    m_block.layout(width());
    m_block.paint(p, QPointF(0, 0), m_color);
}

} // namespace kelvra

#include "moc_centered_text.cpp"
