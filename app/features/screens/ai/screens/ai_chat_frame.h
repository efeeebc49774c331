#pragma once
// What surrounds the conversation on the AI chat page: the app bar, the decorative
// background, the error banner, the wide layout's keyboard shortcuts and the page shown
// instead of the chat below the required level. All are rebuilt from the screen's state;
// only the app-bar buttons keep a hover flag.
//
//   app bar (60):  [☰] [←]  Kelvra AI | quality selector            [✎]
//                  history and new-conversation buttons: always on compact, on wide
//                  only while the panel is closed (the open panel has its own)

#include "features/screens/ai/widgets/ai_layout.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/pressable.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QHBoxLayout;
class QShortcut;

namespace kelvra {

namespace ui {
class TextBlockView;
}
class AiChatController;
class AiQualitySelector;

// A 40 × 40 round target with a 17-px glyph: white on a dark grey disc under the
// pointer, grey without; a tooltip after 400 ms when it has a text.
class AiAppBarButton : public ui::Pressable {
    Q_OBJECT
public:
    AiAppBarButton(ui::IconRef icon, QString name, std::function<void()> onTap, QWidget *parent = nullptr);
    // Shown after hovering; empty: none.
    void setTooltipText(const QString &text);
    void setIcon(ui::IconRef icon);
    [[nodiscard]] QString tooltipText() const;
    [[nodiscard]] QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ui::IconRef m_icon;
};

// The gold sparkle and "Kelvra AI", elided when short of room.
class AiWideTitle : public QWidget {
    Q_OBJECT
public:
    explicit AiWideTitle(QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

struct AiAppBarActions {
    std::function<void()> onBack{};
    std::function<void()> onHistory{};
    std::function<void()> onNewConversation{};
};

class AiAppBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 60;

    AiAppBar(AiChatController *controller, AiAppBarActions actions, QWidget *parent = nullptr);

    void setState(AiLayout layout, bool historyOpen);
    [[nodiscard]] AiAppBarButton *historyButton() const { return m_history; }
    [[nodiscard]] AiAppBarButton *backButton() const { return m_back; }
    [[nodiscard]] AiAppBarButton *newConversationButton() const { return m_new; }
    [[nodiscard]] AiWideTitle *wideTitle() const { return m_title; }
    [[nodiscard]] AiQualitySelector *qualitySelector() const { return m_quality; }
    [[nodiscard]] QSize sizeHint() const override { return {400, kHeight}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<AiChatController> m_controller;
    AiLayoutScope *m_scope;
    AiAppBarButton *m_history;
    AiAppBarButton *m_back;
    AiWideTitle *m_title;
    AiQualitySelector *m_quality;
    AiAppBarButton *m_new;
    QHBoxLayout *m_row;
};

// The chat area's backdrop: a diagonal dark gradient with a faint purple middle, a purple
// glow off the top-left corner and a gold one off the bottom-right. Takes no input.
class AiBackground : public QWidget {
    Q_OBJECT
public:
    // Fills parent and follows its size.
    explicit AiBackground(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

// The controller's error in a faint red box with a red glyph; no close action.
class AiErrorBanner : public QWidget {
    Q_OBJECT
public:
    explicit AiErrorBanner(QWidget *parent = nullptr);
    void setMessage(const QString &message);
    [[nodiscard]] QString message() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ui::TextBlockView *m_text;
};

struct AiShortcutActions {
    std::function<void()> onNewConversation{};
    std::function<void()> onToggleHistory{};
    std::function<void()> onSearch{};
};

// The wide layout's keys on page, each with exactly its modifiers, Ctrl or Meta (Cmd):
// Shift+O a new conversation, Backslash the history panel, K the panel's search. Held
// keys repeat. Turned on, the page takes the focus so the keys work at once.
class AiKeyboardShortcuts : public QObject {
    Q_OBJECT
public:
    AiKeyboardShortcuts(QWidget *page, AiShortcutActions actions);
    void setWide(bool wide);
    [[nodiscard]] bool isWide() const { return m_wide; }

private:
    QPointer<QWidget> m_page;
    QList<QShortcut *> m_shortcuts;
    bool m_wide = false;
};

// The page below the required level: a back button over the background, the sparkle
// tile, "Nível N necessário", the title, the hint and "Ir para questões", which goes to
// the practice hub.
class AiLevelLockedScreen : public QWidget {
    Q_OBJECT
public:
    AiLevelLockedScreen(int requiredLevel, std::function<void()> onBack, QWidget *parent = nullptr);
    [[nodiscard]] QString pillText() const;
    [[nodiscard]] QString titleText() const;
    // The hint under the title: how much XP is missing when it is known.
    [[nodiscard]] QString hintText() const;
    void setMissingXp(std::optional<qint64> xp);
    [[nodiscard]] ui::Pressable *practiceButton() const { return m_practice; }
    [[nodiscard]] AiAppBarButton *backButton() const { return m_back; }

private:
    int m_level;
    std::optional<qint64> m_missingXp;
    ui::TextBlockView *m_hint = nullptr;
    QWidget *m_background;
    AiAppBarButton *m_back;
    ui::Pressable *m_practice;
};

} // namespace kelvra
