/*
 * Builds the row once in the constructor; setValues() then rewrites the text and rebinds both
 * buttons for the numbers it is given. The stepper stores no number of its own: a press only
 * reports the neighbouring value through onChanged, and the display moves when the host calls
 * setValues() again.
 */
#include "features/screens/simulations/widgets/lobby/room_edit_stepper.h"

#include "features/screens/simulations/widgets/config/config_step_button.h"
#include "features/screens/simulations/widgets/config/config_text.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kelvra {

namespace {
constexpr int kStepperValueWidth = 110;
constexpr qreal kStepperText = 15;
} // namespace

RoomEditStepper::RoomEditStepper(QWidget *parent) : QWidget(parent)
{
    m_minus = new ConfigStepButton(ConfigStepButton::Kind::Minus);
    m_plus = new ConfigStepButton(ConfigStepButton::Kind::Plus);
    m_value = configLabel(QString(), kStepperText, ui::color::TextPrimary, ui::FontWeight::Bold);
    m_value->setWordWrap(false);
    m_value->setAlignment(Qt::AlignCenter);
    m_value->setFixedWidth(kStepperValueWidth);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::GapSmall);
    row->addWidget(m_minus);
    row->addWidget(m_value);
    row->addWidget(m_plus);
    row->addStretch();
}

void RoomEditStepper::setValues(const RoomEditStepperValues &v)
{
    m_value->setText(QStringLiteral("%1 %2").arg(v.value).arg(v.value == 1 ? v.singular : v.plural));
    m_value->setAccessibleName(m_value->text());
    const qint64 value = v.value;
    // next is fixed when setValues() runs, so two presses without a new setValues() report the
    // same number. onChanged is read at the press, so the host may assign it later.
    const auto report = [this](qint64 next) {
        return [this, next] {
            if (onChanged)
                onChanged(next);
        };
    };
    // At a bound the button gets an empty function. With value 1, min 1 and max 5, minus has no
    // action and plus reports 2.
    m_minus->setAction(value > v.min ? std::function<void()>(report(value - 1)) : std::function<void()>());
    m_plus->setAction(value < v.max ? std::function<void()>(report(value + 1)) : std::function<void()>());
}

QString RoomEditStepper::text() const
{
    return m_value->text();
}

} // namespace kelvra

#include "moc_room_edit_stepper.cpp"
