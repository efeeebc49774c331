/*
 * Answers an avatar request with an SVG portrait that depends only on the style segment and the
 * query. handle refuses wrong methods and paths and turns a status from generate into an error
 * reply. generate checks the query, seeds a Picker, settles the choices and then the optional
 * parts, and has drawPortrait make the markup. The draws follow the order of the style's table, so
 * changing that order or the number of values gives existing seeds other portraits.
 */
#include "local_backend/services/avatar_image_service.h"

#include "local_backend/services/avatar_art/avatar_parts.h"
#include "local_backend/services/avatar_art/avatar_styles.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSet>

namespace kelvra::backend {

namespace {

using avatar_art::StyleSpec;

// Written without the # and in lower case; the lookup is exact, so B6E3F4 is refused.
const QSet<QString> &backgroundColours()
{
    static const QSet<QString> colours{"b6e3f4", "c0aede", "d1d4f9", "ffd5dc", "ffdfbf", "f0f4f8", "3d1e4d", "1a1a2e", "242424"};
    return colours;
}

// splitmix64 over the first eight bytes of SHA-256(segment + seed): small, fast and the
// same on every machine.
class Picker {
public:
    // The segment is hashed too, so one seed gives different draws in each style. Shifting the
    // bytes in one by one, the first ending up highest, keeps the state independent of the
    // machine's byte order.
    Picker(const QString &segment, const QString &seed)
    {
        const QByteArray digest = QCryptographicHash::hash((segment + seed).toUtf8(), QCryptographicHash::Sha256);
        for (int i = 0; i < 8; ++i)
            m_state = (m_state << 8) | static_cast<quint8>(digest[i]);
    }
    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1. n must be above zero, so a style's value list may not be empty.
    int below(int n) { return static_cast<int>(next() % static_cast<quint64>(n)); }

private:
    quint64 m_state = 0;
};

QString queryValue(const QUrlQuery &query, const QString &key)
{
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

} // namespace

std::variant<QByteArray, int> AvatarImageService::generate(const QString &segment, const QUrlQuery &query)
{
    const StyleSpec *style = avatar_art::styleForSegment(segment);
    if (!style)
        return 404;
    static const QRegularExpression seedPattern(QStringLiteral("^[A-Za-z0-9_.~-]{1,64}$"));
    const QString seed = queryValue(query, QStringLiteral("seed"));
    // A missing seed reads as empty text and is refused here as well.
    if (!seedPattern.match(seed).hasMatch())
        return 400;
    QString bg;
    if (query.hasQueryItem(QStringLiteral("bg"))) {
        bg = queryValue(query, QStringLiteral("bg"));
        if (!backgroundColours().contains(bg))
            return 400;
    }
    int radius = 0;
    if (query.hasQueryItem(QStringLiteral("radius"))) {
        bool ok = false;
        radius = queryValue(query, QStringLiteral("radius")).toInt(&ok);
        // Accepts 5, 10 and so on up to 50. Leaving the key out means 0, but an explicit 0 is
        // refused. The radius rounds the background rectangle, so it has no effect without bg.
        if (!ok || radius < 5 || radius > 50 || radius % 5 != 0)
            return 400;
    }

    // Every pick is drawn whether or not the query fixes it, so a given key never shifts
    // the parts the generator chooses for the others.
    Picker picker(segment, seed);
    QHash<QString, QString> picks;
    for (const auto &[key, values] : style->choices) {
        QString value = values.at(picker.below(static_cast<int>(values.size())));
        if (query.hasQueryItem(key)) {
            value = queryValue(query, key);
            if (!values.contains(value))
                return 400;
        }
        picks.insert(key, value);
    }
    QHash<QString, bool> shown;
    for (const auto &[key, chance] : style->switches) {
        // The draw lies between 0 and 99: a chance of 30 shows the part for 0 to 29, a chance of 0
        // for none.
        bool show = picker.below(100) < chance;
        if (query.hasQueryItem(key)) {
            const QString v = queryValue(query, key);
            if (v != QLatin1String("0") && v != QLatin1String("100"))
                return 400;
            show = v == QLatin1String("100");
        }
        // sizeof counts the closing zero byte, hence the - 1. Eleven characters go, and
        // glassesProbability becomes glasses, the name the draw functions ask for.
        shown.insert(key.chopped(int(sizeof("Probability") - 1)), show);
    }

    QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\" width=\"100\" height=\"100\">");
    if (!bg.isEmpty())
        svg += QStringLiteral("<rect width=\"100\" height=\"100\" rx=\"%1\" fill=\"#%2\"/>").arg(radius).arg(bg);
    svg += avatar_art::drawPortrait(*style, picks, shown);
    svg += QStringLiteral("</svg>");
    return svg.toUtf8();
}

HttpResponse AvatarImageService::handle(const HttpRequest &request, const QString &subPath)
{
    if (request.method != "GET" && request.method != "HEAD")
        return serviceError(405, QStringLiteral("Método não permitido."));
    if (subPath.isEmpty() || subPath.contains(QLatin1Char('/')))
        return serviceError(404, QStringLiteral("Estilo de avatar desconhecido."));
    const auto result = generate(subPath, request.query);
    if (const int *status = std::get_if<int>(&result))
        return serviceError(*status, *status == 404 ? QStringLiteral("Estilo de avatar desconhecido.")
                                                    : QStringLiteral("Pedido de avatar inválido."));
    HttpResponse response = HttpResponse::bytes(200, std::get<QByteArray>(result), "image/svg+xml");
    // The same URL gives the same picture, so a browser may keep it for a day (86400 seconds);
    // private keeps it out of shared caches.
    response.setHeader("Cache-Control", "private, max-age=86400");
    return response;
}

} // namespace kelvra::backend
