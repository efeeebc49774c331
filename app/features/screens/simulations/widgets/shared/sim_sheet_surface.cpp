/*
 * Fills a sheet's background and measures its height, using the plain size hint when no layout
 * depends on the width.
 */
#include "features/screens/simulations/widgets/shared/sim_sheet_surface.h"

#include "platform/ui/tokens.h"

#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace kelvra {

void paintSimSheetSurface(QWidget *sheet)
{
    QPainter p(sheet);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(sheet->rect());
    const qreal r = ui::radius::Sheet;
    QPainterPath path;
    // The shape reaches r below the widget, so the clip cuts off its lower rounded corners and the
    // bottom edge stays square.
    path.addRoundedRect(box.adjusted(0, 0, 0, r), r, r);
    p.setClipRect(box);
    p.fillPath(path, ui::color::Surface.color());
}

int simSheetHeightForWidth(const QWidget *sheet, int width)
{
    const QLayout *layout = sheet->layout();
    if (!layout)
        return sheet->sizeHint().height();
    return layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
}

} // namespace kelvra
