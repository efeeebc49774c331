/*
 * Wraps a content widget and, when it is struck, fades it and lays a line over it. The choice is
 * made once, in the constructor. The line stays outside the layout, so it gets its geometry from
 * resizeEvent.
 */
#include "core/widgets/questions/question/struck_content.h"

#include "platform/ui/tokens.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {

constexpr qreal kLineWidth = 1.5;

// One straight line across the middle, from edge to edge.
class StrikeLine : public QWidget {
public:
    StrikeLine(QColor color, QWidget *parent) : QWidget(parent), m_color(std::move(color))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_color, kLineWidth));
        const qreal y = height() / 2.0;
        p.drawLine(QPointF(0, y), QPointF(width(), y));
    }

private:
    QColor m_color;
};

} // namespace

StruckContent::StruckContent(QWidget *content, bool struck, QColor lineColor, QWidget *parent)
    : QWidget(parent), m_content(content), m_struck(struck)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (struck) {
        // The effect belongs to the content, so it moves along if the content is later placed in
        // another wrapper.
        auto *fade = new QGraphicsOpacityEffect(content);
        fade->setOpacity(kStruckOpacity);
        content->setGraphicsEffect(fade);
        m_line = new StrikeLine(std::move(lineColor), this);
        // As a sibling above the content, the line is drawn on top and is not faded with it.
        m_line->raise();
    } else {
        // A content moved here from a struck tile keeps no fade.
        content->setGraphicsEffect(nullptr);
    }
}

void StruckContent::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // There is no line when the content is not struck. Otherwise it covers the whole wrapper and
    // draws at half its height.
    if (m_line)
        m_line->setGeometry(rect());
}

} // namespace kelvra

#include "moc_struck_content.cpp"
