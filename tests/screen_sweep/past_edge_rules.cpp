#include "screen_sweep/past_edge_rules.h"

#include "screen_sweep/cut_text_rules.h"

#include <QAbstractScrollArea>
#include <QFocusFrame>
#include <QSet>
#include <QWidget>

namespace kelvra::test {

namespace {

// Rounding of fractional layouts, and a focus ring's or a shadow's few pixels.
constexpr int kEdgeSlack = 2;

// The scrolling viewport w lies in (its nearest), or none.
QWidget *viewportOf(const QWidget *w, const QWidget *window)
{
    for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (auto *area = qobject_cast<QAbstractScrollArea *>(p->parentWidget()); area && area->viewport() == p)
            return p;
    return nullptr;
}

// A page that scrolls down only must fit its width; a row that scrolls sideways (its bar
// shown, or hidden behind its own arrows with no way down) may hold more than it shows.
bool scrollsSideways(const QWidget *viewport)
{
    const auto *area = viewport ? qobject_cast<const QAbstractScrollArea *>(viewport->parentWidget()) : nullptr;
    return area && (area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff || area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff);
}

// The right edge, in area's coordinates, up to which w's ancestors below area let it show.
int clipRight(const QWidget *w, const QWidget *area)
{
    int right = area->width();
    for (const QWidget *p = w->parentWidget(); p && p != area; p = p->parentWidget())
        right = std::min(right, p->mapTo(area, QPoint(p->width(), 0)).x());
    return right;
}

// A plain container is named by what it holds: "QWidget > kelvra::QuestionCard".
QString boxLabel(const QWidget *w)
{
    QString label = widgetLabel(w);
    for (const QWidget *inner = w; inner && QByteArray(inner->metaObject()->className()) == "QWidget";) {
        const auto children = inner->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        inner = children.isEmpty() ? nullptr : children.front();
        if (inner)
            label += QStringLiteral(" > ") + widgetLabel(inner);
    }
    return label;
}

} // namespace

QList<EdgeFault> pastEdgeFaults(QWidget *window)
{
    QList<EdgeFault> out;
    QSet<const QWidget *> told;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // A scaled stage's content lives in a window of its own, drawn scaled: not laid here.
        if (!w->isVisible() || w->window() != window->window() || w->width() <= 0 || w->height() <= 0)
            continue;
        // The focus ring stands a few pixels out of the control it rings, by design.
        if (qobject_cast<QFocusFrame *>(w))
            continue;
        // A page's scrolling column: what the window itself holds may lean out on purpose
        // (a button's glow drawn in its margins).
        QWidget *area = viewportOf(w, window);
        if (!area || scrollsSideways(area))
            continue;
        const int left = w->mapTo(area, QPoint(0, 0)).x();
        const int right = left + w->width();
        const int clip = clipRight(w, area);
        // Cut where the area ends, not inside a narrower box, and not wholly past it.
        if (left >= area->width() - kEdgeSlack || right <= area->width() + kEdgeSlack || clip < area->width() - kEdgeSlack)
            continue;
        bool inside = false;
        for (const QWidget *p = w->parentWidget(); p && !inside; p = p->parentWidget())
            inside = told.contains(p);
        told.insert(w);
        if (inside)
            continue;
        out.append({boxLabel(w), QStringLiteral("%1..%2 in an area %3 wide").arg(left).arg(right).arg(area->width())});
    }
    return out;
}

} // namespace kelvra::test
