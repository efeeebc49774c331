#pragma once
// A value from 1 to 10 on a row of ten numbered chips that reads as a bar growing up to
// the value, with the level word of the value in the header. Stateless: it shows the
// value it is given and reports a tap on chip n (also on the selected one); the owner
// stores the value and calls setValue. Each chip is announced as "Peso n — level word",
// with the word "Peso" whatever the title.
//
//   Peso do grupo                               Normal
//   [1][2][3][4][5][6] 7  8  9  10
//   Divide seu tempo disponível…

#include <QColor>
#include <QList>
#include <QWidget>
#include <functional>

class QLabel;

namespace kelvra {

class PlanningChip;
struct PlanningChipPaint;

struct WeightSelectorSpec {
    QString title;
    QString hint;
    QColor accent;
};

class WeightSelector : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMax = 10;

    explicit WeightSelector(WeightSelectorSpec spec, QWidget *parent = nullptr);

    std::function<void(int)> onChanged;

    // The level word of a value: values below 1 read as 1, above 10 as 10.
    [[nodiscard]] static QString hintFor(int value);
    // How chip n paints for a value: selected, filled (n ≤ value) or neither.
    [[nodiscard]] static PlanningChipPaint chipPaint(int n, int value, const QColor &accent);

    void setValue(int value);
    void setAccent(const QColor &accent);
    [[nodiscard]] int value() const { return m_value; }
    [[nodiscard]] PlanningChip *chip(int n) const { return m_chips.value(n - 1); }
    [[nodiscard]] QString levelText() const;

private:
    void refresh();

    WeightSelectorSpec m_spec;
    int m_value = 6;
    QLabel *m_level = nullptr;
    QList<PlanningChip *> m_chips;
};

} // namespace kelvra
