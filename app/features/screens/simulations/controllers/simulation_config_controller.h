#pragma once
// The state behind the new-simulation form for one question source: the configuration
// being edited, what the form needs to offer sensible choices (olympiads, the question
// catalogue, per-olympiad counts, official exams), the number of questions the filters
// yield, the limits of count and duration, the mode rules and the ENEM day presets, and
// the creation of the room. Emits changed() after every change; after dispose() nothing
// is emitted.
//
// Nothing is cancelled on the wire, so replies can come back out of order: a catalogue
// for an olympiad no longer chosen, a count from a recount that a newer one superseded
// and an exam list of a load that a newer one replaced are dropped on arrival. The
// recount waits 200 ms after the last filter change on the given timer source.

#include "core/models/olympiad.h"
#include "features/screens/simulations/models/create_room_data.h"
#include "features/screens/simulations/models/enem_question_config.h"
#include "features/screens/simulations/models/official_exam.h"
#include "features/screens/simulations/models/olympiad_question_config.h"
#include "features/screens/simulations/models/simulation_mode.h"
#include "features/screens/simulations/models/simulation_room_config.h"
#include "features/screens/simulations/models/simulation_type.h"
#include "platform/async/async.h"
#include "platform/async/timer_source.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <optional>
#include <type_traits>

namespace kelvra {

class SimulationConfigController : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kRecountDelay{200};
    static constexpr qint64 kMinRoomMembers = 2;
    static constexpr qint64 kMaxRoomMembers = 10;

    SimulationConfigController(SimulationMode mode, SimulationType type, std::optional<QString> rival = std::nullopt,
                               std::optional<bool> soloWish = std::nullopt, TimerSource *timers = nullptr,
                               QObject *parent = nullptr);
    ~SimulationConfigController() override;

    // State.
    [[nodiscard]] const SimulationRoomConfig &config() const { return m_config; }
    [[nodiscard]] bool solo() const { return m_solo; }
    [[nodiscard]] SimulationType type() const { return m_type; }
    [[nodiscard]] const std::optional<QString> &rival() const { return m_rival; }
    [[nodiscard]] const QList<Olympiad> &olympiads() const { return m_olympiads; }
    [[nodiscard]] bool loadingOlympiads() const { return m_loadingOlympiads; }
    [[nodiscard]] const std::optional<QString> &olympiadsError() const { return m_olympiadsError; }
    [[nodiscard]] const std::optional<OlympiadQuestionConfig> &questionConfig() const { return m_questionConfig; }
    [[nodiscard]] bool loadingConfig() const { return m_loadingConfig; }
    [[nodiscard]] const std::optional<EnemQuestionConfig> &enemConfig() const { return m_enemConfig; }
    [[nodiscard]] bool loadingEnem() const { return m_loadingEnem; }
    [[nodiscard]] qint64 availableCount() const { return m_availableCount; }
    [[nodiscard]] bool counting() const { return m_counting; }
    [[nodiscard]] const QHash<QString, qint64> &questionCounts() const { return m_questionCounts; }
    [[nodiscard]] const std::optional<QList<OfficialExam>> &exams() const { return m_exams; }
    [[nodiscard]] bool loadingExams() const { return m_loadingExams; }
    [[nodiscard]] bool creating() const { return m_creating; }
    [[nodiscard]] const std::optional<QString> &createError() const { return m_createError; }
    [[nodiscard]] const std::optional<CreateRoomData> &created() const { return m_created; }
    // A recount is armed and has not started yet.
    [[nodiscard]] bool recountPending() const { return m_recountTimer.isActive(); }

    // Limits, all read from the configuration.
    [[nodiscard]] static QList<qint64> durationPresetsFor(SimulationType type, SimulationMode mode);
    [[nodiscard]] QList<qint64> durationPresets() const { return durationPresetsFor(m_type, m_config.mode()); }
    [[nodiscard]] qint64 minDurationSeconds() const;
    [[nodiscard]] qint64 maxDurationSeconds() const;
    [[nodiscard]] qint64 minQuestionCount() const;
    [[nodiscard]] qint64 maxQuestionCount() const;

