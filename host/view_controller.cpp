/*
 * Checks the data folder and the library file, loads the library and calls its entry point with a
 * new widget to fill. The first step that fails records its reason and ends construction, leaving
 * the view null. The controller owns the view until releaseView() passes it on.
 */
#include "host/view_controller.h"

#include "app_entry.h"

#include <QFileInfo>

namespace kelvra::host {

ViewController::ViewController(const EngineProject &project, QObject *window)
{
    if (!QFileInfo(project.dataFolder).isDir()) {
        m_error = QStringLiteral("data folder not found: %1").arg(project.dataFolder);
        return;
    }
    if (!QFileInfo::exists(project.appLibraryPath)) {
        m_error = QStringLiteral("application library not found: %1").arg(project.appLibraryPath);
        return;
    }
    m_library.setFileName(project.appLibraryPath);
    if (!m_library.load()) {
        m_error = QStringLiteral("application library not loadable: %1").arg(m_library.errorString());
        return;
    }
    const auto entryPoint = reinterpret_cast<KelvraAppMainFn>(m_library.resolve(kKelvraAppMainSymbol));
    if (!entryPoint) {
        m_error = QStringLiteral("application library has no entry point");
        return;
    }
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("kelvraView"));
    const KelvraEntry entry{view, project.dataFolder, project.entryArguments, window};
    if (entryPoint(&entry) != 0) {
        // m_view is not set yet, so the destructor would not free this widget.
        delete view;
        m_error = QStringLiteral("application did not start");
        return;
    }
    m_view = view;
}

ViewController::~ViewController()
{
    // The QPointer turns null if the view was destroyed elsewhere, and the delete then does
    // nothing.
    if (m_viewOwned)
        delete m_view.data();
    // The library stays loaded: widgets and static objects of it may outlive us until exit.
}

QWidget *ViewController::releaseView()
{
    m_viewOwned = false;
    return m_view;
}

} // namespace kelvra::host
