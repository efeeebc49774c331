/*
 * Loads one olympiad by its slug and turns the outcome into a stored olympiad or an error text,
 * emitting changed() before and after the wait. Opening links and reading the web origin are
 * static and need no loaded state.
 */
#include "features/screens/olympiads/controllers/olympiad_detail_controller.h"

#include "core/app/service_addresses.h"
#include "core/utils/open_url.h"
#include "features/screens/olympiads/services/olympiads_service.h"

#include <QPointer>

namespace kelvra {

OlympiadDetailController::OlympiadDetailController(QString slug, QObject *parent) : QObject(parent), m_slug(std::move(slug))
{
}

QCoro::Task<> OlympiadDetailController::load()
{
    QPointer<OlympiadDetailController> self(this);
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    // A copy in the coroutine, so the slug passed on outlives a controller destroyed during the
    // wait.
    const QString slug = m_slug;
    std::optional<Olympiad> found;
    bool failed = false;
    try {
        found = co_await OlympiadsService::instance().getBySlug(slug);
    } catch (...) {
        failed = true;
    }
    if (!self)
        co_return;
    // Either error leaves the olympiad of an earlier load in place, so a reload can end with both
    // set.
    if (failed)
        m_error = QString::fromUtf8(kFailed);
    else if (!found)
        m_error = QString::fromUtf8(kNotFound);
    else
        m_olympiad = std::move(found);
    m_loading = false;
    Q_EMIT changed();
}

bool OlympiadDetailController::openWebLink(const QString &text)
{
    const std::optional<QUrl> target = webLinkTarget(text);
    if (!target)
        return false;
    try {
        openURL(target->toString());
    } catch (const OpenUrlError &) {
        return false;
    }
    return true;
}

QString OlympiadDetailController::webOrigin()
{
    return ServiceAddresses::fromBuild().webOrigin;
}

} // namespace kelvra

#include "moc_olympiad_detail_controller.cpp"
