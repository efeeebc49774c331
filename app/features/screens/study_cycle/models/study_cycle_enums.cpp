/*
 * Maps the enumerations to wire names, numeric values and labels through constant tables. An
 * enumerator's position is its row number, so the tables must follow the declaration order in the
 * header. Writing and labelling index the table directly, while parsing scans it and returns the
 * row number as the enumerator. Sizes and priorities travel as that position plus one.
 */
#include "features/screens/study_cycle/models/study_cycle_enums.h"

#include <array>

namespace kelvra {

namespace {

struct CycleEnumRow {
    const char *wire;
    const char *label; // UTF-8
};

// Row order is the order of StudyGroupMode; inserting a mode means inserting its row at the same
// place.
constexpr std::array<CycleEnumRow, 3> kGroupModes{
    {{"lista", "Lista"}, {"rodizio", "Rodízio"}, {"planejado", "Planejado"}}};
constexpr std::array<const char *, 5> kPhases{"sem_data", "base", "consolidacao", "reta_final", "vespera"};
// "auto" stands for the enumerator automatic, since auto is a C++ keyword and cannot name one.
constexpr std::array<const char *, 4> kFrequencies{"weekly", "biweekly", "monthly", "auto"};

struct TopicSizeRow {
    const char *shortLabel;
    const char *name; // UTF-8
    const char *hint;
};
constexpr std::array<TopicSizeRow, 4> kTopicSizes{
    {{"P", "Pequeno", "~1h"}, {"M", "Médio", "~2h"}, {"G", "Grande", "~3h"}, {"GG", "Enorme", "~5h"}}};
constexpr std::array<const char *, 3> kTopicPriorities{"Baixa", "Normal", "Alta"};

// Scans for an exact match and casts the row index: "rodizio" is row 1 of kGroupModes, hence
// StudyGroupMode::rodizio, while "Rodizio" matches nothing and takes the fall-back. wireOf lets
// one scan serve both plain strings and structured rows.
template<typename Enum, std::size_t N, typename Wire>
Enum enumFromWire(const std::array<Wire, N> &rows, const QString &wire, Enum fallback, const char *(*wireOf)(const Wire &))
{
    for (std::size_t i = 0; i < N; ++i)
        if (wire == QLatin1String(wireOf(rows[i])))
            return static_cast<Enum>(i);
    return fallback;
}

// Takes a reference to the pointer because enumFromWire passes its rows as const Wire &, and Wire
// is const char * here.
const char *plainWire(const char *const &w)
{
    return w;
}

const char *rowWire(const CycleEnumRow &row)
{
    return row.wire;
}

} // namespace

StudyGroupMode studyGroupModeFromWire(const QString &wire)
{
    return enumFromWire(kGroupModes, wire, StudyGroupMode::planejado, &rowWire);
}

QString studyGroupModeWire(StudyGroupMode mode)
{
    // at() throws if a value outside the enumeration was cast into it.
    return QLatin1String(kGroupModes.at(std::size_t(mode)).wire);
}

QString studyGroupModeLabel(StudyGroupMode mode)
{
    return QString::fromUtf8(kGroupModes.at(std::size_t(mode)).label);
}

StudyPhase studyPhaseFromWire(const QString &wire)
{
    return enumFromWire(kPhases, wire, StudyPhase::semData, &plainWire);
}

QString studyPhaseWire(StudyPhase phase)
{
    return QLatin1String(kPhases.at(std::size_t(phase)));
}

CommitmentFrequency commitmentFrequencyFromWire(const QString &wire)
{
    return enumFromWire(kFrequencies, wire, CommitmentFrequency::weekly, &plainWire);
}

QString commitmentFrequencyWire(CommitmentFrequency frequency)
{
    return QLatin1String(kFrequencies.at(std::size_t(frequency)));
}

TopicSize topicSizeFromValue(int value)
{
    // Values count from 1 and enumerators from 0: 1 gives p and 4 gives gg, while 0 or 5 gives m.
    return value >= 1 && value <= 4 ? static_cast<TopicSize>(value - 1) : TopicSize::m;
}

int topicSizeValue(TopicSize size)
{
    return int(size) + 1;
}

QString topicSizeShortLabel(TopicSize size)
{
    return QLatin1String(kTopicSizes.at(std::size_t(size)).shortLabel);
}

QString topicSizeName(TopicSize size)
{
    // Decoded as UTF-8 because of "Médio"; the short labels and hints are ASCII, so Latin-1 is
    // enough for them.
    return QString::fromUtf8(kTopicSizes.at(std::size_t(size)).name);
}

QString topicSizeTimeHint(TopicSize size)
{
    return QLatin1String(kTopicSizes.at(std::size_t(size)).hint);
}

TopicPriority topicPriorityFromValue(int value)
{
    // The same shift by one: 3 gives high, and 0 or 4 gives normal.
    return value >= 1 && value <= 3 ? static_cast<TopicPriority>(value - 1) : TopicPriority::normal;
}

int topicPriorityValue(TopicPriority priority)
{
    return int(priority) + 1;
}

QString topicPriorityLabel(TopicPriority priority)
{
    return QLatin1String(kTopicPriorities.at(std::size_t(priority)));
}

} // namespace kelvra
