/*
 * Runs the AI chat: it holds the messages, streams one reply at a time, and saves conversations to
 * a local store per user. sendMessage appends the user's message and a placeholder reply, then
 * starts listen, which feeds stream events to applyStreamEvent until a final one triggers the
 * save. Each turn has a shared Subscription whose cancelled flag cuts it off from the chat, and a
 * new turn or a reset first waits in dropSubscription for the old listener to leave. The
 * coroutines may outlive the controller, so after a wait they check a QPointer or that flag before
 * touching members. Changes are announced through notify, which falls silent after dispose.
 */
#include "features/screens/ai/controllers/ai_chat_controller.h"

#include "core/supabase/supabase_backend.h"
#include "core/user/models/user_profile.h"
#include "core/user/services/user_profile_service.h"
#include "core/utils/level_utils.h"
#include "features/screens/ai/services/ai_quality_store.h"
#include "features/screens/study_cycle/services/study_cycle_ai_context.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"

#include <QLocale>
#include <algorithm>
#include <QPointer>
#include <QTimeZone>

namespace kelvra {

namespace {

QDateTime chatLocalNow()
{
    return Clock::now().toLocalTime();
}

bool blankText(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

// The listener of one turn's stream. cancelled: nothing more of it reaches the chat;
// finished/ended: its listener has returned and let go of the stream.
struct AiChatController::Subscription {
    bool cancelled = false;
    bool finished = false;
    // Wakes dropSubscription. Since the signal is sent once, finished has to be checked before
    // waiting for it, or the wait would not end.
    AsyncNotifier ended;
};

AiChatController::AiChatController(QObject *parent) : AiChatController(AiChatService::Options{}, parent) {}

AiChatController::AiChatController(AiChatService::Options serviceOptions, QObject *parent)
    : QObject(parent), m_service(std::make_unique<AiChatService>(std::move(serviceOptions)))
{
    // A level-up unlocks the chat without reopening it.
    connect(&UserProfileService::instance(), &UserProfileService::changed, this, &AiChatController::notify);
}

// dispose may have been called earlier by the owner; a second call returns at once.
AiChatController::~AiChatController()
{
    dispose();
}

void AiChatController::notify()
{
    // A coroutine that resumes after dispose may still get here, and must not signal listeners any
    // more.
    if (!m_disposed)
        Q_EMIT changed();
}

// An empty string stands for "nobody signed in" and also covers a backend that is not initialized
// yet. The storing methods test for it before they touch the store.
QString AiChatController::signedInUid()
{
    return SupabaseBackend::isInitialized() ? SupabaseBackend::currentUserId() : QString();
}

QList<QByteArray> AiChatController::pendingImagePreviews() const
{
    QList<QByteArray> out;
    out.reserve(m_pendingImages.size());
    for (const PickedCompressedImage &image : m_pendingImages)
        out.push_back(image.bytes);
    return out;
}

// Resolves the selected and default ids against the loaded levels. When that yields nothing, for
// instance before the settings have arrived, the first built-in level is used, so sendMessage
// always has an id to send.
AiQualityLevel AiChatController::activeQuality() const
{
    if (auto level = AiQualityStore::resolve(m_qualityLevels, m_selectedQualityId, m_defaultQualityId))
        return *level;
    return AiQualityLevel::builtIn().front();
}

std::optional<QString> AiChatController::profileName() const
{
    const auto &profile = UserProfileService::instance().cachedProfile();
    if (!profile)
        return std::nullopt;
    return profile->name;
}

bool AiChatController::hasRequiredLevel() const
{
    const auto &profile = UserProfileService::instance().cachedProfile();
    if (!profile)
        return false;
    // The higher of the stored level and the one computed from XP counts, so a stored level that
    // lags behind the XP does not lock the chat. Without a cached profile the answer is no.
    return std::max(profile->level, LevelUtils::levelFromXp(profile->xp)) >= kRequiredLevel;
}

std::optional<qint64> AiChatController::xpToRequiredLevel() const
{
    const auto &profile = UserProfileService::instance().cachedProfile();
    if (!profile)
        return std::nullopt;
    // The level check comes first because the stored level alone can unlock the chat while the XP
    // is still below the threshold; the user then needs 0 more.
    if (hasRequiredLevel())
        return 0;
    return std::max<qint64>(0, LevelUtils::xpAtLevelStart(kRequiredLevel) - profile->xp);
}

std::optional<SimulationDraft> AiChatController::currentSimulationDraft() const
{
    // Searching from the end finds the newest draft, so a later proposal replaces an earlier one.
    // createSimulation works on this result.
    for (auto it = m_messages.crbegin(); it != m_messages.crend(); ++it) {
        if (it->role == ChatRole::assistant && it->simulationDraft)
            return it->simulationDraft;
    }
    return std::nullopt;
}

std::optional<StudyCyclePlan> AiChatController::currentStudyCyclePlan() const
{
    for (auto it = m_messages.crbegin(); it != m_messages.crend(); ++it) {
        if (it->role == ChatRole::assistant && it->studyCyclePlan)
            return it->studyCyclePlan;
    }
    return std::nullopt;
}

// Answers with a copy, and only when the very last message is the assistant's. Changes to it reach
// the chat once they go back through upsertAssistantMessage.
std::optional<ChatMessage> AiChatController::lastAssistantMessage() const
{
    if (!m_messages.isEmpty() && m_messages.back().role == ChatRole::assistant)
        return m_messages.back();
    return std::nullopt;
}

ChatMessage AiChatController::freshAssistantMessage(bool processing)
{
    ChatMessage m;
    m.role = ChatRole::assistant;
    m.timestamp = chatLocalNow();
    m.isProcessing = processing;
    return m;
}

// Keeps one reply per turn: an assistant message at the end is overwritten, while after a user
// message a new one is appended. The first call of a turn therefore adds the placeholder, and the
// later ones update it.
void AiChatController::upsertAssistantMessage(const ChatMessage &message)
{
    if (!m_messages.isEmpty() && m_messages.back().role == ChatRole::assistant)
        m_messages.back() = message;
    else
        m_messages.push_back(message);
    notify();
}

std::optional<qint64> AiChatController::elapsedThinkingMs() const
{
    if (!m_thinkingStartedAt)
        return std::nullopt;
    return m_thinkingStartedAt->msecsTo(chatLocalNow());
}

// Ends a reply that will receive no more text. One that is still blank, such as the bare
// placeholder, is removed; partial text stays and merely stops showing as in progress.
void AiChatController::finaliseLastAssistant()
{
    if (m_messages.isEmpty() || m_messages.back().role != ChatRole::assistant)
        return;
    if (blankText(m_messages.back().content))
        m_messages.removeLast();
    else
        m_messages.back().isProcessing = false;
}

std::optional<QString> AiChatController::qualityLabel(const QList<AiQualityLevel> &levels, const std::optional<QString> &quality)
{
    if (!quality)
        return std::nullopt;
    // The loaded levels are searched before the built-in ones, so their label wins when both lists
    // know the id.
    for (const QList<AiQualityLevel> *list : {&levels, &AiQualityLevel::builtIn()}) {
        for (const AiQualityLevel &level : *list) {
            if (level.id == *quality)
                return level.label;
        }
    }
    return std::nullopt;
}

// ---- the app context and the log line ----

Json AiChatController::buildAppContext(const UserProfile *profile, bool withProfile, const std::optional<Json> &studyCycle,
                                       const QDateTime &utcNow)
{
    const QDateTime local = utcNow.toLocalTime();
    Json context = Json::object();
    context["route"] = "/ai-chat";
    context["surface"] = "ai_chat";
    context["platform"] = "windows"; // the host's name for the desktop application
    context["locale"] = QLocale::system().bcp47Name();
    context["timezone"] = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    // offsetFromUtc counts seconds: three hours behind UTC is -10800, which gives -180 minutes.
    context["timezoneOffsetMinutes"] = qint64(local.offsetFromUtc() / 60);
    context["clientTimeIso"] = ChatMessage::timestampText(local);
    // The profile goes in only if the caller asks for it and one is cached; sendMessage ties the
    // request to flLogEnabled, the setting that also governs the log line.
    if (withProfile && profile) {
        Json goals = Json::array();
        for (const QString &goal : profile->mainGoals)
            goals.push_back(goal);
        // A percentage, guarded against division by zero: 30 correct out of 40 answered gives
        // 75.0, and nobody's zero answers give 0.0.
        const double accuracy = profile->totalQuestionsAnswered > 0
                                    ? double(profile->correctAnswers) / double(profile->totalQuestionsAnswered) * 100.0
                                    : 0.0;
        context["profile"] = Json{{"name", profile->name},
                                  {"username", profile->username},
                                  {"level", profile->level},
                                  {"xp", profile->xp},
                                  {"currentStreak", profile->currentStreak},
                                  {"experience", profile->experience ? Json(*profile->experience) : Json(nullptr)},
                                  {"mainGoals", goals},
                                  {"totalAnswered", profile->totalQuestionsAnswered},
                                  {"accuracy", accuracy}};
    }
    if (studyCycle)
        context["studyCycle"] = *studyCycle;
    return context;
}

// Joins key=value pairs with "; ". A profile at level 7 with 1200 XP, a streak of 3 and two goals
// adds "; level=7; xp=1200; streak=3; goals=a,b" after the username. Empty goals and a missing
// cycle line add nothing.
QString AiChatController::buildFlLog(const UserProfile *profile, const std::optional<QString> &cycleLine)
{
    QString line = QStringLiteral("route=/ai-chat; surface=ai_chat");
    if (profile) {
        line += QStringLiteral("; username=") + profile->username + QStringLiteral("; level=") + QString::number(profile->level)
                + QStringLiteral("; xp=") + QString::number(profile->xp) + QStringLiteral("; streak=")
                + QString::number(profile->currentStreak);
        if (!profile->mainGoals.isEmpty())
            line += QStringLiteral("; goals=") + profile->mainGoals.join(u',');
    }
    if (cycleLine)
        line += QStringLiteral("; ") + *cycleLine;
    return line;
}

// ---- sending ----

QCoro::Task<> AiChatController::sendMessage(QString text)
{
    const QString message = text.trimmed();
    // The loading flag admits one turn at a time; it stays set until a finished reply has been
    // saved, so a message sent during that save is ignored too.
    if (message.isEmpty() || m_isLoading || m_disposed)
        co_return;
    if (!hasRequiredLevel()) {
        m_error = QString::fromUtf8(kLevelError);
        notify();
        co_return;
    }
    // The attachments are copied before the pending lists are cleared, as both the chat message
    // and the request need them. A message refused for its level above leaves them pending.
    const QList<PickedCompressedImage> images = m_pendingImages;
    const QList<AiQuestionAttachment> questions = m_pendingQuestions;
    m_pendingImages.clear();
    m_pendingQuestions.clear();
    m_error.reset();
    const QDateTime now = chatLocalNow();
    m_thinkingStartedAt = now;

    ChatMessage user;
    user.role = ChatRole::user;
    user.content = message;
    user.timestamp = now;
    for (const PickedCompressedImage &image : images)
        user.images.push_back(image.bytes);
    user.questionAttachments = questions;
    m_messages.push_back(user);
    ChatMessage placeholder = freshAssistantMessage(true);
    placeholder.timestamp = now;
    placeholder.steps = {AiProcessStep{QString::fromLatin1(kPlaceholderKey), QString::fromUtf8(kPlaceholderLabel)}};
    upsertAssistantMessage(placeholder);
    m_isLoading = true;
    notify();

    // Every earlier message: the stored copy is cut, the request's history never.
    const QList<ChatMessage> history = m_messages.mid(0, m_messages.size() - 2);
    // Fixed before the wait below, so the request and the later completion use the same level even
    // if the user picks another one meanwhile.
    const QString qualityId = activeQuality().id;

    QPointer<AiChatController> self(this);
    // The previous listener must be gone before the next stream starts, or its late events could
    // land in the new reply.
    co_await dropSubscription();
    // self is tested first: once the controller is deleted, m_disposed can no longer be read.
    if (!self || m_disposed)
        co_return;

    const auto &profile = UserProfileService::instance().cachedProfile();
    // This pointer reaches into the profile service's cache, so it is taken after the wait and
    // used up before the coroutine ends, without another suspension in between.
    const UserProfile *held = profile ? &*profile : nullptr;
    AiChatTurnInput input;
    input.config = m_userConfig;
    input.message = message;
    input.history = history;
    if (m_userConfig.flLogEnabled)
        input.flLog = buildFlLog(held, StudyCycleAiContext::flLog());
    input.appContext = buildAppContext(held, m_userConfig.flLogEnabled, StudyCycleAiContext::build(), Clock::now());
    input.images = images;
    input.questionAttachments = questions;
    input.quality = qualityId;
    input.sessionSummary = m_sessionSummary;

    auto subscription = std::make_shared<Subscription>();
    // Stored before the listener starts, so dispose and dropSubscription can reach it from the
    // listener's first step on.
    m_subscription = subscription;
    fireAndForget(listen(subscription, std::move(input), qualityId), "AI chat turn");
}

QCoro::Task<> AiChatController::listen(std::shared_ptr<Subscription> subscription, AiChatTurnInput input, QString qualityId)
{
    // On every way out the subscription says its listener is gone.
    struct Ended {
        std::shared_ptr<Subscription> s;
        ~Ended()
        {
            // The flag goes up before the signal, so whoever wakes, or asks later without having
            // waited, already sees the listener as finished.
            s->finished = true;
            Q_EMIT s->ended.finished();
        }
    } ended{subscription};

    // C++ forbids co_await inside a catch block, so the handler just records the failure and the
    // saving is done after it.
    bool broken = false;
    {
        // The enclosing braces destroy the stream object before the code below closes the turn.
        auto events = m_service->streamMessage(std::move(input));
        try {
            QCORO_FOREACH(const AiChatStreamEvent &event, events) {
                // Tested before each event is applied: a cancelled turn may already have given way
                // to another chat, or the controller may be gone.
                if (subscription->cancelled)
                    co_return;
                if (applyStreamEvent(event, qualityId)) {
                    co_await endTurnAfterSave(subscription);
                    // The save may have outlasted the controller. dispose cancels the
                    // subscription, which the coroutine keeps alive by itself, so this flag can be
                    // read when members cannot.
                    if (subscription->cancelled)
                        co_return;
                }
            }
        } catch (...) {
            broken = true;
        }
    }
    if (subscription->cancelled)
        co_return;
    if (broken) {
        // A stream that broke without an event: its reply ends as a stop would end it.
        m_error = QString::fromUtf8(kStreamBroke);
        m_isLoading = false;
        finaliseLastAssistant();
        notify();
        QPointer<AiChatController> self(this);
        co_await persistActiveConversation();
        if (self)
            notify();
        co_return;
    }
    // The end of the stream while still loading.
    if (m_isLoading && !m_messages.isEmpty() && m_messages.back().role == ChatRole::assistant) {
        m_messages.back().isProcessing = false;
        m_isLoading = false;
        notify();
    }
}

// Saves first and unlocks sending afterwards, so the finished reply is in the store before a new
// turn can begin. If the turn was cancelled during the save, the loading flag belongs to whoever
// cancelled it and is left alone.
QCoro::Task<> AiChatController::endTurnAfterSave(std::shared_ptr<Subscription> subscription)
{
    QPointer<AiChatController> self(this);
    co_await persistActiveConversation();
    if (!self || subscription->cancelled)
        co_return;
    m_isLoading = false;
    notify();
}

// Applies one event and returns true for those that end the turn (complete, error, level
// required), upon which listen saves the conversation. Text, steps, titles and resets return false
// and the turn goes on.
bool AiChatController::applyStreamEvent(const AiChatStreamEvent &event, const QString &qualityId)
{
    if (const auto *status = std::get_if<AiChatStatusEvent>(&event)) {
        appendStep(status->step);
        return false;
    }
    if (const auto *delta = std::get_if<AiChatDeltaEvent>(&event)) {
        ChatMessage m = lastAssistantMessage().value_or(freshAssistantMessage(false));
        m.content += delta->text;
        m.isProcessing = false;
        // Measured at the first piece of text, so it is the time before the answer began; later
        // pieces keep that value.
        if (!m.thinkingMs)
            m.thinkingMs = elapsedThinkingMs();
        upsertAssistantMessage(m);
        return false;
    }
    if (const auto *title = std::get_if<AiChatTitleEvent>(&event)) {
        m_conversationTitle = title->title;
        notify();
        return false;
    }
    if (std::holds_alternative<AiChatResetEvent>(event)) {
        if (auto m = lastAssistantMessage()) {
            // Only the text is dropped. Steps and thinking time stay, and the next delta starts
            // the reply anew.
            m->content.clear();
            upsertAssistantMessage(*m);
        }
        return false;
    }
    if (const auto *done = std::get_if<AiChatCompleteEvent>(&event)) {
        complete(done->response, qualityId);
        return true;
    }
    if (const auto *failed = std::get_if<AiChatErrorEvent>(&event)) {
        m_error = failed->error;
        finaliseLastAssistant();
        notify();
        return true;
    }
    if (const auto *level = std::get_if<AiLevelRequiredEvent>(&event)) {
        // A blank placeholder would remain as an empty bubble beside the error, so it goes; text
        // that already arrived is kept.
        if (!m_messages.isEmpty() && m_messages.back().role == ChatRole::assistant && blankText(m_messages.back().content))
            m_messages.removeLast();
        m_error = QStringLiteral("Você precisa estar no Nível %1 para usar o Kelvra AI.").arg(level->requiredLevel);
        notify();
        return true;
    }
    return false;
}

// Shows progress without repeating it. The placeholder gives way to the first real step, a
// repeated key updates the label of the last entry, and a new key adds one: search "A", search
// "B", read "C" leaves "B" and "C".
void AiChatController::appendStep(const AiProcessStep &step)
{
    if (blankText(step.label))
        return;
    ChatMessage m = lastAssistantMessage().value_or(freshAssistantMessage(true));
    QList<AiProcessStep> steps = m.steps;
    if (steps.size() == 1 && steps.front().key == QLatin1String(kPlaceholderKey))
        steps.clear();
    if (!steps.isEmpty() && steps.back().key == step.key) {
        // An identical repeat changes nothing, so it returns before notifying.
        if (steps.back().label == step.label)
            return;
        steps.back() = step;
    } else {
        steps.push_back(step);
    }
    m.steps = steps;
    m.isProcessing = true;
    upsertAssistantMessage(m);
}

void AiChatController::complete(const AiChatResponse &response, const QString &qualityId)
{
    const ChatMessage m = lastAssistantMessage().value_or(freshAssistantMessage(false));
    m_sessionSummary = response.sessionSummary;
    if (response.title)
        m_conversationTitle = response.title;
    ChatMessage::Changes changes;
    // The streamed text takes precedence; the reply in the final event fills in only when nothing
    // readable was streamed.
    changes.content = blankText(m.content) ? response.reply : m.content;
    changes.isProcessing = false;
    changes.thinkingMs = m.thinkingMs ? m.thinkingMs : elapsedThinkingMs();
    // With the "auto" setting the user did not choose a level, so the message records the label of
    // the one the response names.
    if (qualityId == QLatin1String("auto"))
        changes.autoLevelLabel = qualityLabel(m_qualityLevels, response.quality);
    changes.permission = response.permission;
    changes.sessionSummary = response.sessionSummary;
    changes.insightCards = response.insightCards;
    changes.suggestedRoutes = response.suggestedRoutes;
    changes.simulationDraft = response.simulationDraft;
    changes.simulationState = response.simulationState;
    changes.studyCyclePlan = response.studyCyclePlan;
    upsertAssistantMessage(m.copyWith(changes));
}

// Cuts the current listener off and waits until it has let go of the stream. The subscription is
// moved out of the member first, so a second call in the meantime finds nothing to drop.
QCoro::Task<> AiChatController::dropSubscription()
{
    std::shared_ptr<Subscription> subscription = std::move(m_subscription);
    m_subscription.reset();
    if (!subscription || subscription->finished)
        co_return;
    // Set before the stream is cancelled, because cancelling may resume the listener at once and
    // it has to see the flag by then.
    subscription->cancelled = true;
    // Dropping the stream ends the listener's loop; it may already be gone after this.
    m_service->cancelStream();
    // Cancelling may already have run the listener to its end. Waiting then would miss the signal,
    // hence the second look at finished.
    if (!subscription->finished)
        (void)co_await waitForSignal(&subscription->ended, &AsyncNotifier::finished);
}

QCoro::Task<> AiChatController::cancelRequest()
{
    if (m_disposed)
        co_return;
    m_service->cancelStream();
    QPointer<AiChatController> self(this);
    co_await dropSubscription();
    if (!self || m_disposed)
        co_return;
    // The listener is gone by now, so nothing can add to the reply after it has been closed and
    // saved.
    finaliseLastAssistant();
    m_isLoading = false;
    // A stop also discards attachments that were picked for the next message.
    m_pendingImages.clear();
    m_pendingQuestions.clear();
    co_await persistActiveConversation();
    if (self)
        notify();
}

// ---- storing ----

QCoro::Task<> AiChatController::persistActiveConversation()
{
    const QString uid = signedInUid();
    if (uid.isEmpty() || m_messages.isEmpty())
        co_return;
    const QDateTime now = chatLocalNow();
    const bool firstSave = !m_conversationId.has_value();
    // The id is set before anything is awaited, so an overlapping second save writes to the same
    // record instead of creating another.
    if (firstSave)
        m_conversationId = AiConversationService::generateId();
    if (!m_conversationCreatedAt)
        m_conversationCreatedAt = now;
    // A title is derived from the first user message only on the first save and only if the stream
    // has not supplied one. The fallback to the front message is valid because an empty chat
    // returned above.
    if (firstSave && !m_conversationTitle) {
        const auto firstUser = std::find_if(m_messages.cbegin(), m_messages.cend(),
                                            [](const ChatMessage &m) { return m.role == ChatRole::user; });
        m_conversationTitle = AiConversationService::buildTitle(firstUser != m_messages.cend() ? firstUser->content
                                                                                                : m_messages.front().content);
    }
    AiConversation record;
    record.id = *m_conversationId;
    record.userId = uid;
    record.title = m_conversationTitle.value_or(QStringLiteral("Nova conversa"));
    record.createdAt = *m_conversationCreatedAt;
    record.updatedAt = now;
    record.hasSimulationDraft = false;
    // Only the newest messages are stored, while the chat in memory keeps them all: with a limit
    // of 30, a chat of 35 is stored from index 5 on.
    record.messages = m_messages.size() > kStoredMessages ? m_messages.mid(m_messages.size() - kStoredMessages) : m_messages;

    QPointer<AiChatController> self(this);
    // The record itself is moved into the store, so a copy is kept for updating the list
    // afterwards.
    const AiConversation saved = record;
    co_await m_store.upsert(uid, std::move(record));
    if (!self)
        co_return;
    adoptSavedConversation(uid, saved);
    co_await pruneOldConversations();
}

// The list as the store would now answer it. Once it has been read in full, a save only
// moves its own record (a full read decodes every stored message: about 17 ms for 40
// conversations of 30 messages, against well under one for the write).
void AiChatController::adoptSavedConversation(const QString &uid, const AiConversation &saved)
{
    // The list in memory belongs to another user or was never read, so moving one entry would not
    // be enough and it is read in full.
    if (m_listUserId != uid) {
        refreshConversationList();
        return;
    }
    // The old entry is removed first, otherwise the conversation would appear twice.
    m_conversations.removeIf([&saved](const AiConversation &c) { return c.id == saved.id; });
    AiConversation entry = saved;
    entry.userId = uid;
    // Keeps the list newest first by inserting before the first entry that is not newer. Entries
    // from 10:30, 10:00 and 9:00 with a save at 10:15 give index 1; if all are newer, it goes to
    // the end.
    const auto at = std::find_if(m_conversations.cbegin(), m_conversations.cend(),
                                 [&saved](const AiConversation &c) { return c.updatedAt <= saved.updatedAt; });
    m_conversations.insert(at - m_conversations.cbegin(), entry);
}

// Deletes what lies beyond the limit at the end of the newest-first list: with a limit of 40 and
// 42 entries, those at 40 and 41. The open conversation is spared even there.
QCoro::Task<> AiChatController::pruneOldConversations()
{
    const QString uid = signedInUid();
    if (uid.isEmpty() || m_conversations.size() <= kStoredConversations)
        co_return;
    // The ids are collected before the first wait, since the list may change while the removals
    // run.
    QStringList doomed;
    for (qsizetype i = kStoredConversations; i < m_conversations.size(); ++i) {
        if (m_conversations.at(i).id != m_conversationId)
            doomed << m_conversations.at(i).id;
    }
    QPointer<AiChatController> self(this);
    for (const QString &id : std::as_const(doomed)) {
        co_await m_store.remove(uid, id);
        if (!self)
            co_return;
    }
    refreshConversationList();
}

void AiChatController::refreshConversationList()
{
    const QString uid = signedInUid();
    m_conversations = uid.isEmpty() ? QList<AiConversation>() : m_store.listConversations(uid);
    // Records whose list this is, which adoptSavedConversation compares before it updates the list
    // in place.
    m_listUserId = uid;
}

// ---- sessions and conversations ----

QCoro::Task<> AiChatController::startFreshSession()
{
    // The settings load runs on its own, so a slow answer does not hold up the new session, and it
    // starts even when nobody is signed in.
    fireAndForget(loadSettings(), "AI settings");
    const QString uid = signedInUid();
    if (uid.isEmpty())
        co_return;
    QPointer<AiChatController> self(this);
    // Older data has to be migrated before the list is read, or the list would lack it.
    co_await m_store.migrateLegacyIfNeeded(uid);
    if (!self)
        co_return;
    refreshConversationList();
    co_await startNewConversation();
}

// Empties the chat. With saveFirst it goes through cancelRequest, which stores the conversation
// under its current id, so the ids may be cleared only afterwards. Without it the turn is stopped
// and nothing is written, which keeps a deleted conversation from being stored again.
QCoro::Task<> AiChatController::resetChat(bool saveFirst)
{
    QPointer<AiChatController> self(this);
    if (saveFirst) {
        co_await cancelRequest();
    } else {
        // Stopped without saving: the conversation is gone from the store.
        m_service->cancelStream();
        co_await dropSubscription();
        if (!self || m_disposed)
            co_return;
        m_isLoading = false;
    }
    if (!self || m_disposed)
        co_return;
    m_messages.clear();
    m_pendingImages.clear();
    m_pendingQuestions.clear();
    m_sessionSummary.reset();
    m_error.reset();
    m_lastCreatedSimulation.reset();
    m_thinkingStartedAt.reset();
    m_conversationId.reset();
    m_conversationTitle.reset();
    m_conversationCreatedAt.reset();
    notify();
}

QCoro::Task<> AiChatController::startNewConversation()
{
    co_await resetChat(true);
}

QCoro::Task<> AiChatController::loadConversation(QString conversationId)
{
    const QString uid = signedInUid();
    if (uid.isEmpty() || m_disposed)
        co_return;
    // Looked up before the running turn is stopped, so an unknown id leaves the current chat as it
    // is.
    const auto found = m_store.getConversation(uid, conversationId);
    if (!found)
        co_return;
    QPointer<AiChatController> self(this);
    co_await cancelRequest();
    if (!self || m_disposed)
        co_return;
    m_messages = found->messages;
    m_conversationId = found->id;
    m_conversationTitle = found->title;
    m_conversationCreatedAt = found->createdAt;
    m_error.reset();
    m_thinkingStartedAt.reset();
    // The summary of the previous chat must not leak into this one. The newest assistant message
    // with a non-blank summary supplies it, and without one it stays empty.
    m_sessionSummary.reset();
    for (auto it = m_messages.crbegin(); it != m_messages.crend(); ++it) {
        if (it->role == ChatRole::assistant && it->sessionSummary && !blankText(*it->sessionSummary)) {
            m_sessionSummary = it->sessionSummary;
            break;
        }
    }
    notify();
}

QCoro::Task<> AiChatController::renameConversation(QString conversationId, QString title)
{
    const QString name = title.trimmed();
    const QString uid = signedInUid();
    if (name.isEmpty() || uid.isEmpty())
        co_return;
    const auto stored = m_store.getConversation(uid, conversationId);
    if (!stored)
        co_return;
    QPointer<AiChatController> self(this);
    co_await m_store.upsert(uid, stored->copyWith(name));
    if (!self)
        co_return;
    // The open chat keeps its own title, which the next save writes; left unchanged, it would undo
    // the rename.
    if (m_conversationId == conversationId)
        m_conversationTitle = name;
    refreshConversationList();
    notify();
}

QCoro::Task<> AiChatController::deleteConversation(QString conversationId)
{
    const QString uid = signedInUid();
    if (uid.isEmpty())
        co_return;
    QPointer<AiChatController> self(this);
    co_await m_store.remove(uid, conversationId);
    if (!self)
        co_return;
    refreshConversationList();
    // The open conversation is cleared without saving, because a save would bring the deleted
    // record back.
    if (m_conversationId == conversationId)
        co_await resetChat(false);
    else
        notify();
}

QCoro::Task<> AiChatController::deleteAllConversations()
{
    const QString uid = signedInUid();
    if (uid.isEmpty())
        co_return;
    QPointer<AiChatController> self(this);
    co_await m_store.deleteAll(uid);
    if (!self)
        co_return;
    refreshConversationList();
    co_await resetChat(false);
}

// ---- settings and quality ----

QCoro::Task<> AiChatController::loadSettings()
{
    QPointer<AiChatController> self(this);
    if (!m_selectedQualityId) {
        auto stored = co_await AiQualityStore::instance().load();
        if (!self)
            co_return;
        // Checked again because setQuality may have run during the load, and the user's fresh
        // choice outranks the stored one.
        if (!m_selectedQualityId)
            m_selectedQualityId = stored;
    }
    std::optional<AiSettings> settings;
    try {
        settings = co_await m_service->fetchSettings();
    } catch (...) {
        settings.reset();
    }
    // A failed fetch leaves levels, default and user configuration as they were; the selected
    // quality read above is kept all the same.
    if (!self || !settings)
        co_return;
    m_qualityLevels = settings->qualityLevels;
    m_defaultQualityId = settings->defaultQuality;
    if (settings->userConfig)
        m_userConfig = *settings->userConfig;
    notify();
}

QCoro::Task<> AiChatController::setQuality(QString levelId)
{
    if (m_selectedQualityId == levelId)
        co_return;
    // Takes effect and is announced before the save, so the choice shows without waiting for
    // storage.
    m_selectedQualityId = levelId;
    notify();
    co_await AiQualityStore::instance().save(levelId);
}

// ---- permissions and simulations ----

QCoro::Task<> AiChatController::resolvePermission(int messageIndex, QString choice)
{
    // The index comes from the caller and is checked against the current list. A permission that
    // already has an outcome is not answered twice.
    if (messageIndex < 0 || messageIndex >= m_messages.size())
        co_return;
    const ChatMessage &message = m_messages.at(messageIndex);
    if (!message.permission || message.permissionOutcome)
        co_return;
    // Copied out now, because message refers into m_messages, which is written below and may
    // change during the waits.
    const QString key = message.permission->key;
    ChatMessage::Changes changes;
    // Any choice other than "deny" counts as granted. "always" additionally asks the service for a
    // lasting grant and takes over the configuration it returns.
    changes.permissionOutcome = choice == QLatin1String("deny") ? QStringLiteral("denied") : QStringLiteral("granted");
    m_messages[messageIndex] = message.copyWith(changes);
    notify();
    QPointer<AiChatController> self(this);
    if (choice == QLatin1String("always")) {
        const auto config = co_await m_service->grantPermission(key);
        if (!self)
            co_return;
        if (config)
            m_userConfig = *config;
        notify();
    }
    co_await persistActiveConversation();
}

QCoro::Task<> AiChatController::createSimulation()
{
    const auto draft = currentSimulationDraft();
    // The flag turns away a second tap while the first creation is still running.
    if (!draft || m_isCreatingSimulation)
        co_return;
    m_isCreatingSimulation = true;
    m_error.reset();
    notify();
    QPointer<AiChatController> self(this);
    std::optional<SimulationCreateResult> created;
    try {
        created = co_await m_service->createSimulation(*draft);
    } catch (...) {
        created.reset();
    }
    if (!self)
        co_return;
    if (created)
        m_lastCreatedSimulation = created;
    else
        m_error = QString::fromUtf8(kCreateFailed);
    m_isCreatingSimulation = false;
    notify();
}

// ---- pending attachments ----

void AiChatController::addPendingImages(const QList<PickedCompressedImage> &images)
{
    if (m_pendingImages.size() >= kMaxImages)
        return;
    // Takes as many as still fit and drops the rest: with a limit of 4 and 3 pending, the first of
    // three new images is added.
    m_pendingImages.append(images.mid(0, kMaxImages - m_pendingImages.size()));
    notify();
}

void AiChatController::removePendingImage(int index)
{
    if (index < 0 || index >= m_pendingImages.size())
        return;
    m_pendingImages.removeAt(index);
    notify();
}

void AiChatController::addPendingQuestions(const QList<AiQuestionAttachment> &questions)
{
    bool added = false;
    for (const AiQuestionAttachment &q : questions) {
        // The limit is tested for each question, and one that is already pending is skipped
        // without using up a place. Listeners are told once at the end, and only if something was
        // added.
        if (m_pendingQuestions.size() >= kMaxQuestions)
            break;
        if (m_pendingQuestions.contains(q))
            continue;
        m_pendingQuestions.push_back(q);
        added = true;
    }
    if (added)
        notify();
}

void AiChatController::removePendingQuestion(int index)
{
    if (index < 0 || index >= m_pendingQuestions.size())
        return;
    m_pendingQuestions.removeAt(index);
    notify();
}

void AiChatController::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    disconnect(&UserProfileService::instance(), nullptr, this, nullptr);
    if (m_subscription) {
        // The listener has to see the flag before cancelStream can wake it; it then leaves without
        // touching the controller, which may be in its destructor.
        m_subscription->cancelled = true;
        m_subscription.reset();
    }
    m_service->cancelStream();
}

} // namespace kelvra

#include "moc_ai_chat_controller.cpp"
