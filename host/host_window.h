#pragma once
// The one top-level window: starts the engine's view inside it and shows itself once
// the view holds the application's root (or its start-up failure view), so the first
// frame on screen is never the empty window. Its icon is set once that frame is shown.
// With a placement file it opens where it was when it last closed (WindowPlacement) and
// writes its place there when it closes.

#include "host/engine_project.h"
#include "host/view_controller.h"
#include "host/window_placement.h"

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <memory>
#include <optional>

namespace kelvra::host {

class HostWindow : public QWidget {
    Q_OBJECT
public:
    explicit HostWindow(EngineProject project);
    ~HostWindow() override;

    // Creates the view, hidden; it shows once the content is mounted. False (nothing
    // shown) when the application could not be started, with the reason in errorString().
    bool openWindow(const QString &title, QPoint origin, QSize size);
    void setEndLoopOnClose(bool end) { setAttribute(Qt::WA_QuitOnClose, end); }
    // Before openWindow: the file the window's place is kept in between runs.
    void rememberPlacementIn(const QString &file) { m_placement.emplace(file); }
    [[nodiscard]] QString errorString() const { return m_error; }
    // The widget the application mounts its root in; null before openWindow.
    [[nodiscard]] QWidget *view() const { return m_view; }

Q_SIGNALS:
    // Once, after the first frame was painted and its zero timers ran (the icon is set then).
    // The application is handed this window and defers its own work until then.
    void firstFrameShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    void reveal();
    void afterFirstFrame();

    EngineProject m_project;
    std::unique_ptr<ViewController> m_controller;
    QPointer<QWidget> m_view;
    bool m_revealed = false;
    std::optional<WindowPlacement> m_placement;
    bool m_showMaximised = false;
    QString m_error;
};

} // namespace kelvra::host
