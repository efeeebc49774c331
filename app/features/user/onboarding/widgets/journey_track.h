#pragma once
// The desktop shell's progress row: one node per step joined by links, ending in the
// "Pronto" trophy. Nodes before the page on screen are done (a check), the page's node
// is current, later ones are to do unless they were passed with answers that still hold
// (after a way back). With a tap action, done nodes before the page take you back.

#include "core/models/onboarding_options.h"
#include "platform/ui/animation.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace kelvra {

enum class JourneyNodeState { done, current, todo };

class JourneyTrack : public QWidget {
    Q_OBJECT
public:
    // onStepTap: none leaves every node inert (while the onboarding completes, say).
    JourneyTrack(QList<OnboardingStepMeta> steps, int index, std::function<void(int)> onStepTap = {},
                 QWidget *parent = nullptr);
    ~JourneyTrack() override;

    void setIndex(int index);
    // Later pages shown done: passed, their answers kept.
    void setDoneAhead(QList<int> pages);
    void setOnStepTap(std::function<void(int)> onStepTap);
    [[nodiscard]] int index() const { return m_index; }

    [[nodiscard]] int stepCount() const { return int(m_steps.size()); }
    [[nodiscard]] JourneyNodeState nodeState(int i) const;
    [[nodiscard]] bool isTappable(int i) const;
    // Links: i from 1 to stepCount() join node i−1 to node i; stepCount() is the one
    // before the trophy.
    [[nodiscard]] bool isLinkLit(int i) const;
    [[nodiscard]] QRectF nodeRect(int i) const;
    [[nodiscard]] QRectF linkRect(int i) const;
    [[nodiscard]] QString tooltipAt(const QPoint &pos) const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    [[nodiscard]] int nodeAt(const QPoint &pos) const;
    void animateStates();

    QList<OnboardingStepMeta> m_steps;
    int m_index;
    QList<int> m_doneAhead;
    std::function<void(int)> m_onStepTap;
    // Per node: 0 todo, 1 current, 2 done (colours blend between neighbours); per link: lit.
    std::vector<std::unique_ptr<ui::ValueAnimation>> m_nodeLooks;
    std::vector<std::unique_ptr<ui::ValueAnimation>> m_linkLooks;
};

} // namespace kelvra
