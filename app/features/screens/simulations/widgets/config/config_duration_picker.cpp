/*
 * Offers preset durations as chips, plus a last chip that opens a dialog for a custom time. Values
 * enter and leave in seconds, while the dialog counts in whole minutes and converts at its edges.
 * setValues turns the given values into chip states, a note and an optional hint; taps only report
 * through onChanged, and the selection moves when the owner calls setValues again. The custom path
 * is a coroutine that waits for the dialog and may outlive the picker, so it checks for that
 * before touching any member.
 */
#include "features/screens/simulations/widgets/config/config_duration_picker.h"

#include "core/utils/responsive.h"
#include "core/widgets/custom_dialog_button.h"
#include "core/widgets/desktop_dialog.h"
#include "features/screens/simulations/widgets/config/config_slider.h"
#include "features/screens/simulations/widgets/config/config_step_button.h"
#include "features/screens/simulations/widgets/config/config_text.h"
#include "platform/async/async.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_glyph.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kGlyphPencil = 0xE1F9;
constexpr char32_t kDurationGlyphLock = 0xE10B;
constexpr char32_t kGlyphTimer = 0xE1E0;
constexpr qreal kDurationChipText = 13;
constexpr qreal kDurationChipIcon = 14;
constexpr int kDurationChipPadH = ui::space::Px14;
constexpr int kDurationChipPadV = ui::space::Px8;
constexpr int kDurationChipIconGap = ui::space::Px6;
constexpr double kDurationChipDisabledOpacity = 0.4;
constexpr double kDurationChipSuggestedBorder = 0.6;
constexpr double kDurationChipHoverFill = 0.12;
constexpr double kDurationChipHoverBorder = 0.5;
constexpr qreal kDurationNoteText = 12;
constexpr qreal kDialogValueText = 28;
constexpr qreal kDialogRangeText = 12;
constexpr int kDialogWidth = 420;
constexpr qint64 kStepSmall = 1;  // minutes, below an hour
constexpr qint64 kStepLarge = 5;  // minutes, from an hour
constexpr qint64 kStepThreshold = 60;
} // namespace

// Leftover seconds are dropped and minutes after an hour are padded to two digits: 2700 gives
// "45min", 3600 "1h", 3900 "1h05" and 5459 "1h30".
QString simDurationLabel(qint64 seconds)
{
    const qint64 h = seconds / 3600;
    const qint64 m = (seconds % 3600) / 60;
    if (h == 0)
        return QStringLiteral("%1min").arg(m);
    if (m == 0)
        return QStringLiteral("%1h").arg(h);
    return QStringLiteral("%1h%2").arg(h).arg(m, 2, 10, QLatin1Char('0'));
}

// ── one chip ─────────────────────────────────────────────────────────────────
//  ╭──────────────────╮  pill, 14 × 8 padding, optional icon 6 before the label
//  │ ✎  Outro tempo   │
//  ╰──────────────────╯
DurationChip::DurationChip(QWidget *parent) : ConfigTappable(ui::duration::Ms150, parent)
{
    m_text.setStyle(ui::TextStyle{kDurationChipText, ui::FontWeight::Medium});
}

void DurationChip::setState(const DurationChipState &state)
{
    if (state == m_state)
        return;
    // Compared before m_state is overwritten. Selection counts because the bold label is wider;
    // suggested and enabled affect only the painting.
    const bool resized = state.label != m_state.label || state.icon != m_state.icon || state.selected != m_state.selected;
    m_state = state;
    m_text.setStyle(ui::TextStyle{kDurationChipText, state.selected ? ui::FontWeight::Bold : ui::FontWeight::Medium});
    m_text.setText(state.label);
    setAccessibleName(state.label);
    setSelected(state.selected);
    setTapEnabled(state.enabled);
    if (resized)
        updateGeometry();
    update();
}

// Measures the text at a generous width, then adds icon and padding: a label 60.3 wide with an
// icon needs 60.3 + 14 + 6, rounded up to 81, plus 2 × 14, so 109.
QSize DurationChip::sizeHint() const
{
    m_text.layout(1000);
    const qreal icon = m_state.icon ? kDurationChipIcon + kDurationChipIconGap : 0;
    return {int(std::ceil(m_text.naturalWidth() + icon)) + 2 * kDurationChipPadH, int(std::ceil(m_text.height())) + 2 * kDurationChipPadV};
}

void DurationChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so fill, border, icon and text all dim together.
    if (!tapEnabled())
        p.setOpacity(kDurationChipDisabledOpacity);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = box.height() / 2;
    const double sel = selectProgress();
    const double hover = hoverProgress() * (1 - sel);
    QColor fill = ui::blend(ui::color::Hairline, ui::color::Accent.withAlpha(kDurationChipHoverFill), hover);
    fill = ui::blend(fill, ui::color::Accent, sel);
    QColor border = ui::color::Outline;
    // The gold border marks a suggestion that can still be taken. Hover and selection are blended
    // in afterwards and so replace it.
    if (m_state.suggested && tapEnabled() && !m_state.selected)
        border = ui::color::Gold.withAlpha(kDurationChipSuggestedBorder);
    border = ui::blend(border, ui::color::Accent.withAlpha(kDurationChipHoverBorder), hover);
    border = ui::blend(border, ui::color::Accent, sel);
    p.setPen(QPen(border, ui::space::Hairline));
    p.setBrush(fill);
    p.drawRoundedRect(box, radius, radius);

    const QColor ink = !tapEnabled() ? ui::color::TextMuted.color()
                                     : ui::blend(ui::color::TextBody, ui::color::TextPrimary, std::max(sel, hover));
    m_text.layout(width());
    const qreal icon = m_state.icon ? kDurationChipIcon + kDurationChipIconGap : 0;
    // Centres icon and label as one group, using the natural width of the text and not the width
    // it was laid out at.
    qreal x = (width() - m_text.naturalWidth() - icon) / 2;
    if (m_state.icon) {
        ui::IconGlyph{m_state.icon, kDurationChipIcon, ink}.paint(p, QRectF(x, (height() - kDurationChipIcon) / 2, kDurationChipIcon, kDurationChipIcon));
        x += icon;
    }
    m_text.paint(p, QPointF(x, (height() - m_text.height()) / 2), ink);
}

// ── the custom dialog ────────────────────────────────────────────────────────
//   [−]   1h30   [+]
//   ━━━━━━━━●───────
//   De 1h30 a 5h30
CustomDurationDialog::Bounds CustomDurationDialog::boundsFor(qint64 minimumSecs, qint64 maximumSecs)
{
    // The minimum rounds up and the maximum rounds down, so every whole minute between them lies
    // inside the range in seconds: 5430 gives 91 and 19830 gives 330.
    return {(minimumSecs + 59) / 60, maximumSecs / 60};
}

qint64 CustomDurationDialog::stepped(qint64 minutes, int direction, Bounds bounds)
{
    // Going down, the minute below decides the step, so the way down mirrors the way up around an
    // hour: 59 goes to 60 and back to 59, 60 goes to 65 and back to 60.
    const qint64 reference = direction > 0 ? minutes : minutes - 1;
    const qint64 step = reference < kStepThreshold ? kStepSmall : kStepLarge;
    // std::clamp needs its upper limit to be no lower than the lower one. A range of 90 to 100
    // seconds gives the bounds 2 and 1, and the result is then 2.
    return std::clamp(minutes + direction * step, bounds.min, std::max(bounds.min, bounds.max));
}

CustomDurationDialog::CustomDurationDialog(qint64 initialSecs, qint64 minimumSecs, qint64 maximumSecs, QWidget *parent)
    : QWidget(parent), m_bounds(boundsFor(minimumSecs, maximumSecs)), m_minutes(initialSecs / 60)
{
    setObjectName(QStringLiteral("CustomDurationDialog"));
    m_minus = new ConfigStepButton(ConfigStepButton::Kind::Minus);
    m_plus = new ConfigStepButton(ConfigStepButton::Kind::Plus);
    m_value = configLabel(QString(), kDialogValueText, ui::color::TextPrimary, ui::FontWeight::Bold);
    m_value->setAlignment(Qt::AlignCenter);
    m_value->setWordWrap(false);
    m_slider = new ConfigSlider;
    // The range is set before refresh hands the slider its first value.
    m_slider->setRange(double(m_bounds.min), double(m_bounds.max));
    m_slider->onChanged = [this](double v) { setFromSlider(v); };
    auto *range = configLabel(rangeLine(), kDialogRangeText, ui::color::TextMuted);
    range->setAlignment(Qt::AlignCenter);

    auto *row = new QHBoxLayout;
    // Stretches at both ends keep the buttons and the value centred as the text changes width.
    row->addStretch();
    row->addWidget(m_minus);
    row->addSpacing(ui::space::GapLarge);
    row->addWidget(m_value);
    row->addSpacing(ui::space::GapLarge);
    row->addWidget(m_plus);
    row->addStretch();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Gap);
    column->addLayout(row);
    column->addWidget(m_slider);
    column->addWidget(range);
    refresh();
}

