#pragma once
// The application-wide values that live with the router: each is created on its first
// read and kept for the whole run.

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace kelvra {

// The root navigator's key: whoever needs the root navigator (notification actions,
// the level-up overlay) reaches it through here once the router has mounted it.
class NavigatorKey : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] QWidget *currentWidget() const { return m_navigator; }
    void attach(QWidget *navigator);

Q_SIGNALS:
    void attached();

private:
    QPointer<QWidget> m_navigator;
};

[[nodiscard]] NavigatorKey &navigatorKey();
[[nodiscard]] bool navigatorKeyExists();

} // namespace kelvra
