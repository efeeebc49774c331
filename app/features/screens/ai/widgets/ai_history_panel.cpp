/*
 * Hosts one history body in two arrangements and moves it between them: a direct child in a column
 * of animated width, or the content of a drawer over the chat. setState is the way in; it hands
 * the content to the body, then lets applyLayout reparent, animate and mask. The body's actions
 * are passed on to the host, except the two deletions, which first wait for a dialog. The rename
 * dialog at the end stands apart and only returns its answer.
 */
#include "features/screens/ai/widgets/ai_history_panel.h"

#include "core/widgets/custom_dialog.h"
#include "features/screens/ai/widgets/ai_chat_icons.h"
#include "features/screens/ai/widgets/ai_filled_field.h"
#include "features/screens/ai/widgets/ai_history_body.h"
#include "features/screens/ai/widgets/ai_history_drawer.h"
#include "features/screens/ai/widgets/ai_history_rules.h"
#include "platform/async/async.h"
#include "platform/ui/tokens.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QTimer>

namespace kelvra {

namespace {
constexpr ui::Rgba kHistoryDeleteRed = ui::color::Danger;
} // namespace

AiHistoryPanel::AiHistoryPanel(AiHistoryPanelActions actions, AiSearchRequests *searchRequests, QWidget *parent)
    : QWidget(parent), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("AiHistoryPanel"));
    // The callbacks hold a guarded pointer instead of this, so one that runs after the panel is
    // destroyed does nothing.
    const QPointer<AiHistoryPanel> self(this);
    AiHistoryBodyActions body{
        .onSelect = [self](const QString &id) { if (self && self->m_actions.onSelect) self->m_actions.onSelect(id); },
        .onRename = [self](const QString &id, const QString &title) {
            if (self && self->m_actions.onRename)
                self->m_actions.onRename(id, title);
        },
        .onNewConversation = [self] { if (self && self->m_actions.onNewConversation) self->m_actions.onNewConversation(); },
        .onClose = [self] { if (self && self->m_actions.onClose) self->m_actions.onClose(); },
        .onDelete = [self](const QString &id) { if (self) fireAndForget(self->confirmDelete(id), "history confirm delete"); },
        .onDeleteAll = [self] { if (self) fireAndForget(self->confirmDeleteAll(), "history confirm delete all"); },
    };
    m_body = new AiHistoryBody(std::move(body), searchRequests, this);
    m_drawer = new AiHistoryDrawer([self] { if (self && self->m_actions.onOpen) self->m_actions.onOpen(); },
                                   [self] { if (self && self->m_actions.onClose) self->m_actions.onClose(); }, this);
    // Hidden until applyLayout picks the compact arrangement; the body starts as the panel's own
    // child.
    m_drawer->hide();
    m_fade = nullptr;
    // The mask depends on the drawer's rest state, which changes at the end of a slide or the
    // start of a drag, without any setState call.
    connect(m_drawer, &AiHistoryDrawer::atRestChanged, this, [this] { applyMask(); });
}

void AiHistoryPanel::setState(AiHistoryPanelState state, ui::Animated animated)
{
    // Both comparisons need the old m_state, so they come before the move. The first call counts
    // as a layout change and therefore jumps to its state instead of animating.
    const bool layoutChanged = !m_stateKnown || state.layout != m_state.layout;
    const bool openChanged = !m_stateKnown || state.open != m_state.open;
    m_state = std::move(state);
    m_body->setContent(m_state.layout, m_state.conversations, m_state.activeConversationId);
    if (layoutChanged) {
        applyLayout(ui::Animated::No);
    } else if (openChanged) {
        applyLayout(m_stateKnown ? animated : ui::Animated::No);
    }
    m_stateKnown = true;
}

void AiHistoryPanel::applyLayout(ui::Animated animated)
{
    if (isWide(m_state.layout)) {
        // The drawer lets go of the body first: its slide would go on placing and hiding it.
        m_drawer->setBody(nullptr);
        m_drawer->hide();
        // setParent hides a widget that changes parent, hence the show() below.
        m_body->setParent(this);
        if (!m_fade) {
            // The body owns the effect once it is set; m_fade only points at it and has to be
            // cleared whenever the effect is removed.
            m_fade = new QGraphicsOpacityEffect(m_body);
            m_body->setGraphicsEffect(m_fade);
        }
        m_body->show();
        const QPointer<AiHistoryPanel> self(this);
        const auto onWidth = [self] {
            if (!self)
                return;
            // Minimum and maximum width move together, so a surrounding layout follows every step.
            // The body keeps its full width and is cut off by the column, so its content does not
            // reflow during the slide.
            self->setFixedWidth(int(std::round(self->m_width.value())));
            self->placeBody();
        };
        const auto onOpacity = [self] {
            // m_fade is null again after a switch to compact, and a late step must not touch the
            // deleted effect.
            if (self && self->m_fade)
                self->m_fade->setOpacity(self->m_opacity.value());
        };
        // Collapsing ends at width 0 without hiding or destroying the body, so its search field
        // and list keep their state.
        m_width.animateTo(onWidth, m_state.open ? kAiPanelWidth : 0, kWideResize, {.easing = QEasingCurve::OutCubic, .animated = animated});
        m_opacity.animateTo(onOpacity, m_state.open ? 1 : 0, kWideFade, {.easing = QEasingCurve::Linear, .animated = animated});
        // Applies the current values at once, without relying on animateTo to have called back
        // yet.
        onWidth();
        onOpacity();
    } else {
        if (m_fade) {
            m_body->setGraphicsEffect(nullptr); // deletes it
            m_fade = nullptr;
        }
        // Undoes setFixedWidth from the wide arrangement; otherwise the panel would stay as narrow
        // as the column was and the drawer could not cover the chat.
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        // The drawer takes over as parent and places the body itself from here on, so placeBody
        // leaves it alone in this layout.
        m_drawer->setBody(m_body);
        m_drawer->setOpen(m_state.open, animated);
        m_drawer->setGeometry(rect());
        m_drawer->show();
    }
    applyMask();
    updateGeometry();
}

