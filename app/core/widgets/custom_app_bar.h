#pragma once
// The top bar of every full page. Below 1024 px (or without a feature icon) a compact
// toolbar: back chevron, one-line title, action icons and the AI button. From 1024 px,
// pages naming a feature icon get the 72 px feature bar: a labelled back button, the
// tinted feature icon beside the title and labelled desktop actions. The choice follows
// the window's width as it is resized.

#include "core/widgets/desktop_app_bar_action.h"
#include "platform/ui/text_block.h"
#include "platform/ui/tokens.h"

#include <QColor>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

class AppBarIconButton;
class AppBarShadow;
class DesktopFeatureButton;

struct AppBarTitleStyle {
    ui::TextStyle text{};
    QColor color{Qt::white};
};

struct CustomAppBarOptions {
    QString title{};
    QWidget *titleView = nullptr;             // replaces the title text; the bar takes every view
    bool showBack = true;
    QWidget *leading = nullptr;               // replaces the back chevron
    std::function<void()> onBack{};           // compact bar's chevron; unset: the default back
    std::function<void()> onDesktopBack{};    // feature bar's back button; unset: the default back
    QList<QWidget *> actions{};
    bool showAiButton = true;
    QWidget *bottom = nullptr;                // below the bar at its size hint's height (a tab bar)
    std::optional<QMargins> titlePadding{};
    bool bottomBorder = false;
    std::function<QColor(const QWidget *)> background{};
    std::function<AppBarTitleStyle(const QWidget *)> titleStyle{};
    std::function<QColor(const QWidget *)> iconColor{};
    char32_t featureIcon = 0;                 // code point in the icon font; 0 = none
    QColor featureIconColor{0xFFECC855};
    QList<DesktopAppBarAction> desktopActions{};
    QWidget *desktopTrailing = nullptr;
};

class CustomAppBar : public QWidget {
    Q_OBJECT
public:
    explicit CustomAppBar(CustomAppBarOptions options, QWidget *parent = nullptr);
    ~CustomAppBar() override;

    // The bar's height whatever the width: the bottom view's height plus 52, or plus 72
    // with a feature icon.
    [[nodiscard]] int preferredHeight() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

    // Whether the feature bar is shown (a feature icon and a window at least 1024 wide).
    [[nodiscard]] bool isFeatureBar() const { return m_featureBar; }
    // The drawn toolbar's height (in the compact bar it may differ from the bar's).
    [[nodiscard]] int toolbarHeight() const;

    // Pages change their desktop actions' busy and callback state through here.
    void setDesktopActions(const QList<DesktopAppBarAction> &actions);

    // Back when the page gives no callback: pop when the router can, else go to "/hoje".
    static void defaultBack(QWidget *context);
    // The AI button's tap: push "/ai-chat"; when that fails, the error toast.
    static void openAiChat(QWidget *context);

    // The pieces on screen, for the page's tests and for focus order.
    [[nodiscard]] QWidget *backButton() const;
    [[nodiscard]] QWidget *aiButton() const;
    [[nodiscard]] QList<QWidget *> desktopActionButtons() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void rebuild();
    void layoutCompact();
    void layoutFeature();
    void watchWindow();
    void followShadow();
    [[nodiscard]] int bottomHeight() const;
    [[nodiscard]] bool wantsFeatureBar() const;
    [[nodiscard]] QColor resolvedBackground() const;
    [[nodiscard]] QColor resolvedIconColor() const;
    [[nodiscard]] AppBarTitleStyle resolvedTitleStyle() const;

    CustomAppBarOptions m_options;
    bool m_featureBar = false;
    bool m_built = false;
    bool m_aiAllowed = true;
    QPointer<QWidget> m_watchedWindow;
    QPointer<AppBarIconButton> m_back;
    QPointer<DesktopFeatureButton> m_desktopBack;
    QPointer<AppBarIconButton> m_ai;
    QPointer<AppBarShadow> m_shadow;
    QList<QPointer<DesktopFeatureButton>> m_desktopButtons;
    // Laid out in rebuild(); paint only draws.
    ui::TextBlock m_titleBlock;
    QRect m_titleRect;
    QRect m_featureIconRect;
    int m_ruleX = -1;
};

} // namespace kelvra
