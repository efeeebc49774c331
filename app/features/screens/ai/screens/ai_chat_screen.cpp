/*
 * Keeps a page of chat widgets in step with one controller. User actions go out as controller
 * calls or coroutines, the controller answers with its changed signal, and onControllerChanged
 * runs rebuild, which pushes the controller's state into the views and ends in syncMessages.
 * Resizing, showing and opening the panel run the same rebuild, so it must stay cheap and
 * repeatable. It does nothing until the constructor has created the views and set m_built.
 * Coroutines hold the page through a QPointer and test it after a wait before touching the page
 * again.
 */
#include "features/screens/ai/screens/ai_chat_screen.h"

#include "core/db/app_storage.h"
#include "core/services/image_picker_compress_service.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/services/user_profile_service.h"
#include "core/widgets/app_message.h"
#include "core/widgets/report/show_report.h"
#include "features/screens/ai/controllers/ai_chat_controller.h"
#include "features/screens/ai/screens/ai_chat_frame.h"
#include "features/screens/ai/widgets/ai_history_panel.h"
#include "features/screens/ai/widgets/ai_quality_selector.h"
#include "features/screens/ai/widgets/ai_scroll_bar.h"
#include "features/screens/ai/widgets/chat_bubble.h"
#include "features/screens/ai/widgets/chat_empty_state.h"
#include "features/screens/ai/widgets/chat_input_bar.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/widgets/study_cycle_plan_sheet.h"
#include "platform/async/async.h"
#include "platform/router/pop_scope.h"
#include "platform/router/router.h"
#include "platform/ui/tokens.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace kelvra {

namespace {
constexpr int kSameRoleGap = 6;
constexpr int kOtherRoleGap = 14;
constexpr int kChatSidePad = ui::space::Px16;
constexpr int kQuestionsLimit = AiChatController::kMaxQuestions;

// Builds a fresh set on each call, which is what lets reset() undo whatever a test has replaced.
AiChatScreenHooks defaultHooks()
{
    return AiChatScreenHooks{
        .makeController = [] { return new AiChatController; },
        .pickImages = [](int maxImages) { return ImagePickerCompressService::instance().pickAndCompress(maxImages); },
        .showReport = [](QWidget *context, ReportTarget target) { return kelvra::showReport(context, std::move(target)); },
        .reviewPlan = [](QWidget *context, StudyCycleController *cycle, StudyCyclePlan plan) {
            return StudyCyclePlanSheet::show(context, cycle, std::move(plan));
        },
    };
}

// One non-empty list is enough. User messages do not qualify, whatever they carry.
bool hasRichCards(const ChatMessage &m)
{
    return m.role == ChatRole::assistant && (!m.insightCards.isEmpty() || !m.suggestedRoutes.isEmpty());
}

// The newest message (scanning from the end) that satisfies keep; −1 when none does.
template <typename Keep>
int newestIndex(const QList<ChatMessage> &messages, Keep keep)
{
    // With an empty list i starts at −1, so the loop is skipped and −1 is returned.
    for (int i = int(messages.size()) - 1; i >= 0; --i)
        if (keep(messages[i]))
            return i;
    return -1;
}

// What a bubble shows: the message in full (its stored form, its state and pictures) and
// which of the inputs it was given.
QByteArray bubbleKey(const ChatMessage &m, const ChatBubbleInputs &inputs)
{
    QByteArray key = QByteArray::fromStdString(m.toStorageJson().dump());
    key += m.isProcessing ? "|p" : "|-";
    for (const QByteArray &image : m.images)
        key += '|' + QByteArray::number(qHash(image));
    key += '|';
    // Callbacks enter the key as present or absent, not by content. A finished reply with only the
    // newest cards and a report action ends in "1000001". onPermission is left out because
    // syncMessages gives it to every bubble, and the index it captures stays equal to the bubble's
    // position.
    for (const bool flag : {inputs.showArtifacts, inputs.showSimulationDraft, inputs.isCreatingSimulation, inputs.showCyclePlan,
                            bool(inputs.onCreateSimulation), bool(inputs.onReviewCyclePlan), bool(inputs.onReport)})
        key += flag ? '1' : '0';
    return key;
}

} // namespace

// Returns the shared instance by reference, so assigning to a member takes effect on the next use.
// makeController is read once, in the page's constructor, and has to be replaced before the page
// is created.
AiChatScreenHooks &AiChatScreenHooks::current()
{
    static AiChatScreenHooks hooks = defaultHooks();
    return hooks;
}

