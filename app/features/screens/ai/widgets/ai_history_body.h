#pragma once
// The history panel's content and its small parts: the header, the two action rows, the
// search field, the list of age groups and tiles (or the empty note), and, on the wide
// layout, the footer with the student. The list is regrouped on every change of the
// conversations or of the query (at most 40 conversations, so nothing is cached).

#include "core/models/ai_conversation.h"
#include "features/screens/ai/widgets/ai_layout.h"
#include "platform/ui/animation.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/pressable.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace kelvra {

namespace ui {
class TextBlockView;
}
class AiSearchRequests;

// A square icon target: 40 × 40 compact, 32 × 32 wide; white under the pointer, grey
// otherwise; its label a tooltip (500 ms) on the wide layout only.
class AiPanelIconButton : public ui::Pressable {
    Q_OBJECT
public:
    AiPanelIconButton(ui::IconRef icon, QString label, qreal iconSize, std::function<void()> onTap, QWidget *parent = nullptr);
    void setLayout(AiLayout layout);
    void setContent(ui::IconRef icon, const QString &label);
    // The glyph's opacity (the tile fades its options button with it).
    void setGlyphOpacity(double opacity);
    [[nodiscard]] const QString &label() const { return m_label; }
    [[nodiscard]] QString tooltipText() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ui::IconRef m_icon;
    QString m_label;
    qreal m_iconSize;
    double m_opacity = 1;
    AiLayout m_layout = AiLayout::compact;
};

// "Nova conversa" and the search toggle: icon and label, the whole row a target.
class AiPanelActionRow : public ui::Pressable {
    Q_OBJECT
public:
    AiPanelActionRow(ui::IconRef icon, QString label, std::function<void()> onTap, QWidget *parent = nullptr);
    void setContent(ui::IconRef icon, const QString &label);
    void setLayout(AiLayout layout);
    [[nodiscard]] const QString &label() const { return m_label; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ui::IconRef m_icon;
    QString m_label;
    AiLayout m_layout = AiLayout::compact;
};

// One conversation: its title (white when active) over the relative time, the options
// button at the right end (always on compact; on wide only hovered or active).
class AiConversationTile : public ui::Pressable {
    Q_OBJECT
public:
    static constexpr auto kChange = std::chrono::milliseconds(140);
    static constexpr auto kOptionsFade = std::chrono::milliseconds(120);

    AiConversationTile(AiConversation conversation, AiLayout layout, bool active, QString timeText,
                       std::function<void()> onTap, std::function<void()> onRename, std::function<void()> onDelete,
                       QWidget *parent = nullptr);

    [[nodiscard]] const AiConversation &conversation() const { return m_conversation; }
    [[nodiscard]] bool isActive() const { return m_active; }
    [[nodiscard]] const QString &timeText() const { return m_time; }
    [[nodiscard]] AiPanelIconButton *optionsButton() const { return m_options; }
    // Whether the options button is shown (and answers taps).
    [[nodiscard]] bool optionsShown() const;
    // The menu under the options button; completes when it has closed.
    QCoro::Task<> openMenu();

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hoveredChanged() override;

private:
    void refreshOptions(ui::Animated animated);

    AiConversation m_conversation;
    AiLayout m_layout;
    bool m_active;
    QString m_time;
    std::function<void()> m_onRename;
    std::function<void()> m_onDelete;
    AiPanelIconButton *m_options;
    ui::ValueAnimation m_hover{0};
    ui::ValueAnimation m_optionsOpacity{0};
};

struct AiHistoryBodyActions {
    std::function<void(const QString &id)> onSelect{};
    std::function<void(const QString &id, const QString &title)> onRename{};
    std::function<void()> onNewConversation{};
    std::function<void()> onClose{};
    std::function<void(const QString &id)> onDelete{}; // the confirming version
    std::function<void()> onDeleteAll{};               // the confirming version
};

class AiHistoryBody : public QWidget {
    Q_OBJECT
public:
    AiHistoryBody(AiHistoryBodyActions actions, AiSearchRequests *searchRequests, QWidget *parent = nullptr);
    ~AiHistoryBody() override;

    void setContent(AiLayout layout, QList<AiConversation> conversations, std::optional<QString> activeId);
    // Follows another host counter.
    void setSearchRequests(AiSearchRequests *searchRequests);

    [[nodiscard]] bool searchOpen() const { return m_searchOpen; }
    [[nodiscard]] QLineEdit *searchField() const { return m_search; }
    [[nodiscard]] QList<AiConversationTile *> tiles() const;
    // The section labels in order; a "*" after the label marks the delete-all button.
    [[nodiscard]] QStringList sections() const;
    [[nodiscard]] AiPanelIconButton *deleteAllButton() const { return m_deleteAll; }
    [[nodiscard]] AiPanelIconButton *closeButton() const { return m_close; }
    [[nodiscard]] AiPanelActionRow *newConversationRow() const { return m_newRow; }
    [[nodiscard]] AiPanelActionRow *searchRow() const { return m_searchRow; }
    // The empty note shown instead of the list, or the empty text.
    [[nodiscard]] QString emptyText() const;
    [[nodiscard]] QWidget *footer() const { return m_footer; }
    [[nodiscard]] AiPanelIconButton *settingsButton() const { return m_settings; }

    void toggleSearch();
    void openSearch();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuildList();
    void applyLayout();
    void refreshFooter();

    AiHistoryBodyActions m_actions;
    QPointer<AiSearchRequests> m_requests;
    QMetaObject::Connection m_requestsConnection;
    AiLayout m_layout = AiLayout::compact;
    QList<AiConversation> m_conversations;
    std::optional<QString> m_activeId;
    bool m_searchOpen = false;

    QWidget *m_header;
    AiPanelIconButton *m_close;
    AiPanelActionRow *m_newRow;
    AiPanelActionRow *m_searchRow;
    QLineEdit *m_search;
    QScrollArea *m_scroll;
    QWidget *m_listPage = nullptr;
    QVBoxLayout *m_list = nullptr;
    AiPanelIconButton *m_deleteAll = nullptr;
    QString m_emptyText;
    QWidget *m_footer;
    QWidget *m_avatarSlot;
    QWidget *m_avatar = nullptr;
    ui::TextBlockView *m_footerName;
    AiPanelIconButton *m_settings;
};

} // namespace kelvra
