/*
 * Asks for the length of a stopwatch session and returns it through a coroutine. The preset chips,
 * the button for no target and the confirm button all end in answer(), which closes the frame with
 * an int. show() turns that into an optional, where 0 means that no target was chosen and nullopt
 * that nothing was answered.
 */
#include "features/screens/timer/widgets/timer_target_sheet.h"

#include "core/widgets/today_buttons.h"
#include "features/screens/timer/widgets/timer_sheet.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kTtsTarget = 0xE180; // target
// Keep these at or below kMaxMinutes: answer() would cut a larger one to the cap while its chip
// still showed the full number.
constexpr int kTtsPresets[] = {15, 25, 45, 60, 90, 120};
} // namespace

TimerTargetSheet::TimerTargetSheet(int currentMinutes, QWidget *parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Meta da sessão"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(ui::space::GapLarge);
    col->addWidget(new ui::TextBlockView(QStringLiteral("O cronômetro para sozinho quando a meta chega e a sessão vai para o histórico."),
                                         {14, ui::FontWeight::Regular, 0, 1.4}, ui::color::TextBody.color()));
    QPointer<TimerTargetSheet> self(this);
    auto *presets = new QGridLayout;
    presets->setSpacing(ui::space::GapSmall);
    int i = 0;
    for (int preset : kTtsPresets) {
        auto *chip = new TodayGhostButton(QStringLiteral("%1 min").arg(preset), 0, [self, preset] {
            if (self)
                self->answer(preset);
        });
        chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Three chips to a row: index 4, the 90 minutes, lands in row 1, column 1.
        presets->addWidget(chip, i / 3, i % 3);
        ++i;
    }
    col->addLayout(presets);
    m_minutes = new QSpinBox;
    m_minutes->setRange(1, kMaxMinutes);
    m_minutes->setSuffix(QStringLiteral(" min"));
    m_minutes->setAccessibleName(QStringLiteral("Minutos"));
    // With no current target the field starts at 50; a stored 200 would start at 120.
    m_minutes->setValue(currentMinutes > 0 ? std::min(currentMinutes, kMaxMinutes) : 50);
    m_minutes->setFont(ui::font(ui::TextStyle{15, ui::FontWeight::SemiBold}));
    m_minutes->setStyleSheet(
        QStringLiteral("QSpinBox{background:#2E2E2E;color:white;border:1px solid #3D3D3D;border-radius:10px;padding:8px;}"));
    col->addWidget(m_minutes);
    auto *row = new QHBoxLayout;
    row->setSpacing(ui::space::Gap);
    auto *none = new TodayGhostButton(QStringLiteral("Sem meta"), 0, [self] {
        if (self)
            self->answer(0);
    });
    none->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(none, 1);
    row->addWidget(new TodayPrimaryButton(QStringLiteral("Definir meta"), 0, [self] {
        if (self) {
            // Takes in a number that was typed but not yet committed, before value() is read.
            self->m_minutes->interpretText();
            self->answer(self->m_minutes->value());
        }
    }, true), 1);
    col->addLayout(row);
}

void TimerTargetSheet::answer(int minutes)
{
    // The lower bound is 0, not the field's 1, so that the answer for no target gets through.
    timerCloseSheet(this, std::clamp(minutes, 0, kMaxMinutes));
}

QCoro::Task<std::optional<int>> TimerTargetSheet::show(QWidget *context, int currentMinutes)
{
    TimerSheetOptions o;
    o.maxWidth = 460;
    std::function<QWidget *()> body = [currentMinutes] { return new TimerTargetSheet(currentMinutes); };
    const QVariant v = co_await showTimerSheet(context, std::move(body), kTtsTarget, QStringLiteral("Meta da sessão"), o);
    // toInt() on the empty variant of a dismissal would give 0 and read as a choice of no target,
    // so the type is tested first.
    if (v.typeId() != QMetaType::Int)
        co_return std::nullopt;
    co_return v.toInt();
}

} // namespace kelvra

#include "moc_timer_target_sheet.cpp"