void AiChatScreenHooks::reset()
{
    current() = defaultHooks();
}

AiChatScreen::AiChatScreen(std::optional<QString> initialMessage, std::optional<QString> conversationId,
                           std::optional<AiQuestionAttachment> questionAttachment, QWidget *parent)
    : QWidget(parent), m_initialMessage(std::move(initialMessage))
{
    setObjectName(QStringLiteral("AiChatScreen"));
    setAccessibleName(QStringLiteral("Kelvra AI"));
    setFocusPolicy(Qt::ClickFocus);
    m_layout = layoutNow();
    m_scope = new AiLayoutScope(this, m_layout);
    m_searchRequests = new AiSearchRequests(this);

    // 1. The controller and its listener.
    m_controller = AiChatScreenHooks::current().makeController();
    // The hook returns a bare pointer. Parenting it here makes the page its owner, and the
    // destructor relies on it still being alive.
    m_controller->setParent(this);
    // Connected before the views exist. A changed signal that arrives during construction is
    // harmless because rebuild returns while m_built is false.
    connect(m_controller, &AiChatController::changed, this, &AiChatScreen::onControllerChanged);

    // The callbacks below can fire late or from work that outlives the page, so they capture this
    // guarded pointer, which turns null when the page is destroyed.
    const QPointer<AiChatScreen> self(this);
    m_chatPage = new QWidget(this);
    m_row = new QHBoxLayout(m_chatPage);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);

    // Selecting, renaming and starting a conversation go through the page's own coroutines, which
    // add a dialog or close the drawer. Deleting goes straight to the controller.
    m_panel = new AiHistoryPanel(
        AiHistoryPanelActions{
            .onSelect = [self](const QString &id) { if (self) fireAndForget(self->selectConversation(id), "ai chat select"); },
            .onDelete = [self](const QString &id) {
                if (self)
                    fireAndForget(self->m_controller->deleteConversation(id), "ai chat delete");
            },
            .onRename = [self](const QString &id, const QString &title) {
                if (self)
                    fireAndForget(self->renameConversation(id, title), "ai chat rename");
            },
            .onNewConversation = [self] { if (self) fireAndForget(self->newConversation(), "ai chat new"); },
            .onClose = [self] { if (self) self->setHistoryOpen(false); },
            .onDeleteAll = [self] { if (self) fireAndForget(self->m_controller->deleteAllConversations(), "ai chat delete all"); },
            .onOpen = [self] { if (self) self->setHistoryOpen(true); },
        },
        m_searchRequests, m_chatPage);

    m_chatArea = new QWidget(m_chatPage);
    m_background = new AiBackground(m_chatArea);
    auto *area = new QVBoxLayout(m_chatArea);
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(0);
    m_appBar = new AiAppBar(m_controller,
                            AiAppBarActions{
                                .onBack = [self] {
                                    if (Router *router = self ? Router::of(self) : nullptr)
                                        router->maybePop();
                                },
                                .onHistory = [self] { if (self) self->toggleHistoryPanel(); },
                                .onNewConversation = [self] {
                                    if (self)
                                        fireAndForget(self->m_controller->startNewConversation(), "ai chat app bar new");
                                },
                            },
                            m_chatArea);
    area->addWidget(m_appBar);

    auto *centre = new QHBoxLayout;
    centre->setContentsMargins(0, 0, 0, 0);
    m_column = new QWidget(m_chatArea);
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, ui::space::Px12);
    column->setSpacing(ui::space::Px8);

    m_contentHost = new QWidget(m_column);
    auto *content = new QVBoxLayout(m_contentHost);
    content->setContentsMargins(0, 0, 0, 0);
    m_list = new QScrollArea(m_contentHost);
    m_list->setObjectName(QStringLiteral("ai-messages"));
    m_list->setFrameShape(QFrame::NoFrame);
    // The list page follows the viewport's width, so bubbles wrap instead of needing the
    // horizontal bar that is switched off below.
    m_list->setWidgetResizable(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->viewport()->setAutoFillBackground(false);
    styleAiScrollBar(m_list);
    m_listPage = new QWidget;
    m_listPage->setAutoFillBackground(false);
    m_listColumn = new QVBoxLayout(m_listPage);
    m_listColumn->setContentsMargins(kChatSidePad, ui::space::Px12, kChatSidePad, ui::space::Px12);
    m_listColumn->setSpacing(0);
    // The stretch takes the spare height, so a short conversation sits at the bottom next to the
    // composer. It stays the first item, and bubbles are appended after it.
    m_listColumn->addStretch(1);
    m_list->setWidget(m_listPage);
    m_listPage->setAutoFillBackground(false); // the backdrop shows through the list
    // The newest message stays in view while the list grows under a streamed reply, and
    // when the list is laid out again (a resize rewraps every bubble) while it was at its
    // end; a student who scrolled up to read stays where they are.
    // Only the student's own scrolling (wheel, keys, the bar) moves that mark: the list's
    // rebuilds pass through shorter heights that clamp the position.
    connect(m_list->verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int) {
        const QScrollBar *bar = m_list->verticalScrollBar();
        // Qt emits actionTriggered when the slider position has moved but the value has not, hence
        // sliderPosition(). With a maximum of 1000 and a slack of 24, position 976 counts as the
        // end and 975 does not.
        m_listAtEnd = bar->sliderPosition() >= bar->maximum() - kListEndSlack;
    });
    // A pending scroll counts as being at the end, so growth during the animation jumps straight
    // to the new maximum.
    connect(m_list->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int max) {
        if (m_scrollPending || m_listAtEnd)
            m_list->verticalScrollBar()->setValue(max);
    });
    content->addWidget(m_list);
    m_empty = new ChatEmptyState([self](const QString &prompt) {
        if (self)
            fireAndForget(self->m_controller->sendMessage(prompt), "ai chat suggestion");
    }, m_controller->profileName(), m_contentHost);
    m_empty->setObjectName(QStringLiteral("ai-empty"));
    // The empty chat lies on the page's backdrop like the list does.
    m_empty->scrollArea()->viewport()->setAutoFillBackground(false);
    if (QWidget *page = m_empty->scrollArea()->widget())
        page->setAutoFillBackground(false);
    content->addWidget(m_empty);
    column->addWidget(m_contentHost, 1);

    m_banner = new AiErrorBanner(m_column);
    m_banner->hide();
    auto *bannerRow = new QHBoxLayout;
    bannerRow->setContentsMargins(kChatSidePad, 0, kChatSidePad, 0);
    bannerRow->addWidget(m_banner);
    column->addLayout(bannerRow);

    m_composerQuality = new AiQualitySelector(m_controller, AiQualitySelectorVariant::composer);
    // The initial message is handed to the composer; the page itself does not send it.
    m_composer = new ChatInputBar(
        ChatInputBarActions{
            .onSend = [self](const QString &text) { if (self) fireAndForget(self->m_controller->sendMessage(text), "ai chat send"); },
            .onStop = [self] { if (self) fireAndForget(self->m_controller->cancelRequest(), "ai chat stop"); },
            .onPickImages = [self] { if (self) fireAndForget(self->pickImages(), "ai chat pick images"); },
            .onRemoveImage = [self](int i) { if (self) self->m_controller->removePendingImage(i); },
            .onAttachQuestions = [self] { if (self) fireAndForget(self->attachQuestions(), "ai chat attach questions"); },
            .onRemoveQuestion = [self](int i) { if (self) self->m_controller->removePendingQuestion(i); },
        },
        AiChatController::maxImages(), m_initialMessage, m_composerQuality, m_column);
    auto *composerRow = new QHBoxLayout;
    composerRow->setContentsMargins(kChatSidePad, 0, kChatSidePad, 0);
    composerRow->addWidget(m_composer);
    column->addLayout(composerRow);

    centre->addWidget(m_column, 1);
    area->addLayout(centre, 1);
    // The panel starts in the row whatever the width. The first unlocked rebuild runs applyLayout,
    // which takes it out again in the compact layout.
    m_row->addWidget(m_panel);
    m_row->addWidget(m_chatArea, 1);

    m_shortcuts = new AiKeyboardShortcuts(this, AiShortcutActions{
                                                    .onNewConversation = [self] {
                                                        if (self)
                                                            fireAndForget(self->newConversation(), "ai chat shortcut new");
                                                    },
                                                    .onToggleHistory = [self] { if (self) self->toggleHistoryPanel(); },
                                                    .onSearch = [self] { if (self) self->requestSearch(); },
                                                });

    // Back with the panel open closes the panel; the chat stays. The close waits for the
    // back request to finish, so the route's guard still sees this page refusing.
    m_popScope = new PopScope(this);
    // The locked page shows no panel: there back always leaves.
    m_popScope->setCanPop([self] { return !self || !self->panelHoldsBack(); });
    connect(m_popScope, &PopScope::popInvoked, this, [self](bool didPop) {
        // When didPop is true the route has already left, and closing the panel would only store a
        // choice the student did not make.
        if (didPop || !self || !self->panelHoldsBack())
            return;
        QTimer::singleShot(0, self, [self] {
            if (self)
                self->setHistoryOpen(false);
        });
    });

    // Must be set before the conversation starts loading: a QCoro task runs at once up to its
    // first suspension, and a change reported in that stretch should already reach the views.
    m_built = true;
    // 2. The conversation (or a fresh session), then the attachment.
    fireAndForget(loadInitialConversation(std::move(conversationId), std::move(questionAttachment)), "ai chat start-up");
    // 3. The panel's stored choice is read once the page knows its window (its first
    // show), since the default depends on the window's width.
    rebuild();
}

