#pragma once
// The distribution panel of every scheduled group inside its own sheet or dialog, as the
// cycle home opens it ("Como a rodada se divide"): one panel kept for as long as the sheet
// is open, given the new state or round whenever the controllers hold a different one.

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace kelvra {

class DistributionPanel;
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

} // namespace kelvra
