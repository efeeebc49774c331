#pragma once
// The «Painel do Ciclo» at "/ciclo-de-estudos/dashboard": it owns the dashboard's
// controller (made and bootstrapped with the route's range and group, disposed with the
// page), picks the wide bento layout from 1,100 px of its own width and the narrow column
// below, and shows the skeleton, the empty variants, the error block or the dashboard.
// The app bar follows the controller: the compact range bar and «Todos os grupos» on the
// desktop feature bar, icon actions on the compact one. The body is built again only when
// what it shows changed, so a quiet refresh that brings the same data leaves it alone.

#include "core/db/dashboard_range.h"
#include "core/widgets/custom_app_bar.h"
#include "features/screens/study_cycle/dashboard/controllers/study_cycle_dashboard_controller.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

namespace kelvra {

class StudyCycleDashboardScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideWidth = 1100;
    static constexpr int kFeatureBarWidth = 1024;
    static inline const QString kTitle = QStringLiteral("Painel do Ciclo");

    StudyCycleDashboardScreen(DashboardRange range, std::optional<QString> groupId, QWidget *parent = nullptr);
    ~StudyCycleDashboardScreen() override;

    [[nodiscard]] StudyCycleDashboardController *controller() const { return m_controller; }
    [[nodiscard]] bool wide() const { return width() >= kWideWidth; }
    [[nodiscard]] QWidget *body() const { return m_body; }
    [[nodiscard]] CustomAppBar *appBar() const { return m_appBar; }
    [[nodiscard]] bool exporting() const { return m_exporting; }

    void onExportTap();
    // A tap on a group: that group, or all groups when it is already the chosen one.
    void toggleGroup(const QString &groupId);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Shown;
    struct BarShown;
    void onChanged();
    void rebuildAppBar();
    void rebuildBody();
    [[nodiscard]] Shown shown() const;
    [[nodiscard]] BarShown barShown() const;
    static QCoro::Task<> runExport(QPointer<StudyCycleDashboardScreen> self);

    QPointer<StudyCycleDashboardController> m_controller;
    QPointer<CustomAppBar> m_appBar;
    QPointer<QWidget> m_body;
    std::unique_ptr<Shown> m_shown;
    std::unique_ptr<BarShown> m_barShown;
    bool m_exporting = false;
    bool m_heroShown = false;
};

} // namespace kelvra
