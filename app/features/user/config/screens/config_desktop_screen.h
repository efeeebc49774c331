#pragma once
// The settings on a wide window: the shared app bar without a title over a sidebar
// (260 px from a 1024 px screen, else 220; "Configurações", the seven pages, "Sair da
// conta" pinned at the bottom) beside the content area, where the selected page
// cross-fades in over 200 ms. It opens on "Conta" and keeps the choice only while it
// lives.

#include <QList>
#include <QPointer>
#include <QWidget>

namespace kelvra {

class ConfigController;
class ConfigFadeStack;
class ConfigSidebarItem;

class ConfigDesktopScreen : public QWidget {
    Q_OBJECT
public:
    enum class Page { account, metrics, notifications, soundMedia, privacy, support, about };
    static constexpr int kSidebarWide = 260;
    static constexpr int kSidebarNarrow = 220;
    static constexpr int kWideFrom = 1024;
    static constexpr int kContentMaxWidth = 600;

    explicit ConfigDesktopScreen(ConfigController &controller, QWidget *parent = nullptr);

    [[nodiscard]] Page page() const { return m_page; }
    void select(Page page);
    [[nodiscard]] QWidget *sidebar() const { return m_sidebar; }
    [[nodiscard]] QList<ConfigSidebarItem *> items() const { return m_items; }
    [[nodiscard]] ConfigSidebarItem *logoutItem() const { return m_logout; }
    [[nodiscard]] ConfigFadeStack *content() const { return m_content; }
    // The page's key ("account", "metrics", "notifications", "sound", …).
    [[nodiscard]] static QString keyOf(Page page);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildPage(Page page);

    ConfigController &m_controller;
    Page m_page = Page::account;
    QWidget *m_sidebar = nullptr;
    QList<ConfigSidebarItem *> m_items;
    ConfigSidebarItem *m_logout = nullptr;
    ConfigFadeStack *m_content = nullptr;
};

} // namespace kelvra
