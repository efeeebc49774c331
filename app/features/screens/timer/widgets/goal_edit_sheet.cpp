/*
 * Edits a weekly goal in minutes through two spin boxes and hands the result to an asynchronous
 * store function. show() opens the sheet and waits for it; preset chips and the constructor fill
 * the boxes through setMinutes, and saving reads them back through minutes(). A successful save
 * closes the sheet with true and cancelling closes it with false, while a failed save keeps it
 * open with an error so the user can try again.
 */
#include "features/screens/timer/widgets/goal_edit_sheet.h"

#include "core/widgets/today_buttons.h"
#include "features/screens/timer/services/focus_cockpit_service.h"
#include "features/screens/timer/widgets/timer_sheet.h"
#include "features/screens/timer/widgets/timer_spin_box.h"
#include "platform/async/async.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kGoalTarget = 0xE180; // target
// In minutes, and whole hours each, because the chip label divides by 60: 300 reads "5h".
constexpr int kGoalPresets[] = {300, 600, 900, 1200};
} // namespace

GoalEditSheet::GoalEditSheet(int currentMinutes, Store store, QWidget *parent) : QWidget(parent), m_store(std::move(store))
{
    setAccessibleName(QStringLiteral("Meta semanal"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(ui::space::GapLarge);
    col->addWidget(new ui::TextBlockView(QStringLiteral("Quanto tempo de foco você quer somar nesta semana (domingo a sábado)?"),
                                         {14, ui::FontWeight::Regular, 0, 1.4}, ui::color::TextBody.color()));
    auto *presets = new QGridLayout;
    presets->setSpacing(ui::space::GapSmall);
    // The button callbacks hold this guarded pointer, not a bare this, so one that runs after the
    // sheet is gone does nothing.
    QPointer<GoalEditSheet> self(this);
    int i = 0;
    for (int preset : kGoalPresets) {
        auto *chip = new TodayGhostButton(QString::number(preset / 60) + QStringLiteral("h"), 0, [self, preset] {
            if (self)
                self->setMinutes(preset);
        });
        chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        presets->addWidget(chip, 0, i++);
    }
    col->addLayout(presets);
    auto *fields = new QHBoxLayout;
    fields->setSpacing(ui::space::Gap);
    // The hours go up to 10080 / 60 = 168. With the minutes box the fields can reach 168 h 59 min,
    // which minutes() cuts back to 10080.
    m_hours = timerSpinBox(0, kMaxMinutes / 60, 0, QStringLiteral(" h"), QStringLiteral("Horas"));
    m_mins = timerSpinBox(0, 59, 0, QStringLiteral(" min"), QStringLiteral("Minutos"));
    fields->addWidget(m_hours, 1);
    fields->addWidget(m_mins, 1);
    col->addLayout(fields);
    // Has to come after both boxes exist, since setMinutes writes to each of them.
    setMinutes(currentMinutes);
    m_error = new ui::TextBlockView(QString(), {13, ui::FontWeight::Regular, 0, 1.4}, ui::color::Danger.color(), 3);
    m_error->hide();
    col->addWidget(m_error);
    auto *row = new QHBoxLayout;
    row->setSpacing(ui::space::Gap);
    auto *cancel = new TodayGhostButton(QStringLiteral("Cancelar"), 0, [self] {
        if (self)
            timerCloseSheet(self, false);
    });
    cancel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(cancel, 1);
    row->addWidget(new TodayPrimaryButton(QStringLiteral("Salvar meta"), 0, [self] {
        if (self)
            self->save();
    }, true), 1);
    col->addLayout(row);
}

int GoalEditSheet::minutes() const
{
    // May be 0, which is passed to the store like any other value; focusWeekHeadline treats a goal
    // below 1 as no goal.
    return std::min(kMaxMinutes, m_hours->value() * 60 + m_mins->value());
}

// Clamps first, then splits: 620 becomes 10 h and 20 min, and a negative value becomes 0.
void GoalEditSheet::setMinutes(int minutes)
{
    minutes = std::clamp(minutes, 0, kMaxMinutes);
    m_hours->setValue(minutes / 60);
    m_mins->setValue(minutes % 60);
}

QString GoalEditSheet::errorText() const
{
    // isVisible() is also false while a parent is hidden, so the text comes back empty until the
    // sheet itself is on screen.
    return m_error->isVisible() ? m_error->text() : QString();
}

void GoalEditSheet::save()
{
    // A second tap while the store is still working is dropped, so one goal isn't stored twice at
    // once.
    if (!m_saving)
        fireAndForget(doSave(), "weekly goal save");
}

QCoro::Task<> GoalEditSheet::doSave()
{
    QPointer<GoalEditSheet> self(this);
    m_saving = true;
    m_error->hide();
    // A local copy lives in the coroutine, so the function being awaited survives even if the
    // sheet and its m_store are destroyed meanwhile.
    Store store = m_store;
    const bool ok = co_await store(minutes());
    // The sheet may be gone after the wait; no member may be touched before this check.
    if (!self)
        co_return;
    m_saving = false;
    if (ok) {
        timerCloseSheet(this, true);
        co_return;
    }
    m_error->setText(QStringLiteral("Não deu para salvar a meta. Confira a conexão e tente de novo."));
    m_error->show();
}

QCoro::Task<bool> GoalEditSheet::show(QWidget *context, int currentMinutes, Store store)
{
    if (!store)
        store = [](int minutes) { return FocusCockpitService::instance().setGoal(minutes); };
    TimerSheetOptions o;
    o.maxWidth = 460;
    std::function<QWidget *()> body = [currentMinutes, store] { return new GoalEditSheet(currentMinutes, store); };
    const QVariant v = co_await showTimerSheet(context, std::move(body), kGoalTarget, QStringLiteral("Meta semanal"), o);
    // The type is checked as well because toBool() would also convert other kinds of value, such
    // as a non-empty string.
    co_return v.typeId() == QMetaType::Bool && v.toBool();
}

} // namespace kelvra

#include "moc_goal_edit_sheet.cpp"
