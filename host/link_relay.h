#pragma once
// Holds the application links of the command line and of later starts until the
// application library takes them. The library reaches it by names only (its type lives
// here): the property "kelvraLinkRelay" on the application object, the signal
// linksArrived() and the invokable takeLinks().

#include <QObject>
#include <QStringList>

namespace kelvra::host {

class LinkRelay : public QObject {
    Q_OBJECT
public:
    static constexpr char kProperty[] = "kelvraLinkRelay";

    using QObject::QObject;
    void add(const QStringList &links);
    Q_INVOKABLE QStringList takeLinks();

Q_SIGNALS:
    void linksArrived();

private:
    QStringList m_links;
};

} // namespace kelvra::host
