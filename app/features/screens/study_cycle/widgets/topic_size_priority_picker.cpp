/*
 * Lays out two rows of choice chips with a heading and a summary text, and keeps their look in
 * step with the current size and priority. The constructor builds the rows once, the second one
 * only if the spec asks for it, and ends in refresh(), as do both setters. A tap goes the other
 * way: it calls the owner's callback and leaves m_size and m_priority alone, so the look changes
 * once the owner calls a setter.
 */
#include "features/screens/study_cycle/widgets/topic_size_priority_picker.h"

#include "core/widgets/planning/planning_chip.h"
#include "core/widgets/planning/planning_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelvra {

namespace {
// refresh() matches chip i with entry i, while sizeChip() uses int(size) as the index. The entries
// must therefore follow the enum's values counted from 0, or sizeChip() returns the wrong chip;
// the same holds for the priorities and priorityChip().
constexpr TopicSize kPickerSizes[] = {TopicSize::p, TopicSize::m, TopicSize::g, TopicSize::gg};
constexpr TopicPriority kPickerPriorities[] = {TopicPriority::low, TopicPriority::normal, TopicPriority::high};

// The title takes the stretch, which pushes the summary to the right edge.
QHBoxLayout *pickerHeader(const QString &title, QLabel *summary)
{
    auto *row = new QHBoxLayout;
    row->addWidget(planning::label(title, planning::text::Section, ui::color::TextPrimary.color(), ui::FontWeight::SemiBold), 1);
    summary->setWordWrap(false);
    row->addWidget(summary);
    return row;
}

PlanningChipPaint pickerChipPaint(const QColor &color, bool selected)
{
    PlanningChipPaint paint = planningChoicePaint(color, selected, planning::tint::Chip);
    if (selected)
        paint.weight = ui::FontWeight::ExtraBold;
    return paint;
}
} // namespace

TopicSizePriorityPicker::TopicSizePriorityPicker(TopicSizePriorityPickerSpec spec, QWidget *parent)
    : QWidget(parent), m_spec(std::move(spec))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapSmall);
    m_sizeSummary = planning::label(QString(), planning::text::Hint, planning::SecondaryText.color(), ui::FontWeight::SemiBold);
    column->addLayout(pickerHeader(QStringLiteral("Tamanho"), m_sizeSummary));
    auto *sizes = new QHBoxLayout;
    sizes->setSpacing(ui::space::GapSmall);
    for (TopicSize size : kPickerSizes) {
        auto *chip = new PlanningChip(topicSizeShortLabel(size), topicSizeTimeHint(size));
        // With the width hint ignored, the equal stretch factors alone share out the row, so a
        // long label does not make its chip wider.
        chip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // onSize is read at the moment of the tap, so the owner may set it after construction.
        chip->onPressed = [this, size] {
            if (onSize)
                onSize(size);
        };
        sizes->addWidget(chip, 1);
        m_sizeChips.append(chip);
    }
    column->addLayout(sizes);
    column->addWidget(planning::label(QStringLiteral("Quanto tempo esse assunto pede para ser estudado uma vez inteiro. Assunto grande "
                                                     "atravessa rodadas até terminar."),
                                      planning::text::Hint, planning::MutedText.color()));
    // Without this block m_prioritySummary stays null and m_priorityChips empty, which refresh()
    // has to allow for.
    if (m_spec.showPriority) {
        column->addSpacing(ui::space::GapSmall);
        m_prioritySummary = planning::label(QString(), planning::text::Hint, planning::SecondaryText.color(), ui::FontWeight::SemiBold);
        column->addLayout(pickerHeader(QStringLiteral("Prioridade"), m_prioritySummary));
        auto *priorities = new QHBoxLayout;
        priorities->setSpacing(ui::space::GapSmall);
        for (TopicPriority priority : kPickerPriorities) {
            auto *chip = new PlanningChip(topicPriorityLabel(priority));
            chip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            chip->onPressed = [this, priority] {
                if (onPriority)
                    onPriority(priority);
            };
            priorities->addWidget(chip, 1);
            m_priorityChips.append(chip);
        }
        column->addLayout(priorities);
        column->addWidget(planning::label(QStringLiteral("O quanto isso cai na prova. Não muda a ordem de estudo: só decide o que fica de "
                                                         "fora se não der tempo até a prova."),
                                          planning::text::Hint, planning::MutedText.color()));
    }
    refresh();
}

void TopicSizePriorityPicker::setSize(TopicSize size)
{
    m_size = size;
    refresh();
}

void TopicSizePriorityPicker::setPriority(TopicPriority priority)
{
    m_priority = priority;
    refresh();
}

PlanningChip *TopicSizePriorityPicker::sizeChip(TopicSize size) const
{
    return m_sizeChips.value(int(size));
}

// Null when the priority row was not built, as value() returns a default pointer for an index
// outside the list.
PlanningChip *TopicSizePriorityPicker::priorityChip(TopicPriority priority) const
{
    return m_priorityChips.value(int(priority));
}

QString TopicSizePriorityPicker::sizeSummary() const
{
    return m_sizeSummary->text();
}

// Calls neither onSize nor onPriority, so a setter may be used from inside them. With m_size at m,
// chip 1 is selected and chips 0, 2 and 3 are painted as unselected.
void TopicSizePriorityPicker::refresh()
{
    m_sizeSummary->setText(topicSizeName(m_size) + QStringLiteral(" · ") + topicSizeTimeHint(m_size));
    for (int i = 0; i < m_sizeChips.size(); ++i) {
        const bool selected = kPickerSizes[i] == m_size;
        m_sizeChips[i]->setPaint(pickerChipPaint(m_spec.accent, selected));
        m_sizeChips[i]->setSelected(selected);
    }
    if (m_prioritySummary)
        m_prioritySummary->setText(topicPriorityLabel(m_priority));
    for (int i = 0; i < m_priorityChips.size(); ++i) {
        const bool selected = kPickerPriorities[i] == m_priority;
        m_priorityChips[i]->setPaint(pickerChipPaint(planning::Orange.color(), selected));
        m_priorityChips[i]->setSelected(selected);
    }
}

} // namespace kelvra

#include "moc_topic_size_priority_picker.cpp"