AiChatScreen::~AiChatScreen()
{
    // Disconnecting first keeps a signal sent by dispose() from running onControllerChanged on a
    // half-destroyed page. The controller object itself is deleted later, with the page's other
    // children.
    disconnect(m_controller, nullptr, this, nullptr);
    m_controller->dispose();
}

// Measures the window, not the page: a page 700 wide inside a window 1000 wide is judged by 1000.
// The page's own width counts only when it is the window itself.
AiLayout AiChatScreen::layoutNow() const
{
    const QWidget *w = window();
    const int width = (w && w != this) ? w->width() : this->width();
    return aiLayoutForWidth(width);
}

// For user id "42" the key is "ai_history_panel_open_42"; with nobody signed in it is the bare
// prefix. The id is read at each call, so the key follows the current user.
QString AiChatScreen::historyPrefKey()
{
    const QString uid = SupabaseBackend::currentUserId();
    return uid.isEmpty() ? QString::fromLatin1(kPanelPrefKey) : QString::fromLatin1(kPanelPrefKey) + u'_' + uid;
}

bool AiChatScreen::historyOpen() const
{
    return m_historyPrefLoaded ? m_historyOpen : isWide(m_layout);
}

bool AiChatScreen::panelHoldsBack() const
{
    return historyOpen() && m_controller->hasRequiredLevel();
}

