#include "core/widgets/app_message.h"

#include "core/app/log_categories.h"
#include "platform/ui/toast_presenter.h"

#include <QDebug>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>

namespace kelvra {

namespace {

using namespace std::chrono_literals;

enum class MessageType { Success, Error, Warning, Info };

// Lucide glyphs: circle-check, circle-x, triangle-alert, info.
constexpr char32_t kSuccessIcon = 0xE226;
constexpr char32_t kErrorIcon = 0xE084;
constexpr char32_t kWarningIcon = 0xE193;
constexpr char32_t kInfoIcon = 0xE0F9;

constexpr auto kDefaultDuration = 4000ms;
constexpr auto kErrorDuration = 6000ms;
constexpr std::size_t kMaxWaiting = 3;

struct QueuedMessage {
    QPointer<QWidget> context;
    QString message;
    MessageType type;
    QString title;
    std::optional<std::chrono::milliseconds> duration;
    std::optional<AppMessageAction> action;
};

// Shared by every window and screen for the whole run; only the interface thread
// touches it.
struct MessageQueue {
    std::deque<QueuedMessage> queue;
    bool showing = false;
    QPointer<ui::ToastPresenter> presenter; // of the toast on screen
    quint64 toastId = 0;                    // 0: none on screen
};

MessageQueue &messages()
{
    static MessageQueue state;
    return state;
}

ui::ToastKind kindOf(MessageType type)
{
    switch (type) {
    case MessageType::Success: return ui::ToastKind::Success;
    case MessageType::Error: return ui::ToastKind::Error;
    case MessageType::Warning: return ui::ToastKind::Warning;
    case MessageType::Info: return ui::ToastKind::Info;
    }
    return ui::ToastKind::Info;
}

char32_t iconOf(MessageType type)
{
    switch (type) {
    case MessageType::Success: return kSuccessIcon;
    case MessageType::Error: return kErrorIcon;
    case MessageType::Warning: return kWarningIcon;
    case MessageType::Info: return kInfoIcon;
    }
    return kInfoIcon;
}

// The toast's look beyond the presenter's defaults: only a swipe dismisses it early.
ui::ToastStyle messageStyle()
{
    ui::ToastStyle style;
    style.dismissOnTap = false;
    return style;
}

void processQueue();

// The toast on screen has gone (its time, a swipe, its action, dismissAll, or its
// window closed): the next waiting message may show, at once or on the next turn of the
// event loop.
enum class NextMessage { now, nextTurn };
void released(quint64 id, NextMessage next = NextMessage::now)
{
    MessageQueue &state = messages();
    if (!state.showing || id != state.toastId)
        return;
    state.toastId = 0;
    state.presenter = nullptr;
    state.showing = false;
    if (next == NextMessage::now)
        processQueue();
    else
        QTimer::singleShot(0, QCoreApplication::instance(), [] { processQueue(); });
}

void hook(ui::ToastPresenter *presenter)
{
    static const char *const kHooked = "kelvraAppMessageHooked";
    if (presenter->property(kHooked).toBool())
        return;
    presenter->setProperty(kHooked, true);
    QObject::connect(presenter, &ui::ToastPresenter::dismissed, presenter, [](quint64 id) { released(id); });
    // A toast waiting in the presenter (someone else's was on screen) whose owner died.
    QObject::connect(presenter, &ui::ToastPresenter::dropped, presenter, [](quint64 id) { released(id); });
    // The presenter goes with its window's overlay, usually while the window itself is being
    // taken down: the next message waits for the next turn of the event loop, when the
    // screens that went with the window are gone and a message of theirs is skipped (showing
    // it now would build an overlay on the window being destroyed).
    QObject::connect(presenter, &QObject::destroyed, [] {
        MessageQueue &state = messages();
        if (state.showing && !state.presenter)
            released(state.toastId, NextMessage::nextTurn);
    });
}

void showNow(QueuedMessage message)
{
    MessageQueue &state = messages();
    ui::ToastPresenter *presenter = ui::ToastPresenter::of(message.context);
    if (!presenter) {
        qCWarning(lcScreens) << "⚠️ AppMessage: the message's screen has no window; message dropped";
        state.showing = false;
        processQueue();
        return;
    }
    hook(presenter);
    presenter->setStyle(messageStyle());

    ui::Toast toast;
    toast.kind = kindOf(message.type);
    toast.title = message.title;
    toast.message = message.message;
    toast.icon = iconOf(message.type);
    toast.duration = message.duration.value_or(kDefaultDuration);
    if (message.action) {
        toast.action = ui::ToastAction{message.action->label(), message.action->icon(),
                                       [action = *message.action] { action.execute(); }};
    }
    state.presenter = presenter;
    state.toastId = presenter->show(std::move(toast), message.context);
}

void processQueue()
{
    MessageQueue &state = messages();
    while (!state.showing && !state.queue.empty()) {
        QueuedMessage next = std::move(state.queue.front());
        state.queue.pop_front();
        if (!next.context)
            continue; // its screen closed while it waited
        state.showing = true;
        showNow(std::move(next));
    }
}

void enqueue(QueuedMessage message)
{
    MessageQueue &state = messages();
    state.queue.push_back(std::move(message));
    while (state.queue.size() > kMaxWaiting)
        state.queue.pop_front();
    processQueue();
}

} // namespace

AppMessageAction AppMessageAction::callback(QString label, std::function<void()> onPressed, char32_t icon)
{
    AppMessageAction action;
    action.m_label = std::move(label);
    action.m_onPressed = std::move(onPressed);
    action.m_icon = icon;
    return action;
}

void AppMessageAction::execute() const
{
    if (m_onPressed)
        m_onPressed();
}

void AppMessage::success(QWidget *context, const QString &message, const AppMessageOptions &options,
                         std::optional<AppMessageAction> action)
{
    enqueue({context, message, MessageType::Success, options.title, options.duration, std::move(action)});
}

void AppMessage::error(QWidget *context, const QString &message, const AppMessageOptions &options,
                       std::optional<AppMessageAction> action)
{
    enqueue({context, message, MessageType::Error, options.title, options.duration.value_or(kErrorDuration), std::move(action)});
}

void AppMessage::warning(QWidget *context, const QString &message, const AppMessageOptions &options)
{
    enqueue({context, message, MessageType::Warning, options.title, options.duration, {}});
}

void AppMessage::info(QWidget *context, const QString &message, const AppMessageOptions &options,
                      std::optional<AppMessageAction> action)
{
    enqueue({context, message, MessageType::Info, options.title, options.duration, std::move(action)});
}

void AppMessage::dismissAll()
{
    MessageQueue &state = messages();
    state.queue.clear();
    if (state.presenter && state.toastId != 0)
        state.presenter->dismiss(state.toastId);
    // The showing flag stays until the toast reports it has left.
}

} // namespace kelvra
