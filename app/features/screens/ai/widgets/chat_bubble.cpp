/*
 * Shows one chat message through a single child piece, chosen by role, and swaps that piece out
 * when it can no longer follow the message. build makes the piece and, for a copyable reply on the
 * non-wide layout, an event filter that turns a still press into a menu; clear undoes both.
 * setMessage first offers a reply's new state to the existing piece and rebuilds only if that is
 * refused. followLayout also rebuilds, when the surrounding scope reports another layout. m_layout
 * must be current before build runs, as a reply's piece is given it.
 */
#include "features/screens/ai/widgets/chat_bubble.h"

#include "features/screens/ai/widgets/ai_chat_icons.h"
#include "features/screens/ai/widgets/ai_dropdown.h"
#include "features/screens/ai/widgets/chat_bubble_actions.h"
#include "features/screens/ai/widgets/chat_user_bubble.h"
#include "platform/async/async.h"
#include "platform/async/timer_source.h"
#include "platform/system/haptics.h"

#include <QBoxLayout>
#include <QChildEvent>
#include <QMouseEvent>

namespace kelvra {

namespace {
// Measured as Manhattan length, and only more than 10 counts: a move of (6, 4) keeps the press,
// (6, 5) ends it.
constexpr int kLongPressSlop = 10; // pointer travel that turns a press into a drag
} // namespace

// Watches a press held still on the bubble or any widget inside it (the text takes its
// own presses for selection, so the bubble never sees them itself).
class ChatBubbleLongPress : public QObject {
public:
    ChatBubbleLongPress(QWidget *root, TimerSource &timers, std::function<void()> onLongPress)
        : m_root(root), m_timers(timers), m_onLongPress(std::move(onLongPress))
    {
        watch(root);
    }
    ~ChatBubbleLongPress() override
    {
        for (const QPointer<QObject> &w : std::as_const(m_watched))
            if (w)
                w->removeEventFilter(this);
    }

protected:
    // Returns false for every event, so the watched widgets still get their presses and text
    // selection goes on working.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ChildAdded:
            if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
                watch(child);
            break;
        case QEvent::MouseButtonPress: {
            auto *e = static_cast<QMouseEvent *>(event);
            if (e->button() == Qt::LeftButton) {
                m_pressAt = e->globalPosition().toPoint();
                // A press ignored by a child travels on to its parent and arrives here again; the
                // assignment replaces the pending call, so one press leaves one timer.
                m_pending = m_timers.singleShot(ChatBubble::kLongPress, [this] { m_onLongPress(); });
            }
            break;
        }
        case QEvent::MouseMove:
            if (m_pending && (static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - m_pressAt).manhattanLength()
                                 > kLongPressSlop)
                m_pending.reset();
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::Hide:
            // A release on any watched widget ends the press, but a hide counts only for the root:
            // an inner piece may vanish while the button stays down.
            if (watched == m_root || event->type() == QEvent::MouseButtonRelease)
                m_pending.reset();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void watch(QWidget *w)
    {
        w->installEventFilter(this);
        m_watched << w;
        for (QWidget *child : w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            watch(child);
    }

    QWidget *m_root;
    TimerSource &m_timers;
    std::function<void()> m_onLongPress;
    QList<QPointer<QObject>> m_watched;
    std::unique_ptr<ScheduledCall> m_pending;
    QPoint m_pressAt;
};

ChatBubble::ChatBubble(ChatMessage message, ChatBubbleInputs inputs, QWidget *parent)
    : QWidget(parent), m_message(std::move(message)), m_inputs(std::move(inputs)), m_layout(AiLayoutScope::of(this)),
      m_box(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("ChatBubble"));
    m_box->setContentsMargins(0, 0, 0, 0);
    m_box->setSpacing(0);
    build();
    followLayout();
}

ChatBubble::~ChatBubble()
{
    // The watcher lets go of the pieces before they go.
    m_longPress.reset();
}

TimerSource &ChatBubble::timers() const
{
    return m_inputs.timers ? *m_inputs.timers : TimerSource::system();
}

// Deletes at once rather than later, so the layout holds no old piece when build adds the next
// one.
void ChatBubble::clear()
{
    m_longPress.reset();
    delete m_user;
    delete m_assistant;
    m_user = nullptr;
    m_assistant = nullptr;
}

void ChatBubble::build()
{
    ++m_builds;
    if (m_message.role == ChatRole::user) {
        m_user = new AiUserBubble(m_message, timers(), this);
        m_box->addWidget(m_user);
        m_user->show(); // at once: a layout counts a child that waits for its show as empty
        return;
    }
    m_assistant = new AiAssistantBubble(m_message, m_inputs, m_layout, this);
    m_box->addWidget(m_assistant);
    m_assistant->show();
    // This is the only place the watcher is made, so a reply that becomes copyable gets its menu
    // only through a rebuild.
    if (AiAssistantBubble::canCopy(m_message) && !isWide(m_layout)) {
        const QPointer<ChatBubble> self(this);
        m_longPress = std::make_unique<ChatBubbleLongPress>(m_assistant, timers(), [self] {
            if (self)
                fireAndForget(self->openBubbleMenu(), "reply menu");
        });
    }
}

// The new inputs are stored on both paths; leaving them out resets them to the defaults. The
// message is handed to the in-place update before it is moved from.
void ChatBubble::setMessage(ChatMessage message, ChatBubbleInputs inputs)
{
    m_inputs = std::move(inputs);
    if (m_assistant && message.role == ChatRole::assistant && m_assistant->updateInPlace(message)) {
        m_message = std::move(message);
        // The height comes from m_box, whose cached sizes would otherwise be those of the old
        // text.
        m_box->invalidate();
        updateGeometry();
        return;
    }
    m_message = std::move(message);
    clear();
    build();
    updateGeometry();
}

void ChatBubble::followLayout()
{
    AiLayoutScope *scope = AiLayoutScope::nearest(this);
    const AiLayout now = AiLayoutScope::of(this);
    if (now != m_layout) {
        m_layout = now;
        clear();
        build();
        updateGeometry();
    }
    // Connects only when the scope differs from the followed one, so repeated Show events add no
    // further connections. The slot ignores the signal's value and reads the scope again.
    if (scope && scope != m_followedScope) {
        m_followedScope = scope;
        connect(scope, &AiLayoutScope::changed, this, [this](AiLayout) { followLayout(); });
    }
}

bool ChatBubble::event(QEvent *event)
{
    // A bubble built in a list that joins the chat later learns its scope when it shows.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        followLayout();
    return QWidget::event(event);
}

QCoro::Task<> ChatBubble::openBubbleMenu()
{
    system::Haptics::current().selectionClick();
    const QPointer<ChatBubble> self(this);
    // Copies, since the bubble may change its message or be deleted while the menu is open.
    const QString content = m_message.content;
    const std::function<void()> onReport = m_inputs.onReport;
    const AiDropdown::Builder builder = [self, content, onReport](AiDropdownMenu &menu) {
        QPointer<AiDropdownMenu> handle(&menu);
        menu.addItem({.label = QStringLiteral("Copiar resposta"), .icon = ai_icon::Copy, .onTap = [self, handle, content] {
                          if (handle)
                              handle->pop();
                          if (self)
                              copyBubbleContent(self, content);
                      }});
        if (onReport)
            menu.addItem({.label = QStringLiteral("Denunciar resposta"), .icon = ai_icon::Flag, .onTap = [handle, onReport] {
                              if (handle)
                                  handle->pop();
                              // Runs even if the bubble is gone, unlike the copy, which needs it
                              // as context for its toast.
                              onReport();
                          }});
    };
    QWidget *anchor = m_assistant ? static_cast<QWidget *>(m_assistant) : this;
    co_await AiDropdown::show(anchor, builder, AiDropdownSide::below, AiDropdownOptions{.width = kMenuWidth});
}

int ChatBubble::heightForWidth(int width) const
{
    return m_box->totalHeightForWidth(width);
}

QSize ChatBubble::sizeHint() const
{
    // Before the first layout there may be no width to measure with, so 360 is assumed.
    const int w = width() > 0 ? width() : 360;
    return {w, heightForWidth(w)};
}

} // namespace kelvra

#include "moc_chat_bubble.cpp"
