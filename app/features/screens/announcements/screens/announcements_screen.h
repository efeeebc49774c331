#pragma once
// "Notícias e Avisos" at "/noticias-e-avisos": the active announcements, newest first.
// Below 860 px a list whose cards open the announcement in the desktop dialog (from
// 700 px) or in a draggable bottom sheet; from 860 px the 360-wide list beside the
// selected announcement. The app bar's refresh goes through the controller's 30-s
// throttle. The screen owns its controller, starts it at once and disposes it with itself.

#include "features/screens/announcements/models/announcement_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <memory>

class QStackedLayout;

namespace kelvra {

class AnnouncementCard;
class AnnouncementDetailView;
class AnnouncementsController;
class AnnouncementsRefreshButton;
class AnnouncementRows;
class CustomAppBar;

namespace ui {
class PullToRefresh;
class VirtualList;
} // namespace ui

class AnnouncementsScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesktopWidth = 860;
    static constexpr int kListWidth = 360;
    static constexpr char kTitle[] = "Notícias e Avisos";

    explicit AnnouncementsScreen(QWidget *parent = nullptr);
    ~AnnouncementsScreen() override;

    [[nodiscard]] AnnouncementsController *controller() const { return m_controller; }
    [[nodiscard]] bool isDesktop() const { return m_desktop; }
    // What the list side shows: "loading", "error", "empty" or "list".
    [[nodiscard]] QString listState() const;
    // What the detail side shows (desktop): "loading", "placeholder" or "detail".
    [[nodiscard]] QString detailState() const;
    [[nodiscard]] ui::VirtualList *list() const { return m_list; }
    [[nodiscard]] AnnouncementDetailView *detail() const { return m_detail; }
    [[nodiscard]] AnnouncementsRefreshButton *refreshButton() const { return m_refresh; }
    [[nodiscard]] CustomAppBar *appBar() const { return m_bar; }

    // The handlers behind the controls, for the page's tests.
    QCoro::Task<> handleRefresh();
    void openAnnouncement(const AnnouncementModel &record);
    void runAction(const AnnouncementModel &record);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void rebuildDesktopDetail();
    void updateRefreshControls();
    QWidget *stateView(const QString &state);

    AnnouncementsController *m_controller;
    CustomAppBar *m_bar = nullptr;
    AnnouncementsRefreshButton *m_refresh = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_listSide = nullptr;
    QStackedLayout *m_listStack = nullptr;
    QWidget *m_detailSide = nullptr;
    QWidget *m_divider = nullptr;
    QPointer<QWidget> m_listStateView;
    QString m_listStateShown;
    QPointer<QWidget> m_detailView;
    QString m_detailStateShown;
    QString m_detailId;
    ui::VirtualList *m_list = nullptr;
    std::unique_ptr<AnnouncementRows> m_rows;
    AnnouncementDetailView *m_detail = nullptr;
    bool m_desktop = false;
};

} // namespace kelvra
