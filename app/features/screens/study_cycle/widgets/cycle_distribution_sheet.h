#pragma once
// The distribution panel of every scheduled group inside its own sheet or dialog, as the
// cycle home opens it ("Como a rodada se divide"): one panel kept for as long as the sheet
// is open, given the new state or round whenever the controllers hold a different one.
//
// addCyclePlanningLinks puts the ways to the panel and to the cycle preferences on the
// cycle's page while the cycle screen itself is still to come; the page owns the two
// controllers they read, made on the first tap.

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace kelvra {

class DistributionPanel;
class PlaceholderScreen;
class StudyBlockController;
class StudyCycleController;
struct StudyCycleRoundBlocks;
struct StudyCycleState;

class CycleDistributionView : public QWidget {
    Q_OBJECT
public:
    CycleDistributionView(StudyCycleController *controller, StudyBlockController *blocks, QWidget *parent = nullptr);

    [[nodiscard]] DistributionPanel *panel() const { return m_panel; }

    // Closes when done.
    static QCoro::Task<> present(QWidget *context, StudyCycleController *controller, StudyBlockController *blocks);

private:
    void follow();

    QPointer<StudyCycleController> m_controller;
    QPointer<StudyBlockController> m_blocks;
    DistributionPanel *m_panel = nullptr;
    std::shared_ptr<const StudyCycleState> m_shownState;
    std::shared_ptr<const StudyCycleRoundBlocks> m_shownBlocks;
};

void addCyclePlanningLinks(PlaceholderScreen *page);

} // namespace kelvra
