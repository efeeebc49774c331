/*
 * Chooses how a simulation under way is presented and words its source and meta line. The four
 * states are constant rows; of() tests the item's conditions in order and returns a reference to
 * one row, while simOngoingMeta() builds on simItemSource(). Nothing here changes after start-up,
 * so a caller that wants the current state asks again.
 */
#include "features/screens/simulations/widgets/home/sim_ongoing_state.h"

#include "features/screens/simulations/models/simulation_duration_label.h"
#include "features/screens/simulations/widgets/home/sim_home_palette.h"

#include <QStringList>

namespace kelvra {

namespace {

// The texts hold UTF-8 bytes (the ç of "Começa"), so a reader must turn them into a QString with
// fromUtf8.
constexpr OngoingState kWaitingResults{OngoingState::Kind::waitingResults, "Esperando a sala terminar", "Ver espera", 58006,
                                       simhome::LightBlue, false};
constexpr OngoingState kExamRunning{OngoingState::Kind::examRunning, "Prova rolando", "Continuar prova", 57660, simhome::Gold, true};
constexpr OngoingState kStarting{OngoingState::Kind::starting, "Começa em instantes", "Entrar agora", 57824, simhome::ScoreGood, true};
constexpr OngoingState kRoomWaiting{OngoingState::Kind::roomWaiting, "Sala esperando", "Abrir sala", 58326, simhome::LinkPurple, false};

// A key outside these four comes back unchanged and is shown as it is.
QString ongoingEnemArea(const QString &key)
{
    if (key == QLatin1String("ciencias-humanas"))
        return QStringLiteral("Humanas");
    if (key == QLatin1String("ciencias-natureza"))
        return QStringLiteral("Natureza");
    if (key == QLatin1String("linguagens"))
        return QStringLiteral("Linguagens");
    if (key == QLatin1String("matematica"))
        return QStringLiteral("Matemática");
    return key;
}

} // namespace

// The first match wins, so an item waiting for results never shows as running, and whatever passes
// no test falls to the waiting room. The returned row lives as long as the program, so its address
// may be kept.
const OngoingState &OngoingState::of(const SimulationListItem &item)
{
    if (item.isWaitingResults())
        return kWaitingResults;
    if (item.isStartedRoom() || item.isInProgress())
        return kExamRunning;
    if (item.isStartingRoom())
        return kStarting;
    return kRoomWaiting;
}

QString simItemSource(const SimulationListItem &item)
{
    if (!item.isEnem())
        return item.olympiadShortName.value_or(QStringLiteral("Olimpíada"));
    if (!item.discipline)
        return QStringLiteral("ENEM");
    return QStringLiteral("ENEM · ") + ongoingEnemArea(*item.discipline);
}

QString simOngoingMeta(const SimulationListItem &item)
{
    // One question gives "1 questão"; zero takes the plural, "0 questões".
    QStringList parts{simItemSource(item),
                      QString::number(item.totalQuestions) + (item.totalQuestions == 1 ? QStringLiteral(" questão") : QStringLiteral(" questões")),
                      simulationDurationLabel(item.durationSeconds)};
    if (item.mode != SimulationMode::classic)
        parts << SimulationModeExt::label(item.mode);
    return parts.join(QStringLiteral(" · "));
}

} // namespace kelvra
