/*
 * Places a filter rail and a question list side by side and works out the arrangement again when
 * the widget resizes, the display settings change or the filter count changes. relayout turns
 * width and settings into a layout, passes it to the rail and asks the builder for a list when
 * needed; place then sets the geometry. The rail's width steps call place alone, so columns and
 * cap stay fixed while the rail eases.
 */
#include "features/screens/questions/widgets/desktop/bank_workspace.h"

#include "core/services/questions/questions_display_notifier.h"
#include "features/screens/questions/widgets/desktop/bank_rail.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"

namespace kelvra {

namespace {
constexpr char32_t kWorkspaceFilterGlyph = 0xE0DC;  // funnel
} // namespace

BankWorkspaceLayout BankWorkspaceLayout::compute(int width, bool railOpen, bool singleColumn)
{
    BankWorkspaceLayout out;
    // An open rail needs 276 + 560 = 836 px: at 835 it gives way to the 52 px strip and cannotFit
    // is set.
    out.railFits = railOpen && width - BankRail::kOpenWidth >= kMinListWidth;
    out.cannotFit = railOpen && !out.railFits;
    out.railWidth = out.railFits ? BankRail::kOpenWidth : BankRail::kStripWidth;
    // Measured after the rail: 1300 px leaves 1024 beside the open rail, so one column, but 1248
    // beside the strip, so two.
    out.columns = !singleColumn && width - out.railWidth >= kTwoColumnWidth ? 2 : 1;
    out.listMaxWidth = out.columns == 2 ? kTwoColumnCap : kOneColumnCap;
    return out;
}

BankWorkspace::BankWorkspace(QuestionsDisplayNotifier *display, ListBuilder buildList, QWidget *railContent, QWidget *parent)
    : QWidget(parent), m_display(display ? display : &QuestionsThemeScope::fallback()), m_buildList(std::move(buildList))
{
    QPointer<QuestionsDisplayNotifier> notifier = m_display;
    m_rail = new BankRail(QStringLiteral("Filtrar"), kWorkspaceFilterGlyph, m_display, [notifier] {
        if (notifier)
            notifier->toggleDesktopFilterRail();
    }, railContent, this);
    connect(m_rail, &BankRail::widthChanged, this, &BankWorkspace::place);
    connect(m_display, &QuestionsDisplayNotifier::changed, this, &BankWorkspace::relayout);
}

void BankWorkspace::setActiveFilterCount(int count)
{
    if (count == m_activeCount)
        return;
    m_activeCount = count;
    relayout();
}

void BankWorkspace::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_sized = true;
    relayout();
}

void BankWorkspace::relayout()
{
    // Nothing is decided before the first real width arrives (with the first show).
    if (!m_sized)
        return;
    const QuestionsDisplaySettings &s = m_display->settings();
    m_layout = BankWorkspaceLayout::compute(width(), s.desktopFilterRailOpen, s.desktopSingleColumn);
    // On the first pass this emits widthChanged, so place runs before a list exists; m_layout has
    // to be set by now.
    m_rail->setState(m_layout.railFits, m_activeCount, m_layout.cannotFit);
    if ((!m_list || m_listColumns != m_layout.columns) && m_buildList) {
        QWidget *next = m_buildList(m_layout.columns, m_list);
        if (next != m_list) {
            if (m_list) {
                m_list->hide();
                m_list->deleteLater();
            }
            m_list = next;
        }
        m_listColumns = m_layout.columns;
        if (m_list && m_list->parentWidget() != this) {
            // setParent hides a widget, so a newly adopted list needs the show that follows.
            m_list->setParent(this);
            m_list->show();
        }
    }
    place();
}

void BankWorkspace::place()
{
    const int railW = m_rail->currentWidth();
    m_rail->setGeometry(0, 0, railW, height());
    if (!m_list)
        return;
    const int rest = std::max(0, width() - railW);
    const int listW = std::min(rest, m_layout.listMaxWidth);
    // At 1300 px with the rail fully open the list gets 820 of 1024, so it starts at 276 + 102 =
    // 378.
    m_list->setGeometry(railW + (rest - listW) / 2, 0, listW, height());
}

} // namespace kelvra

#include "moc_bank_workspace.cpp"