void AiHistoryPanel::placeBody()
{
    if (isWide(m_state.layout))
        m_body->setGeometry(0, 0, kAiPanelWidth, height());
}

void AiHistoryPanel::resizeEvent(QResizeEvent *)
{
    if (isWide(m_state.layout)) {
        placeBody();
    } else {
        m_drawer->setGeometry(rect());
    }
    applyMask();
}

// The mask is set on the panel, the drawer's parent, so input outside the strip passes both. The
// height is at least 1 because Qt treats an empty region as no mask, which would let a panel of
// height 0 drop its mask.
void AiHistoryPanel::applyMask()
{
    // Over the chat, a shut drawer keeps only its edge strip; the chat gets the rest.
    if (!isWide(m_state.layout) && m_drawer->atRest())
        setMask(QRegion(0, 0, AiHistoryDrawer::kEdgeStrip, std::max(1, height())));
    else
        clearMask();
}

QSize AiHistoryPanel::sizeHint() const
{
    // The wide hint follows the animated width, so it agrees with the fixed width during a slide.
    return {isWide(m_state.layout) ? int(m_width.value()) : kAiPanelWidth, 400};
}

namespace {
// The two confirmations share their look: a red trash disc, a destructive yes and "Cancelar".
// The dialog's inputs are named locals: GCC 12 may destroy a temporary made inside a
// co_await twice.
QCoro::Task<bool> confirmDestructive(QWidget *context, QString title, QString subtitle, QString yes)
{
    DialogAction primary{.label = std::move(yes), .callback = DialogAction::returning(true), .destructive = true};
    CustomDialogOptions options{.subtitle = std::move(subtitle), .iconColor = kHistoryDeleteRed.color(),
                                .secondaryAction = DialogAction{.label = QStringLiteral("Cancelar"), .callback = DialogAction::returning(false)}};
    const std::optional<bool> answer = co_await CustomDialog::show<bool>(context, ai_icon::Trash.codePoint, primary, title, options);
    // A dialog that ends without an answer counts as a no, so nothing is deleted by dismissing it.
    co_return answer.value_or(false);
}
} // namespace

// The id is taken by value: the coroutine outlives the call that started it, and a reference could
// dangle while the dialog is open.
QCoro::Task<> AiHistoryPanel::confirmDelete(QString id)
{
    const QPointer<AiHistoryPanel> self(this);
    const QString title = QStringLiteral("Excluir conversa");
    const QString subtitle = QStringLiteral("Essa conversa será apagada permanentemente deste aparelho.");
    const QString yesLabel = QStringLiteral("Excluir");
    const bool yes = co_await confirmDestructive(this, title, subtitle, yesLabel);
    // The panel may be destroyed while the dialog waits, so self is tested before any member is
    // read.
    if (self && yes && self->m_actions.onDelete)
        self->m_actions.onDelete(id);
}

// Same course as confirmDelete, but the host's action takes no id and covers the whole history.
QCoro::Task<> AiHistoryPanel::confirmDeleteAll()
{
    const QPointer<AiHistoryPanel> self(this);
    const QString title = QStringLiteral("Apagar todo o histórico");
    const QString subtitle = QStringLiteral("Todas as suas conversas com o Kelvra AI serão apagadas permanentemente deste aparelho. "
                                            "Essa ação não pode ser desfeita.");
    const QString yesLabel = QStringLiteral("Apagar tudo");
    const bool yes = co_await confirmDestructive(this, title, subtitle, yesLabel);
    if (self && yes && self->m_actions.onDeleteAll)
        self->m_actions.onDeleteAll();
}

QCoro::Task<std::optional<QString>> showRenameConversationDialog(QWidget *context, QString currentTitle)
{
    auto *field = new AiFilledField(QStringLiteral("Nome da conversa"));
    field->setMaxLength(kAiTitleMaxLength);
    // Cut before it is set, so a longer stored title starts within the limit; a title of 75
    // characters shows its first 60.
    field->setText(currentTitle.left(kAiTitleMaxLength));
    field->selectAll();
    const QPointer<AiFilledField> handle(field);
    // Focus waits for the next turn of the event loop, as the field is not yet in a dialog here.
    // With the field as context, the timer is dropped if the field is destroyed first.
    QTimer::singleShot(0, field, [handle] {
        if (handle)
            handle->setFocus(Qt::OtherFocusReason);
    });
    // The text is read when the button runs the callback, not when the dialog is built; the
    // guarded pointer gives an empty string if the field is already gone.
    DialogAction save{.label = QStringLiteral("Salvar"), .callback = [handle]() -> QCoro::Task<QVariant> {
                          co_return QVariant(handle ? handle->text().trimmed() : QString());
                      }};
    CustomDialogOptions options{.content = field, .secondaryAction = DialogAction{.label = QStringLiteral("Cancelar")}};
    const QString title = QStringLiteral("Renomear conversa");
    const std::optional<QString> answer = co_await CustomDialog::show<QString>(context, ai_icon::Pencil.codePoint, save, title, options);
    co_return answer;
}

} // namespace kelvra

#include "moc_ai_history_panel.cpp"
