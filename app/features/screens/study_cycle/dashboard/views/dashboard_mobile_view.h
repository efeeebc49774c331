#pragma once
// The narrow layout of the cycle dashboard: the full range bar, the offline badge while
// the dashboard is a saved copy, and one always-scrollable column of sections (the hero,
// the key-figure pager and the cards, each entering in turn) with pull-to-refresh, which
// runs a forced, quiet refresh and keeps its indicator until the answer arrives.

#include "core/db/study_cycle_dashboard.h"
#include "features/screens/study_cycle/dashboard/views/cycle_dash_sections.h"

#include <QPointer>
#include <QWidget>

class QScrollArea;

namespace kelvra {

class StudyCycleDashboardController;
class DashRangeBar;

namespace ui {
class PullToRefresh;
}

class DashboardMobileView : public QWidget {
    Q_OBJECT
public:
    DashboardMobileView(StudyCycleDashboardController *controller, const StudyCycleDashboard &dashboard,
                        CycleDashActions actions, bool firstAppearance, QWidget *parent = nullptr);

    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }
    [[nodiscard]] ui::PullToRefresh *pull() const { return m_pull; }
    [[nodiscard]] DashRangeBar *rangeBar() const { return m_rangeBar; }

private:
    QScrollArea *m_scroll = nullptr;
    ui::PullToRefresh *m_pull = nullptr;
    DashRangeBar *m_rangeBar = nullptr;
};

// Centres the narrow layout and caps it at 880 px.
class MobileWidthGuard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 880;
    explicit MobileWidthGuard(QWidget *child, QWidget *parent = nullptr);
    [[nodiscard]] QWidget *child() const { return m_child; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QWidget> m_child;
};

} // namespace kelvra
