#include "host/host_window.h"

#include <QVBoxLayout>

namespace kelvra::host {

HostWindow::HostWindow(EngineProject project) : m_project(std::move(project))
{
    setAttribute(Qt::WA_QuitOnClose, false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor::fromRgba(0xFF1A1A1A));
    setPalette(dark);
}

HostWindow::~HostWindow() = default;

bool HostWindow::openWindow(const QString &title, QPoint origin, QSize size)
{
    m_controller = std::make_unique<ViewController>(m_project);
    if (!m_controller->view()) {
        m_error = m_controller->errorString();
        m_controller.reset();
        return false;
    }
    setWindowTitle(title);
    // Qt's logical pixels are the 96-DPI units; the platform scales them per monitor.
    move(origin);
    resize(size);
    layout()->addWidget(m_controller->releaseView());
    show();
    return true;
}

} // namespace kelvra::host

#include "moc_host_window.cpp"
