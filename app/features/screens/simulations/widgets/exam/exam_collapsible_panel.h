#pragma once
// The wide exam layout's side panel behind a 22 px handle: a tap on the handle folds the
// panel's 260 px to nothing (and back) over 300 ms, the chevron turning half a turn with
// it; the panel keeps its own width inside a clipping box, so nothing in it reflows.
// Beside it, ExamNarrowGridNotice tells that two columns do not fit the width left.

#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace kelvra {

class ExamSidePanel;
class SimulationExamController;

class ExamCollapsiblePanel : public QWidget {
    Q_OBJECT
public:
    ExamCollapsiblePanel(SimulationExamController *controller, std::function<void()> onSubmit, std::function<void(int)> onJump,
                         QWidget *parent = nullptr);

    // Folds or unfolds, animated unless told otherwise.
    void setExpanded(bool expanded, bool animated = true);
    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    std::function<void()> onToggle; // the handle was tapped
    [[nodiscard]] ExamSidePanel *panel() const { return m_panel; }
    [[nodiscard]] ui::Pressable *handle() const;
    // The clipping box's width now (260 expanded, 0 folded, between while it moves).
    [[nodiscard]] int openWidth() const;
    [[nodiscard]] bool isMoving() const { return m_open.animating(); }
    void refresh();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Handle;
    void apply();

    bool m_expanded = true;
    Handle *m_handle;
    QWidget *m_clip;
    ExamSidePanel *m_panel;
    ui::ValueAnimation m_open{1};
};

class ExamNarrowGridNotice : public QWidget {
    Q_OBJECT
public:
    explicit ExamNarrowGridNotice(QWidget *parent = nullptr);
    [[nodiscard]] static QString text();
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kelvra