// The arguments are taken by value because the coroutine outlives the constructor call that starts
// it.
QCoro::Task<> AiChatScreen::loadInitialConversation(std::optional<QString> conversationId, std::optional<AiQuestionAttachment> attachment)
{
    const QPointer<AiChatScreen> self(this);
    QPointer<AiChatController> controller(m_controller);
    // Not awaited, so settings load alongside the conversation and do not delay it.
    fireAndForget(controller->loadSettings(), "ai chat settings");
    if (conversationId) {
        const QString id = *conversationId;
        co_await controller->loadConversation(id);
    } else
        co_await controller->startFreshSession();
    // The page or the controller may have gone during the wait. The attachment is added only after
    // this point, once the conversation or fresh session is in place.
    if (!self || !controller || controller->isDisposed())
        co_return;
    if (attachment)
        controller->addPendingQuestions({*attachment});
}

void AiChatScreen::loadHistoryPanelPreference()
{
    const std::optional<bool> stored = AppStorage::settings().getBool(historyPrefKey());
    // A stored choice wins over the width: a stored false keeps the panel closed even in a wide
    // window.
    m_historyOpen = stored.value_or(isWide(layoutNow()));
    m_historyPrefLoaded = true;
    rebuild();
}

// Also marks the preference as loaded, so a first show that comes later does not overwrite this
// choice with the stored one. Closing the drawer after picking a conversation passes through here
// too and is stored in the same way.
void AiChatScreen::setHistoryOpen(bool open)
{
    m_historyOpen = open;
    m_historyPrefLoaded = true;
    rebuild();
    AppStorage::settings().setBool(historyPrefKey(), open);
}

void AiChatScreen::toggleHistoryPanel()
{
    setHistoryOpen(!m_historyOpen);
}

void AiChatScreen::requestSearch()
{
    // Opens the panel before the request is sent. If it is already open, the rebuild and the write
    // to settings are skipped.
    if (!historyOpen())
        setHistoryOpen(true);
    m_searchRequests->request();
}

