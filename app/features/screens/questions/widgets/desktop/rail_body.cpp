/*
 * Stacks the clear button, the sections and the full-filter button in one content widget and
 * scrolls it vertically. The content's size is set by hand in fitContent(), which runs when the
 * area is resized and when the content's layout asks for a new pass, as after chips are added or
 * removed. Its width is the viewport's, so there is nothing to scroll sideways.
 */
#include "features/screens/questions/widgets/desktop/rail_body.h"

#include "features/screens/questions/widgets/desktop/filter_rail_section.h"
#include "features/screens/questions/widgets/desktop/rail_clear_button.h"
#include "features/screens/questions/widgets/desktop/rail_full_filter_button.h"
#include "platform/ui/bouncing_scroll.h"
#include "platform/ui/tokens.h"

#include <QEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kRailBodyPad = ui::space::Px16;
constexpr int kRailBodyAfterClear = ui::space::Px16;
constexpr int kRailBodyBeforeFull = ui::space::Px8;
} // namespace

RailBody::RailBody(QuestionsDisplayNotifier *display, const QList<FilterRailSection *> &sections, std::function<void()> clear,
                   std::function<void()> openFullFilter, QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Sized here from the column's height at the viewport's width: the wrapping chips
    // make a resizable area take their height at the narrowest width as its minimum.
    setWidgetResizable(false);
    ui::useKitScrollBars(this);
    viewport()->setAutoFillBackground(false);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kRailBodyPad, kRailBodyPad, kRailBodyPad, kRailBodyPad);
    column->setSpacing(0);
    m_clear = new RailClearButton(display, std::move(clear), content);
    column->addWidget(m_clear, 0, Qt::AlignLeft);
    column->addSpacing(kRailBodyAfterClear);
    for (FilterRailSection *section : sections) {
        // From here the content widget owns the section, though the rail keeps using its own
        // pointer to it.
        section->setParent(content);
        column->addWidget(section);
    }
    column->addSpacing(kRailBodyBeforeFull);
    m_full = new RailFullFilterButton(display, std::move(openFullFilter), content);
    column->addWidget(m_full);
    column->addStretch(1);
    setWidget(content);
    // setWidget turns the fill on; the rail's card colour must show through.
    content->setAutoFillBackground(false);
    content->installEventFilter(this);
}

void RailBody::fitContent()
{
    QWidget *content = widget();
    const int w = viewport()->width();
    // At least the viewport's height: content needing 420 in a viewport of 600 gets 600, and the
    // final stretch takes the spare 180. Content needing 900 gets 900 and scrolls.
    content->resize(w, std::max(viewport()->height(), content->heightForWidth(w)));
}

void RailBody::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    fitContent();
}

bool RailBody::eventFilter(QObject *watched, QEvent *event)
{
    // A section that gains, loses or rewraps chips changes the height needed without any resize of
    // this area. The event is still passed on, so the content's layout handles it as usual.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        fitContent();
    return QScrollArea::eventFilter(watched, event);
}

void RailBody::setFilterActive(bool active)
{
    m_clear->setActive(active);
}

} // namespace kelvra

#include "moc_rail_body.cpp"
