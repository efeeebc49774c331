/*
 * Turns storage write failures into one warning toast, fed by the failed signal and by the
 * failures already counted at install time.
 */
#include "core/services/store_write_notice.h"

#include "core/widgets/app_message.h"
#include "platform/storage/store_write_failures.h"

#include <QPointer>
#include <QWidget>

namespace kelvra {

namespace {
using namespace std::chrono_literals;

bool &told()
{
    static bool once = false;
    return once;
}

void tell(QWidget *root)
{
    // A null root returns before the flag is set, so the single notice is not used up.
    if (told() || !root)
        return;
    told() = true;
    AppMessageOptions options;
    options.title = QString::fromUtf8(StoreWriteNotice::kTitle);
    options.duration = 12s;
    AppMessage::warning(root, QString::fromUtf8(StoreWriteNotice::kText), options);
}
} // namespace

void StoreWriteNotice::install(QWidget *root)
{
    QPointer<QWidget> target = root;
    StoreWriteFailures &failures = StoreWriteFailures::instance();
    // Queued, so the toast is built from the event loop and not inside the failing write.
    // Connecting before the count is read leaves no gap between the two.
    QObject::connect(&failures, &StoreWriteFailures::failed, root, [target] { tell(target); }, Qt::QueuedConnection);
    if (failures.count() > 0)
        tell(root);
}

} // namespace kelvra