QString CustomDurationDialog::rangeLine() const
{
    // Built from the rounded bounds, so it names the limits the buttons use and not the raw
    // seconds.
    return QStringLiteral("De ") + simDurationLabel(m_bounds.min * 60) + QStringLiteral(" a ") + simDurationLabel(m_bounds.max * 60);
}

void CustomDurationDialog::step(int direction)
{
    m_minutes = stepped(m_minutes, direction, m_bounds);
    refresh();
}

void CustomDurationDialog::setFromSlider(double value)
{
    // The slider delivers fractions, so the nearest whole minute is taken: 90.6 becomes 91.
    // Nothing is clamped here; the limits come from the slider's range.
    m_minutes = qint64(std::llround(value));
    refresh();
}

// Brings value text, buttons and slider in line with m_minutes; each change of m_minutes has to be
// followed by a call to it.
void CustomDurationDialog::refresh()
{
    m_value->setText(simDurationLabel(m_minutes * 60));
    m_value->setAccessibleName(m_value->text());
    // At a bound the button is handed an empty function, so there is no further step for it to
    // run. The action is set again on each refresh because every step can reach or leave a bound.
    m_minus->setAction(m_minutes > m_bounds.min ? std::function<void()>([this] { step(-1); }) : std::function<void()>());
    m_plus->setAction(m_minutes < m_bounds.max ? std::function<void()>([this] { step(+1); }) : std::function<void()>());
    m_slider->setValue(double(m_minutes));
}

QCoro::Task<std::optional<qint64>> CustomDurationDialog::pick(QWidget *context, qint64 initialSecs, qint64 minimumSecs,
                                                              qint64 maximumSecs)
{
    // Captures by value, because the builder is moved into the dialog call and must not depend on
    // this function's parameters.
    std::function<QWidget *()> builder = [initialSecs, minimumSecs, maximumSecs]() -> QWidget * {
        auto *body = new CustomDurationDialog(initialSecs, minimumSecs, maximumSecs);
        auto *cancel = new CustomDialogButton(QStringLiteral("Cancelar"), 0, false, false);
        auto *use = new CustomDialogButton(QStringLiteral("Usar esse tempo"), 0, true, false);
        DesktopDialogOptions options;
        options.icon = kGlyphTimer;
        options.accent = ui::color::Accent.color();
        options.title = QStringLiteral("Tempo da prova");
        options.body = body;
        options.actions = {cancel, use};
        options.maxWidth = kDialogWidth;
        options.scrollable = false;
        auto *dialog = new DesktopDialog(options);
        cancel->onPressed = [cancel] { DesktopDialog::close(cancel); };
        // The minutes are read when the button is pressed, so the result is the value on display
        // then, converted back to seconds: 95 minutes return 5700.
        use->onPressed = [use, body] { DesktopDialog::close(use, QVariant::fromValue(body->minutes() * 60)); };
        return dialog;
    };
    const QVariant result = co_await DesktopDialog::show(context, std::move(builder), true);
    // Cancelling closes the dialog without a value, which reaches the caller as nullopt and stays
    // distinct from any chosen time.
    if (!result.isValid())
        co_return std::nullopt;
    co_return result.toLongLong();
}

// ── the picker ───────────────────────────────────────────────────────────────
ConfigDurationPicker::ConfigDurationPicker(QWidget *parent) : QWidget(parent)
{
    // The scale is read once here, so the chip spacing keeps the value it had at construction.
    const Responsive scale(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapSmall);
    auto *rowHost = new QWidget;
    m_row = new ui::FlowLayout(int(std::lround(scale.space(ui::space::GapSmall))), rowHost);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_note = configLabel(QString(), kDurationNoteText, ui::color::TextMuted);
    m_hint = configLabel(QString(), kDurationNoteText, ui::color::Gold, ui::FontWeight::Medium);
    m_hint->setCursor(Qt::PointingHandCursor);
    // A label has no click signal of its own, so the release is caught in eventFilter.
    m_hint->installEventFilter(this);
    m_hint->hide();
    column->addWidget(rowHost);
    column->addWidget(m_note);
    column->addWidget(m_hint);
}