    // Derived values.
    [[nodiscard]] SimulationMode mode() const { return m_config.mode(); }
    [[nodiscard]] bool isEnem() const { return m_type == SimulationType::enem; }
    [[nodiscard]] std::optional<qint64> suggestedDurationSeconds() const;
    [[nodiscard]] bool hasInsufficientQuestions() const;
    [[nodiscard]] QString availableCountLabel() const;
    // Newest first.
    [[nodiscard]] QList<qint64> availableYears() const;
    [[nodiscard]] std::optional<QString> titleError() const;
    [[nodiscard]] bool canCreate() const;
    // Why the start button is off, in the student's words; none while it is on or while
    // something it waits for is still loading.
    [[nodiscard]] std::optional<QString> startBlockedReason() const;
    // The olympiad's questions in the bank; 0 for one the bank has none of, none while
    // the counts are unknown.
    [[nodiscard]] std::optional<qint64> questionsIn(const QString &olympiadId) const;
    [[nodiscard]] qint64 snapDuration(qint64 seconds) const;
    [[nodiscard]] qint64 snapDurationFor() const;

    // Commands.
    void setMode(SimulationMode mode);
    void setSolo(bool solo);
    QCoro::Task<> selectOlympiad(Olympiad olympiad);
    QCoro::Task<> retryLoadOlympiads();
    void selectExam(const OfficialExam &exam);
    void updateYear(std::optional<qint64> year);
    void updateStage(qint64 stage);
    void updateLevel(qint64 level);
    void updateLanguage(std::optional<QString> language);
    void toggleDiscipline(const QString &areaKey);
    void applyEnemDay1Preset();
    void applyEnemDay2Preset();
    void applyEnemAllPreset();
    void updateQuestionCount(qint64 count);
    void updateDuration(qint64 seconds);
    void updateMaxMembers(qint64 members);
    void updateTitle(const QString &title);
    void updateMessage(const QString &message);
    void updateIcon(std::optional<QString> icon);
    void updateColor(std::optional<QString> color);
    void updateShuffle(bool on);
    void updateShowProgress(bool on);
    void updateProgressive(bool on);
    QCoro::Task<> createRoom();
    void clearCreateError();
    void dispose();

    // A command bound to this controller for a control to call: bound<&C::updateYear>().
    // It does nothing once the controller is gone; an asynchronous command runs on its own.
    template<auto Command>
    [[nodiscard]] auto bound()
    {
        return [self = QPointer<SimulationConfigController>(this)](auto &&...args) {
            if (!self)
                return;
            using Result = decltype((self.data()->*Command)(std::forward<decltype(args)>(args)...));
            if constexpr (std::is_void_v<Result>)
                (self.data()->*Command)(std::forward<decltype(args)>(args)...);
            else
                fireAndForget((self.data()->*Command)(std::forward<decltype(args)>(args)...), "SimulationConfigController");
        };
    }

Q_SIGNALS:
    void changed();

private:
    void notify();
    void change(const SimulationRoomConfig::Changes &changes) { m_config = m_config.copyWith(changes); }
    void fitDuration();
    void refreshCount();
    QCoro::Task<> runCount();
    QCoro::Task<> loadOlympiads();
    QCoro::Task<> loadOlympiadCounts();
    QCoro::Task<> loadQuestionConfigs(QString olympiadId);
    QCoro::Task<> loadExams();
    QCoro::Task<> loadEnemConfigs();

    TimerSource *m_timers;
    TimerSlot m_recountTimer;
    bool m_disposed = false;
    // Numbers of the latest requests; a reply of an older one is dropped.
    quint64 m_countRequest = 0;
    quint64 m_configRequest = 0;
    quint64 m_examsRequest = 0;

    SimulationType m_type;
    bool m_solo;
    std::optional<QString> m_rival;
    SimulationRoomConfig m_config;
    QList<Olympiad> m_olympiads;
    bool m_loadingOlympiads = true;
    std::optional<QString> m_olympiadsError;
    std::optional<OlympiadQuestionConfig> m_questionConfig;
    bool m_loadingConfig = false;
    std::optional<EnemQuestionConfig> m_enemConfig;
    bool m_loadingEnem = false;
    qint64 m_availableCount = 0;
    bool m_counting = false;
    QHash<QString, qint64> m_questionCounts;
    std::optional<QList<OfficialExam>> m_exams;
    bool m_loadingExams = false;
    bool m_creating = false;
    std::optional<QString> m_createError;
    std::optional<CreateRoomData> m_created;
};

} // namespace kelvra
