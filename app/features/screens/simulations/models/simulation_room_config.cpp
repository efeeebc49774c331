/*
 * Holds the choices for a new simulation, checks them, words them for display and turns them into
 * the arguments of the room-creating call. A configuration is changed by copying: copyWith()
 * starts from the current object and lays the given changes over it. Titles, labels and the
 * summary line are computed from the fields on demand, and the payload uses the same effective
 * title that is displayed. isValid() is separate from toRpcJson(), which does not call it, so the
 * caller has to check first.
 */
#include "features/screens/simulations/models/simulation_room_config.h"

#include "core/app/bank_claims.h"
#include "core/utils/code_points.h"
#include "features/screens/simulations/models/enem_areas.h"
#include "features/screens/simulations/models/simulation_duration_label.h"

#include <QSet>

namespace kelvra {

namespace {

// An absent change means "keep", so a plain field can be replaced but not unset; text is emptied
// by passing an empty string.
template<typename T>
void take(T &field, const std::optional<T> &value)
{
    if (value)
        field = *value;
}

// For a field that may itself be absent, an empty change already means "keep", so removal needs
// its own flag. The flag wins when a new value is given as well.
template<typename T>
void takeOptional(std::optional<T> &field, const std::optional<T> &value, bool clear)
{
    if (clear)
        field.reset();
    else if (value)
        field = value;
}

const QString kSummaryDot = QStringLiteral(" · ");

} // namespace

// Starting values by type: 19800 seconds is 5 h 30 min for ENEM and 1800 is 30 min for an
// olympiad. A solo simulation is a room with one place.
SimulationRoomConfig::SimulationRoomConfig(SimulationType type, bool solo)
    : m_type(type)
    , m_durationSeconds(type == SimulationType::enem ? 19800 : 1800)
    , m_maxMembers(solo ? 1 : 10)
{
}

SimulationRoomConfig SimulationRoomConfig::copyWith(const Changes &c) const
{
    // The type has no entry among the changes applied below, so a copy keeps the type it was
    // constructed with.
    SimulationRoomConfig n = *this;
    // No clear flag is consulted for the olympiad: it can be exchanged for another but not
    // removed.
    takeOptional(n.m_olympiadId, c.olympiadId, false);
    take(n.m_olympiadName, c.olympiadName);
    take(n.m_level, c.level);
    take(n.m_stage, c.stage);
    // An empty list means all areas, so clearing widens the selection to everything. It takes
    // precedence over a list given in the same change.
    if (c.clearDisciplines)
        n.m_disciplines.clear();
    else
        take(n.m_disciplines, c.disciplines);
    takeOptional(n.m_language, c.language, c.clearLanguage);
    take(n.m_title, c.title);
    take(n.m_questionCount, c.questionCount);
    take(n.m_durationSeconds, c.durationSeconds);
    takeOptional(n.m_year, c.year, c.clearYear);
    take(n.m_maxMembers, c.maxMembers);
    take(n.m_showProgress, c.showProgress);
    take(n.m_shuffleAlternatives, c.shuffleAlternatives);
    take(n.m_mode, c.mode);
    take(n.m_progressive, c.progressive);
    takeOptional(n.m_exam, c.exam, c.clearExam);
    takeOptional(n.m_color, c.color, c.clearColor);
    takeOptional(n.m_icon, c.icon, c.clearIcon);
    take(n.m_message, c.message);
    return n;
}

bool SimulationRoomConfig::isValid() const
{
    // Lengths are taken after trimming and in code points, so an emoji stored as two UTF-16 units
    // counts once. A blank title is allowed because effectiveTitle() replaces it; "  ab " trims to
    // 2 and fails, "abc" passes.
    const qsizetype titleLength = codePointCount(m_title.trimmed());
    if (titleLength != 0 && (titleLength < 3 || titleLength > 100))
        return false;
    if (codePointCount(m_message.trimmed()) > 140)
        return false;
    if (m_mode == SimulationMode::official && !m_exam)
        return false;
    // ENEM needs no such choice; an olympiad simulation has to name its olympiad, and an empty id
    // counts as none.
    if (m_type == SimulationType::olympiad && (!m_olympiadId || m_olympiadId->isEmpty()))
        return false;
    return true;
}

QString SimulationRoomConfig::effectiveTitle() const
{
    const QString typed = m_title.trimmed();
    return typed.isEmpty() ? autoTitle() : typed;
}

QString SimulationRoomConfig::countLabel() const
{
    return QStringLiteral("%1 %2").arg(m_questionCount).arg(m_questionCount == 1 ? QStringLiteral("questão")
                                                                                  : QStringLiteral("questões"));
}

// The name used when the user typed none. Duel and lightning titles lead with the mode and give
// the length, while the remaining modes outside official also give the question count: an ENEM
// practice with 1 question starts "ENEM · 1 questão · ". Since it is computed on each call, it
// follows later changes to the settings.
QString SimulationRoomConfig::autoTitle() const
{
    QString name;
    if (m_type == SimulationType::enem)
        name = QStringLiteral("ENEM");
    else
        name = m_olympiadName.isEmpty() ? QStringLiteral("Simulado") : m_olympiadName;
    switch (m_mode) {
    case SimulationMode::duel:
        return QStringLiteral("Duelo · ") + name + kSummaryDot + durationLabel();
    case SimulationMode::lightning:
        return QStringLiteral("Relâmpago · ") + name + kSummaryDot + durationLabel();
    case SimulationMode::official:
        // A model exam of the written bank says it is one wherever its title shows.
        if (m_exam && BankClaims::writtenForKelvra())
            return BankClaims::wholeExamLabel() + kSummaryDot + name + QLatin1Char(' ') + m_exam->label();
        // Before an exam is chosen the title falls back to the general exam label. Both branches
        // are wrapped in QString because with Qt's string builder enabled the two sums would have
        // different types and the conditional would not compile.
        return m_exam ? QString(name + QLatin1Char(' ') + m_exam->label()) : QString(name + QStringLiteral(" · ") + BankClaims::wholeExamLabel());
    default:
        return name + kSummaryDot + countLabel() + kSummaryDot + durationLabel();
    }
}

QString SimulationRoomConfig::durationLabel() const
{
    return simulationDurationLabel(m_durationSeconds);
}

bool SimulationRoomConfig::hasStyle() const
{
    // A message of blanks only is no style, matching toRpcJson(), which leaves such a message out.
    return m_color || m_icon || !m_message.trimmed().isEmpty();
}

bool SimulationRoomConfig::hasLanguagens() const
{
    return m_disciplines.contains(QLatin1String(enem_areas::linguagens));
}

EnemDayPreset SimulationRoomConfig::enemDayPreset() const
{
    if (m_disciplines.isEmpty())
        return EnemDayPreset::all;
    // Comparing as sets ignores the order in which the areas were picked. Only an exact match is a
    // day: one area alone, or a day's two areas plus a third, gives none.
    const QSet<QString> chosen(m_disciplines.cbegin(), m_disciplines.cend());
    if (chosen == QSet<QString>{QString::fromLatin1(enem_areas::humanas), QString::fromLatin1(enem_areas::linguagens)})
        return EnemDayPreset::day1;
    if (chosen == QSet<QString>{QString::fromLatin1(enem_areas::natureza), QString::fromLatin1(enem_areas::matematica)})
        return EnemDayPreset::day2;
    return EnemDayPreset::none;
}

QString SimulationRoomConfig::disciplineLabel() const
{
    if (m_disciplines.isEmpty())
        return QStringLiteral("Todas as áreas");
    switch (enemDayPreset()) {
    case EnemDayPreset::day1: return QStringLiteral("Dia 1 (Hum. + Ling.)");
    case EnemDayPreset::day2: return QStringLiteral("Dia 2 (Nat. + Mat.)");
    // Only none gets here, as the empty selection has already returned above.
    default: break;
    }
    if (m_disciplines.size() != 1)
        return QStringLiteral("%1 áreas").arg(m_disciplines.size());
    return enem_areas::label(m_disciplines.front());
}

QString SimulationRoomConfig::yearLabel() const
{
    return m_year ? QString::number(*m_year) : QStringLiteral("Todos");
}

QString SimulationRoomConfig::stageLabel() const
{
    // Zero stands for no filter, here and for the level; stage 2 reads "2ª Fase".
    return m_stage == 0 ? QStringLiteral("Todas") : QStringLiteral("%1ª Fase").arg(m_stage);
}

QString SimulationRoomConfig::levelLabel() const
{
    return m_level == 0 ? QStringLiteral("Todos") : QStringLiteral("N%1").arg(m_level);
}

// Joins only the parts that say something: classic mode, unset filters and a limit of one person
// are left out. A classic ENEM room with 10 questions, both day 1 areas, year 2023 and 10 places
// reads "ENEM · 10 questões · ", the duration, then " · Dia 1 (Hum. + Ling.) · 2023 · até 10
// pessoas".
QString SimulationRoomConfig::summaryLine() const
{
    QStringList parts;
    if (m_mode != SimulationMode::classic)
        parts << SimulationModeExt::label(m_mode);
    if (m_type == SimulationType::enem)
        parts << QStringLiteral("ENEM");
    else if (!m_olympiadName.isEmpty())
        parts << m_olympiadName;
    if (m_mode == SimulationMode::official && m_exam)
        parts << m_exam->label();
    parts << countLabel() << durationLabel();
    // An official simulation is described by its exam label, so the separate filters are not
    // listed for it.
    if (m_mode != SimulationMode::official) {
        if (m_type == SimulationType::olympiad) {
            if (m_level != 0)
                parts << levelLabel();
            if (m_stage != 0)
                parts << stageLabel();
        } else if (!m_disciplines.isEmpty()) {
            parts << disciplineLabel();
        }
        if (m_year)
            parts << yearLabel();
    }
    if (m_maxMembers != 1)
        parts << QStringLiteral("até %1 pessoas").arg(m_maxMembers);
    return parts.join(kSummaryDot);
}

Json SimulationRoomConfig::toRpcJson() const
{
    const bool official = m_mode == SimulationMode::official;
    Json out = Json::object();
    out["simulation_type"] = SimulationTypeExt::wireValue(m_type);
    // The typed title or the generated one, so a blank title field is not sent as blank.
    out["title"] = effectiveTitle();
    out["question_count"] = m_questionCount;
    out["duration_seconds"] = m_durationSeconds;
    out["max_members"] = m_maxMembers;
    out["mode"] = SimulationModeExt::name(m_mode);
    if (isRoom())
        out["show_progress"] = m_showProgress;
    if (isRoom() && !official)
        out["shuffle_alternatives"] = m_shuffleAlternatives;
    // Official and lightning simulations send no question order; the key is left out for them
    // whatever the setting holds.
    if (!official && m_mode != SimulationMode::lightning)
        out["order"] = m_progressive ? "progressive" : "random";
    if (official && m_exam)
        out["exam"] = m_exam->toRpcJson(m_language);
    if (isRoom() && m_color)
        out["color"] = *m_color;
    if (isRoom() && m_icon)
        out["icon"] = *m_icon;
    if (const QString note = m_message.trimmed(); isRoom() && !note.isEmpty())
        out["message"] = note;
    if (m_type == SimulationType::olympiad) {
        // The key is present even without an olympiad, as an explicit null; isValid() rejects that
        // state beforehand.
        out["olympiad_id"] = m_olympiadId ? Json(*m_olympiadId) : Json(nullptr);
        out["level"] = m_level;
        out["stage"] = m_stage;
    } else {
        // Written even when empty, and an empty array stands for all areas.
        Json areas = Json::array();
        for (const QString &key : m_disciplines)
            areas.push_back(key);
        out["disciplines"] = std::move(areas);
        if (m_language && hasLanguagens())
            out["language"] = *m_language;
    }
    if (m_year)
        out["year"] = *m_year;
    return out;
}

bool operator==(const SimulationRoomConfig &a, const SimulationRoomConfig &b)
{
    return a.m_type == b.m_type && a.m_olympiadId == b.m_olympiadId && a.m_level == b.m_level
        && a.m_stage == b.m_stage && a.m_disciplines == b.m_disciplines && a.m_language == b.m_language
        && a.m_title == b.m_title && a.m_questionCount == b.m_questionCount
        && a.m_durationSeconds == b.m_durationSeconds && a.m_year == b.m_year && a.m_maxMembers == b.m_maxMembers
        && a.m_showProgress == b.m_showProgress && a.m_shuffleAlternatives == b.m_shuffleAlternatives
        && a.m_mode == b.m_mode && a.m_progressive == b.m_progressive && a.m_exam == b.m_exam
        && a.m_color == b.m_color && a.m_icon == b.m_icon && a.m_message == b.m_message;
}


} // namespace kelvra
