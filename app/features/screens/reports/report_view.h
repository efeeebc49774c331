#pragma once
// "Denunciar": the report view of one target, its label as the subtitle. A desktop dialog
// from a 700-wide window, a bottom sheet below. The reasons and the sending are not part
// of this build yet: the view names what is reported and closes.

#include "features/screens/reports/report_palette.h"
#include "features/screens/reports/report_target.h"

#include <QCoroTask>
#include <QWidget>

namespace kelvra {

class ReportView : public QWidget {
    Q_OBJECT
public:
    ReportView(ReportTarget target, ReportPalette palette, QWidget *parent = nullptr);

    [[nodiscard]] const ReportTarget &target() const { return m_target; }

    static constexpr char kTitle[] = "Denunciar";

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ReportTarget m_target;
    ReportPalette m_palette;
};

// Completes when the view has closed.
QCoro::Task<> showReport(QWidget *context, ReportTarget target, ReportPalette palette = {});

} // namespace kelvra
