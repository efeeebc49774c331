#include "features/screens/study_cycle/services/study_cycle_plan_applier.h"

#include "core/utils/counted_word.h"

#include "core/app/log_categories.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "core/models/cycle_json.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"

#include <QDateTime>
#include <QDebug>
#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

namespace kelvra {

namespace {

const QString kApplierGroupColor = QStringLiteral("#8B45A3");
const QString kApplierGroupIcon = QStringLiteral("target");

QString applierQuoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

bool applierSameName(const QString &a, const QString &b)
{
    return a.trimmed().toLower() == b.trimmed().toLower();
}

// "to" read as a finite number; none for anything else.
std::optional<double> applierNumber(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<int> applierRounded(const QString &text)
{
    const std::optional<double> v = applierNumber(text);
    if (!v)
        return std::nullopt;
    return int(std::clamp(std::round(*v), -1e9, 1e9));
}

// A new weight or difficulty on the 1..10 scale of the cycle; the current one when "to" is
// not a number.
int applierScale(const QString &to, int current)
{
    const std::optional<int> v = applierRounded(to);
    return v ? std::clamp(*v, 1, 10) : current;
}

std::optional<QDate> applierDate(const QString &text)
{
    const QString t = text.trimmed();
    QDate date = QDate::fromString(t, Qt::ISODate);
    if (!date.isValid())
        date = QDateTime::fromString(t, Qt::ISODateWithMs).date();
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// The one thing that fits, none when nothing or several do.
template<typename T>
std::optional<T> applierOnly(const QList<T> &candidates)
{
    if (candidates.size() != 1)
        return std::nullopt;
    return candidates.front();
}

std::optional<StudyCycleGroup> applierGroup(const StudyCycleState &state, const std::optional<QString> &label)
{
    if (!label)
        return std::nullopt;
    QList<StudyCycleGroup> found;
    for (const StudyCycleGroup &g : state.activeGroupList())
        if (applierSameName(g.label, *label))
            found.append(g);
    return applierOnly(found);
}

std::optional<StudyCycleSubject> applierSubject(const StudyCycleState &state, const std::optional<QString> &groupLabel,
                                                const std::optional<QString> &name)
{
    if (!name)
        return std::nullopt;
    QList<StudyCycleSubject> found;
    for (const StudyCycleGroup &g : state.activeGroupList()) {
        if (groupLabel && !applierSameName(g.label, *groupLabel))
            continue;
        for (const StudyCycleSubject &s : g.subjects())
            if (applierSameName(s.name, *name))
                found.append(s);
    }
    return applierOnly(found);
}

std::optional<StudyCycleTopic> applierTopic(const StudyCycleSubject &subject, const std::optional<QString> &name)
{
    if (!name)
        return std::nullopt;
    QList<StudyCycleTopic> found;
    for (const StudyCycleTopic &t : subject.topics)
        if (applierSameName(t.name, *name))
            found.append(t);
    return applierOnly(found);
}

std::optional<StudyCycleGroup> applierGroupHolding(const StudyCycleState &state, const QString &subjectId)
{
    for (const StudyCycleGroup &g : state.activeGroupList())
        for (const StudyCycleSubject &s : g.allSubjects)
            if (s.id == subjectId)
                return g;
    return std::nullopt;
}

StudyCyclePlanResult applierMessage(const QString &message)
{
    StudyCyclePlanResult r;
    r.message = message;
    return r;
}

Json applierField(const QString &field, const std::optional<double> &value)
{
    Json map = Json::object();
    map[field.toStdString()] = value ? Json(*value) : Json();
    return map;
}

// One change turned into the write it makes, or the line that says why it makes none.
// Worked out apart from the coroutine that runs it, on the one snapshot of the state.
struct ApplierWrite {
    enum class Kind { skip, topic, subjectLock, subject, group };
    Kind kind = Kind::skip;
    QString skippedLine;
    QString id;       // topic, subject or group
    QString parentId; // the subject of a topic, the group of a subject
    QString name;
    TopicSize size = TopicSize::m;
    TopicPriority priority = TopicPriority::normal;
    std::optional<int> lock;
    int weight = 6;
    int difficulty = 6;
    CycleSubjectOptions subjectOptions;
    StudyCycleService::GroupChanges groupChanges;
};

ApplierWrite applierSkip(QString line)
{
    ApplierWrite w;
    w.skippedLine = std::move(line);
    return w;
}

ApplierWrite applierTopicWrite(const StudyCycleState &state, const StudyCyclePlanChange &change)
{
    const std::optional<StudyCycleSubject> subject = applierSubject(state, change.groupLabel, change.subjectName);
    std::optional<StudyCycleTopic> topic;
    if (subject)
        topic = applierTopic(*subject, change.topicName);
    if (!topic)
        return applierSkip(applierQuoted(change.path()) + QStringLiteral(" não encontrado"));
    const std::optional<double> v = applierNumber(change.to);
    ApplierWrite w;
    w.kind = ApplierWrite::Kind::topic;
    w.id = topic->id;
    w.parentId = subject->id;
    w.name = topic->name;
    w.size = topic->size;
    if (change.field == QLatin1String("size") || change.field == QLatin1String("difficulty"))
        w.size = topicSizeFromValue(topicSizeFrom(applierField(change.field, v)));
    w.priority = topic->priority;
    if (change.field == QLatin1String("priority") || change.field == QLatin1String("weight"))
        w.priority = topicPriorityFromValue(topicPriorityFrom(applierField(change.field, v)));
    return w;
}

ApplierWrite applierSubjectWrite(const StudyCycleState &state, const StudyCyclePlanChange &change)
{
    const std::optional<StudyCycleSubject> subject = applierSubject(state, change.groupLabel, change.subjectName);
    std::optional<StudyCycleGroup> group;
    if (subject)
        group = applierGroupHolding(state, subject->id);
    if (!group)
        return applierSkip(QStringLiteral("Matéria ") + applierQuoted(change.subjectName.value_or(QString()))
                           + QStringLiteral(" não encontrada"));
    ApplierWrite w;
    w.id = subject->id;
    w.parentId = group->id;
    w.name = subject->name;
    w.weight = subject->weight;
    w.difficulty = subject->difficulty;
    w.subjectOptions.id = subject->id;
    const std::optional<int> v = applierRounded(change.to);
    if (change.field == QLatin1String("lockedMinutesWeek")) {
        w.kind = ApplierWrite::Kind::subjectLock;
        if (v && *v > 0)
            w.lock = std::clamp(*v, 15, 3000);
        return w;
    }
    w.kind = ApplierWrite::Kind::subject;
    if (change.field == QLatin1String("sessionsPerRound") || change.field == QLatin1String("blockMinutes")) {
        if (!v)
            return applierSkip(QStringLiteral("Valor inválido para ") + applierQuoted(subject->name));
        static const QList<int> kBlockLengths{25, 30, 45, 50, 60, 90};
        if (change.field == QLatin1String("sessionsPerRound"))
            w.subjectOptions.sessionsPerRound = std::clamp(*v, 1, 20);
        else
            w.subjectOptions.blockMinutes = kBlockLengths.contains(*v) ? *v : 50;
        return w;
    }
    if (change.field == QLatin1String("weight"))
        w.weight = applierScale(change.to, subject->weight);
    if (change.field == QLatin1String("difficulty"))
        w.difficulty = applierScale(change.to, subject->difficulty);
    return w;
}

ApplierWrite applierGroupWrite(const StudyCycleState &state, const StudyCyclePlanChange &change)
{
    if (!change.groupLabel)
        return applierSkip(QStringLiteral("Grupo sem nome não encontrado"));
    const std::optional<StudyCycleGroup> group = applierGroup(state, change.groupLabel);
    if (!group)
        return applierSkip(QStringLiteral("Grupo ") + applierQuoted(*change.groupLabel) + QStringLiteral(" não encontrado"));
    ApplierWrite w;
    w.kind = ApplierWrite::Kind::group;
    w.id = group->id;
    if (change.field == QLatin1String("targetDate")) {
        const std::optional<QDate> date = applierDate(change.to);
        if (!date)
            return applierSkip(QStringLiteral("Data inválida para ") + applierQuoted(group->label));
        w.groupChanges.targetDate = date;
    } else {
        w.groupChanges.weight = applierScale(change.to, group->weight);
    }
    return w;
}

ApplierWrite applierWriteFor(const StudyCycleState &state, const StudyCyclePlanChange &change)
{
    if (change.target == QLatin1String("topic"))
        return applierTopicWrite(state, change);
    if (change.target == QLatin1String("subject"))
        return applierSubjectWrite(state, change);
    return applierGroupWrite(state, change);
}

// An existing subject named so in any active group, when exactly one is.
std::optional<QString> applierSubjectId(const StudyCycleState &state, const QString &name)
{
    const std::optional<StudyCycleSubject> subject = applierSubject(state, std::nullopt, name);
    if (!subject)
        return std::nullopt;
    return subject->id;
}

} // namespace

QString StudyCyclePlanResult::summary() const
{
    if (!createdGroupId)
        return QStringLiteral("%1 %2.").arg(changesApplied).arg(changesApplied == 1 ? QStringLiteral("ajuste aplicado")
                                                                                     : QStringLiteral("ajustes aplicados"));
    return counted(subjectsCreated, QStringLiteral("matéria"), QStringLiteral("matérias")) + QStringLiteral(" e ")
           + counted(topicsCreated, QStringLiteral("conteúdo"), QStringLiteral("conteúdos")) + QStringLiteral(" criados.");
}

StudyCyclePlanApplier::StudyCyclePlanApplier(StudyCycleController &controller) : m_controller(&controller) {}

QCoro::Task<StudyCyclePlanResult> StudyCyclePlanApplier::apply(StudyCyclePlan plan)
{
    StudyCyclePlanResult result;
    std::exception_ptr error;
    try {
        result = co_await run(std::move(plan));
    } catch (...) {
        error = std::current_exception();
    }
    try {
        co_await StudyCycleService::instance().invalidate();
    } catch (const std::exception &e) {
        qCWarning(lcStudy) << "⚠️ cycle refresh after a plan failed:" << e.what();
    }
    if (error)
        std::rethrow_exception(error);
    co_return result;
}

QCoro::Task<StudyCyclePlanResult> StudyCyclePlanApplier::run(StudyCyclePlan plan)
{
    if (!plan.canApply())
        co_return applierMessage(QStringLiteral("Proposta incompleta."));
    switch (plan.kind) {
    case StudyCyclePlanKind::createGroup:
        co_return co_await createGroup(std::move(plan));
    case StudyCyclePlanKind::addTopics:
    case StudyCyclePlanKind::adjustWeights:
    case StudyCyclePlanKind::setTargetDate:
        co_return co_await applyChanges(std::move(plan));
    default:
        co_return applierMessage(QStringLiteral("Esse tipo de proposta ainda não pode ser aplicado."));
    }
}

// The controller of the sheet that applies the plan; a plan whose sheet went away stops.
#define KELVRA_APPLIER_CONTROLLER()                                                                \
    if (!m_controller)                                                                             \
        throw std::runtime_error("the cycle controller of the plan was destroyed");              \
    StudyCycleController &controller = *m_controller

QCoro::Task<StudyCyclePlanResult> StudyCyclePlanApplier::createGroup(StudyCyclePlan plan)
{
    if (!plan.group || plan.group->subjects.isEmpty())
        co_return applierMessage(QStringLiteral("Proposta sem matérias."));
    const StudyCyclePlanGroup group = *plan.group;
    std::optional<QString> groupId;
    {
        KELVRA_APPLIER_CONTROLLER();
        groupId = co_await controller.createGroup(group.label, group.focusKind, group.focusOlympiadId, kApplierGroupIcon,
                                                  kApplierGroupColor, group.weight, group.targetDate, StudyGroupMode::planejado);
    }
    if (!groupId) {
        KELVRA_APPLIER_CONTROLLER();
        co_return applierMessage(controller.lastError().value_or(QStringLiteral("Não foi possível criar o grupo.")));
    }
    StudyCyclePlanResult result;
    result.createdGroupId = groupId;
    for (const StudyCyclePlanSubject &subject : group.subjects) {
        std::optional<QString> subjectId;
        {
            KELVRA_APPLIER_CONTROLLER();
            subjectId = co_await controller.saveSubject(*groupId, subject.name, subject.weight, subject.difficulty);
        }
        if (!subjectId) {
            result.skipped << QStringLiteral("Matéria ") + applierQuoted(subject.name);
            continue;
        }
        result.topicsCreated += co_await addTopics(*subjectId, subject.topics);
        ++result.subjectsCreated;
    }
    co_return result;
}

QCoro::Task<int> StudyCyclePlanApplier::addTopics(QString subjectId, QList<StudyCyclePlanTopic> topics)
{
    std::vector<std::pair<std::pair<int, int>, QStringList>> buckets;
    for (const StudyCyclePlanTopic &t : topics) {
        const std::pair<int, int> key{t.size, t.priority};
        auto it = std::find_if(buckets.begin(), buckets.end(), [&](const auto &b) { return b.first == key; });
        if (it == buckets.end())
            buckets.push_back({key, QStringList{t.name}});
        else
            it->second << t.name;
    }
    int added = 0;
    for (std::size_t i = 0; i < buckets.size(); ++i) {
        const TopicSize size = topicSizeFromValue(buckets[i].first.first);
        const TopicPriority priority = topicPriorityFromValue(buckets[i].first.second);
        const QStringList names = buckets[i].second;
        std::optional<Json> reply;
        {
            KELVRA_APPLIER_CONTROLLER();
            reply = co_await controller.bulkAddTopics(subjectId, names, size, priority);
        }
        if (reply)
            added += cycle_json::integer(*reply, "added", 0);
    }
    co_return added;
}

QCoro::Task<StudyCyclePlanResult> StudyCyclePlanApplier::applyChanges(StudyCyclePlan plan)
{
    StudyCycleStatePtr snapshot;
    {
        KELVRA_APPLIER_CONTROLLER();
        snapshot = controller.state();
    }
    if (!snapshot)
        co_return applierMessage(QStringLiteral("Ciclo ainda não carregado."));
    StudyCyclePlanResult result;

    for (const StudyCyclePlanChange &change : plan.applicableChanges()) {
        ApplierWrite write = applierWriteFor(*snapshot, change);
        bool applied = false;
        switch (write.kind) {
        case ApplierWrite::Kind::skip:
            result.skipped << write.skippedLine;
            continue;
        case ApplierWrite::Kind::topic: {
            KELVRA_APPLIER_CONTROLLER();
            const std::optional<QString> saved =
                co_await controller.saveTopic(write.id, write.name, write.priority, write.size, write.parentId);
            applied = saved.has_value();
            break;
        }
        case ApplierWrite::Kind::subjectLock: {
            KELVRA_APPLIER_CONTROLLER();
            applied = co_await controller.setSubjectLock(write.id, write.lock);
            break;
        }
        case ApplierWrite::Kind::subject: {
            KELVRA_APPLIER_CONTROLLER();
            const std::optional<QString> saved =
                co_await controller.saveSubject(write.parentId, write.name, write.weight, write.difficulty, write.subjectOptions);
            applied = saved.has_value();
            break;
        }
        case ApplierWrite::Kind::group: {
            KELVRA_APPLIER_CONTROLLER();
            applied = co_await controller.updateGroup(write.id, write.groupChanges);
            break;
        }
        }
        if (applied)
            ++result.changesApplied;
    }

    if (plan.kind == StudyCyclePlanKind::addTopics && plan.group) {
        for (const StudyCyclePlanSubject &proposed : plan.group->subjects) {
            const std::optional<QString> subjectId = applierSubjectId(*snapshot, proposed.name);
            if (!subjectId) {
                result.skipped << QStringLiteral("Matéria ") + applierQuoted(proposed.name) + QStringLiteral(" não encontrada");
                continue;
            }
            result.changesApplied += co_await addTopics(*subjectId, proposed.topics);
        }
    }
    co_return result;
}

#undef KELVRA_APPLIER_CONTROLLER

} // namespace kelvra
