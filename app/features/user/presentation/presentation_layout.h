#pragma once
// What the desktop and mobile layouts share: the page view over all slides on the
// layout's own page switcher (started at the controller's slide and attached to it
// while the layout lives), the pages built on demand (only the page on screen and its
// neighbours exist), and the stages told whether their slide is current.

#include "features/user/presentation/build_stage.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

namespace kelvra {

class PresentationController;

namespace ui {
class PageSwitcher;
class PageView;
} // namespace ui

struct PresentationActions {
    std::function<void()> skip;
    std::function<void()> signup;
    std::function<void()> signIn;
};

class PresentationLayout : public QWidget {
    Q_OBJECT
public:
    ~PresentationLayout() override;

    [[nodiscard]] ui::PageView *pageView() const { return m_view; }
    [[nodiscard]] ui::PageSwitcher *switcher() const { return m_switcher.get(); }
    // The page's content while it is built (null when it is not).
    [[nodiscard]] QWidget *pageContent(int index) const;

protected:
    PresentationLayout(PresentationController *controller, PresentationActions actions, QWidget *parent);

    // Builds the page of a slide into its (empty) host; a stage it shows is reported
    // through stage, so that it learns when its slide is current.
    virtual void buildPage(int index, QWidget *host, BuiltStage *stage) = 0;
    // Follows the controller's slide (the layout's own chrome).
    virtual void follow() = 0;
    // Call at the end of the subclass's constructor.
    void begin();

    PresentationController *m_controller;
    PresentationActions m_actions;

private:
    void syncPages();
    void syncStages();

    std::unique_ptr<ui::PageSwitcher> m_switcher;
    ui::PageView *m_view;
    QList<QWidget *> m_hosts;
    QList<QWidget *> m_contents;
    QList<std::function<void(bool)>> m_stageFlags;
};

} // namespace kelvra
