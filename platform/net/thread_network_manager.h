#pragma once
// One QNetworkAccessManager per thread, held in the caller's storage.

#include <QThreadStorage>

class QNetworkAccessManager;

namespace kelvra::net {

// The calling thread's manager in managers, made on first use. It is deleted with the
// thread, or at the end of the thread's background work (platform/async/task_ending.h),
// whichever comes first; a later request makes a new one.
[[nodiscard]] QNetworkAccessManager *threadManager(QThreadStorage<QNetworkAccessManager *> &managers);

} // namespace kelvra::net
