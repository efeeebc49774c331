#pragma once
// Asks each student once where they heard of the application: whether the beta welcome
// must ask (a recorded answer, on this device or another, means no), and the answer or
// the skip sent to the backend. Failures never reach the caller: they end in false, so
// nobody is asked while offline and an unsent answer is asked for again later.

#include "core/services/acquisition_source.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace kelvra {

class AcquisitionService {
public:
    [[nodiscard]] static AcquisitionService &instance();

    QCoro::Task<bool> needsPrompt();
    // None: the student skipped the survey.
    QCoro::Task<bool> submit(std::optional<AcquisitionSource> source);

    [[nodiscard]] static QString decidedKey(const QString &userId) { return QStringLiteral("acquisition_decided_") + userId; }
    // Forgets the user looked up in this run.
    void clear() { m_lookedUpUser.clear(); }

private:
    void markDecided(const QString &userId);

    QString m_lookedUpUser;
};

} // namespace kelvra
