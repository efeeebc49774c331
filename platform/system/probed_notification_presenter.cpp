/*
 * Stands in front of a presenter that is picked late. The constructor starts the probe on a pool
 * thread, and choose() turns its result into m_chosen, called either by the watcher's finished
 * signal or by the first question asked. Until then actOrKeep() stores acting calls in m_kept;
 * afterwards they go straight to m_chosen, whose activated and dismissed signals are passed on
 * from here.
 */
#include "platform/system/probed_notification_presenter.h"

#include "platform/async/log_categories.h"

#include <QDebug>
#include <QtConcurrent/QtConcurrentRun>

namespace kelvra::system {

ProbedNotificationPresenter::ProbedNotificationPresenter(Probe probe, Factory available, QObject *parent)
    : NotificationPresenter(parent), m_available(std::move(available))
{
    m_probe = QtConcurrent::run(std::move(probe));
    connect(&m_watcher, &QFutureWatcher<bool>::finished, this, [this] { (void)choose(); });
    // Set after the connect, or a probe that ends quickly could finish unheard.
    m_watcher.setFuture(m_probe);
}

ProbedNotificationPresenter::~ProbedNotificationPresenter()
{
    // The chosen presenter's signals reach this object: it goes first.
    m_chosen.reset();
    m_watcher.disconnect(this);
    // Blocks until the probe ends, so destruction can take as long as the probe does.
    m_probe.waitForFinished();
}

NotificationPresenter &ProbedNotificationPresenter::choose()
{
    // A question may force the choice before the finished signal arrives; that later call must
    // neither build a second presenter nor replay anything again.
    if (m_chosen)
        return *m_chosen;
    // Blocks the calling thread while the probe still runs; when called from the finished signal
    // it returns at once.
    const bool available = m_probe.result();
    if (available && m_available)
        m_chosen = m_available();
    // Covers a probe that answered false, an empty factory and a factory that returned null, so
    // the reference returned below always has an object behind it.
    if (!m_chosen) {
        qCWarning(lcSystem) << "⚠️ no desktop notification service answers; notifications are off for this run";
        m_chosen = std::make_unique<InertNotificationPresenter>();
    }
    qCDebug(lcSystem) << "🔔 notifications through the" << m_chosen->backEndName() << "back end";
    connect(m_chosen.get(), &NotificationPresenter::activated, this, &NotificationPresenter::activated);
    connect(m_chosen.get(), &NotificationPresenter::dismissed, this, &NotificationPresenter::dismissed);
    // Emptied before the replay, and after m_chosen is set, so a call made during the replay acts
    // directly instead of growing the list being walked.
    const auto kept = std::exchange(m_kept, {});
    for (const auto &act : kept)
        act(*m_chosen);
    return *m_chosen;
}

void ProbedNotificationPresenter::actOrKeep(std::function<void(NotificationPresenter &)> act)
{
    if (m_chosen)
        act(*m_chosen);
    else
        m_kept.push_back(std::move(act));
}

QString ProbedNotificationPresenter::backEndName() const
{
    return m_chosen ? m_chosen->backEndName() : QStringLiteral("undecided");
}

void ProbedNotificationPresenter::show(const NotificationContent &content, const NotificationChannel &channel,
                                       const QString &defaultIcon)
{
    // Captures copies, since a kept call runs after the caller's references may be gone.
    actOrKeep([content, channel, defaultIcon](NotificationPresenter &p) { p.show(content, channel, defaultIcon); });
}

void ProbedNotificationPresenter::remove(int id)
{
    actOrKeep([id](NotificationPresenter &p) { p.remove(id); });
}

void ProbedNotificationPresenter::setBadge(int count)
{
    actOrKeep([count](NotificationPresenter &p) { p.setBadge(count); });
}

bool ProbedNotificationPresenter::permissionGranted()
{
    return choose().permissionGranted();
}

bool ProbedNotificationPresenter::requestPermission()
{
    return choose().requestPermission();
}

bool ProbedNotificationPresenter::hasService()
{
    return choose().hasService();
}

} // namespace kelvra::system

#include "moc_probed_notification_presenter.cpp"
