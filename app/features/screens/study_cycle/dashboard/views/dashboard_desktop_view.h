#pragma once
// The wide layout of the cycle dashboard: bento rows of cards inside the content shell
// (at most 1,560 px), cards of a row sharing its width by weight and taking the height of
// the tallest, the offline badge above the first row while the data is a saved copy. The
// group, subject, intent and top-topic cards always show here, even with empty lists.

#include "core/db/study_cycle_dashboard.h"
#include "features/screens/study_cycle/dashboard/views/cycle_dash_sections.h"

#include <QWidget>

class QScrollArea;

namespace kelvra {

class StudyCycleDashboardController;
class DashDetailPanel;

class DashboardDesktopView : public QWidget {
    Q_OBJECT
public:
    DashboardDesktopView(StudyCycleDashboardController *controller, const StudyCycleDashboard &dashboard,
                         CycleDashActions actions, bool firstAppearance, QWidget *parent = nullptr);
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }
    // The side panel over the layout; a week, day or subject clicked opens in it.
    [[nodiscard]] DashDetailPanel *detailPanel() const { return m_panel; }

private:
    QScrollArea *m_scroll = nullptr;
    DashDetailPanel *m_panel = nullptr; // a child, over the content
};

} // namespace kelvra
