/*
 * Holds the form for a new simulation room and decides when the room can be created. Commands
 * change m_config, adjust the values that depend on the change and call notify(). The constructor
 * starts either the ENEM catalogue load or the olympiad loads; choosing an olympiad then loads its
 * catalogue. Filter changes go through refreshCount() and runCount(), whose m_availableCount feeds
 * canCreate() and the label. Counts, olympiad catalogues and exams carry request numbers so that a
 * late reply is dropped, and createRoom() sends a copy of the form.
 */
#include "features/screens/simulations/controllers/simulation_config_controller.h"

#include "core/utils/study_day.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "platform/async/clock.h"

#include <algorithm>

namespace kelvra {

namespace {

const QString kLinguagens = QStringLiteral("linguagens");

// Needs a non-empty list in ascending order: the first preset not below the wish wins, so 3000
// gives 3600. A wish above them all gets the longest one, so 20000 in the ENEM list gives 19800.
qint64 firstPresetReaching(const QList<qint64> &presets, qint64 seconds)
{
    for (qint64 preset : presets) {
        if (preset >= seconds)
            return preset;
    }
    return presets.last();
}

} // namespace

// m_config is built from m_solo, so m_solo has to be declared before it in the class. A wish to
// play solo is dropped for a duel, which needs two members.
SimulationConfigController::SimulationConfigController(SimulationMode mode, SimulationType type, std::optional<QString> rival,
                                                       std::optional<bool> soloWish, TimerSource *timers, QObject *parent)
    : QObject(parent)
    , m_timers(timers ? timers : &TimerSource::system())
    , m_type(type)
    , m_solo(soloWish.value_or(false) && mode != SimulationMode::duel)
    , m_rival(std::move(rival))
    , m_config(type, m_solo)
{
    if (mode != SimulationMode::classic)
        setMode(mode);
    // ENEM has no olympiad to choose, so only its own catalogue is loaded; the other type needs
    // the list and the question counts.
    if (type == SimulationType::olympiad) {
        fireAndForget(loadOlympiads(), "SimulationConfigController.loadOlympiads");
        fireAndForget(loadOlympiadCounts(), "SimulationConfigController.loadOlympiadCounts");
    } else {
        fireAndForget(loadEnemConfigs(), "SimulationConfigController.loadEnemConfigs");
    }
}

SimulationConfigController::~SimulationConfigController() = default;

// ---- limits

QList<qint64> SimulationConfigController::durationPresetsFor(SimulationType type, SimulationMode mode)
{
    if (mode == SimulationMode::lightning)
        return {600, 900};
    QList<qint64> presets{600, 900, 1200, 1800, 2700, 3600, 5400, 7200, 10800, 14400};
    if (type == SimulationType::enem)
        presets << 16200 << 18000 << 19800;
    return presets;
}

qint64 SimulationConfigController::minDurationSeconds() const
{
    // One minute per question, but at least five minutes: 3 questions give 300 s, 45 give 2700 s.
    return std::max<qint64>(300, 60 * m_config.questionCount());
}

qint64 SimulationConfigController::maxDurationSeconds() const
{
    return isEnem() ? 19800 : 14400;
}

qint64 SimulationConfigController::minQuestionCount() const
{
    return mode() == SimulationMode::lightning ? 5 : 1;
}

qint64 SimulationConfigController::maxQuestionCount() const
{
    if (mode() == SimulationMode::lightning)
        return 10;
    return isEnem() ? 90 : 50;
}

// ---- derived values

std::optional<qint64> SimulationConfigController::suggestedDurationSeconds() const
{
    if (isEnem() || mode() == SimulationMode::lightning)
        return std::nullopt;
    // Three minutes per question, rounded up to a preset: 10 questions give 1800 s as it is, 25
    // give 4500 s and so 5400 s.
    return snapDuration(180 * m_config.questionCount());
}

bool SimulationConfigController::hasInsufficientQuestions() const
{
    // True for 8 available of 10 wanted. Zero is left out, since it has its own label and its own
    // reason in startBlockedReason(), and nothing is claimed while a catalogue is loading.
    return !m_loadingConfig && !m_loadingEnem && m_availableCount > 0 && m_availableCount < m_config.questionCount();
}

QString SimulationConfigController::availableCountLabel() const
{
    static const QString checking = QStringLiteral("Verificando...");
    if (isEnem()) {
        if (m_loadingEnem || m_counting)
            return checking;
    } else {
        // Without a catalogue there is nothing to count against, so the label stays empty; this
        // test comes before the loading one and also covers the first load of a chosen olympiad.
        if (!m_questionConfig)
            return {};
        if (m_loadingConfig || m_counting)
            return checking;
    }
    if (m_availableCount == 0)
        return QStringLiteral("Nenhuma questão com esses filtros");
    if (m_availableCount >= m_config.questionCount())
        return QStringLiteral("%1 questões disponíveis").arg(m_availableCount);
    return QStringLiteral("%1 disponíveis (menos que o solicitado)").arg(m_availableCount);
}

QList<qint64> SimulationConfigController::availableYears() const
{
    if (isEnem() && m_enemConfig)
        return m_enemConfig->availableYears();
    // A catalogue with no year or a single one offers no real choice, so the list below is used
    // instead: every year from the current study day's down to 2005, newest first.
    if (m_questionConfig && m_questionConfig->years.size() > 1)
        return m_questionConfig->years;
    QList<qint64> years;
    for (qint64 year = StudyDay::today().year(); year >= 2005; --year)
        years << year;
    return years;
}

std::optional<QString> SimulationConfigController::titleError() const
{
    // Counted in code points after trimming, so an emoji outside the basic plane is one character
    // and not two UTF-16 units. Blank is allowed: only 1, 2 or more than 100 characters are
    // errors.
    const qsizetype length = m_config.title().trimmed().toUcs4().size();
    if (length == 0)
        return std::nullopt;
    if (length < 3)
        return QStringLiteral("Mínimo 3 caracteres, ou deixa em branco");
    if (length > 100)
        return QStringLiteral("Máximo 100 caracteres");
    return std::nullopt;
}

bool SimulationConfigController::canCreate() const
{
    if (!m_config.isValid() || m_creating)
        return false;
    // An official exam brings its own questions, so the filtered count does not matter there; the
    // other modes need at least one available question.
    if (mode() == SimulationMode::official)
        return m_config.exam().has_value();
    return m_availableCount > 0;
}

std::optional<qint64> SimulationConfigController::questionsIn(const QString &olympiadId) const
{
    // The counts list only olympiads with questions; an empty list is an unknown one.
    if (m_questionCounts.isEmpty())
        return std::nullopt;
    // Once counts are known, an olympiad absent from them has 0 questions.
    return m_questionCounts.value(olympiadId, 0);
}

// The first matching reason wins, so a missing olympiad is told before a bad title. No text does
// not mean the start is allowed: it is also the answer while a load or count is running.
std::optional<QString> SimulationConfigController::startBlockedReason() const
{
    if (m_creating || canCreate())
        return std::nullopt;
    const QString name = m_config.olympiadName().isEmpty() ? QStringLiteral("Essa olimpíada") : m_config.olympiadName();
    if (!isEnem()) {
        const std::optional<QString> id = m_config.olympiadId();
        if (!id || id->isEmpty())
            return QStringLiteral("Escolha uma olimpíada para começar.");
        // An unknown count is nullopt, which does not equal 0, so an olympiad is not reported as
        // empty before the counts have arrived.
        if (questionsIn(*id) == 0)
            return name + QStringLiteral(" ainda não tem questões no banco. Escolha outra olimpíada.");
    }
    if (titleError())
        return QStringLiteral("Confira o título acima.");
    if (mode() == SimulationMode::official) {
        // Silent while the exams are loading or have not been fetched, so that a list not yet
        // there is not taken for an empty one.
        if (m_config.exam() || m_loadingExams || !m_exams)
            return std::nullopt;
        if (m_exams->isEmpty())
            return (isEnem() ? QStringLiteral("O ENEM") : name) + QStringLiteral(" ainda não tem prova oficial no banco.");
        return QStringLiteral("Escolha uma prova acima para começar.");
    }
    if (m_loadingConfig || m_loadingEnem || m_counting)
        return std::nullopt;
    if (m_availableCount == 0)
        return QStringLiteral("Nenhuma questão com esses filtros. Mude os filtros para começar.");
    return std::nullopt;
}

qint64 SimulationConfigController::snapDuration(qint64 seconds) const
{
    // The minimum is applied before rounding, so the preset fits the question count: 0 seconds
    // with 50 questions becomes 3000 and then 3600.
    return firstPresetReaching(durationPresets(), std::max(seconds, minDurationSeconds()));
}

qint64 SimulationConfigController::snapDurationFor() const
{
    // A duel's own presets: the current mode may still be lightning, whose two short
    // presets would cut the duel to 15 minutes.
    return firstPresetReaching(durationPresetsFor(m_type, SimulationMode::duel), std::max<qint64>({1200, 600, 300}));
}

// ---- commands

void SimulationConfigController::setMode(SimulationMode mode)
{
    // A duel needs an opponent, so choosing it ends solo; the switch and the member fixes below
    // then see the new value.
    if (mode == SimulationMode::duel && m_solo)
        m_solo = false;
    switch (mode) {
    case SimulationMode::classic:
    case SimulationMode::weekly:
    case SimulationMode::practice: {
        // Weekly and practice are stored as classic. Solo forces one member; otherwise a count of
        // 2 or more is kept, and a smaller one, left from solo, opens the room to the maximum.
        qint64 members = m_config.maxMembers();
        if (m_solo)
            members = 1;
        else if (members < 2)
            members = kMaxRoomMembers;
        change({.maxMembers = members, .mode = SimulationMode::classic, .clearExam = true});
        fitDuration();
        break;
    }
    case SimulationMode::official:
        // The exam is cleared before loading, so canCreate() is false until one is selected from
        // the new list.
        change({.mode = SimulationMode::official, .clearExam = true});
        fireAndForget(loadExams(), "SimulationConfigController.loadExams");
        break;
    case SimulationMode::duel:
        change({.questionCount = 10, .durationSeconds = snapDurationFor(), .maxMembers = 2, .mode = SimulationMode::duel,
                .clearExam = true});
        break;
    case SimulationMode::lightning: {
        // The count is brought into 5 to 10 and then picks the time: 7 questions get 600 s, 8 get
        // 900 s, and 30 become 10 with 900 s.
        const qint64 count = std::clamp<qint64>(m_config.questionCount(), 5, 10);
        change({.questionCount = count, .durationSeconds = count > 7 ? 900 : 600, .mode = SimulationMode::lightning,
                .progressive = true, .clearExam = true});
        break;
    }
    }
    // Official and lightning do not set the member count above, so a value of 1 left from solo is
    // raised to 2 here, and a solo room is put back to 1 whatever the mode.
    if (!m_solo && m_config.mode() != SimulationMode::duel && m_config.maxMembers() < 2)
        change({.maxMembers = 2});
    if (m_solo)
        change({.maxMembers = 1});
    notify();
}

void SimulationConfigController::setSolo(bool solo)
{
    if (solo == m_solo)
        return;
    m_solo = solo;
    // A duel cannot have a single member, so going solo turns it into classic. Leaving solo opens
    // the room to the maximum instead of restoring an earlier member count.
    if (solo && m_config.mode() == SimulationMode::duel)
        change({.mode = SimulationMode::classic});
    const qint64 members = solo ? 1 : (m_config.mode() == SimulationMode::duel ? 2 : kMaxRoomMembers);
    change({.maxMembers = members});
    notify();
}

QCoro::Task<> SimulationConfigController::selectOlympiad(Olympiad olympiad)
{
    const QString id = olympiad.id;
    // The new id must be in m_config before the catalogue load below, which drops its reply if the
    // two ids differ. Level, stage, year and exam belong to the previous olympiad and are reset
    // with it.
    change({.olympiadId = id, .olympiadName = olympiad.shortName, .level = 0, .stage = 0, .clearYear = true,
            .clearExam = true});
    m_questionConfig.reset();
    m_availableCount = 0;
    // A count still out was asked for the previous olympiad.
    ++m_countRequest;
    // The superseded count returns without touching this flag, so it has to be lowered here or the
    // label would keep saying it is checking.
    m_counting = false;
    notify();
    if (m_config.mode() == SimulationMode::official)
        fireAndForget(loadExams(), "SimulationConfigController.loadExams");
    co_await loadQuestionConfigs(id);
}

QCoro::Task<> SimulationConfigController::retryLoadOlympiads()
{
    m_loadingOlympiads = true;
    m_olympiadsError.reset();
    notify();
    co_await loadOlympiads();
}

void SimulationConfigController::selectExam(const OfficialExam &exam)
{
    // The exam sets the question count and the duration too, overriding what the form held,
    // without the limits or presets of the other modes.
    change({.questionCount = exam.questionCount, .durationSeconds = exam.durationSeconds, .exam = exam});
    notify();
}

void SimulationConfigController::updateYear(std::optional<qint64> year)
{
    // An absent year is passed as an explicit clear; the language, icon and color setters do the
    // same.
    change({.year = year, .clearYear = !year.has_value()});
    refreshCount();
    notify();
}

void SimulationConfigController::updateStage(qint64 stage)
{
    change({.stage = stage});
    refreshCount();
    notify();
}

void SimulationConfigController::updateLevel(qint64 level)
{
    change({.level = level});
    refreshCount();
    notify();
}

void SimulationConfigController::updateLanguage(std::optional<QString> language)
{
    change({.language = language, .clearLanguage = !language.has_value()});
    refreshCount();
    notify();
}

void SimulationConfigController::toggleDiscipline(const QString &areaKey)
{
    QStringList areas = m_config.disciplines();
    if (areas.contains(areaKey))
        areas.removeAll(areaKey);
    else
        areas << areaKey;
    // The language belongs to the kLinguagens area only, so it is cleared whenever that area is
    // not among the chosen ones, including when it has just been removed.
    change({.disciplines = areas, .clearLanguage = !areas.contains(kLinguagens)});
    refreshCount();
    notify();
}

void SimulationConfigController::applyEnemDay1Preset()
{
    // 90 questions and 19800 s are the upper limits for ENEM. The language is kept, because
    // kLinguagens is one of the two areas.
    change({.disciplines = QStringList{QStringLiteral("ciencias-humanas"), kLinguagens}, .questionCount = 90,
            .durationSeconds = 19800});
    refreshCount();
    notify();
}

void SimulationConfigController::applyEnemDay2Preset()
{
    // Neither area is kLinguagens, so a language chosen earlier is cleared.
    change({.disciplines = QStringList{QStringLiteral("ciencias-natureza"), QStringLiteral("matematica")}, .questionCount = 90,
            .durationSeconds = 19800, .clearLanguage = true});
    refreshCount();
    notify();
}

void SimulationConfigController::applyEnemAllPreset()
{
    // Clearing the areas lifts the filter; question count and duration stay as they were.
    change({.clearLanguage = true, .clearDisciplines = true});
    refreshCount();
    notify();
}

void SimulationConfigController::updateQuestionCount(qint64 count)
{
    // Clamped first, because the minimum duration is worked out from the stored count. In classic
    // mode, going from 10 to 45 questions at 1800 s raises the minimum to 2700 s, and
    // fitDuration() moves the duration there.
    change({.questionCount = std::clamp(count, minQuestionCount(), maxQuestionCount())});
    fitDuration();
    notify();
}

void SimulationConfigController::updateDuration(qint64 seconds)
{
    change({.durationSeconds = seconds});
    notify();
}

void SimulationConfigController::updateMaxMembers(qint64 members)
{
    change({.maxMembers = std::clamp(members, kMinRoomMembers, kMaxRoomMembers)});
    notify();
}

void SimulationConfigController::updateTitle(const QString &title)
{
    change({.title = title});
    notify();
}

void SimulationConfigController::updateMessage(const QString &message)
{
    change({.message = message});
    notify();
}

void SimulationConfigController::updateIcon(std::optional<QString> icon)
{
    change({.icon = icon, .clearIcon = !icon.has_value()});
    notify();
}

void SimulationConfigController::updateColor(std::optional<QString> color)
{
    change({.color = color, .clearColor = !color.has_value()});
    notify();
}

void SimulationConfigController::updateShuffle(bool on)
{
    change({.shuffleAlternatives = on});
    notify();
}

void SimulationConfigController::updateShowProgress(bool on)
{
    change({.showProgress = on});
    notify();
}

void SimulationConfigController::updateProgressive(bool on)
{
    change({.progressive = on});
    notify();
}

QCoro::Task<> SimulationConfigController::createRoom()
{
    // canCreate() is also false while m_creating is set, so a second call during the request does
    // nothing.
    if (!canCreate())
        co_return;
    m_creating = true;
    m_createError.reset();
    m_created.reset();
    notify();

    QPointer<SimulationConfigController> self(this);
    // Copied before the wait, so edits made meanwhile affect neither the request nor the member
    // test below.
    const SimulationRoomConfig config = m_config;
    const std::optional<QString> rival = m_rival;
    try {
        const SimulationResult<CreateRoomData> result = co_await SimulationService::instance().createRoom(config);
        if (!self)
            co_return;
        if (result.isSuccess() && result.data) {
            // A solo room has no place for the rival, so no invitation is sent. The reply to an
            // invitation is ignored: a refused one still leaves the room created.
            if (rival && config.maxMembers() != 1) {
                const QString roomId = result.data->roomId;
                const QStringList invitees{*rival};
                (void)co_await SimulationService::instance().inviteToRoom(roomId, invitees);
                if (!self)
                    co_return;
            }
            // Set only after the invitation has been answered, so whoever reads the created room
            // finds that step done.
            m_created = *result.data;
        } else {
            m_createError = result.error.value_or(QStringLiteral("unknown"));
        }
    } catch (...) {
        // The busy flag is lowered before the exception goes on to the caller; otherwise
        // canCreate() would stay false. If the controller is gone, only the rethrow remains.
        if (self) {
            m_creating = false;
            notify();
        }
        throw;
    }
    m_creating = false;
    notify();
}

void SimulationConfigController::clearCreateError()
{
    if (!m_createError)
        return;
    m_createError.reset();
    notify();
}

void SimulationConfigController::dispose()
{
    // Cancelling stops a recount that is still pending. Replies that arrive later may still update
    // members, but notify() no longer emits.
    m_recountTimer.cancel();
    m_disposed = true;
}

// ---- rules

void SimulationConfigController::notify()
{
    if (!m_disposed)
        Q_EMIT changed();
}

void SimulationConfigController::fitDuration()
{
    // A duration already long enough is never shortened.
    if (m_config.durationSeconds() < minDurationSeconds())
        change({.durationSeconds = snapDuration(0)});
}

void SimulationConfigController::refreshCount()
{
    // A count still out is superseded from now on, even before the new one starts.
    ++m_countRequest;
    // The filters are read when the timer fires, not now, so the count uses the form as it stands
    // then.
    m_recountTimer.start(*m_timers, kRecountDelay,
                         [this] { fireAndForget(runCount(), "SimulationConfigController.recount"); });
}

QCoro::Task<> SimulationConfigController::runCount()
{
    // Takes a number of its own: a reply is accepted only if no filter change, olympiad choice or
    // newer count has raised it since.
    const quint64 request = ++m_countRequest;
    m_counting = true;
    notify();
    if (isEnem()) {
        // ENEM is counted from the loaded catalogue without a wait, so no reply can be late and no
        // check is needed. Before the catalogue is there, the old count stays.
        if (m_enemConfig)
            m_availableCount = m_enemConfig->countLocal(m_config.disciplines(), m_config.year());
    } else if (m_config.olympiadId()) {
        QPointer<SimulationConfigController> self(this);
        const QString olympiadId = *m_config.olympiadId();
        const qint64 level = m_config.level();
        const qint64 stage = m_config.stage();
        const std::optional<qint64> year = m_config.year();
        const qint64 count = co_await SimulationService::instance().countAvailableQuestions(level, olympiadId, stage, year);
        // A superseded count leaves m_counting raised on purpose: the newer count lowers it when
        // it ends.
        if (!self || request != m_countRequest)
            co_return;
        m_availableCount = count;
    }
    m_counting = false;
    notify();
}

// ---- loads

QCoro::Task<> SimulationConfigController::loadOlympiads()
{
    QPointer<SimulationConfigController> self(this);
    std::optional<QList<Olympiad>> list;
    try {
        list = co_await OlympiadsService::instance().getStudyList();
    } catch (...) {
        list.reset();
    }
    if (!self)
        co_return;
    // A failed load keeps the list already held and only sets the error text.
    if (list) {
        m_olympiads = *list;
        m_olympiadsError.reset();
    } else {
        m_olympiadsError = QStringLiteral("Erro ao carregar olimpíadas");
    }
    m_loadingOlympiads = false;
    notify();
}

QCoro::Task<> SimulationConfigController::loadOlympiadCounts()
{
    QPointer<SimulationConfigController> self(this);
    QHash<QString, qint64> counts = co_await SimulationService::instance().getOlympiadQuestionCounts();
    if (!self)
        co_return;
    m_questionCounts = counts;
    notify();
}

QCoro::Task<> SimulationConfigController::loadQuestionConfigs(QString olympiadId)
{
    // Counts loads rather than ids, so choosing A, then B, then A again drops the first reply for
    // A although its id matches.
    const quint64 request = ++m_configRequest;
    m_loadingConfig = true;
    notify();
    QPointer<SimulationConfigController> self(this);
    std::optional<OlympiadQuestionConfig> catalogue;
    try {
        catalogue = co_await SimulationService::instance().getOlympiadQuestionConfigs(olympiadId);
    } catch (...) {
        catalogue.reset();
    }
    // A catalogue of an olympiad no longer chosen, or of a load a newer one replaced,
    // must not overwrite what the form shows; the newer load ends the loading state.
    if (!self || request != m_configRequest || m_config.olympiadId() != olympiadId)
        co_return;
    if (catalogue) {
        m_questionConfig = *catalogue;
        // Counted locally with the filters as they are now, since they may have changed during the
        // wait.
        m_availableCount = catalogue->countLocal(m_config.level(), m_config.stage(), m_config.year());
        // With a single combination there is nothing to choose, so its level, stage and year are
        // filled in; year 0 stands for no year and clears the filter.
        if (catalogue->combos.size() == 1) {
            const QuestionCombo combo = catalogue->combos.first();
            change({.level = combo.level, .stage = combo.stage,
                    .questionCount = std::clamp<qint64>(m_config.questionCount(), 1, std::max<qint64>(1, combo.count)),
                    .year = combo.year, .clearYear = combo.year == 0});
            m_availableCount = combo.count;
        }
    }
    m_loadingConfig = false;
    notify();
}

QCoro::Task<> SimulationConfigController::loadExams()
{
    // Outside ENEM, exams need an olympiad; choosing one later in official mode starts this load
    // again.
    if (!isEnem() && !m_config.olympiadId())
        co_return;
    const quint64 request = ++m_examsRequest;
    m_loadingExams = true;
    // Unset rather than empty during the load, which startBlockedReason() tells apart.
    m_exams.reset();
    notify();
    QPointer<SimulationConfigController> self(this);
    const bool enem = isEnem();
    const std::optional<QString> olympiadId = m_config.olympiadId();
    std::optional<QList<OfficialExam>> exams = co_await SimulationService::instance().getOfficialExams(enem, olympiadId);
    if (!self || request != m_examsRequest)
        co_return;
    // Exams are only kept while the mode is official; the load has ended either way.
    if (m_config.mode() == SimulationMode::official)
        m_exams = exams.value_or(QList<OfficialExam>{});
    m_loadingExams = false;
    notify();
}

QCoro::Task<> SimulationConfigController::loadEnemConfigs()
{
    m_loadingEnem = true;
    // No olympiad list is fetched for ENEM, so its loading flag is lowered here.
    m_loadingOlympiads = false;
    notify();
    QPointer<SimulationConfigController> self(this);
    std::optional<EnemQuestionConfig> catalogue;
    try {
        const Json reply = co_await SimulationService::instance().getEnemQuestionConfigs();
        catalogue = EnemQuestionConfig::fromJson(reply);
    } catch (...) {
        catalogue.reset();
    }
    if (!self)
        co_return;
    // A failed load stores an empty catalogue, so m_enemConfig is set from here on and later
    // recounts work on it.
    m_enemConfig = catalogue.value_or(EnemQuestionConfig::empty());
    m_availableCount = m_enemConfig->total;
    m_loadingEnem = false;
    notify();
}

} // namespace kelvra

#include "moc_simulation_config_controller.cpp"
