#pragma once
// The "PROVA" card's content, by state (first match wins): a purple ring while the
// exams load or before the first list, the "no whole exam yet" text for an empty list,
// otherwise the exams grouped by year (groups in the order each year first occurs,
// exams in list order), each group a grey year header over its chips. Under the groups
// the chosen exam's summary. A chip counts as chosen when its year, level, stage and
// day all equal the chosen exam's; its label is its own short form, not the exam's
// summary label, opening with "Prova modelo" when the bank's exams are models.
//
//   2023
//   [Dia 1 · 90q] [Dia 2 · 90q]
//   ╭ ▣ 90 questões em 5h30, o tempo da prova de verdade. Na ordem… ╮

#include "features/screens/simulations/models/official_exam.h"
#include "features/screens/simulations/widgets/config/config_choice_chip.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace kelvra {

struct ConfigExamValues {
    std::optional<QList<OfficialExam>> exams;
    bool loading = false;
    std::optional<OfficialExam> chosen;
};

struct ConfigExamGroup {
    qint64 year = 0;
    QList<OfficialExam> exams;
};

class ConfigOfficialExamPicker : public QWidget {
    Q_OBJECT
public:
    enum class State { loading, empty, list };

    explicit ConfigOfficialExamPicker(QWidget *parent = nullptr);
    std::function<void(const OfficialExam &)> onSelected;
    void setValues(const ConfigExamValues &values);

    [[nodiscard]] static State stateFor(const ConfigExamValues &values);
    [[nodiscard]] static QList<ConfigExamGroup> groupsOf(const QList<OfficialExam> &exams);
    // "Dia 1", "N1 · 2ª fase", "Prova única", then " · 20q"; the written bank's exams
    // open with "Prova modelo" ("Prova modelo · Dia 1 · 90q", "Prova modelo · 15q").
    [[nodiscard]] static QString chipLabel(const OfficialExam &exam);
    [[nodiscard]] static bool sameExam(const OfficialExam &a, const OfficialExam &b);
    [[nodiscard]] static QString summaryText(const OfficialExam &exam);

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] QList<ConfigChoiceChip *> chips() const { return m_chips; }
    [[nodiscard]] QStringList groupHeaders() const;
    // Null while no exam is chosen.
    [[nodiscard]] QLabel *summary() const;

private:
    void rebuildGroups(const QList<OfficialExam> &exams);

    State m_state = State::loading;
    QList<OfficialExam> m_shown;
    bool m_built = false;
    QWidget *m_loading = nullptr;
    QLabel *m_empty = nullptr;
    QWidget *m_groups = nullptr;
    QVBoxLayout *m_groupColumn = nullptr;
    QList<QLabel *> m_headers;
    QList<ConfigChoiceChip *> m_chips;
    QList<OfficialExam> m_chipExams;
    QWidget *m_summaryBox = nullptr;
    QLabel *m_summary = nullptr;
};

} // namespace kelvra
