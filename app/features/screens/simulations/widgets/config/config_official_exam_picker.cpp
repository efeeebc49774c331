/*
 * Lets the user pick one whole exam from chips grouped by year, and sums up the chosen one in a
 * tinted box. setValues drives everything: it derives one of three states, shows the matching
 * block, rebuilds the chips if the list differs from the one on show, then marks the choice. A tap
 * just hands the exam to onSelected; the chip is marked once the host passes that exam back as
 * chosen.
 */
#include "features/screens/simulations/widgets/config/config_official_exam_picker.h"

#include "core/app/bank_claims.h"
#include "core/utils/responsive.h"
#include "features/screens/simulations/widgets/config/config_duration_picker.h"
#include "core/widgets/config_spinner.h"
#include "features/screens/simulations/widgets/config/config_text.h"
#include "features/screens/simulations/widgets/config/config_tinted_box.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kExamSpinner = 22;
constexpr int kExamSpinnerPad = ui::space::Px16;
constexpr qreal kExamText = 13;
constexpr qreal kExamHeaderText = 12;
constexpr double kExamChosenTint = 0.14;
constexpr char32_t kExamSummaryGlyph = 0xE30F;

ConfigChipStyle examChipStyle()
{
    ConfigChipStyle s;
    s.accent = ui::color::Info.color();
    s.selectedFill = kExamChosenTint;
    s.hoverFill = 0;
    s.hoverBorder = 0;
    s.hoverIdleFill = ui::color::Outline.color();
    s.selectedText = ui::color::Info.color();
    s.selectedBorderWidth = ui::space::Hairline;
    s.textPx = kExamText;
    return s;
}
} // namespace

ConfigOfficialExamPicker::State ConfigOfficialExamPicker::stateFor(const ConfigExamValues &v)
{
    // Loading wins even when a list is present, and an absent list counts as loading too.
    // State::list therefore guarantees that exams holds a value, which setValues relies on when it
    // dereferences it.
    if (v.loading || !v.exams)
        return State::loading;
    return v.exams->isEmpty() ? State::empty : State::list;
}

// Years appear in the order they are first met, without sorting, and exams keep their order within
// a year. Input years 2023, 2022, 2023 give two groups: 2023 with two exams, then 2022 with one.
QList<ConfigExamGroup> ConfigOfficialExamPicker::groupsOf(const QList<OfficialExam> &exams)
{
    QList<ConfigExamGroup> out;
    for (const OfficialExam &e : exams) {
        auto it = std::find_if(out.begin(), out.end(), [&e](const ConfigExamGroup &g) { return g.year == e.year; });
        if (it == out.end()) {
            out.append(ConfigExamGroup{e.year, {}});
            // Appending can move the list's storage and invalidate iterators, so the new group is
            // looked up again from the end.
            it = out.end() - 1;
        }
        it->exams.append(e);
    }
    return out;
}

QString ConfigOfficialExamPicker::chipLabel(const OfficialExam &e)
{
    QStringList parts;
    // The written bank's exams are models: each chip says so, as the mode and the title do.
    const bool model = BankClaims::writtenForKelvra();
    if (model)
        parts << BankClaims::wholeExamLabel();
    // A day replaces level and stage in the label. Without one, level 2, stage 1 and 20 questions
    // give "N2 · 1ª fase · 20q"; a level or stage of 0 is left out.
    if (e.day) {
        parts << QStringLiteral("Dia %1").arg(*e.day);
    } else {
        if (e.level > 0)
            parts << QStringLiteral("N%1").arg(e.level);
        if (e.stage > 0)
            parts << QStringLiteral("%1ª fase").arg(e.stage);
        // Reached with no parts when neither level nor stage is set. The model label counts as a
        // part, so a model exam doesn't get this text.
        if (parts.isEmpty())
            parts << QStringLiteral("Prova única");
    }
    parts << QStringLiteral("%1q").arg(e.questionCount);
    return parts.join(QStringLiteral(" · "));
}

// These four fields are an exam's identity here. Question count and duration are left out, so a
// chosen exam still matches its chip if those differ.
bool ConfigOfficialExamPicker::sameExam(const OfficialExam &a, const OfficialExam &b)
{
    return a.year == b.year && a.level == b.level && a.stage == b.stage && a.day == b.day;
}

QString ConfigOfficialExamPicker::summaryText(const OfficialExam &e)
{
    return QStringLiteral("%1 questões em ").arg(e.questionCount) + simDurationLabel(e.durationSeconds)
           + (e.officialTime ? QStringLiteral(", o tempo da prova de verdade.")
                             : QStringLiteral(". Tempo sugerido: não temos o tempo oficial dessa prova."))
           + QStringLiteral(" Na ordem original, sem embaralhar.");
}

