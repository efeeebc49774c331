#pragma once
// How a planning sheet reaches the screen. From a 700-wide window (DesktopDialog::applies)
// it is a centred dialog: framed by DesktopDialog when the builder makes one, else plain
// (transparent, 24 from the window's edges, capped in width and height); below that it
// is a modal bottom sheet with free height that a drag down closes. The builder is told
// which one it builds. Every way out (barrier, Escape, drag, a button) answers through the
// same future: the value the sheet closed with, null when it was dismissed.
//
// PlanningLiveness is the one check a sheet makes after every wait, before it changes
// its state, closes or shows a toast: the sheet still exists and its route is not closing.

#include <QCoroTask>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra::ui {
class ModalRoute;
}

namespace kelvra {

struct PlanningPresentation {
    QString label{};                   // announced for the barrier
    bool framedDialog = false;         // true: the builder makes a DesktopDialog (barrier 70 %)
    int dialogMaxWidth = 520;          // a plain dialog's cap
    std::optional<int> dialogMaxHeight{};
    int sheetMaxWidth = 0;             // 0: the window's width
    qreal sheetMaxHeight = 1;          // share of the window's height
};

// Whether context's window is wide enough for the dialog form (700 px).
[[nodiscard]] bool planningUsesDialog(const QWidget *context);

QCoro::Task<QVariant> presentPlanningSheet(QWidget *context, std::function<QWidget *(bool asDialog)> build,
                                           PlanningPresentation presentation);

// Closes the sheet or dialog that holds widget with result.
void closePlanningSheet(QWidget *widget, const QVariant &result = {});

class PlanningLiveness {
public:
    explicit PlanningLiveness(QWidget *sheet) : m_sheet(sheet) {}
    // The sheet exists and is not on its way out.
    [[nodiscard]] bool alive() const;

private:
    QPointer<QWidget> m_sheet;
};

} // namespace kelvra
