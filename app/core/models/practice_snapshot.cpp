/*
 * Builds the content of the practice tab from statistic lines, maintenance state, calendar events
 * and a given day. The quick starts are constant tables, while the tools are assembled anew on
 * each call because their lines and seals change. For events, one function filters, sorts and cuts
 * the list, and another turns a single event into a display line with its wording and urgency. The
 * day is passed in, so the date rules never read the clock themselves.
 */
#include "core/models/practice_snapshot.h"

#include "core/app/bank_claims.h"

#include <QTime>
#include <algorithm>

namespace kelvra {

namespace {
constexpr char32_t kToolQuestionsGlyph = 0xE05F; // book-open
constexpr char32_t kToolEnemGlyph = 0xE234;      // graduation-cap
constexpr char32_t kToolMockGlyph = 0xE1E0;      // timer
constexpr char32_t kToolCycleGlyph = 0xE529;     // layers
constexpr char32_t kToolFocusGlyph = 0xE180;     // target
constexpr char32_t kToolAiGlyph = 0xE412;        // sparkles
constexpr char32_t kQuickLightningGlyph = 0xE1B4; // zap
constexpr char32_t kQuickOfficialGlyph = 0xE373;  // trophy
constexpr char32_t kQuickDuelGlyph = 0xE2B4;      // swords
// An exclusive bound: a deadline three days away is urgent, one four days away is not.
constexpr int kUrgentDays = 4;

// The start of the day in local time. Deadlines are taken at this fixed moment, so the hour at
// which the tab is opened does not change order or urgency.
QDateTime practiceMidnight(QDate day)
{
    return QDateTime(day, QTime(0, 0));
}
} // namespace

// Both variants are built on the first call, and the bank's claim is read on each call to choose
// between them. Either way the reference points to a static list and stays valid.
const QList<PracticeQuickStart> &practiceQuickStarts()
{
    // Only the texts of the second card vary. Building both lists here keeps the routes, colours
    // and order of the two variants identical.
    const auto startsWith = [](const QString &wholeName, const QString &wholeLine) {
        return QList<PracticeQuickStart>{
            {QStringLiteral("Relâmpago"), QStringLiteral("Simulado curto, contra o relógio"), kQuickLightningGlyph, 0xFFE8A93A,
             QStringLiteral("/simulations/config?solo=true&mode=lightning")},
            {wholeName, wholeLine, kQuickOfficialGlyph, 0xFF6B9BF2, QStringLiteral("/simulations/config?solo=true&mode=official")},
            {QStringLiteral("Duelo"), QStringLiteral("Você contra um amigo"), kQuickDuelGlyph, 0xFFE57399,
             QStringLiteral("/simulations/config?mode=duel")},
            {QStringLiteral("Simulado ENEM"), QStringLiteral("Por área, cronometrado"), kToolEnemGlyph, 0xFF4FC3D9,
             QStringLiteral("/simulations/config?solo=true&type=enem")},
        };
    };
    static const QList<PracticeQuickStart> real = startsWith(QStringLiteral("Prova oficial"), QStringLiteral("Uma prova inteira, do jeito que caiu"));
    static const QList<PracticeQuickStart> model = startsWith(QStringLiteral("Prova modelo"), QStringLiteral("Uma prova inteira, no formato oficial"));
    return BankClaims::writtenForKelvra() ? model : real;
}

QList<PracticeTool> practiceTools(const PracticeStatLines &lines, const std::function<bool(MaintenanceFeature)> &isFeatureDown,
                                  bool aiAllowed)
{
    // The callback is tested before it is called because an empty std::function throws when
    // invoked; without a callback no tool is sealed.
    const auto seal = [&](MaintenanceFeature f) -> std::optional<QString> {
        if (isFeatureDown && isFeatureDown(f))
            return QString::fromUtf8(kPracticeSeal);
        return std::nullopt;
    };
    // The ENEM row has no statistic line of its own and shares the questions feature, so one
    // outage seals both rows. The bank's claim decides only the descriptions of the first two
    // rows.
    QList<PracticeTool> tools{
        {QStringLiteral("questions"), QStringLiteral("Banco de questões"),
         BankClaims::writtenForKelvra() ? QStringLiteral("Questões inéditas no estilo da OBMEP, OBA, OBI e mais.")
                                        : QStringLiteral("Milhares de questões reais: OBMEP, OBA, OBI e mais."),
         kToolQuestionsGlyph, 0xFF6B9BF2,
         QStringLiteral("/questions"), lines.questions, seal(MaintenanceFeature::questions)},
        {QStringLiteral("enem"), QStringLiteral("ENEM"),
         BankClaims::writtenForKelvra() ? QStringLiteral("Questões no estilo do ENEM por área, com resolução.")
                                        : QStringLiteral("Provas anteriores por área, com resolução."),
         kToolEnemGlyph, 0xFF4FC3D9, QStringLiteral("/enem"), std::nullopt, seal(MaintenanceFeature::questions)},
        {QStringLiteral("simulations"), QStringLiteral("Simulados"),
         QStringLiteral("Cronometrado, sozinho ou com a turma. Nota na hora."), kToolMockGlyph, 0xFFE8A93A,
         QStringLiteral("/simulations"), lines.simulations, seal(MaintenanceFeature::simulations)},
        {QStringLiteral("study-cycle"), QStringLiteral("Ciclo de Estudos"),
         QStringLiteral("Matérias, pesos e tempo livre. Ele monta o seu plano."), kToolCycleGlyph, 0xFF66BB6A,
         QStringLiteral("/ciclo-de-estudos"), lines.studyCycle, seal(MaintenanceFeature::studyCycle)},
        {QStringLiteral("timer"), QStringLiteral("Modo Foco"), QStringLiteral("Pomodoro com histórico. Sem distração, sem desculpa."),
         kToolFocusGlyph, 0xFFA585E6, QStringLiteral("/timer"), lines.focus, seal(MaintenanceFeature::timer)},
    };
    // Appended after the fixed rows, so their positions are the same with or without it.
    if (aiAllowed)
        tools.append(PracticeTool{QStringLiteral("ai"), QStringLiteral("Kelvra AI"), QStringLiteral("Tira dúvida, explica questão e monta simulado."),
                      kToolAiGlyph, 0xFFB57FD4, QStringLiteral("/ai-chat"), std::nullopt, std::nullopt});
    return tools;
}

QList<CalendarEvent> practiceUpcoming(const QList<CalendarEvent> &events, QDate today)
{
    QList<CalendarEvent> kept;
    // The test is on the last day, so an event that began earlier and ends today is still kept.
    for (const CalendarEvent &e : events)
        if (e.endDay() >= today && !e.isForSchoolStaff())
            kept.append(e);
    // One moment serves all comparisons, which keeps the sort order consistent.
    const QDateTime at = practiceMidnight(today);
    // Stable, so events with equal deadlines keep the order in which they came.
    std::stable_sort(kept.begin(), kept.end(),
                     [&at](const CalendarEvent &a, const CalendarEvent &b) { return a.deadline(at) < b.deadline(at); });
    // The cut must follow the sort; before it, the first six received would survive instead of the
    // six nearest.
    if (kept.size() > kPracticeMaxEvents)
        kept.erase(kept.begin() + kPracticeMaxEvents, kept.end());
    return kept;
}

// Counts calendar days, not hours. With today the 10th, a start on the 11th gives "começa amanhã"
// and one on the 15th "começa em 5 dias".
QString practiceWhen(const CalendarEvent &event, QDate today)
{
    // Only a start after today counts as coming; an event that starts today is already described
    // by its end.
    if (event.startDay() > today) {
        const qint64 n = today.daysTo(event.startDay());
        return n == 1 ? QStringLiteral("começa amanhã") : QStringLiteral("começa em %1 dias").arg(n);
    }
    const qint64 n = today.daysTo(event.endDay());
    // Also catches an end day already past, which practiceUpcoming filters out beforehand.
    if (n < 1)
        return QStringLiteral("termina hoje");
    return n == 1 ? QStringLiteral("termina amanhã") : QStringLiteral("termina em %1 dias").arg(n);
}

// The deadline is reduced to its date before counting, so its time of day has no effect. A
// deadline already past gives a negative count and is urgent too.
bool practiceUrgent(const CalendarEvent &event, QDate today)
{
    return today.daysTo(event.deadline(practiceMidnight(today)).date()) < kUrgentDays;
}

TodayEvent practiceEventLine(const CalendarEvent &event, QDate today)
{
    TodayEvent line;
    line.title = event.title();
    line.whenLabel = practiceWhen(event, today);
    line.urgent = practiceUrgent(event, today);
    // An event without an olympiad keeps both fields at their defaults, and an empty slug is not
    // copied, so the label can be present without the slug.
    if (event.olympiad()) {
        line.olympiadLabel = event.olympiad()->shortName;
        if (!event.olympiad()->slug.isEmpty())
            line.olympiadSlug = event.olympiad()->slug;
    }
    return line;
}

} // namespace kelvra
