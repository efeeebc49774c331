#pragma once
// Writes the stores could not keep: a full disk, a file-size limit, a folder that turned
// read-only. Each store goes on working from memory and logs the failure; it also reports
// it here, so that the application can tell the student, once, that changes are not being
// kept (the log is for developers, and nobody reads it from the start menu).

#include <QObject>
#include <QString>

namespace kelvra {

class StoreWriteFailures : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] static StoreWriteFailures &instance();

    // store: "settings" or "boxes"; reason: the store's own words. On the store's thread.
    void report(const QString &store, const QString &reason);
    // Failures reported in this run.
    [[nodiscard]] int count() const { return m_count; }

Q_SIGNALS:
    void failed(const QString &store, const QString &reason);

private:
    StoreWriteFailures() = default;
    int m_count = 0;
};

} // namespace kelvra
