#pragma once
// The edit sheet's stepper: minus, the value and its unit centred in a fixed 110 px
// box, plus. Minus works only above the minimum, plus only below the maximum; each
// press moves the value by exactly 1.

#include <QWidget>
#include <functional>

class QLabel;

namespace kelvra {

class ConfigStepButton;

struct RoomEditStepperValues {
    qint64 value = 0;
    qint64 min = 0;
    qint64 max = 0;
    QString singular; // the unit when the value is 1
    QString plural;
};

class RoomEditStepper : public QWidget {
    Q_OBJECT
public:
    explicit RoomEditStepper(QWidget *parent = nullptr);

    std::function<void(qint64)> onChanged;

    void setValues(const RoomEditStepperValues &values);
    [[nodiscard]] QString text() const;
    [[nodiscard]] ConfigStepButton *minusButton() const { return m_minus; }
    [[nodiscard]] ConfigStepButton *plusButton() const { return m_plus; }

private:
    ConfigStepButton *m_minus = nullptr;
    ConfigStepButton *m_plus = nullptr;
    QLabel *m_value = nullptr;
};

} // namespace kelvra
