/*
 * Builds a room's join link and the Portuguese invitation that carries it. The one-argument
 * roomJoinUrl picks between the configured site and the app link, and inviteText ends with
 * whichever link that choice gives.
 */
#include "features/screens/simulations/models/simulation_share_helper.h"

#include "core/services/pdf/models/pdf_web_address.h"
#include "platform/system/deep_link_inbox.h"

namespace kelvra {

namespace {
// Percent-encoding keeps the code inside one path segment: "a/b" becomes "a%2Fb". The result is
// plain ASCII, so fromLatin1 loses nothing.
QString codeSegment(const QString &code)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(code));
}
} // namespace

QString SimulationShareHelper::roomJoinUrl(const QString &code)
{
    const QUrl site = PdfWebAddress::configuredSite();
    return site.host().isEmpty() ? appJoinUrl(code) : roomJoinUrl(code, site);
}

QString SimulationShareHelper::roomJoinUrl(const QString &code, const QUrl &webSite)
{
    // Query and fragment go before the path is appended, or the join path would land inside them.
    QString base = webSite.toString(QUrl::FullyEncoded | QUrl::RemoveQuery | QUrl::RemoveFragment);
    // A loop, since a site path may end in several slashes: "/app//" becomes "/app".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/simulations/join/") + codeSegment(code);
}

QString SimulationShareHelper::appJoinUrl(const QString &code)
{
    return QString::fromLatin1(system::DeepLinkInbox::kScheme) + QStringLiteral("://simulations/join/") + codeSegment(code);
}

// Only a count of exactly 1 takes the singular, so 0 reads "0 questões". The code appears raw in
// the sentence and encoded only in the link.
QString SimulationShareHelper::inviteText(const QString &code, const QString &durationLabel, qint64 questionCount,
                                          const QString &title)
{
    // Joined piece by piece: a title is the host's text and may hold "%1".
    return QStringLiteral("Bora fazer um simulado comigo no Kelvra? ") + title + QStringLiteral(", ")
        + QString::number(questionCount) + QLatin1Char(' ')
        + (questionCount == 1 ? QStringLiteral("questão") : QStringLiteral("questões")) + QStringLiteral(" em ") + durationLabel
        + QStringLiteral(". Código da sala: ") + code + QLatin1Char('\n') + roomJoinUrl(code);
}

} // namespace kelvra
