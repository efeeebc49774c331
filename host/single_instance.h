#pragma once
// One running Kelvra per user account: the first start listens on a local socket that
// only this user can reach; a later start connects, hands over its application links
// (the links of the confirmation and recovery mails) and ends. Messages are short lines
// of UTF-8 and capped in size: a peer can only hand over text that the application then
// checks like any link.

#include <QLocalServer>
#include <QObject>
#include <QStringList>

namespace kelvra::host {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxMessageBytes = 64 * 1024;

    // name: the socket's name; the default one is per user.
    explicit SingleInstance(QString name = defaultName(), QObject *parent = nullptr);
    [[nodiscard]] static QString defaultName();

    // True when this process is now the running instance. False when another one is
    // running: the links were handed to it (or the hand-over failed; see errorString()).
    bool claim(const QStringList &linksForTheRunningOne);
    [[nodiscard]] QString errorString() const { return m_error; }

Q_SIGNALS:
    // Links handed over by a later start (possibly none: it only asked for the window).
    void linksReceived(const QStringList &links);

private:
    bool handOver(const QStringList &links);
    void onConnection();

    QString m_name;
    QLocalServer m_server;
    QString m_error;
};

// Application links among the command-line arguments: those of our scheme.
[[nodiscard]] QStringList appLinksIn(const QStringList &arguments);

} // namespace kelvra::host
