/*
 * Styles a scroll area's vertical bar only, leaving the horizontal one as it is; the handle's
 * colour goes in through name(), which yields #rrggbb, so an alpha in the Outline token would not
 * show.
 */
#include "features/screens/ai/widgets/ai_scroll_bar.h"

#include "platform/ui/tokens.h"

#include <QScrollArea>
#include <QScrollBar>

namespace kelvra {

void styleAiScrollBar(QScrollArea *area)
{
    area->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical{background:transparent;width:6px;margin:2px;}"
                       "QScrollBar::handle:vertical{background:%1;border-radius:1px;min-height:24px;}"
                       "QScrollBar::add-line,QScrollBar::sub-line{height:0;}"
                       "QScrollBar::add-page,QScrollBar::sub-page{background:transparent;}")
            .arg(ui::color::Outline.color().name()));
}

} // namespace kelvra
