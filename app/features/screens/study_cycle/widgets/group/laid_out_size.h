#pragma once
// The size hint of a widget whose layout has a height for its width, taken at the width the
// widget is laid out at. Qt's own hint asks the layout for the height at the hint's width;
// a column laid out at another width then makes every nested box layout, whose height
// cache holds one width, measure its whole subtree again at each width on every pass. The
// structure column, its sections and its tiles use this one, so a pass over the column
// reads the nested heights from the caches.
//   laidOutSizeHint  the layout's width hint, the height at the laid-out width (the hint's
//                    width before the widget was first placed);
//   LaidOutBox       a plain container answering with it.

#include <QLayout>
#include <QWidget>

namespace kelvra::groupui {

inline QSize laidOutSizeHint(const QWidget *widget)
{
    QLayout *box = widget->layout();
    if (!box)
        return widget->QWidget::sizeHint();
    const QMargins m = widget->contentsMargins();
    QSize hint = box->sizeHint() + QSize(m.left() + m.right(), m.top() + m.bottom());
    if (box->hasHeightForWidth())
        hint.setHeight(widget->heightForWidth(widget->testAttribute(Qt::WA_Resized) ? widget->width() : hint.width()));
    return hint;
}

class LaidOutBox : public QWidget {
public:
    using QWidget::QWidget;
    [[nodiscard]] QSize sizeHint() const override { return laidOutSizeHint(this); }
};

} // namespace kelvra::groupui
