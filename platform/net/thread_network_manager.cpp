#include "platform/net/thread_network_manager.h"

#include "platform/async/ending_steps.h"

#include <QNetworkAccessManager>

namespace kelvra::net {

QNetworkAccessManager *threadManager(QThreadStorage<QNetworkAccessManager *> &managers)
{
    if (!managers.hasLocalData()) {
        managers.setLocalData(new QNetworkAccessManager());
        // Its HTTP thread must stop while the application object is still there: stopped from
        // the application's destructor, it leaves undone the clean-up of the requests aborted
        // at the end, whose objects then stay in memory.
        whenBackgroundTasksEnd([&managers] { managers.setLocalData(nullptr); });
    }
    return managers.localData();
}

} // namespace kelvra::net
