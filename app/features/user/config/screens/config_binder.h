#pragma once
// Keeps the views of one settings page in step with its ConfigController: every view
// that shows a value registers an update here, run once at once and again on each change
// of the controller, so a change redraws what it moved without building the page again.
// A ConfigRebuildHost builds its content afresh when its key changes (the sound list,
// the guardian's tiles); the content it drops goes only after the event loop returns,
// since the switch that caused the change may still be in its click.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <deque>
#include <functional>

namespace kelvra {

class ConfigController;

class ConfigBinder : public QObject {
    Q_OBJECT
public:
    ConfigBinder(ConfigController &controller, QObject *parent);

    [[nodiscard]] ConfigController &controller() const { return m_controller; }
    void add(std::function<void()> update);
    void refresh();

private:
    ConfigController &m_controller;
    std::deque<std::function<void()>> m_updates; // an element stays in place while more are added
};

class ConfigRebuildHost : public QWidget {
    Q_OBJECT
public:
    using Key = std::function<QString()>;
    using Build = std::function<QWidget *()>; // may answer null: nothing is drawn

    ConfigRebuildHost(ConfigBinder &binder, Key key, Build build, QWidget *parent = nullptr);

    [[nodiscard]] QWidget *content() const { return m_content; }

private:
    void rebuild();

    Key m_key;
    Build m_build;
    QString m_shownKey;
    bool m_built = false;
    QPointer<QWidget> m_content;
};

} // namespace kelvra
