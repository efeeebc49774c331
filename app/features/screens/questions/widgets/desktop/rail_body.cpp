#include "features/screens/questions/widgets/desktop/rail_body.h"

#include "features/screens/questions/widgets/desktop/filter_rail_section.h"
#include "features/screens/questions/widgets/desktop/rail_clear_button.h"
#include "features/screens/questions/widgets/desktop/rail_full_filter_button.h"
#include "platform/ui/tokens.h"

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
    setWidgetResizable(true);
    viewport()->setAutoFillBackground(false);
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kRailBodyPad, kRailBodyPad, kRailBodyPad, kRailBodyPad);
    column->setSpacing(0);
    m_clear = new RailClearButton(display, std::move(clear), content);
    column->addWidget(m_clear, 0, Qt::AlignLeft);
    column->addSpacing(kRailBodyAfterClear);
    for (FilterRailSection *section : sections) {
        section->setParent(content);
        column->addWidget(section);
    }
    column->addSpacing(kRailBodyBeforeFull);
    m_full = new RailFullFilterButton(display, std::move(openFullFilter), content);
    column->addWidget(m_full);
    column->addStretch(1);
    setWidget(content);
}

void RailBody::setFilterActive(bool active)
{
    m_clear->setActive(active);
}

} // namespace kelvra

#include "moc_rail_body.cpp"