QList<DurationChipState> ConfigDurationPicker::chipsFor(const ConfigDurationValues &v)
{
    QList<DurationChipState> out;
    // A preset shorter than the minimum stays visible but disabled. The suggestion is tested for
    // presence before it is dereferenced.
    for (const qint64 preset : v.presets)
        out.append({simDurationLabel(preset), 0, preset == v.current, v.suggested && preset == *v.suggested, preset >= v.minimum});
    // A current time that is not among the presets belongs to the last chip: with presets of 1h
    // and 2h and a current value of 5400, that chip reads "1h30" and is selected.
    const bool custom = !v.presets.contains(v.current);
    // This chip is enabled even with the lock icon; the refusal happens in pickCustom. It has to
    // stay last, because tapped recognises it by its index.
    out.append({custom ? simDurationLabel(v.current) : QStringLiteral("Outro tempo"), v.customAllowed ? kGlyphPencil : kDurationGlyphLock,
                custom, false, true});
    return out;
}

QString ConfigDurationPicker::minimumNote(const ConfigDurationValues &v)
{
    return QStringLiteral("Pelo menos 1 minuto por questão (") + simDurationLabel(v.minimum) + QStringLiteral(" para essa prova).");
}

std::optional<QString> ConfigDurationPicker::hintFor(const ConfigDurationValues &v)
{
    // There is no hint when the suggested time is already the current one.
    if (!v.suggested || *v.suggested == v.current)
        return std::nullopt;
    return QStringLiteral("Para essa quantidade, ") + simDurationLabel(*v.suggested)
        + QStringLiteral(" costuma bastar. Tocar aqui usa esse tempo.");
}

void ConfigDurationPicker::setValues(const ConfigDurationValues &values)
{
    m_values = values;
    const QList<DurationChipState> states = chipsFor(values);
    // Chips are kept across updates, so a hovered chip stays hovered.
    while (m_chips.size() > states.size())
        delete m_chips.takeLast();
    while (m_chips.size() < states.size()) {
        auto *chip = new DurationChip;
        // The index stays right for the chip's lifetime, since chips are added and removed only at
        // the end. The tap looks the preset up in m_values, so new presets need no new callback.
        const int index = int(m_chips.size());
        chip->onTap = [this, index] { tapped(index); };
        m_row->addWidget(chip);
        m_chips.append(chip);
    }
    for (qsizetype i = 0; i < states.size(); ++i)
        m_chips[i]->setState(states[i]);
    m_note->setText(minimumNote(values));
    const std::optional<QString> hint = hintFor(values);
    m_hint->setText(hint.value_or(QString()));
    m_hint->setVisible(hint.has_value());
    // The chips may have changed in number or width, so the row drops its old arrangement and the
    // parent layout is asked to measure again.
    m_row->invalidate();
    updateGeometry();
}

void ConfigDurationPicker::tapped(int index)
{
    // Any index past the presets is the custom chip. A preset is only reported here; m_values
    // stays as it is until setValues is called.
    if (index < m_values.presets.size()) {
        if (onChanged)
            onChanged(m_values.presets[index]);
        return;
    }
    fireAndForget(pickCustom(), "custom duration");
}

QCoro::Task<> ConfigDurationPicker::pickCustom()
{
    // m_picking keeps a second tap from opening another dialog while one is already being awaited.
    if (!m_values.customAllowed || m_picking)
        co_return;
    const ConfigDurationValues v = m_values;
    // The dialog starts inside the range even if the current time is outside it. The inner max
    // keeps the clamp valid for an inverted range: a minimum of 7200 and a maximum of 3600 start
    // at 7200.
    const qint64 initial = std::clamp(v.current, v.minimum, std::max(v.minimum, v.maximum));
    QPointer<ConfigDurationPicker> self(this);
    m_picking = true;
    const std::optional<qint64> chosen = co_await CustomDurationDialog::pick(this, initial, v.minimum, v.maximum);
    // The picker can be destroyed while the dialog is open. This test has to come before any
    // member access, including the reset of m_picking.
    if (!self)
        co_return;
    // Reset after a cancel as well as after a choice; otherwise the custom chip would never open
    // the dialog again.
    m_picking = false;
    if (chosen && onChanged)
        onChanged(*chosen);
}

bool ConfigDurationPicker::eventFilter(QObject *watched, QEvent *event)
{
    // The release is consumed only when there is a suggestion and a listener; all other events
    // take the default path.
    if (watched == m_hint && event->type() == QEvent::MouseButtonRelease && m_values.suggested && onChanged) {
        onChanged(*m_values.suggested);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kelvra

#include "moc_config_duration_picker.cpp"
