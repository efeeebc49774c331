#pragma once
// How many questions: the preset chips that lie within the bounds (a single chip 1 when
// none does), then "Ou ajuste:" with a stepper around the current count. The count is
// orange when it is above the maximum (more asked than are available), gold otherwise.
// The host passes the values through setValues and hears each choice through onChanged.
//
//   [5] [10] [15] [20] [30] [40] [45] [50]
//   Ou ajuste:                    [−]  20  [+]

#include "features/screens/simulations/widgets/config/config_tappable.h"

#include <QList>
#include <QWidget>

class QLabel;

namespace kelvra {

class ConfigStepButton;

namespace ui {
class FlowLayout;
}

struct ConfigCountValues {
    qint64 current = 10;
    qint64 minimum = 1;
    qint64 maximum = 50;
    friend bool operator==(const ConfigCountValues &, const ConfigCountValues &) = default;
};

class CountChip : public ConfigTappable {
    Q_OBJECT
public:
    explicit CountChip(QWidget *parent = nullptr);
    void setCount(qint64 count);
    [[nodiscard]] qint64 count() const { return m_count; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_count = 0;
};

class ConfigQuestionCountPicker : public QWidget {
    Q_OBJECT
public:
    explicit ConfigQuestionCountPicker(QWidget *parent = nullptr);

    std::function<void(qint64)> onChanged;

    void setValues(const ConfigCountValues &values);
    [[nodiscard]] const ConfigCountValues &values() const { return m_values; }

    [[nodiscard]] static QList<qint64> presetsFor(qint64 minimum, qint64 maximum);
    [[nodiscard]] static QColor countColor(const ConfigCountValues &values);

    [[nodiscard]] QList<CountChip *> chips() const { return m_chips; }
    [[nodiscard]] ConfigStepButton *minusButton() const { return m_minus; }
    [[nodiscard]] ConfigStepButton *plusButton() const { return m_plus; }
    [[nodiscard]] QLabel *countLabel() const { return m_count; }

private:
    void report(qint64 count);

    ConfigCountValues m_values;
    ui::FlowLayout *m_row = nullptr;
    QList<CountChip *> m_chips;
    ConfigStepButton *m_minus = nullptr;
    ConfigStepButton *m_plus = nullptr;
    QLabel *m_count = nullptr;
};

} // namespace kelvra
