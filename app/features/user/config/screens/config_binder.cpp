/*
 * Runs every registered update once on registration and again on the controller's changed signal,
 * and lets a host swap its one child widget when its key differs from the last one shown.
 */
#include "features/user/config/screens/config_binder.h"

#include "features/user/config/controllers/config_controller.h"

#include <QVBoxLayout>

namespace kelvra {

ConfigBinder::ConfigBinder(ConfigController &controller, QObject *parent) : QObject(parent), m_controller(controller)
{
    connect(&controller, &ConfigController::changed, this, &ConfigBinder::refresh);
}

void ConfigBinder::add(std::function<void()> update)
{
    update();
    m_updates.push_back(std::move(update));
}

void ConfigBinder::refresh()
{
    // By index: an update may add views of its own.
    for (std::size_t i = 0; i < m_updates.size(); ++i)
        m_updates[i]();
}

ConfigRebuildHost::ConfigRebuildHost(ConfigBinder &binder, Key key, Build build, QWidget *parent)
    : QWidget(parent), m_key(std::move(key)), m_build(std::move(build))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    binder.add([self = QPointer<ConfigRebuildHost>(this)] {
        // The binder keeps this update after the host is destroyed, and the null QPointer then
        // makes it do nothing.
        if (self)
            self->rebuild();
    });
}

void ConfigRebuildHost::rebuild()
{
    const QString key = m_key();
    // An empty first key equals the initial m_shownKey, so only m_built lets that first build run.
    if (m_built && key == m_shownKey)
        return;
    m_built = true;
    m_shownKey = key;
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = m_build();
    if (m_content)
        layout()->addWidget(m_content);
    setVisible(m_content != nullptr);
}

} // namespace kelvra

#include "moc_config_binder.cpp"
