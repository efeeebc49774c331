#pragma once
// The signed-in student's stored AI conversations beside the chat. Wide layout: a column
// at the left edge whose width animates 288 ↔ 0 (220 ms) while its body fades (160 ms);
// the body stays built when collapsed, so an open search survives. Compact layout: a
// drawer over the chat (AiHistoryDrawer) that slides in from the left and follows drags.
//
//   [✦] Kelvra AI                 [×|⟨]
//   ✎  Nova conversa
//   ⌕  Pesquisar conversas / Fechar busca
//   [Buscar pelo título…]                 only while the search is open
//   HOJE                             🗑   only the first group carries delete-all
//   Título da conversa            …
//   há 5m
//   ───────────
//   (avatar) Nome                   ⚙     wide only
//
// The panel is a pure view: the host owns the open state, hands in the list and the
// open conversation's id, and turns the actions into controller calls. Deletions reach
// the host only after the panel's confirmations. Each searchRequests change opens the
// search and focuses its field.

#include "core/models/ai_conversation.h"
#include "features/screens/ai/widgets/ai_layout.h"
#include "platform/ui/animation.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QGraphicsOpacityEffect;

namespace kelvra {

class AiHistoryBody;
class AiHistoryDrawer;

// The host's counter: every request() asks the panel to open and focus its search.
class AiSearchRequests : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    [[nodiscard]] int value() const { return m_value; }
    void request()
    {
        ++m_value;
        Q_EMIT changed(m_value);
    }

Q_SIGNALS:
    void changed(int value);

private:
    int m_value = 0;
};

struct AiHistoryPanelActions {
    std::function<void(const QString &id)> onSelect{};
    std::function<void(const QString &id)> onDelete{}; // after the panel's confirmation
    std::function<void(const QString &id, const QString &title)> onRename{};
    std::function<void()> onNewConversation{};
    std::function<void()> onClose{};
    std::function<void()> onDeleteAll{}; // after the panel's confirmation
    std::function<void()> onOpen{};
};

struct AiHistoryPanelState {
    bool open = false;
    AiLayout layout = AiLayout::compact;
    QList<AiConversation> conversations{};
    std::optional<QString> activeConversationId{};
};

class AiHistoryPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kWideResize = std::chrono::milliseconds(220);
    static constexpr auto kWideFade = std::chrono::milliseconds(160);

    AiHistoryPanel(AiHistoryPanelActions actions, AiSearchRequests *searchRequests, QWidget *parent = nullptr);

    // The host's rebuild; a change of open animates (animated = No jumps).
    void setState(AiHistoryPanelState state, ui::Animated animated = ui::Animated::Yes);
    [[nodiscard]] const AiHistoryPanelState &state() const { return m_state; }

    [[nodiscard]] AiHistoryBody *body() const { return m_body; }
    [[nodiscard]] AiHistoryDrawer *drawer() const { return m_drawer; }
    // The wide column's width now (0 … 288).
    [[nodiscard]] double wideWidth() const { return m_width.value(); }

    // The confirmations; only a yes reaches the host.
    QCoro::Task<> confirmDelete(QString id);
    QCoro::Task<> confirmDeleteAll();

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyLayout(ui::Animated animated);
    void placeBody();
    void applyMask();

    AiHistoryPanelActions m_actions;
    AiHistoryPanelState m_state;
    bool m_stateKnown = false;
    AiHistoryBody *m_body;
    AiHistoryDrawer *m_drawer;
    QGraphicsOpacityEffect *m_fade;
    ui::ValueAnimation m_width{0};
    ui::ValueAnimation m_opacity{0};
};

// The rename dialog: "Renomear conversa" with the title in a 60-character field. The
// answer: the field's text trimmed on "Salvar" (blank stays blank), none on "Cancelar"
// or a dismissal.
inline constexpr int kAiTitleMaxLength = 60;
QCoro::Task<std::optional<QString>> showRenameConversationDialog(QWidget *context, QString currentTitle);

} // namespace kelvra