QCoro::Task<> AiChatScreen::newConversation()
{
    const QPointer<AiChatScreen> self(this);
    co_await m_controller->startNewConversation();
    // The layout is read after the wait, so a window resized meanwhile is judged as it is now. In
    // the wide layout the panel is a column beside the chat and stays open.
    if (self && !isWide(self->m_layout))
        self->setHistoryOpen(false);
}

QCoro::Task<> AiChatScreen::selectConversation(QString id)
{
    const QPointer<AiChatScreen> self(this);
    // The drawer stays over the chat until loading has finished, then closes under the same rule
    // as in newConversation.
    co_await m_controller->loadConversation(id);
    if (self && !isWide(self->m_layout))
        self->setHistoryOpen(false);
}

QCoro::Task<> AiChatScreen::renameConversation(QString id, QString currentTitle)
{
    const QPointer<AiChatScreen> self(this);
    const std::optional<QString> answer = co_await showRenameConversationDialog(this, currentTitle);
    // No answer means the dialog was dismissed. A blank title is treated the same way, so the old
    // title stays.
    if (!self || !answer || answer->trimmed().isEmpty())
        co_return;
    const QString title = answer->trimmed();
    co_await self->m_controller->renameConversation(id, title);
}

QCoro::Task<> AiChatScreen::pickImages()
{
    const int pending = int(m_controller->pendingImages().size());
    if (pending >= AiChatController::kMaxImages)
        co_return;
    const QPointer<AiChatScreen> self(this);
    // A copy kept in the coroutine's frame, so replacing the hook while the picker is open does
    // not destroy the callable in use.
    auto pick = AiChatScreenHooks::current().pickImages;
    try {
        // The picker is offered only the free places: with one image pending it may return up to
        // kMaxImages − 1. An ImagePickCompressException thrown while picking resurfaces at this
        // co_await and becomes a message if the page still exists.
        const QList<PickedCompressedImage> images = co_await pick(AiChatController::kMaxImages - pending);
        if (self && !images.isEmpty())
            self->m_controller->addPendingImages(images);
    } catch (const ImagePickCompressException &e) {
        if (self)
            AppMessage::error(self, e.message());
    }
}

QCoro::Task<> AiChatScreen::attachQuestions()
{
    const int remaining = kQuestionsLimit - int(m_controller->pendingQuestions().size());
    if (remaining <= 0)
        co_return;
    Router *router = Router::of(this);
    if (!router)
        co_return;
    const QPointer<AiChatScreen> self(this);
    // The free places travel in the route's query: with two questions pending, limit is
    // kQuestionsLimit − 2.
    const QString location = QStringLiteral("/questions?attach=1&limit=") + QString::number(remaining);
    const QVariant result = co_await router->push(location);
    // The pushed page's result arrives as a QVariant. Leaving without a choice gives an empty one,
    // which does not convert, so nothing is added.
    if (!self || !result.canConvert<QList<AiQuestionAttachment>>())
        co_return;
    const QList<AiQuestionAttachment> chosen = result.value<QList<AiQuestionAttachment>>();
    if (!chosen.isEmpty())
        self->m_controller->addPendingQuestions(chosen);
}

// The prompt is found by walking back from the reply. For user "A", assistant "B", assistant "C",
// index 2 passes over "B" and takes "A". A message with no user text before it gets a target
// without a prompt, and an index out of range gets none.
std::optional<ReportTarget> AiChatScreen::reportTargetFor(int index) const
{
    const QList<ChatMessage> &messages = m_controller->messages();
    if (index < 0 || index >= messages.size())
        return std::nullopt;
    std::optional<QString> prompt;
    for (int i = index - 1; i >= 0; --i) {
        if (messages[i].role == ChatRole::user) {
            prompt = messages[i].content;
            break;
        }
    }
    return ReportTarget::aiMessage(messages[index].content, prompt);
}

QCoro::Task<> AiChatScreen::reportMessage(int index)
{
    // The index was captured when the bubble was last given its inputs, so it is checked against
    // the current list here; if the list has since become shorter, nothing is reported.
    const std::optional<ReportTarget> target = reportTargetFor(index);
    if (!target)
        co_return;
    auto report = AiChatScreenHooks::current().showReport;
    co_await report(this, *target);
}