ConfigOfficialExamPicker::ConfigOfficialExamPicker(QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Gap);

    m_loading = new QWidget;
    auto *ring = new QHBoxLayout(m_loading);
    ring->setContentsMargins(0, kExamSpinnerPad, 0, kExamSpinnerPad);
    ring->addWidget(new ConfigSpinner(kExamSpinner, ui::color::Accent.color()), 0, Qt::AlignCenter);
    m_loading->setAccessibleName(QStringLiteral("Carregando provas"));
    column->addWidget(m_loading);

    m_empty = configLabel(
        QStringLiteral("Essa olimpíada ainda não tem prova inteira no banco. Tenta o Clássico, filtrando pelo ano."), kExamText,
        ui::color::TextMuted);
    column->addWidget(m_empty);

    m_groups = new QWidget;
    m_groupColumn = new QVBoxLayout(m_groups);
    m_groupColumn->setContentsMargins(0, 0, 0, 0);
    m_groupColumn->setSpacing(ui::space::GapSmall);
    column->addWidget(m_groups);

    m_summary = configLabel(QString(), kExamText, ui::color::Info);
    m_summaryBox = new ConfigTintedBox(ui::color::Info.color(), kExamSummaryGlyph, m_summary);
    column->addWidget(m_summaryBox);
    // Runs last because setValues touches every block created above; m_built is still unset, so
    // this first call goes through rebuildGroups.
    setValues({});
}

QStringList ConfigOfficialExamPicker::groupHeaders() const
{
    QStringList out;
    for (const QLabel *h : m_headers)
        out << h->text();
    return out;
}

QLabel *ConfigOfficialExamPicker::summary() const
{
    // isVisibleTo checks the box's own hidden state relative to the picker, so the answer holds
    // even before the picker itself is on screen.
    return m_summaryBox->isVisibleTo(this) ? m_summary : nullptr;
}

void ConfigOfficialExamPicker::rebuildGroups(const QList<OfficialExam> &exams)
{
    // takeAt gives up the layout item but leaves its widget alive, so both are deleted. Deleting a
    // host widget also deletes the chips inside it, which is why the pointer lists are cleared
    // right after.
    while (QLayoutItem *item = m_groupColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_headers.clear();
    m_chips.clear();
    m_chipExams.clear();
    const int gap = int(std::lround(Responsive(this).space(ui::space::Px6)));
    for (const ConfigExamGroup &g : groupsOf(exams)) {
        QLabel *header = configLabel(QString::number(g.year), kExamHeaderText, ui::color::TextMuted, ui::FontWeight::SemiBold);
        m_groupColumn->addWidget(header);
        m_headers.append(header);
        auto *host = new QWidget;
        auto *flow = new ui::FlowLayout(gap, host);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const OfficialExam &e : g.exams) {
            auto *chip = new ConfigChoiceChip(examChipStyle());
            chip->setContent(chipLabel(e));
            // The groups are a temporary that ends with the loop, so the tap handler keeps its own
            // copy of the exam.
            const OfficialExam exam = e;
            chip->onTap = [this, exam] {
                if (onSelected)
                    onSelected(exam);
            };
            flow->addWidget(chip);
            m_chips.append(chip);
            // m_chips and m_chipExams are filled in step: the same index means the same chip and
            // exam, and setValues depends on that.
            m_chipExams.append(e);
        }
        m_groupColumn->addWidget(host);
    }
}

void ConfigOfficialExamPicker::setValues(const ConfigExamValues &values)
{
    m_state = stateFor(values);
    m_loading->setVisible(m_state == State::loading);
    m_empty->setVisible(m_state == State::empty);
    m_groups->setVisible(m_state == State::list);
    // Outside the list state this is empty, so going from a list to loading drops the old chips,
    // and the list's return builds new ones.
    const QList<OfficialExam> exams = m_state == State::list ? *values.exams : QList<OfficialExam>{};
    // Chips are rebuilt only when the list itself changes, so a choice keeps them.
    const bool changed = !m_built || exams.size() != m_shown.size()
                         || !std::equal(exams.cbegin(), exams.cend(), m_shown.cbegin(), [](const OfficialExam &a, const OfficialExam &b) {
                                // The question count is compared as well because it is printed on
                                // the chip. The size check before it has to come first, as
                                // std::equal reads as many elements from m_shown as exams has.
                                return ConfigOfficialExamPicker::sameExam(a, b) && a.questionCount == b.questionCount;
                            });
    if (changed) {
        m_shown = exams;
        m_built = true;
        rebuildGroups(exams);
    }
    // Done on every call, rebuilt or not, so fresh chips get their mark too; with nothing chosen,
    // all are unmarked.
    for (qsizetype i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setChosen(values.chosen && sameExam(m_chipExams[i], *values.chosen));
    // A choice may be set while the list is loading or empty; the box then stays hidden, though
    // its text is still brought up to date below.
    m_summaryBox->setVisible(m_state == State::list && values.chosen.has_value());
    if (values.chosen)
        m_summary->setText(summaryText(*values.chosen));
    updateGeometry();
}

} // namespace kelvra

#include "moc_config_official_exam_picker.cpp"
