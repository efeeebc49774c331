#pragma once
// The range chips of the cycle dashboard: «4 sem», «12 sem», «6 meses», «1 ano», the
// chosen one tinted in the accent. The compact form (desktop feature bar) is a plain row
// of smaller chips; the full form (narrow layout) scrolls sideways with 16 px padding.

#include "core/db/dashboard_range.h"
#include "platform/ui/animation.h"

#include <QWidget>
#include <functional>

namespace kelvra {

class DashRangeChip : public QWidget {
    Q_OBJECT
public:
    DashRangeChip(DashboardRange range, bool selected, bool compact, std::function<void()> onTap, QWidget *parent = nullptr);
    [[nodiscard]] DashboardRange range() const { return m_range; }
    [[nodiscard]] bool selected() const { return m_selected; }
    [[nodiscard]] QSize sizeHint() const override;
    void click();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    DashboardRange m_range;
    bool m_selected;
    bool m_compact;
    std::function<void()> m_onTap;
    ui::ValueAnimation m_hover{0};
};

class DashRangeBar : public QWidget {
    Q_OBJECT
public:
    DashRangeBar(DashboardRange selected, std::function<void(DashboardRange)> onChanged, bool compact, QWidget *parent = nullptr);
    [[nodiscard]] QList<DashRangeChip *> chips() const { return m_chips; }
    [[nodiscard]] bool compact() const { return m_compact; }

private:
    QList<DashRangeChip *> m_chips;
    bool m_compact;
};

} // namespace kelvra
