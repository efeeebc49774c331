#pragma once
// What to study now on the group detail when the round offers no block there: the cycle's
// top-priority topic or, when the engine attached one, its next block. A gradient card in
// the block's (else the priority's) group colour with a header, a body with a progress
// ring and three lines, and two actions: study now on the timer and register study done
// without it. The buttons stand side by side from 340 px of width, stacked below.
//
// The intent line of a block whose intent has a study tool is a link: tapping it opens the
// tool's route (the question bank searching for the topic, the mock-exam hub).

#include "core/utils/responsive.h"
#include "core/models/study_cycle_priority.h"

#include <QWidget>
#include <functional>
#include <optional>

class QBoxLayout;

namespace kelvra {

class CycleButton;

struct StudyCyclePriorityCardInput {
    StudyCyclePriority priority;
    std::function<void()> onStudy{};
    std::function<void()> onRecord{};
    // The focus kind of the next block's group: an ENEM group's question blocks open the
    // ENEM bank.
    QString groupFocusKind{};
    // Opens a tool's route; unset: the card's router pushes it.
    std::function<void(const QString &route)> onOpenTool{};
};

class StudyCyclePriorityCard : public QWidget {
    Q_OBJECT
public:
    StudyCyclePriorityCard(const Responsive &r, StudyCyclePriorityCardInput input, QWidget *parent = nullptr);

    [[nodiscard]] static QColor cardColor(const StudyCyclePriority &priority);
    [[nodiscard]] static int offeredMinutes(const StudyCyclePriority &priority);
    [[nodiscard]] static QString studyLabel(const StudyCyclePriority &priority);
    [[nodiscard]] static QString recordLabel(const StudyCyclePriority &priority);
    // The ring's value: blocks done of the topic's blocks, or the week's share of the target.
    [[nodiscard]] static double ringValue(const StudyCyclePriority &priority);

    [[nodiscard]] bool actionsSideBySide() const { return m_sideBySide; }
    [[nodiscard]] CycleButton *studyButton() const { return m_study; }
    // The tool route of the intent line; none without a next block or a tool.
    [[nodiscard]] const std::optional<QString> &toolRoute() const { return m_toolRoute; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrangeActions(bool sideBySide);

    StudyCyclePriorityCardInput m_input;
    QColor m_color;
    std::optional<QString> m_toolRoute;
    QBoxLayout *m_actions = nullptr;
    QWidget *m_actionsHost = nullptr;
    CycleButton *m_study = nullptr;
    CycleButton *m_record = nullptr;
    bool m_sideBySide = false;
};

} // namespace kelvra
