/*
 * Turns an event and a day into the card's urgency line. resolveCalendarUrgency first works out
 * the day distances and whether the event is active, then walks a constant table of rules; the
 * first row of the event's type whose test holds supplies text, colour and weight. The tests
 * capture nothing, so each fits the plain function pointer of its row.
 */
#include "features/screens/calendar/widgets/calendar_urgency.h"

#include "core/utils/counted_word.h"

#include "platform/ui/tokens.h"

#include <array>

namespace kelvra {

namespace {

struct UrgencyFacts {
    int s = 0; // days until the start
    int e = 0; // days until the end
    bool active = false;
};

enum class UrgencyCount { none, untilStart, untilEnd };

struct UrgencyRule {
    CalendarEventType type;
    bool (*holds)(const UrgencyFacts &);
    const char *text; // UTF-8; with a count: the prefix before it
    UrgencyCount count;
    ui::Rgba color;
    bool strong;
};

// Order matters within a type. An active registration with e = 0 takes the first row, e = 5 the
// second, and e = 2 falls to the third; that row tests only active, so placed higher it would hide
// the others. The 9 must match the rows: spare elements would carry a null holds.
constexpr std::array<UrgencyRule, 9> kUrgencyRules{{
    {CalendarEventType::inscricao, [](const UrgencyFacts &f) { return f.active && f.e == 0; },
     "Inscrição encerra hoje", UrgencyCount::none, ui::color::Danger, true},
    {CalendarEventType::inscricao, [](const UrgencyFacts &f) { return f.active && f.e > 3; },
     "Inscrição aberta por mais ", UrgencyCount::untilEnd, ui::color::Success, false},
    {CalendarEventType::inscricao, [](const UrgencyFacts &f) { return f.active; },
     "Inscrição fecha em ", UrgencyCount::untilEnd, ui::color::Warning, false},
    {CalendarEventType::inscricao, [](const UrgencyFacts &f) { return !f.active && f.s >= 1; },
     "Abre em ", UrgencyCount::untilStart, ui::color::Gold, false},
    {CalendarEventType::prova, [](const UrgencyFacts &f) { return f.s == 0; },
     "Prova hoje", UrgencyCount::none, ui::color::Danger, true},
    {CalendarEventType::prova, [](const UrgencyFacts &f) { return f.s >= 1 && f.s <= 7; },
     "Prova em ", UrgencyCount::untilStart, ui::color::Warning, false},
    {CalendarEventType::gabarito, [](const UrgencyFacts &f) { return f.s >= 1 && f.s <= 3; },
     "Gabarito em breve", UrgencyCount::none, ui::color::Gold, false},
    {CalendarEventType::resultado, [](const UrgencyFacts &f) { return f.s >= 1 && f.s <= 5; },
     "Resultado sai em ", UrgencyCount::untilStart, ui::color::Info, false},
    {CalendarEventType::recurso, [](const UrgencyFacts &f) { return f.active; },
     "Prazo de recurso ativo", UrgencyCount::none, ui::color::AccentLight, false},
}};

} // namespace

std::optional<CalendarUrgencyInfo> resolveCalendarUrgency(const CalendarEvent &event, QDate today)
{
    const UrgencyFacts facts{event.daysUntilStart(today), event.daysUntilEnd(today), event.isCurrentlyActive(today)};
    for (const UrgencyRule &rule : kUrgencyRules) {
        if (rule.type != event.type() || !rule.holds(facts))
            continue;
        QString text = QString::fromUtf8(rule.text);
        // The count completes the prefix, so those texts end in a space: an exam with s = 3 gives
        // "Prova em " and then the count 3 in days.
        if (rule.count != UrgencyCount::none)
            text += counted(rule.count == UrgencyCount::untilStart ? facts.s : facts.e, QStringLiteral("dia"), QStringLiteral("dias"));
        return CalendarUrgencyInfo{text, rule.color, rule.strong};
    }
    return std::nullopt;
}

} // namespace kelvra
