#pragma once
// A guided tour over a window, one step at a time: the window dimmed except a circle cut
// out around the step's target, an outline on that circle, and beside it a tooltip with
// the step's title and text and the buttons its owner allows on that step ("Anterior",
// "Próximo", "Entendi"). It lies on the window's overlay layer; a click outside the
// tooltip, or Escape, dismisses it. It deletes itself once it has ended.

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace kelvra::ui {

struct GuidedTourStep {
    // Looked up at every layout, so a target rebuilt while the tour is open is followed;
    // a step whose target is gone shows its tooltip centred, without a highlight.
    std::function<QWidget *()> target;
    QString title;
    QString text;
};

struct GuidedTourButtons {
    bool previous = true; // "Anterior": back one step
    bool next = true;     // "Próximo": forward one step
    bool done = true;     // "Entendi": forward one step, ending the tour on the last
};

class GuidedTour : public QWidget {
    Q_OBJECT
public:
    using ButtonsFor = std::function<GuidedTourButtons(int step)>;

    // Shown at once over the window of context; null when there are no steps.
    static GuidedTour *start(QWidget *context, QList<GuidedTourStep> steps, ButtonsFor buttons);

    [[nodiscard]] int step() const { return m_step; }
    [[nodiscard]] int stepCount() const { return int(m_steps.size()); }
    // The cut-out circle in the tour's own coordinates; empty without a target.
    [[nodiscard]] QRectF highlight() const { return m_circle; }
    [[nodiscard]] QWidget *tooltip() const { return m_tooltip; }
    [[nodiscard]] QPushButton *previousButton() const { return m_previous; }
    [[nodiscard]] QPushButton *nextButton() const { return m_next; }
    [[nodiscard]] QPushButton *doneButton() const { return m_done; }

    void next();
    void previous();
    void dismiss();
    // Places the ring and the tooltip again; the tour follows its window's size itself, and
    // an owner that moves a target on its own (a page laying out after the window) calls it.
    void relayout();

Q_SIGNALS:
    // The step was left forward (by "Próximo" or "Entendi").
    void stepCompleted(int step);
    // Forward from the last step.
    void finished();
    // Closed before its end, by a click outside the tooltip or Escape.
    void dismissed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    GuidedTour(QList<GuidedTourStep> steps, ButtonsFor buttons);
    void showStep(int step);
    void end();

    QList<GuidedTourStep> m_steps;
    ButtonsFor m_buttons;
    int m_step = 0;
    bool m_ended = false;
    QRectF m_circle;
    QWidget *m_tooltip;
    QLabel *m_title;
    QLabel *m_text;
    QPushButton *m_previous;
    QPushButton *m_next;
    QPushButton *m_done;
};

} // namespace kelvra::ui
