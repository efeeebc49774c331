#pragma once
// How long a simulation lasts: one chip per preset, a last chip for another time (the
// custom dialog, or a lock where no custom time is allowed), the minimum note and, when
// a suggestion differs from the current duration, a gold hint that takes it on a tap.
// The panel holds none of the values: its host passes them through setValues and hears
// every choice through onChanged. The same file holds simDurationLabel, the compact
// "1h30" duration text of the whole simulation flow (the room's "1h 30min" form is
// another one).
//
//   [10min] [15min] [20min] … [✎ Outro tempo]
//   Pelo menos 1 minuto por questão (5min para essa prova).
//   Para essa quantidade, 30min costuma bastar. Tocar aqui usa esse tempo.

#include "features/screens/simulations/widgets/config/config_tappable.h"
#include "platform/ui/text_block.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

class QLabel;

namespace kelvra {

class ConfigSlider;
class ConfigStepButton;

namespace ui {
class FlowLayout;
}

// Whole seconds as "45min", "1h" or "1h05"; leftover seconds are dropped.
[[nodiscard]] QString simDurationLabel(qint64 seconds);

struct ConfigDurationValues {
    qint64 current = 0;
    QList<qint64> presets;
    qint64 minimum = 0;
    qint64 maximum = 0;
    bool customAllowed = true;
    std::optional<qint64> suggested;

    friend bool operator==(const ConfigDurationValues &, const ConfigDurationValues &) = default;
};

// What one chip of the row shows.
struct DurationChipState {
    QString label;
    char32_t icon = 0;
    bool selected = false;
    bool suggested = false;
    bool enabled = true;

    friend bool operator==(const DurationChipState &, const DurationChipState &) = default;
};

class DurationChip : public ConfigTappable {
    Q_OBJECT
public:
    explicit DurationChip(QWidget *parent = nullptr);
    void setState(const DurationChipState &state);
    [[nodiscard]] const DurationChipState &state() const { return m_state; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DurationChipState m_state;
    mutable ui::TextBlock m_text; // laid out on demand for the size hint and paint
};

// The body of the "Tempo da prova" dialog: the minutes being chosen, their stepper and
// slider and the range line. The bounds are the minimum rounded up and the maximum
// rounded down to whole minutes.
class CustomDurationDialog : public QWidget {
    Q_OBJECT
public:
    struct Bounds {
        qint64 min = 0; // minutes
        qint64 max = 0;
        friend bool operator==(const Bounds &, const Bounds &) = default;
    };
    [[nodiscard]] static Bounds boundsFor(qint64 minimumSecs, qint64 maximumSecs);
    // One press of minus (-1) or plus (+1): 1 minute below an hour, 5 from there, the
    // reference being the current minutes going up and one less going down.
    [[nodiscard]] static qint64 stepped(qint64 minutes, int direction, Bounds bounds);

    CustomDurationDialog(qint64 initialSecs, qint64 minimumSecs, qint64 maximumSecs, QWidget *parent = nullptr);

    [[nodiscard]] qint64 minutes() const { return m_minutes; }
    [[nodiscard]] Bounds bounds() const { return m_bounds; }
    void step(int direction);
    void setFromSlider(double value);
    [[nodiscard]] QString rangeLine() const;
    [[nodiscard]] ConfigStepButton *minusButton() const { return m_minus; }
    [[nodiscard]] ConfigStepButton *plusButton() const { return m_plus; }
    [[nodiscard]] ConfigSlider *slider() const { return m_slider; }

    // Opens the dialog over the window of context: whole seconds, or none when it was
    // cancelled or dismissed by a tap outside.
    static QCoro::Task<std::optional<qint64>> pick(QWidget *context, qint64 initialSecs, qint64 minimumSecs,
                                                   qint64 maximumSecs);

private:
    void refresh();

    Bounds m_bounds;
    qint64 m_minutes = 0;
    QLabel *m_value = nullptr;
    ConfigStepButton *m_minus = nullptr;
    ConfigStepButton *m_plus = nullptr;
    ConfigSlider *m_slider = nullptr;
};

class ConfigDurationPicker : public QWidget {
    Q_OBJECT
public:
    explicit ConfigDurationPicker(QWidget *parent = nullptr);

    std::function<void(qint64)> onChanged;

    void setValues(const ConfigDurationValues &values);
    [[nodiscard]] const ConfigDurationValues &values() const { return m_values; }

    // The row as the values draw it: the presets, then the custom chip.
    [[nodiscard]] static QList<DurationChipState> chipsFor(const ConfigDurationValues &values);
    [[nodiscard]] static QString minimumNote(const ConfigDurationValues &values);
    // None when there is no suggestion or it is the current duration.
    [[nodiscard]] static std::optional<QString> hintFor(const ConfigDurationValues &values);

    [[nodiscard]] QList<DurationChip *> chips() const { return m_chips; }
    [[nodiscard]] QLabel *hintLabel() const { return m_hint; }
    // The custom flow: the dialog when allowed, the choice reported when one was made.
    QCoro::Task<> pickCustom();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tapped(int index);

    ConfigDurationValues m_values;
    ui::FlowLayout *m_row = nullptr;
    QList<DurationChip *> m_chips;
    QLabel *m_note = nullptr;
    QLabel *m_hint = nullptr;
    bool m_picking = false;
};

} // namespace kelvra
