#include "core/user/avatar/avatar_svg_check.h"

#include <QRegularExpression>

namespace kelvra::avatar {

bool looksLikeSvg(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return QStringView(text).mid(i).startsWith(QLatin1String("<svg"));
}

bool isAcceptableSvg(const QString &text)
{
    if (text.size() > kMaxSvgChars || !looksLikeSvg(text))
        return false;
    static const QRegularExpression forbidden(QStringLiteral("<!\\s*(DOCTYPE|ENTITY)|<\\s*(\\w+:)?(script|foreignObject)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    if (forbidden.match(text).hasMatch())
        return false;
    // Any href (plain or namespaced) must name a fragment of this document.
    static const QRegularExpression href(QStringLiteral("\\bhref\\s*=\\s*(\"|')\\s*([^\"']*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (auto it = href.globalMatch(text); it.hasNext();) {
        if (!it.next().captured(2).startsWith(QLatin1Char('#')))
            return false;
    }
    // An href without quotes cannot be checked, so it is refused.
    static const QRegularExpression bareHref(QStringLiteral("\\bhref\\s*=\\s*[^\"'\\s]"), QRegularExpression::CaseInsensitiveOption);
    return !bareHref.match(text).hasMatch();
}

} // namespace kelvra::avatar