// The cycle controller lives in this coroutine's frame and the review hook only borrows a raw
// pointer to it. It therefore has to stay alive until the review is finished, and both ways out
// after loading dispose of it before it is freed.
QCoro::Task<> AiChatScreen::reviewCyclePlan()
{
    const std::optional<StudyCyclePlan> plan = m_controller->currentStudyCyclePlan();
    if (!plan)
        co_return;
    const QPointer<AiChatScreen> self(this);
    auto cycle = std::make_unique<StudyCycleController>();
    co_await cycle->load();
    if (!self) {
        cycle->dispose();
        co_return;
    }
    auto review = AiChatScreenHooks::current().reviewPlan;
    StudyCycleController *cycleController = cycle.get();
    const StudyCyclePlan shownPlan = *plan;
    const std::optional<QString> result = co_await review(this, cycleController, shownPlan);
    cycle->dispose();
    // Only the presence of a result matters: with one the study cycle page opens, without one the
    // student stays on the chat.
    if (!self || !result)
        co_return;
    // The router is passed as a parameter, which is stored in the coroutine's frame; a capture
    // would die with the temporary lambda while the push is still waiting. Not awaiting the push
    // lets this coroutine end without waiting for the new page to close.
    if (Router *router = Router::of(self))
        fireAndForget([](QPointer<Router> r) -> QCoro::Task<> {
            const QString location = QStringLiteral("/ciclo-de-estudos");
            if (r)
                (void)co_await r->push(location);
        }(router), "ai chat opens the cycle");
}

int AiChatScreen::lastRichAssistantIndex() const
{
    return newestIndex(m_controller->messages(), hasRichCards);
}

int AiChatScreen::lastSimDraftIndex() const
{
    return newestIndex(m_controller->messages(), [](const ChatMessage &m) { return m.role == ChatRole::assistant && m.simulationDraft.has_value(); });
}

int AiChatScreen::lastCyclePlanIndex() const
{
    return newestIndex(m_controller->messages(), [](const ChatMessage &m) { return m.role == ChatRole::assistant && m.studyCyclePlan.has_value(); });
}

void AiChatScreen::onControllerChanged()
{
    if (m_controller->isDisposed())
        return;
    rebuild();
    if (!m_controller->messages().isEmpty()) {
        const QPointer<AiChatScreen> self(this);
        // Deferred to the event loop so that the new bubbles can be laid out before the scroll
        // reads the list's maximum.
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->scrollToBottom();
        });
    }
    if (const std::optional<SimulationCreateResult> created = m_controller->lastCreatedSimulation()) {
        // Cleared before the navigation is queued, so the next changed signal does not open the
        // same room again.
        m_controller->clearLastCreatedSimulation();
        const QString roomId = created->id;
        const QPointer<AiChatScreen> self(this);
        QTimer::singleShot(0, this, [self, roomId] {
            // Without an id or a router nothing is opened, and roomOpened is not emitted either.
            if (!self || roomId.isEmpty())
                return;
            if (Router *router = Router::of(self)) {
                Q_EMIT self->roomOpened(roomId);
                fireAndForget([](QPointer<Router> r, QString location) -> QCoro::Task<> {
                    if (r)
                        (void)co_await r->push(location);
                }(router, QStringLiteral("/simulations/room/") + roomId), "ai chat opens the room");
            }
        });
    }
}

