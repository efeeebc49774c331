/*
 * Builds a row of ten chips and repaints it from two inputs, the value and the accent. A press
 * only hands the chip's number to onChanged; the row itself changes when the owner answers with
 * setValue. That setter and setAccent both end in refresh, the one place that writes the level
 * word, the chips' paint and their selected flags.
 */
#include "features/screens/study_cycle/widgets/weight_selector.h"

#include "core/widgets/planning/planning_chip.h"
#include "core/widgets/planning/planning_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace kelvra {

namespace {
// Indexed by value − 1, two values to a word, so 5 and 6 both read "Normal". The size is fixed by
// kMax: a longer scale needs more words here, or its last entries would be empty strings.
const std::array<QString, WeightSelector::kMax> kWeightWords{
    QStringLiteral("Muito baixo"), QStringLiteral("Muito baixo"), QStringLiteral("Baixo"), QStringLiteral("Baixo"),
    QStringLiteral("Normal"),      QStringLiteral("Normal"),      QStringLiteral("Alto"),  QStringLiteral("Alto"),
    QStringLiteral("Máximo"),      QStringLiteral("Máximo")};
} // namespace

QString WeightSelector::hintFor(int value)
{
    // The clamp acts on the index: value 0 gives −1, held to 0, and value 12 gives 11, held to 9.
    return kWeightWords[std::size_t(std::clamp(value - 1, 0, kMax - 1))];
}

PlanningChipPaint WeightSelector::chipPaint(int n, int value, const QColor &accent)
{
    // Tested first because the chosen chip also passes n <= value. With value 6, chip 6 takes the
    // strong fill, 1 to 5 the faint one and 7 to 10 the grey.
    if (n == value)
        return {planning::withShare(accent, planning::tint::Strong), accent, planning::BorderSelected, accent, ui::FontWeight::ExtraBold};
    if (n <= value)
        return {planning::withShare(accent, planning::tint::Faint), planning::withShare(accent, planning::tint::Border), planning::BorderIdle,
                accent, ui::FontWeight::SemiBold};
    return {planning::ControlFill.color(), planning::ControlFill.color(), planning::BorderIdle, planning::MutedText.color(),
            ui::FontWeight::SemiBold};
}

WeightSelector::WeightSelector(WeightSelectorSpec spec, QWidget *parent) : QWidget(parent), m_spec(std::move(spec))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapSmall);
    auto *header = new QHBoxLayout;
    header->addWidget(planning::label(m_spec.title, planning::text::Section, ui::color::TextPrimary.color(), ui::FontWeight::SemiBold), 1);
    m_level = planning::label(QString(), planning::text::Section, m_spec.accent, ui::FontWeight::Bold);
    m_level->setWordWrap(false);
    header->addWidget(m_level);
    column->addLayout(header);
    auto *row = new QHBoxLayout;
    row->setSpacing(ui::space::GapTight);
    for (int n = 1; n <= kMax; ++n) {
        auto *chip = new PlanningChip(QString::number(n));
        chip->setAccessibleName(QStringLiteral("Peso %1 — %2").arg(n).arg(hintFor(n)));
        // No minimum, an ignored size hint and equal stretch give all ten chips the same width, so
        // "10" is no wider than "1".
        chip->setMinimumWidth(0);
        chip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // onChanged is looked up at the press, so the owner can set it after construction.
        chip->onPressed = [this, n] {
            if (onChanged)
                onChanged(n);
        };
        row->addWidget(chip, 1);
        m_chips.append(chip);
    }
    column->addLayout(row);
    if (!m_spec.hint.isEmpty())
        column->addWidget(planning::label(m_spec.hint, planning::text::Hint, planning::MutedText.color()));
    // Needs m_level and all ten chips in place, so it comes last.
    refresh();
}

void WeightSelector::setValue(int value)
{
    if (m_value == value)
        return;
    m_value = value;
    refresh();
}

void WeightSelector::setAccent(const QColor &accent)
{
    m_spec.accent = accent;
    refresh();
}

QString WeightSelector::levelText() const
{
    return m_level->text();
}

void WeightSelector::refresh()
{
    m_level->setText(hintFor(m_value));
    planning::setLabelColor(m_level, m_spec.accent);
    for (int n = 1; n <= kMax; ++n) {
        // Chips were appended in order, so chip n sits at index n − 1.
        m_chips[n - 1]->setPaint(chipPaint(n, m_value, m_spec.accent));
        m_chips[n - 1]->setSelected(n == m_value);
    }
}

} // namespace kelvra

#include "moc_weight_selector.cpp"
