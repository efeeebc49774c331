#pragma once
// The "OLIMPÍADA" card's content, by state (first match wins): a purple ring while the
// list loads, the error with "Tentar novamente", "Nenhuma olimpíada disponível." for an
// empty list, otherwise one chip per olympiad in list order. A tap reports the olympiad,
// the chosen one included (the controller then loads its catalogue again). Each chip
// takes the olympiad's accent; its second line joins the area and the question count.

#include "core/models/olympiad.h"
#include "features/screens/simulations/widgets/config/config_choice_chip.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

namespace kelvra {

class ConfigSpinner;
namespace ui {
class FlowLayout;
}

struct ConfigOlympiadValues {
    QList<Olympiad> olympiads;
    std::optional<QString> chosenId;
    bool loading = false;
    std::optional<QString> error;
    std::function<std::optional<qint64>(const QString &)> questionsIn;
};

class ConfigOlympiadSelector : public QWidget {
    Q_OBJECT
public:
    enum class State { loading, error, empty, list };

    explicit ConfigOlympiadSelector(QWidget *parent = nullptr);
    std::function<void(const Olympiad &)> onSelected;
    std::function<void()> onRetry;
    void setValues(const ConfigOlympiadValues &values);

    [[nodiscard]] static State stateFor(const ConfigOlympiadValues &values);
    // "Matemática · 1.234 questões"; empty without area and count.
    [[nodiscard]] static QString subtitleFor(const std::optional<QString> &area, std::optional<qint64> count);
    [[nodiscard]] static ConfigChipStyle chipStyle(const QString &shortName);

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] QList<ConfigChoiceChip *> chips() const { return m_chips; }
    [[nodiscard]] QWidget *retryButton() const { return m_retry; }

private:
    State m_state = State::loading;
    QList<Olympiad> m_olympiads;
    QWidget *m_loading = nullptr;
    QWidget *m_errorRow = nullptr;
    QLabel *m_errorText = nullptr;
    ConfigTappable *m_retry = nullptr;
    QLabel *m_empty = nullptr;
    QWidget *m_chipHost = nullptr;
    ui::FlowLayout *m_flow = nullptr;
    QList<ConfigChoiceChip *> m_chips;
};

} // namespace kelvra
