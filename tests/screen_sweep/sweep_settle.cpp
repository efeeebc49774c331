#include "screen_sweep/sweep_settle.h"

#include "platform/backend_client/loopback_http_transport.h"
#include "platform/backend_client/network_http_transport.h"
#include "platform/ui/animation.h"
#include "support/event_wait.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QWidget>

namespace kelvra::test {

namespace {

bool requestRunning()
{
    if (backend_client::LoopbackHttpTransport::runningForCurrentThread() > 0)
        return true;
    QNetworkAccessManager *net = backend_client::NetworkHttpTransport::managerForCurrentThread();
    for (const QNetworkReply *reply : net->findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly))
        if (reply->isRunning())
            return true;
    return false;
}

bool placeholderShowing(const QWidget *window)
{
    static const QRegularExpression loading(QStringLiteral("Skeleton|Shimmer|Loading"));
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (w->isVisible() && loading.match(QLatin1String(w->metaObject()->className())).hasMatch())
            return true;
    }
    return false;
}

// Where every shown widget lies: pages relayout over a few turns after a resize (a
// rebuild queued for the new width, then its layout).
size_t layoutPrint(const QWidget *window)
{
    size_t seed = 0;
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        const QRect g = w->geometry();
        seed = qHashMulti(seed, quintptr(w), g.x(), g.y(), g.width(), g.height());
    }
    return seed;
}

} // namespace

bool settle(QWidget *window, int limitMs)
{
    int steadyTurns = 0;
    size_t lastPrint = 0;
    return waitUntil(
        [&] {
            // Animations are drawn at their end: the page at rest is what is checked.
            if (ui::AnimationDriver::instance().runningCount() > 0)
                ui::AnimationDriver::instance().finishAll();
            const size_t print = layoutPrint(window);
            if (requestRunning() || placeholderShowing(window) || print != lastPrint) {
                lastPrint = print;
                steadyTurns = 0;
                return false;
            }
            return ++steadyTurns >= 3;
        },
        limitMs);
}

} // namespace kelvra::test
