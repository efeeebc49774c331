/*
 * Edits the Pomodoro lengths and the display style in one form and hands the edited copy back
 * through a coroutine. The spin boxes hold the four numbers until choice() reads them, while the
 * style lives in m_style and is replaced at each chip tap, after which refreshChips() marks the
 * chips from it. show() puts the form in the shared sheet frame and waits; save() closes that
 * frame with a TimerSettingsChoice packed in a QVariant. Nothing is stored here, so a close
 * without that value leaves the settings as they were.
 */
#include "features/screens/timer/widgets/timer_settings_sheet.h"

#include "core/db/activity_item.h"
#include "core/widgets/today_buttons.h"
#include "features/screens/timer/widgets/timer_face.h"
#include "features/screens/timer/widgets/timer_page_button.h"
#include "features/screens/timer/widgets/timer_sheet.h"
#include "features/screens/timer/widgets/timer_spin_box.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kTssSettings = 0xE154; // settings

ui::TextBlockView *tssLabel(const QString &text)
{
    return new ui::TextBlockView(text, {13, ui::FontWeight::SemiBold, 0, 1.3}, ui::color::TextBody.color());
}

// The order of this list is the order of the colour chips. refreshChips() finds a chip's preset by
// its index here, so the chips must be built from this same list without skipping an entry.
const QList<std::pair<TimerAccentPreset, QString>> &tssAccents()
{
    static const QList<std::pair<TimerAccentPreset, QString>> list{
        {TimerAccentPreset::automatic, QStringLiteral("Da atividade")}, {TimerAccentPreset::purple, QStringLiteral("Roxo")},
        {TimerAccentPreset::gold, QStringLiteral("Dourado")},           {TimerAccentPreset::cyan, QStringLiteral("Ciano")},
        {TimerAccentPreset::blue, QStringLiteral("Azul")},              {TimerAccentPreset::green, QStringLiteral("Verde")},
        {TimerAccentPreset::pink, QStringLiteral("Rosa")}};
    return list;
}
} // namespace

TimerSettingsSheet::TimerSettingsSheet(TimerSettingsChoice current, QWidget *parent) : QWidget(parent), m_style(current.style)
{
    setAccessibleName(QStringLiteral("Ajustes do timer"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(ui::space::Gap);
    col->addWidget(tssLabel(QStringLiteral("Pomodoro")));
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(ui::space::Gap);
    grid->setVerticalSpacing(ui::space::GapSmall);
    const PomodoroConfig &c = current.pomodoro;
    // The index of each field is fixed by meaning: choice() passes 0 to 3 by position into
    // PomodoroConfig, and field() hands them out by the same numbers.
    m_fields[0] = timerSpinBox(kWorkMin, kWorkMax, c.workMinutes, QStringLiteral(" min"), QStringLiteral("Foco"));
    m_fields[1] = timerSpinBox(kBreakMin, kBreakMax, c.breakMinutes, QStringLiteral(" min"), QStringLiteral("Pausa curta"));
    m_fields[2] = timerSpinBox(kLongMin, kLongMax, c.longBreakMinutes, QStringLiteral(" min"), QStringLiteral("Pausa longa"));
    m_fields[3] = timerSpinBox(kRoundsMin, kRoundsMax, c.longBreakEvery(), QString(), QStringLiteral("Rodadas até a pausa longa"));
    // Two fields share a row, each with its label in the grid row above. Field 3 puts its label in
    // row 2, column 1 and its box in row 3. The label reuses the accessible name, so the two texts
    // cannot differ.
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(tssLabel(m_fields[i]->accessibleName()), (i / 2) * 2, i % 2);
        grid->addWidget(m_fields[i], (i / 2) * 2 + 1, i % 2);
    }
    col->addLayout(grid);

    // The taps below capture this guarded pointer rather than the raw one: it turns null when the
    // sheet is destroyed, and a late tap then does nothing.
    QPointer<TimerSettingsSheet> self(this);
    // Adds a titled row of chips and appends each one to the given list in the order of the items.
    // That order matters, because refreshChips() knows a chip only by its index.
    auto chipRow = [&](const QString &title, QList<TimerPageButton *> &chips, const QList<std::pair<QString, std::function<void()>>> &items) {
        col->addSpacing(ui::space::GapSmall);
        col->addWidget(tssLabel(title));
        auto *row = new QWidget;
        auto *flow = new ui::FlowLayout(ui::space::GapSmall, row);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const auto &[label, tap] : items) {
            auto *chip = new TimerPageButton(label, TimerPageButton::chip, row);
            chip->onPressed = tap;
            flow->addWidget(chip);
            chips << chip;
        }
        col->addWidget(row);
    };
    // A face or direction chip counts as selected when its index equals the enum's integer value,
    // so these two rows have to follow the order of their enums.
    chipRow(QStringLiteral("Mostrador"), m_faceChips,
            {{QStringLiteral("Anel"), [self] { if (self) self->chooseFace(TimerFaceStyle::ring); }},
             {QStringLiteral("Minimalista"), [self] { if (self) self->chooseFace(TimerFaceStyle::minimal); }}});
    chipRow(QStringLiteral("Contagem do Pomodoro"), m_directionChips,
            {{QStringLiteral("Regressiva"), [self] { if (self) self->chooseDirection(PomodoroCountDirection::countDown); }},
             {QStringLiteral("Progressiva"), [self] { if (self) self->chooseDirection(PomodoroCountDirection::countUp); }}});
    QList<std::pair<QString, std::function<void()>>> accents;
    for (const auto &[preset, label] : tssAccents()) {
        const TimerAccentPreset p = preset;
        accents.push_back({label, [self, p] { if (self) self->chooseAccent(p); }});
    }
    chipRow(QStringLiteral("Cor"), m_accentChips, accents);
    // Runs once all three rows exist, so the form opens with the current style marked.
    refreshChips();

    col->addSpacing(ui::space::GapSmall);
    auto *row = new QHBoxLayout;
    row->setSpacing(ui::space::Gap);
    // Closing with the default, empty QVariant is what makes show() answer nullopt.
    auto *cancel = new TodayGhostButton(QStringLiteral("Cancelar"), 0, [self] {
        if (self)
            timerCloseSheet(self);
    });
    cancel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(cancel, 1);
    row->addWidget(new TodayPrimaryButton(QStringLiteral("Salvar"), 0, [self] {
        if (self)
            self->save();
    }, true), 1);
    col->addLayout(row);
}

