#include "host/host_window.h"

#include "host/windows/title_bar_theme.h"

#include <QChildEvent>
#include <QCloseEvent>
#include <QFileInfo>
#include <QIcon>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace kelvra::host {

namespace {
// The application's artwork inside the data folder; the Windows executable carries the
// same picture as its icon resource.
QString iconPathIn(const EngineProject &project)
{
    return project.dataFolder + QStringLiteral("/assets/app_icons/icon_svg/icon.svg");
}
} // namespace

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
    m_controller = std::make_unique<ViewController>(m_project, this);
    if (!m_controller->view()) {
        m_error = m_controller->errorString();
        m_controller.reset();
        return false;
    }
    setWindowTitle(title);
    // Qt's logical pixels are the 96-DPI units; Qt scales them per monitor (per-monitor
    // awareness comes from the executable's manifest on Windows), and moves between
    // monitors of another DPI and system font changes are Qt's own business too.
    move(origin);
    resize(size);
    if (const auto saved = m_placement ? m_placement->load() : std::nullopt) {
        const QScreen *screen = WindowPlacement::screenNamed(saved->screen);
        setGeometry(screen ? WindowPlacement::fitted(saved->normal, screen->availableGeometry()) : saved->normal);
        m_showMaximised = saved->maximised;
    }
    m_view = m_controller->releaseView();
    m_view->installEventFilter(this);
    layout()->addWidget(m_view);
#ifdef Q_OS_WIN
    // The title bar follows the colour mode from the first frame; the window manager
    // decides elsewhere.
    applyTitleBarTheme(quintptr(winId()));
#endif
    // The application may have mounted something already while starting.
    for (QObject *child : m_view->children())
        if (child->isWidgetType())
            reveal();
    return true;
}

void HostWindow::reveal()
{
    if (m_revealed)
        return;
    m_revealed = true;
    // Queued: the widget just added is still being built and laid out.
    QMetaObject::invokeMethod(this, [this] {
        if (m_showMaximised)
            showMaximized();
        else
            show();
        // The icon is drawn from its artwork at every size the window system asks for: that
        // waits until the first frame is on screen, with whatever else does.
        if (QWindow *handle = windowHandle())
            handle->installEventFilter(this);
        else
            afterFirstFrame();
    }, Qt::QueuedConnection);
}

void HostWindow::afterFirstFrame()
{
    if (const QString icon = iconPathIn(m_project); QFileInfo::exists(icon))
        setWindowIcon(QIcon(icon));
    Q_EMIT firstFrameShown();
}

bool HostWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The exposed window is painted while this event is handled; the icon comes after that
    // frame and after the zero timers started while painting it.
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        QMetaObject::invokeMethod(this, [this] { QTimer::singleShot(0, this, &HostWindow::afterFirstFrame); }, Qt::QueuedConnection);
    }
    if (watched == m_view && event->type() == QEvent::ChildAdded && static_cast<QChildEvent *>(event)->child()->isWidgetType())
        reveal();
    return QWidget::eventFilter(watched, event);
}

bool HostWindow::event(QEvent *event)
{
    // The content takes the keyboard when the window comes to the front, unless one of
    // its widgets already holds it.
    if (event->type() == QEvent::WindowActivate && m_view && !m_view->isAncestorOf(focusWidget()))
        m_view->setFocus(Qt::ActiveWindowFocusReason);
    return QWidget::event(event);
}

void HostWindow::closeEvent(QCloseEvent *event)
{
    if (m_placement && m_revealed)
        m_placement->save(WindowPlacement::of(*this));
    QWidget::closeEvent(event);
}

bool HostWindow::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
#ifdef Q_OS_WIN
    constexpr UINT kColorizationChanged = 0x0320; // WM_DWMCOLORIZATIONCOLORCHANGED
    if (eventType == "windows_generic_MSG" && static_cast<MSG *>(message)->message == kColorizationChanged)
        applyTitleBarTheme(quintptr(winId()));
#endif
    return QWidget::nativeEvent(eventType, message, result);
}

} // namespace kelvra::host

#include "moc_host_window.cpp"
