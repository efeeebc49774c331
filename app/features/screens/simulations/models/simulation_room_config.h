#pragma once
// The description of a simulation about to be created: question source and filters,
// size and time, who may join and how the room looks. An immutable value: the
// configuration controller replaces it through copyWith on every change, the screen
// reads its labels and validity, and create_room receives toRpcJson.

#include "features/screens/simulations/models/enem_day_preset.h"
#include "features/screens/simulations/models/official_exam.h"
#include "features/screens/simulations/models/simulation_mode.h"
#include "features/screens/simulations/models/simulation_type.h"
#include "features/screens/simulations/models/simulation_hash.h"
#include "platform/json/json.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kelvra {

class SimulationRoomConfig {
public:
    // The values to change; an empty one keeps the field. A clear flag wins over a value
    // given for the same field. (The type is not here: it never changes.)
    struct Changes {
        std::optional<QString> olympiadId{};
        std::optional<QString> olympiadName{};
        std::optional<qint64> level{};
        std::optional<qint64> stage{};
        std::optional<QStringList> disciplines{};
        std::optional<QString> language{};
        std::optional<QString> title{};
        std::optional<qint64> questionCount{};
        std::optional<qint64> durationSeconds{};
        std::optional<qint64> year{};
        std::optional<qint64> maxMembers{};
        std::optional<bool> showProgress{};
        std::optional<bool> shuffleAlternatives{};
        std::optional<SimulationMode> mode{};
        std::optional<bool> progressive{};
        std::optional<OfficialExam> exam{};
        std::optional<QString> color{};
        std::optional<QString> icon{};
        std::optional<QString> message{};
        bool clearYear = false;
        bool clearLanguage = false;
        bool clearExam = false;
        bool clearColor = false;
        bool clearIcon = false;
        bool clearDisciplines = false;
    };

    // A new configuration before any mode is applied: 10 questions, 5h30 for ENEM and
    // 30 minutes for olympiads, one place when solo and ten otherwise.
    explicit SimulationRoomConfig(SimulationType type, bool solo = false);

    [[nodiscard]] SimulationRoomConfig copyWith(const Changes &changes) const;

    [[nodiscard]] SimulationType type() const { return m_type; }
    [[nodiscard]] const std::optional<QString> &olympiadId() const { return m_olympiadId; }
    [[nodiscard]] const QString &olympiadName() const { return m_olympiadName; }
    [[nodiscard]] qint64 level() const { return m_level; }
    [[nodiscard]] qint64 stage() const { return m_stage; }
    [[nodiscard]] const QStringList &disciplines() const { return m_disciplines; }
    [[nodiscard]] const std::optional<QString> &language() const { return m_language; }
    [[nodiscard]] const QString &title() const { return m_title; }
    [[nodiscard]] qint64 questionCount() const { return m_questionCount; }
    [[nodiscard]] qint64 durationSeconds() const { return m_durationSeconds; }
    [[nodiscard]] const std::optional<qint64> &year() const { return m_year; }
    [[nodiscard]] qint64 maxMembers() const { return m_maxMembers; }
    [[nodiscard]] bool showProgress() const { return m_showProgress; }
    [[nodiscard]] bool shuffleAlternatives() const { return m_shuffleAlternatives; }
    [[nodiscard]] SimulationMode mode() const { return m_mode; }
    [[nodiscard]] bool progressive() const { return m_progressive; }
    [[nodiscard]] const std::optional<OfficialExam> &exam() const { return m_exam; }
    [[nodiscard]] const std::optional<QString> &color() const { return m_color; }
    [[nodiscard]] const std::optional<QString> &icon() const { return m_icon; }
    [[nodiscard]] const QString &message() const { return m_message; }

    // Title and message lengths count Unicode characters, as the backend does.
    [[nodiscard]] bool isValid() const;
    [[nodiscard]] QString effectiveTitle() const;
    [[nodiscard]] QString autoTitle() const;
    [[nodiscard]] QString durationLabel() const;
    [[nodiscard]] bool hasStyle() const;
    [[nodiscard]] bool hasLanguagens() const;
    [[nodiscard]] EnemDayPreset enemDayPreset() const;
    [[nodiscard]] QString disciplineLabel() const;
    [[nodiscard]] QString yearLabel() const;
    [[nodiscard]] QString stageLabel() const;
    [[nodiscard]] QString levelLabel() const;
    [[nodiscard]] QString summaryLine() const;
    // p_config of create_room: only the keys that apply, always in the same order.
    [[nodiscard]] Json toRpcJson() const;

    // The olympiad's name is only for display and takes no part.
    friend bool operator==(const SimulationRoomConfig &a, const SimulationRoomConfig &b);

private:
    [[nodiscard]] bool isRoom() const { return m_maxMembers != 1; }
    [[nodiscard]] QString countLabel() const;

    SimulationType m_type;
    std::optional<QString> m_olympiadId;
    QString m_olympiadName;
    qint64 m_level = 0;
    qint64 m_stage = 0;
    QStringList m_disciplines;
    std::optional<QString> m_language;
    QString m_title;
    qint64 m_questionCount = 10;
    qint64 m_durationSeconds = 1800;
    std::optional<qint64> m_year;
    qint64 m_maxMembers = 10;
    bool m_showProgress = true;
    bool m_shuffleAlternatives = true;
    SimulationMode m_mode = SimulationMode::classic;
    bool m_progressive = false;
    std::optional<OfficialExam> m_exam;
    std::optional<QString> m_color;
    std::optional<QString> m_icon;
    QString m_message;
};

[[nodiscard]] inline size_t qHash(const SimulationRoomConfig &c, size_t seed = 0)
{
    size_t h = qHashMulti(seed, int(c.type()), sim_hash::optional(c.olympiadId()), c.level(), c.stage(),
                          qHashRange(c.disciplines().cbegin(), c.disciplines().cend()),
                          sim_hash::optional(c.language()), c.title(), c.questionCount(), c.durationSeconds());
    return qHashMulti(h, sim_hash::optional(c.year()), c.maxMembers(), c.showProgress(), c.shuffleAlternatives(),
                      int(c.mode()), c.progressive(), sim_hash::optional(c.exam()), sim_hash::optional(c.color()),
                      sim_hash::optional(c.icon()), c.message());
}

} // namespace kelvra