void TimerSettingsSheet::refreshChips()
{
    for (int i = 0; i < m_faceChips.size(); ++i)
        m_faceChips[i]->setSelected(int(m_style.faceStyle) == i);
    for (int i = 0; i < m_directionChips.size(); ++i)
        m_directionChips[i]->setSelected(int(m_style.pomodoroDirection) == i);
    // The colour function wants an activity and the form is given none, so the first default one
    // serves as the sample. value(0) yields a default-built item if the list is empty instead of
    // reading past its end.
    const ActivityItem study = ActivityItem::defaults().value(0);
    for (int i = 0; i < m_accentChips.size(); ++i) {
        const TimerAccentPreset preset = tssAccents().at(i).first;
        m_accentChips[i]->setChipColor(timerAccentColor(preset, study));
        m_accentChips[i]->setSelected(preset == m_style.accentPreset);
    }
}

void TimerSettingsSheet::chooseFace(TimerFaceStyle face)
{
    // The arguments are accent, face and direction in that order; nullopt stands for a part this
    // tap does not change.
    m_style = m_style.copyWith(std::nullopt, face);
    refreshChips();
}

void TimerSettingsSheet::chooseDirection(PomodoroCountDirection direction)
{
    m_style = m_style.copyWith(std::nullopt, std::nullopt, direction);
    refreshChips();
}

void TimerSettingsSheet::chooseAccent(TimerAccentPreset accent)
{
    m_style = m_style.copyWith(accent);
    refreshChips();
}

// Reads the fields as they are now, together with the style chosen so far. The boxes enforce their
// own ranges, so the numbers lie within the bounds given in the constructor.
TimerSettingsChoice TimerSettingsSheet::choice() const
{
    for (QSpinBox *f : m_fields)
        f->interpretText(); // a value typed but not yet committed counts
    return {PomodoroConfig{m_fields[0]->value(), m_fields[1]->value(), m_fields[2]->value(), m_fields[3]->value()}, m_style};
}

void TimerSettingsSheet::save()
{
    timerCloseSheet(this, QVariant::fromValue(choice()));
}

QCoro::Task<std::optional<TimerSettingsChoice>> TimerSettingsSheet::show(QWidget *context, TimerSettingsChoice current)
{
    TimerSheetOptions o;
    o.maxWidth = 520;
    o.accent = ui::color::Accent.color();
    // The builder keeps its own copy of the settings, so it does not depend on when the frame
    // calls it.
    std::function<QWidget *()> body = [current] { return new TimerSettingsSheet(current); };
    const QVariant v = co_await showTimerSheet(context, std::move(body), kTssSettings, QStringLiteral("Ajustes do timer"), o);
    // Tests for the exact type because value() on an empty variant would return a default-built
    // choice, which the caller could not tell from a saved one.
    if (v.metaType() != QMetaType::fromType<TimerSettingsChoice>())
        co_return std::nullopt;
    co_return v.value<TimerSettingsChoice>();
}

} // namespace kelvra

#include "moc_timer_settings_sheet.cpp"
