#pragma once
// The one top-level window: starts the engine's view inside it and shows itself once
// the content is mounted.

#include "host/engine_project.h"
#include "host/view_controller.h"

#include <QPoint>
#include <QSize>
#include <QWidget>
#include <memory>

namespace kelvra::host {

class HostWindow : public QWidget {
    Q_OBJECT
public:
    explicit HostWindow(EngineProject project);
    ~HostWindow() override;

    // Creates the view and shows the window; false (window hidden) when the
    // application could not be started, with the reason in errorString().
    bool openWindow(const QString &title, QPoint origin, QSize size);
    void setEndLoopOnClose(bool end) { setAttribute(Qt::WA_QuitOnClose, end); }
    [[nodiscard]] QString errorString() const { return m_error; }

private:
    EngineProject m_project;
    std::unique_ptr<ViewController> m_controller;
    QString m_error;
};

} // namespace kelvra::host
