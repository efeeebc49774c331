/*
 * Turns a current count and its bounds into preset chips, a minus/plus stepper and a coloured
 * number, refreshed together by setValues. Chip taps and steps meet in report, which just forwards
 * to onChanged; the number shown stays put until the host answers with new values. The bounds act
 * on what is offered: presets outside them are left out and a step button at its limit gets an
 * empty action. A current count out of range is still shown as it is.
 */
#include "features/screens/simulations/widgets/config/config_question_count_picker.h"

#include "core/utils/responsive.h"
#include "features/screens/simulations/widgets/config/config_step_button.h"
#include "features/screens/simulations/widgets/config/config_text.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <array>
#include <cmath>

namespace kelvra {

namespace {
// Kept in ascending order, because presetsFor filters without sorting and the chips follow that
// order.
constexpr std::array<qint64, 9> kCountPresets{5, 10, 15, 20, 30, 40, 45, 50, 90};
constexpr qreal kCountChipText = 14;
constexpr int kCountChipMinWidth = 48;
constexpr int kCountChipHeight = 36;
constexpr double kCountHoverFill = 0.12;
constexpr double kCountHoverBorder = 0.5;
constexpr qreal kCountValueText = 22;
constexpr qreal kCountAdjustText = 13;
constexpr int kCountValueWidth = 56;
constexpr ui::Rgba kCountDarkInk{0xFF1A1A1A};
} // namespace

// ── one chip ──  ╭────╮ a rounded box, gold when chosen
//                │ 20 │
//                ╰────╯
CountChip::CountChip(QWidget *parent) : ConfigTappable(ui::duration::Ms150, parent) {}

// The width depends on the digits, so a new count needs a new layout as well as a repaint.
void CountChip::setCount(qint64 count)
{
    if (count == m_count)
        return;
    m_count = count;
    setAccessibleName(QString::number(count));
    updateGeometry();
    update();
}

QSize CountChip::sizeHint() const
{
    // Measured in bold even though an unselected chip is drawn semi-bold, so selecting a chip
    // doesn't change its width.
    const QFontMetrics fm(ui::font(ui::TextStyle{kCountChipText, ui::FontWeight::Bold}));
    return {std::max(kCountChipMinWidth, fm.horizontalAdvance(QString::number(m_count)) + 2 * ui::space::Px16), kCountChipHeight};
}

void CountChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double sel = selectProgress();
    // Hover fades out as the selection fades in: with full hover, a selection progress of 0.25
    // leaves 0.75 and a finished one leaves 0, so a chosen chip shows no hover.
    const double hover = hoverProgress() * (1 - sel);
    QColor fill = ui::blend(ui::color::Hairline, ui::color::Gold.withAlpha(kCountHoverFill), hover);
    fill = ui::blend(fill, ui::color::Gold, sel);
    QColor border = ui::blend(ui::color::Outline, ui::color::Gold.withAlpha(kCountHoverBorder), hover);
    border = ui::blend(border, ui::color::Gold, sel);
    p.setPen(QPen(border, ui::space::Hairline));
    p.setBrush(fill);
    // A stroke is centred on its path; the half-unit inset keeps a thin border from being cut at
    // the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Px10, ui::radius::Px10);
    // The weight switches at once with the selected flag, while the colours follow the animated
    // progress.
    p.setFont(ui::font(ui::TextStyle{kCountChipText, isSelected() ? ui::FontWeight::Bold : ui::FontWeight::SemiBold}));
    p.setPen(ui::blend(ui::color::TextBody, kCountDarkInk, sel));
    p.drawText(rect(), Qt::AlignCenter, QString::number(m_count));
}

// ── the picker ───────────────────────────────────────────────────────────────
ConfigQuestionCountPicker::ConfigQuestionCountPicker(QWidget *parent) : QWidget(parent)
{
    const Responsive scale(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Gap);
    auto *rowHost = new QWidget;
    m_row = new ui::FlowLayout(int(std::lround(scale.space(ui::space::GapSmall))), rowHost);
    m_row->setContentsMargins(0, 0, 0, 0);
    column->addWidget(rowHost);

    m_minus = new ConfigStepButton(ConfigStepButton::Kind::Minus);
    m_plus = new ConfigStepButton(ConfigStepButton::Kind::Plus);
    m_count = configLabel(QString(), kCountValueText, ui::color::Gold, ui::FontWeight::Bold);
    // One line and a minimum width keep the step buttons in place while the number gains or loses
    // a digit.
    m_count->setWordWrap(false);
    m_count->setAlignment(Qt::AlignCenter);
    m_count->setMinimumWidth(kCountValueWidth);
    auto *adjust = new QHBoxLayout;
    adjust->setSpacing(ui::space::GapSmall);
    adjust->addWidget(configLabel(QStringLiteral("Ou ajuste:"), kCountAdjustText, ui::color::TextBody));
    adjust->addStretch();
    adjust->addWidget(m_minus);
    adjust->addWidget(m_count);
    adjust->addWidget(m_plus);
    column->addLayout(adjust);
    // Applies the defaults, 10 within 1 to 50, which gives eight chips: 90 is above the maximum.
    setValues(m_values);
}

// Both bounds are inclusive. 1 to 20 gives 5, 10, 15 and 20; 1 to 4 holds no preset and gives the
// single 1, so the row is never empty.
QList<qint64> ConfigQuestionCountPicker::presetsFor(qint64 minimum, qint64 maximum)
{
    QList<qint64> out;
    for (const qint64 v : kCountPresets) {
        if (v >= minimum && v <= maximum)
            out.append(v);
    }
    if (out.isEmpty())
        out.append(1);
    return out;
}

// A count equal to the maximum stays gold; 51 of 50 turns orange. The minimum plays no part.
QColor ConfigQuestionCountPicker::countColor(const ConfigCountValues &values)
{
    return values.current > values.maximum ? ui::color::Warning.color() : ui::color::Gold.color();
}

void ConfigQuestionCountPicker::setValues(const ConfigCountValues &values)
{
    m_values = values;
    const QList<qint64> presets = presetsFor(values.minimum, values.maximum);
    while (m_chips.size() > presets.size())
        delete m_chips.takeLast();
    while (m_chips.size() < presets.size()) {
        auto *chip = new CountChip;
        // The count is read from the chip at the tap, because a reused chip may stand for another
        // preset after a refresh.
        chip->onTap = [this, chip] { report(chip->count()); };
        m_row->addWidget(chip);
        m_chips.append(chip);
    }
    for (qsizetype i = 0; i < presets.size(); ++i) {
        m_chips[i]->setCount(presets[i]);
        m_chips[i]->setSelected(presets[i] == values.current);
    }
    const qint64 current = values.current;
    // Each action holds the count of this refresh, so both must be renewed whenever the count
    // changes. With 10 in 1 to 50 they report 9 and 11; with 60 of 50 plus has no action and minus
    // reports 59.
    m_minus->setAction(values.minimum < current ? std::function<void()>([this, current] { report(current - 1); })
                                                : std::function<void()>());
    m_plus->setAction(current < values.maximum ? std::function<void()>([this, current] { report(current + 1); })
                                               : std::function<void()>());
    m_count->setText(QString::number(current));
    m_count->setAccessibleName(m_count->text());
    setConfigLabelColor(m_count, countColor(values));
    m_row->invalidate();
    updateGeometry();
}

void ConfigQuestionCountPicker::report(qint64 count)
{
    if (onChanged)
        onChanged(count);
}

} // namespace kelvra

#include "moc_config_question_count_picker.cpp"
