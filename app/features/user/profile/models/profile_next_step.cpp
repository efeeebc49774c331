/*
 * Chooses the one next-step card of a profile and fills in its texts, icon, colour and route.
 * decide() walks down a fixed list of conditions and returns at the first that holds, so the order
 * of its blocks is the order of priority, and a later block can count on the earlier ones having
 * failed. Absent missions, streak, breakdown or achievements simply skip their block. The last
 * block has no condition, so a card comes back in each case. The small helpers turn a slice or an
 * emblem category into a route and phrase what is left to do.
 */
#include "features/user/profile/models/profile_next_step.h"

#include "core/utils/counted_word.h"

#include <QUrl>
#include <cmath>

namespace kelvra {

namespace {
// These code points lie in Unicode's private use area, so they show as icons only in a font that
// defines them.
constexpr char32_t kGiftGlyph = 0xE0E1;
constexpr char32_t kRocketGlyph = 0xE286;
constexpr char32_t kFlameGlyph = 0xE0D2;
constexpr char32_t kTargetGlyph = 0xE180;
constexpr char32_t kMedalStepGlyph = 0xE36F;
constexpr char32_t kTimerGlyph = 0xE1E0;
constexpr char32_t kTrendingGlyph = 0xE191;

// The colours are written as 0xAARRGGBB with full alpha; nextStep() passes them to fromRgba, which
// keeps the alpha byte.
constexpr QRgb kClaimColor = 0xFFECC855;
constexpr QRgb kPurpleStep = 0xFF8B45A3;
constexpr QRgb kStreakRiskColor = 0xFFFF9600;
constexpr QRgb kStreakLostColor = 0xFF808080;
constexpr QRgb kWeakSpotColor = 0xFFFFA726;
constexpr QRgb kKeepGoingColor = 0xFF4CAF50;

const QString kQuestionsRoute = QStringLiteral("/questions");

ProfileNextStep nextStep(NextStepKind kind, const char *label, QString title, QString body, const char *action,
                         char32_t icon, QRgb color, std::optional<QString> route)
{
    // The members are filled by position, so this list must follow the declaration order of
    // ProfileNextStep. The last one, missionCode, starts empty and is set by the claim step
    // afterwards.
    return {kind,          QString::fromUtf8(label),   std::move(title),       std::move(body),
            QString::fromUtf8(action), ui::IconRef{icon}, QColor::fromRgba(color), std::move(route),
            std::nullopt};
}

// Ids come from the backend; encoded, one cannot add query parameters or path segments.
QString questionsFor(const char *parameter, const QString &id)
{
    // For the parameter "olympiad" and the id "a&b" this gives "/questions?olympiad=a%26b", so the
    // id remains a single value.
    return kQuestionsRoute + QLatin1Char('?') + QLatin1String(parameter) + QLatin1Char('=') +
           QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QString weakSpotRoute(const PerformanceSlice &slice)
{
    // A slice without an id cannot be filtered on and opens the plain question list; the enem page
    // needs no id.
    switch (slice.kind) {
    case PerformanceKind::olympiad:
        return slice.id ? questionsFor("olympiad", *slice.id) : kQuestionsRoute;
    case PerformanceKind::enem:
        return QStringLiteral("/enem");
    case PerformanceKind::subject:
        return slice.id ? questionsFor("subject", *slice.id) : kQuestionsRoute;
    }
    return kQuestionsRoute;
}

QString nearEmblemRoute(AchievementCategory category)
{
    switch (category) {
    case AchievementCategory::focus:
    case AchievementCategory::rest:
    case AchievementCategory::pomodoro:
    case AchievementCategory::tag:
        return QStringLiteral("/timer");
    case AchievementCategory::simulation:
        return QStringLiteral("/simulations");
    case AchievementCategory::cycle:
        return QStringLiteral("/ciclo-de-estudos");
    // Categories not named above, such as questions, streak and level, lead to the question list.
    default:
        return kQuestionsRoute;
    }
}

bool isNearUnlock(const Achievement &a)
{
    // Progress is compared on a scale of 0 to 1, and exactly 0.75 counts as near. Emblems with a
    // requirement below 1 are left out, having no count to work toward.
    return a.requirementValue >= 1 && a.progressPercent() >= 0.75;
}
} // namespace

namespace {

// "Falta 1 questão.", "Faltam 3 questões.": the verb and the word agree with the count.
QString emblemLeftPhrase(qint64 left, const QString &one, const QString &many)
{
    return (left == 1 ? QStringLiteral("Falta ") : QStringLiteral("Faltam ")) + counted(left, one, many) + QLatin1Char('.');
}

} // namespace

QString nearEmblemLeftPhrase(const Achievement &a)
{
    // Progress beyond the requirement counts as nothing left. With 17 of 20 done, left is 3 and a
    // questions emblem reads "Faltam 3 questões."
    const qint64 left = std::max<qint64>(0, a.requirementValue - a.progressValue);
    switch (a.category) {
    case AchievementCategory::rest:
        return emblemLeftPhrase(left, QStringLiteral("pausa"), QStringLiteral("pausas"));
    case AchievementCategory::pomodoro:
        return emblemLeftPhrase(left, QStringLiteral("ciclo de pomodoro"), QStringLiteral("ciclos de pomodoro"));
    case AchievementCategory::streak:
        return left == 1 ? QStringLiteral("Falta 1 dia seguido.") : QStringLiteral("Faltam %1 dias seguidos.").arg(left);
    case AchievementCategory::level:
        // The level text names no number, whatever left is.
        return QStringLiteral("Falta subir de nível.");
    case AchievementCategory::questions:
        return emblemLeftPhrase(left, QStringLiteral("questão"), QStringLiteral("questões"));
    case AchievementCategory::precision:
        return emblemLeftPhrase(left, QStringLiteral("acerto"), QStringLiteral("acertos"));
    case AchievementCategory::simulation:
        return left == 1 ? QStringLiteral("Falta 1 simulado.") : QStringLiteral("Faltam %1 simulados.").arg(left);
    // The other categories have no unit word here, so their phrase does without a count.
    default:
        return QStringLiteral("Falta pouco.");
    }
}

// As an example, take 40 XP, no answered questions, no focus time, and no missions, streak,
// breakdown or achievements. The XP rules out the start card, the absent parts skip their blocks,
// and the focus card is returned.
ProfileNextStep ProfileNextStep::decide(const std::optional<PerformanceBreakdown> &breakdown,
                                        const ProfileShowcase &showcase)
{
    // A completed mission with an unclaimed reward outranks everything else. The first one in list
    // order is taken, so others wait until it is claimed.
    if (showcase.missions)
        for (const WeeklyMission &m : showcase.missions->missions)
            if (m.isCompleted && !m.isClaimed) {
                ProfileNextStep step = nextStep(
                    NextStepKind::claim, "RECOMPENSA PARADA", QStringLiteral("Você concluiu \"%1\"").arg(m.title),
                    QStringLiteral("São +%1 XP esperando você resgatar.").arg(m.xpReward), "Resgatar", kGiftGlyph,
                    kClaimColor, std::nullopt);
                // This is the one step without a route, so the code set here is what identifies
                // its target.
                step.missionCode = m.code;
                return step;
            }

    // Absent stats count as zero, which lets both the start card and the focus card appear for a
    // showcase without stats.
    const qint64 questions = showcase.stats ? showcase.stats->questions : 0;
    const qint64 focusSeconds = showcase.stats ? showcase.stats->focusSeconds : 0;
    // Both values must be zero: a user who has XP but no answered questions is past the start
    // card.
    if (questions == 0 && showcase.identity.xp == 0)
        return nextStep(NextStepKind::start, "COMEÇO", QStringLiteral("Sua primeira questão"),
                        QStringLiteral("Escolha uma olimpíada e responda uma. Leva 2 minutos."), "Escolher olimpíada",
                        kRocketGlyph, kPurpleStep, kQuestionsRoute);

    if (const std::optional<ShowcaseStreak> &streak = showcase.streak) {
        // A live streak already studied today matches neither branch and falls through to the weak
        // spot.
        if (streak->isAlive() && !streak->studiedToday()) {
            const qint64 days = streak->display();
            return nextStep(NextStepKind::streak, "OFENSIVA EM RISCO",
                            QStringLiteral("Sua sequência de %1 %2 para hoje")
                                .arg(days)
                                .arg(days == 1 ? QStringLiteral("dia") : QStringLiteral("dias")),
                            QStringLiteral("Uma questão certa já segura a ofensiva."), "Responder uma", kFlameGlyph,
                            kStreakRiskColor, kQuestionsRoute);
        }
        // A streak that is no longer alive but still holds a count above 0 has been lost; with a
        // count of 0 there was nothing to lose and no card is shown.
        if (!streak->isAlive() && streak->current > 0)
            return nextStep(NextStepKind::streak, "OFENSIVA ZERADA",
                            QStringLiteral("Sua sequência acabou, dá pra começar outra hoje"),
                            QStringLiteral("Uma questão certa já liga o primeiro dia."), "Responder uma", kFlameGlyph,
                            kStreakLostColor, kQuestionsRoute);
    }

    // A hidden breakdown is skipped, as is one without a weakest slice. The accuracy is rounded to
    // a whole percent, so 62.5 is shown as 63%.
    if (breakdown && breakdown->visible)
        if (const std::optional<PerformanceSlice> weak = breakdown->weakest())
            return nextStep(NextStepKind::weakSpot, "PONTO FRACO", weak->name,
                            QStringLiteral("%1% de acerto em %2 questões. Dá pra subir isso.")
                                .arg(std::lround(weak->accuracyPct))
                                .arg(weak->totalAttempts),
                            "Treinar agora", kTargetGlyph, kWeakSpotColor, weakSpotRoute(*weak));

    // The list is taken in its given order and the first emblem that qualifies wins, even if a
    // later one is closer.
    if (showcase.achievements)
        for (const Achievement &a : showcase.achievements->near)
            if (isNearUnlock(a))
                return nextStep(NextStepKind::nearEmblem, "EMBLEMA QUASE SAINDO", a.name,
                                QStringLiteral("%1 de %2. ").arg(a.progressValue).arg(a.requirementValue) +
                                    nearEmblemLeftPhrase(a),
                                "Buscar agora", kMedalStepGlyph, tierColor(a.tier).rgba(), nearEmblemRoute(a.category));

    if (focusSeconds == 0)
        return nextStep(NextStepKind::focus, "AINDA NÃO TESTOU", QStringLiteral("25 minutos de foco"),
                        QStringLiteral("Sem celular, sem aba aberta. Só você e a prova."), "Abrir cronômetro",
                        kTimerGlyph, kPurpleStep, QStringLiteral("/timer"));

    const std::optional<ProfilePulse> pulse = showcase.pulse();
    // With a best week of 900 XP and 650 so far, toBeat is 250 and the card names both 250 and
    // 900. Once the week draws level, toBeat is 0 and the record wording takes over.
    const qint64 toBeat = pulse ? pulse->xpToBeatBestWeek() : 0;
    const qint64 best = pulse ? pulse->bestWeekXp : 0;
    return nextStep(NextStepKind::keepGoing, "EM DIA",
                    toBeat < 1 ? QStringLiteral("Semana recorde em andamento")
                               : QStringLiteral("Faltam %1 XP pro seu recorde").arg(toBeat),
                    toBeat < 1 ? QStringLiteral("Continue e ela fecha como a sua melhor.")
                               : QStringLiteral("Sua melhor semana foi %1 XP.").arg(best),
                    "Continuar", kTrendingGlyph, kKeepGoingColor, kQuestionsRoute);
}

} // namespace kelvra
