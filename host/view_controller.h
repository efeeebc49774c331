#pragma once
// Loads the application library of a project and starts it inside a view widget.
// When anything is missing the controller has no view and says why.

#include "host/engine_project.h"

#include <QLibrary>
#include <QPointer>
#include <QWidget>

namespace kelvra::host {

class ViewController {
public:
    // window, when given, is told to the application as the one whose first frame it
    // waits for (its firstFrameShown() signal).
    explicit ViewController(const EngineProject &project, QObject *window = nullptr);
    ~ViewController();
    ViewController(const ViewController &) = delete;
    ViewController &operator=(const ViewController &) = delete;

    // The content widget with the application mounted in it; null when start failed.
    [[nodiscard]] QWidget *view() const { return m_view; }
    // Takes the view out for embedding: the caller's widget tree owns it from then on.
    [[nodiscard]] QWidget *releaseView();
    [[nodiscard]] const QString &errorString() const { return m_error; }

private:
    QLibrary m_library;
    QPointer<QWidget> m_view;
    bool m_viewOwned = true;
    QString m_error;
};

} // namespace kelvra::host
