#pragma once
// Brings every layout of a widget tree up to date at once, each widget's before its
// parent's. Left to Qt, a text changed in place reaches the page one posted request per
// widget, innermost first, and a frame drawn between two of them shows a parent laid out
// in its old height: what a card lost goes to its other parts (a header a line taller, the
// rows below it lower) until the request reaches it. Called after such a change, the next
// frame is drawn whole.

#include <QLayout>
#include <QWidget>
#include <algorithm>

namespace kelvra::ui {

inline void settleLayouts(QWidget *root)
{
    if (!root)
        return;
    // findChildren lists a parent before its children: reversed, every child comes first.
    QList<QWidget *> tree = root->findChildren<QWidget *>();
    std::reverse(tree.begin(), tree.end());
    tree << root;
    for (QWidget *w : std::as_const(tree))
        if (QLayout *layout = w->layout())
            layout->activate();
}

} // namespace kelvra::ui
