#include "core/services/pdf/services/pdf_text_cleaning.h"

#include <QRegularExpression>

namespace kelvra {

QString removeMarkupTags(const QString &text)
{
    static const QRegularExpression tag(
        QStringLiteral(R"(</?(?:a|abbr|b|big|blockquote|br|center|code|div|em|font|h[1-6]|hr|i|img|li|mark|ol|p|pre|s|)"
                       R"(small|span|strike|strong|sub|sup|table|tbody|td|th|thead|tr|u|ul))"
                       R"((?:\s+[A-Za-z_:][\w:.-]*\s*=\s*(?:"[^"]*"|'[^']*'|[^\s"'>]+))*\s*/?>)"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.remove(tag);
    return out;
}

QString cleanTextForCapture(const QString &text)
{
    static const QRegularExpression link(QStringLiteral(R"(\[([^\]]*)\]\([^)]*\))"));
    static const QRegularExpression stars(QStringLiteral(R"(\*{1,2}([^*]+)\*{1,2})"));
    static const QRegularExpression underscores(QStringLiteral(R"(_{1,2}([^_]+)_{1,2})"));
    static const QRegularExpression blankLines(QStringLiteral(R"(\n{3,})"));
    QString out = removeMarkupTags(text);
    out.replace(QLatin1String("&amp;"), QLatin1String("&"));
    out.replace(QLatin1String("&lt;"), QLatin1String("<"));
    out.replace(QLatin1String("&gt;"), QLatin1String(">"));
    out.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    out.replace(QLatin1String("&quot;"), QLatin1String("\""));
    out.replace(QLatin1String("&#39;"), QLatin1String("'"));
    out.replace(link, QStringLiteral("\\1"));
    out.replace(stars, QStringLiteral("\\1"));
    out.replace(underscores, QStringLiteral("\\1"));
    out.replace(blankLines, QStringLiteral("\n\n"));
    return out;
}

} // namespace kelvra
