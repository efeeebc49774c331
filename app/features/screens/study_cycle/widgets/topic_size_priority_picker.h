#pragma once
// A topic's size (four chips P, M, G, GG with their study time under each) and, where the
// group plans by priority, its priority (three orange chips). Stateless: it shows what it
// is given and reports taps (also on the selected chip); the owner stores the choice and
// calls setSize or setPriority. Size chips are announced as "M, ~2h", priority chips by
// their label, each with its selected state.
//
//   Tamanho                               Médio · ~2h
//   [ P ][ M ][ G ][ GG ]
//   Quanto tempo esse assunto pede…
//   Prioridade                                 Normal
//   [Baixa][Normal][Alta]

#include "features/screens/study_cycle/models/study_cycle_enums.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <functional>

class QLabel;

namespace kelvra {

class PlanningChip;

struct TopicSizePriorityPickerSpec {
    QColor accent;
    bool showPriority = true;
};

class TopicSizePriorityPicker : public QWidget {
    Q_OBJECT
public:
    explicit TopicSizePriorityPicker(TopicSizePriorityPickerSpec spec, QWidget *parent = nullptr);

    std::function<void(TopicSize)> onSize;
    std::function<void(TopicPriority)> onPriority;

    void setSize(TopicSize size);
    void setPriority(TopicPriority priority);
    [[nodiscard]] TopicSize size() const { return m_size; }
    [[nodiscard]] TopicPriority priority() const { return m_priority; }
    [[nodiscard]] bool showsPriority() const { return m_spec.showPriority; }
    [[nodiscard]] PlanningChip *sizeChip(TopicSize size) const;
    [[nodiscard]] PlanningChip *priorityChip(TopicPriority priority) const;
    [[nodiscard]] QString sizeSummary() const;

private:
    void refresh();

    TopicSizePriorityPickerSpec m_spec;
    TopicSize m_size = TopicSize::m;
    TopicPriority m_priority = TopicPriority::normal;
    QLabel *m_sizeSummary = nullptr;
    QLabel *m_prioritySummary = nullptr;
    QList<PlanningChip *> m_sizeChips;
    QList<PlanningChip *> m_priorityChips;
};

} // namespace kelvra