// Order matters here: the layout is settled first, then the lock, then the panel and content,
// since the later steps read m_layout and m_historyOpen.
void AiChatScreen::rebuild()
{
    if (!m_built)
        return;
    const AiLayout layout = layoutNow();
    // Compared before m_layout is overwritten below; applyLayout depends on this result further
    // down.
    const bool layoutChanged = layout != m_layout;
    if (layoutChanged && m_historyPrefLoaded && isWide(layout) != isWide(m_layout)) {
        // A resize never opens the drawer: narrowing shuts it, and widening brings back the
        // column as the student left it.
        m_historyOpen = isWide(layout) && AppStorage::settings().getBool(historyPrefKey()).value_or(true);
    }
    m_layout = layout;
    m_scope->setLayout(layout);

    // Below the level the page is only the locked page.
    const bool locked = !m_controller->hasRequiredLevel();
    // Created the first time it is needed and then kept, hidden, once the level is reached. It
    // belongs to no layout, so its geometry is set by hand here and in resizeEvent.
    if (locked && !m_locked) {
        const QPointer<AiChatScreen> self(this);
        m_locked = new AiLevelLockedScreen(kRequiredLevel, [self] {
            if (Router *router = self ? Router::of(self) : nullptr)
                router->maybePop();
        }, this);
        m_locked->setGeometry(rect());
    }
    if (m_locked) {
        m_locked->setMissingXp(m_controller->xpToRequiredLevel());
        m_locked->setVisible(locked);
        if (locked)
            m_locked->raise();
    }
    m_chatPage->setVisible(!locked);
    m_shortcuts->setWide(!locked && isWide(layout));
    // Leaving here keeps m_contentKnown false on a page that starts locked, so the first unlocked
    // rebuild still runs applyLayout and shows its content without a fade.
    if (locked)
        return;

    // Asks historyOpen() and not the field, so that the width decides until the stored choice has
    // been read.
    const bool open = historyOpen();
    m_appBar->setState(layout, open);
    m_composerQuality->setVisible(isWide(layout));
    m_column->setMaximumWidth(isWide(layout) ? kMaxColumn : QWIDGETSIZE_MAX);
    m_panel->setState(AiHistoryPanelState{.open = open, .layout = layout, .conversations = m_controller->conversations(),
                                          .activeConversationId = m_controller->conversationId()});
    // Has to come before showContent, which sets m_contentKnown and would hide that this is the
    // first pass.
    if (layoutChanged || !m_contentKnown)
        applyLayout();

    const std::optional<QString> &error = m_controller->error();
    m_banner->setVisible(error.has_value());
    if (error)
        m_banner->setMessage(*error);
    m_composer->setLoading(m_controller->isLoading());
    m_composer->setPending(m_controller->pendingImagePreviews(), m_controller->pendingQuestions());
    // Loading alone is enough to show the list, so the empty chat does not appear while a
    // conversation is on its way.
    showContent(!m_controller->messages().isEmpty() || m_controller->isLoading());
    syncMessages();
}

// In the wide layout the panel takes up space as the row's first item, and the index test prevents
// inserting it twice. In the compact layout it leaves the row but stays a child of the chat page,
// free to lie over the chat.
void AiChatScreen::applyLayout()
{
    if (isWide(m_layout)) {
        if (m_row->indexOf(m_panel) < 0)
            m_row->insertWidget(0, m_panel);
    } else {
        m_row->removeWidget(m_panel);
        placePanel();
    }
}

void AiChatScreen::placePanel()
{
    // In the wide layout the row sets the panel's geometry, and setting it here would fight with
    // that.
    if (isWide(m_layout))
        return;
    m_panel->setGeometry(m_chatPage->rect());
    m_panel->raise();
}

void AiChatScreen::showContent(bool messages)
{
    // Repeated calls with the same choice stop here, so a rebuild for each streamed chunk does not
    // restart the fade.
    if (m_contentKnown && messages == m_showingMessages)
        return;
    const bool animate = m_contentKnown;
    m_contentKnown = true;
    m_showingMessages = messages;
    QWidget *incoming = messages ? static_cast<QWidget *>(m_list) : m_empty;
    QWidget *outgoing = messages ? static_cast<QWidget *>(m_empty) : m_list;
    // Qt deletes the effect it replaces. If the outgoing view was still fading in, the handle in
    // that animation turns null and its remaining steps do nothing.
    outgoing->setGraphicsEffect(nullptr);
    outgoing->hide();
    incoming->show();
    if (!animate)
        return;
    auto *fade = new QGraphicsOpacityEffect(incoming);
    fade->setOpacity(0);
    incoming->setGraphicsEffect(fade);
    const QPointer<QGraphicsOpacityEffect> handle(fade);
    const QPointer<QWidget> target(incoming);
    m_fadeIn.start([this, handle] {
        if (handle)
            handle->setOpacity(m_fadeIn.value());
    }, 0, 1, kSwitch, {.easing = QEasingCurve::OutCubic, .onFinished = [target, handle] {
        // Removes the effect once the fade is done, so the view is painted directly again. The
        // comparison spares an effect installed since by a newer switch.
        if (target && handle && target->graphicsEffect() == handle)
            target->setGraphicsEffect(nullptr);
    }});
}

