/*
 * Places its visible child widgets itself, without a QLayout. place() breaks them into rows and
 * returns the total height; heightForWidth() and sizeHint() use it only to measure, while
 * resizeEvent() and relayout() also let it move the children.
 */
#include "core/update/desktop_update_button_row.h"

#include "platform/ui/tokens.h"

#include <QList>

namespace kelvra {

DesktopUpdateButtonRow::DesktopUpdateButtonRow(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

int DesktopUpdateButtonRow::place(int width, bool apply) const
{
    QList<QWidget *> shown;
    // isHidden() is true only for children hidden explicitly, so the buttons are measured
    // correctly even before the dialog is on screen.
    for (QObject *child : children())
        if (auto *w = qobject_cast<QWidget *>(child); w && !w->isHidden())
            shown.append(w);
    if (shown.isEmpty())
        return 0;
    // Rows filled in order; each row is then pushed to the end.
    const int gap = ui::space::GapSmall;
    int y = 0;
    qsizetype i = 0;
    while (i < shown.size()) {
        qsizetype end = i;
        int used = 0;
        int rowHeight = 0;
        while (end < shown.size()) {
            const QSize hint = shown[end]->sizeHint();
            const int need = used == 0 ? hint.width() : used + gap + hint.width();
            // A row's first button is taken even when it is too wide, so the loop always advances.
            // With width 300, gap 8 and hints of 120, 150 and 90, two fit (278) and the third
            // (376) starts a new row.
            if (used > 0 && need > width)
                break;
            used = need;
            rowHeight = std::max(rowHeight, hint.height());
            ++end;
        }
        if (apply) {
            int x = std::max(0, width - used);
            for (qsizetype k = i; k < end; ++k) {
                const QSize hint = shown[k]->sizeHint();
                shown[k]->setGeometry(x, y, std::min(hint.width(), width), hint.height());
                x += hint.width() + gap;
            }
        }
        y += rowHeight + gap;
        i = end;
    }
    // Takes off the gap added after the last row.
    return y - gap;
}

int DesktopUpdateButtonRow::heightForWidth(int width) const
{
    return place(width, false);
}

QSize DesktopUpdateButtonRow::sizeHint() const
{
    return {ui::space::Px48 * 6, place(ui::space::Px48 * 6, false)};
}

void DesktopUpdateButtonRow::relayout()
{
    updateGeometry();
    place(width(), true);
}

void DesktopUpdateButtonRow::resizeEvent(QResizeEvent *)
{
    place(width(), true);
}

} // namespace kelvra

#include "moc_desktop_update_button_row.cpp"
