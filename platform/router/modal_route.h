#pragma once
// A dialog or bottom sheet pushed on the same stack as pages: shown above the page
// below it (which stays visible) over a barrier, popped like a page, its result
// awaited like a page's.

#include "platform/router/page_transition.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <functional>

class QWidget;

namespace kelvra {

struct ModalRoute {
    // Placement of the content inside the area the navigator covers.
    using Placement = std::function<QRect(const QRect &area, const QWidget &content)>;

    // The router takes ownership.
    QWidget *content = nullptr;
    QString name = {};
    QColor barrierColor = QColor(0, 0, 0, 0x8A);
    // Read by screen readers as the barrier's name ("Fechar").
    QString barrierLabel = {};
    // A tap on the barrier, Escape and back close it (with a null result) only when set;
    // pop() with a result always closes it.
    bool barrierDismissible = true;
    Placement placement = centered();
    // Null: a short fade.
    PageTransitionPtr transition = {};

    // At the content's size hint (its height for the width when it has one), centred,
    // never larger than the area.
    [[nodiscard]] static Placement centered();
    // The full width at the bottom edge, as tall as the content asks, at most the area.
    [[nodiscard]] static Placement bottom();
    // The whole area; the content lays itself out (anchored menus, full-screen views).
    [[nodiscard]] static Placement fill();
};

} // namespace kelvra