// Bubble i belongs to message i, and m_bubbles and m_bubbleKeys must keep the same length. Going
// from five messages to three deletes the last two bubbles; the first three are then updated where
// their keys differ, so switching conversations reuses widgets.
void AiChatScreen::syncMessages()
{
    const QList<ChatMessage> &messages = m_controller->messages();
    const int rich = lastRichAssistantIndex();
    const int draft = lastSimDraftIndex();
    const int plan = lastCyclePlanIndex();
    const QPointer<AiChatScreen> self(this);
    // Rows: the stretch first, then one bubble per message, oldest at the top.
    while (m_bubbles.size() > messages.size()) {
        delete m_bubbles.takeLast();
        m_bubbleKeys.removeLast();
    }
    for (int i = 0; i < messages.size(); ++i) {
        const ChatMessage &m = messages[i];
        ChatBubbleInputs inputs;
        inputs.showArtifacts = i == rich;
        inputs.showSimulationDraft = i == draft;
        // Given to every bubble and part of its key, so starting or finishing a simulation
        // refreshes them all.
        inputs.isCreatingSimulation = m_controller->isCreatingSimulation();
        if (i == draft)
            inputs.onCreateSimulation = [self] {
                if (self)
                    fireAndForget(self->m_controller->createSimulation(), "ai chat create simulation");
            };
        inputs.showCyclePlan = i == plan;
        if (i == plan)
            inputs.onReviewCyclePlan = [self] { if (self) fireAndForget(self->reviewCyclePlan(), "ai chat review plan"); };
        // A reply that is still being written, or has no text, offers no report.
        if (m.role == ChatRole::assistant && !m.isProcessing && !m.content.trimmed().isEmpty())
            inputs.onReport = [self, i] { if (self) fireAndForget(self->reportMessage(i), "ai chat report"); };
        inputs.onPermission = [self, i](const QString &choice) {
            if (self)
                fireAndForget(self->m_controller->resolvePermission(i, choice), "ai chat permission");
        };
        // The space under a bubble depends on the next message: user, assistant, assistant gives
        // 14, 6 and 0.
        const int gap = (i + 1 < messages.size()) ? (messages[i + 1].role == m.role ? kSameRoleGap : kOtherRoleGap) : 0;
        // A bubble whose message and cards did not change is left as it is, so each streamed
        // chunk of text lays out only the reply it belongs to.
        const QByteArray key = bubbleKey(m, inputs);
        if (i < m_bubbles.size()) {
            if (m_bubbleKeys[i] != key) {
                m_bubbles[i]->setMessage(m, inputs);
                m_bubbleKeys[i] = key;
            }
        } else {
            auto *bubble = new ChatBubble(m, inputs, m_listPage);
            m_bubbles << bubble;
            m_bubbleKeys << key;
            m_listColumn->addWidget(bubble);
        }
        // Set outside the key check, because a new message changes the gap of the one before it,
        // for example from 0 to 14, while that bubble's key stays the same.
        m_bubbles[i]->setContentsMargins(0, 0, 0, gap);
    }
}

void AiChatScreen::scrollToBottom()
{
    QScrollBar *bar = m_list->verticalScrollBar();
    // While the empty chat is showing there is nothing to scroll, and the end mark is left alone.
    if (!bar || !m_list->isVisible())
        return;
    m_scrollPending = true;
    m_listAtEnd = true;
    const QPointer<QScrollBar> handle(bar);
    m_scrollAnimation.start([this, handle] {
        // Both ends are read afresh at each step, so the scroll aims at the current maximum. From
        // 100 with a maximum of 500, a step at 0.5 gives 300 and one at 0.75 then gives 450; the
        // last step, at 1, lands exactly on the maximum.
        if (handle)
            handle->setValue(int(std::round(ui::lerp(handle->value(), handle->maximum(), m_scrollAnimation.value()))));
    }, 0, 1, kScroll, {.easing = QEasingCurve::OutCubic, .onFinished = [this] { m_scrollPending = false; }});
}

void AiChatScreen::resizeEvent(QResizeEvent *)
{
    // The chat page is in no layout and has to follow by hand. It comes first because placePanel
    // copies its rectangle.
    m_chatPage->setGeometry(rect());
    if (m_locked)
        m_locked->setGeometry(rect());
    // A resize that stays within the same layout skips the full rebuild and only moves the drawer.
    if (layoutNow() != m_layout)
        rebuild();
    placePanel();
}

void AiChatScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The stored choice is read on the first show unless setHistoryOpen has already set one; later
    // shows keep the current state.
    if (!m_historyPrefLoaded)
        loadHistoryPanelPreference();
    // The window may have changed width while the page was hidden, so the layout is checked on
    // each show. Unchanged bubbles keep their keys and are not set again.
    rebuild();
}

} // namespace kelvra

#include "moc_ai_chat_screen.cpp"
