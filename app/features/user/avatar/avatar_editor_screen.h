#pragma once
// The page on which the signed-in student designs their own avatar: the live preview
// with "Aleatório", the three style pills and five tabs of options, with save and remove
// in the app bar. Below 1024 px one column (120 px preview); from 1024 a 300 px column
// with the 160 px preview and the styles, beside the tabs. It closes with true after a
// save or a removal and with no value otherwise. Leaving with unsaved changes asks first,
// except while a save runs. The screen follows its controller by updating the views it
// has; only a style change builds the tab pages anew.

#include <QCoroTask>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <memory>

namespace kelvra {

class AvatarBusyRing;
class AvatarEditorBarActions;
class AvatarEditorController;
class AvatarOptionPage;
class AvatarOptionsTabBar;
class AvatarPreviewPanel;
class AvatarStyleSelector;
class CustomAppBar;
namespace ui {
class PageSwitcher;
class PageView;
} // namespace ui

class AvatarEditorScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 1024;
    static constexpr char kFallbackLocation[] = "/hoje";

    // username: carried along, never used (the editor works on the own avatar); stacked:
    // the page was pushed onto the navigator as a page of its own and pops itself.
    AvatarEditorScreen(QString userId, QString username, bool stacked, QWidget *parent = nullptr);
    ~AvatarEditorScreen() override;

    // The editor on top of the navigator of context as a page of its own; true once a
    // save or removal closed it.
    static QCoro::Task<bool> push(QWidget *context, QString userId, QString username);

    [[nodiscard]] AvatarEditorController *controller() const { return m_controller.get(); }
    [[nodiscard]] bool isWide() const { return width() >= kWideFrom; }
    [[nodiscard]] bool isStacked() const { return m_stacked; }
    [[nodiscard]] const QString &username() const { return m_username; }
    [[nodiscard]] CustomAppBar *appBar() const { return m_bar; }
    [[nodiscard]] AvatarEditorBarActions *barActions() const { return m_actions; }
    [[nodiscard]] AvatarPreviewPanel *preview() const;
    [[nodiscard]] AvatarStyleSelector *styleSelector() const { return m_styles; }
    [[nodiscard]] AvatarOptionsTabBar *tabBar() const { return m_tabBar; }
    [[nodiscard]] AvatarOptionPage *page(int index) const;
    [[nodiscard]] ui::PageView *pageView() const { return m_pages; }
    // The discard question is open (its answer not yet taken).
    [[nodiscard]] bool isAskingToLeave() const { return m_asking; }

    // The flows of the app bar's actions (the buttons call them).
    void save();
    void remove();
    // The app bar's back: a back request through the navigator, so the leave guard applies.
    void requestLeave();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void sync();
    void syncAppBar();
    void placeContent();
    void selectTab(int index);
    QCoro::Task<> doSave();
    QCoro::Task<> doRemove();
    QCoro::Task<> confirmDiscard();
    void close(const QVariant &result);
    [[nodiscard]] bool gone() const { return m_closed; }

    QString m_userId;
    QString m_username;
    bool m_stacked;
    bool m_closed = false;
    bool m_asking = false;
    std::unique_ptr<AvatarEditorController> m_controller;
    ui::PageSwitcher *m_switcher = nullptr; // a child of the screen
    CustomAppBar *m_bar = nullptr;
    AvatarEditorBarActions *m_actions = nullptr;
    AvatarBusyRing *m_loadingRing = nullptr;
    AvatarPreviewPanel *m_widePreview = nullptr;
    AvatarPreviewPanel *m_phonePreview = nullptr;
    AvatarStyleSelector *m_styles = nullptr;
    AvatarOptionsTabBar *m_tabBar = nullptr;
    ui::PageView *m_pages = nullptr;
    QList<AvatarOptionPage *> m_optionPages;
    QRect m_divider;
};

} // namespace kelvra
