/*
 * Supplies the defaults of a share action: an icon widget that draws through the action's own
 * paintIcon(), and an availability answer of yes. The widget's callback captures the action, so
 * each repaint calls back into it.
 */
#include "core/export/card_share_action.h"

#include <QPainter>
#include <QWidget>
#include <cmath>
#include <functional>

namespace kelvra {

namespace {
// A fixed-size view that paints one glyph; it asks the action only while painting.
class ActionIconView : public QWidget {
public:
    ActionIconView(std::function<void(QPainter &, const QRectF &)> paint, qreal size)
        : m_paint(std::move(paint))
    {
        const int side = int(std::ceil(size));
        setFixedSize(side, side);
        // Mouse events pass to the widget beneath, so the glyph does not block clicks on a control
        // that contains it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        m_paint(p, QRectF(rect()));
    }

private:
    std::function<void(QPainter &, const QRectF &)> m_paint;
};
} // namespace

// The widget is created without a parent, so the caller has to give it one or delete it.
QWidget *CardShareAction::buildIcon(const QColor &color, qreal size) const
{
    return new ActionIconView([this, color](QPainter &p, const QRectF &box) { paintIcon(p, box, color); }, size);
}

QCoro::Task<bool> CardShareAction::isAvailable() const
{
    co_return true;
}

} // namespace kelvra
