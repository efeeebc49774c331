/*
 * Reduces question text with stray markup to plain text through successive replacements. Both
 * cleaners remove tags first, then decode entities, unwrap Markdown and shorten runs of line
 * breaks; the one for printed text also drops images, rewrites signs in ASCII and trims. Each pass
 * works on the output of the one before, so their order is part of the result.
 */
#include "core/services/pdf/services/pdf_text_cleaning.h"

#include <QRegularExpression>

namespace kelvra {

QString removeMarkupTags(const QString &text)
{
    // Each attribute needs a value, which protects comparisons written without spaces: "a<b e c>d"
    // stays, while "<b class='x'>" goes.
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
    // Tags go before the entities are decoded, so "&lt;b&gt;" survives as the visible text "<b>".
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
    // Three or more line breaks in a row become two, which leaves one blank line.
    out.replace(blankLines, QStringLiteral("\n\n"));
    return out;
}

QString cleanPdfText(const QString &text)
{
    static const QRegularExpression image(QStringLiteral(R"(!\[[^\]]*\]\([^)]*\))"));
    static const QRegularExpression link(QStringLiteral(R"(\[([^\]]*)\]\([^)]*\))"));
    static const QRegularExpression stars(QStringLiteral(R"(\*{1,2}([^*]+)\*{1,2})"));
    static const QRegularExpression underscores(QStringLiteral(R"(_{1,2}([^_]+)_{1,2})"));
    static const QRegularExpression blankLines(QStringLiteral(R"(\n{3,})"));
    static const std::pair<const char16_t *, const char *> kAsciiSigns[] = {
        {u"\u2212", "-"},  {u"\u2217", "*"},   {u"\u00D7", "x"},  {u"\u00F7", "/"},  {u"\u2264", "<="},
        {u"\u2265", ">="}, {u"\u2260", "!="},  {u"\u221A", "V"},  {u"\u221E", "inf"}, {u"\u2248", "~"},
        {u"\u00B2", "2"},  {u"\u00B3", "3"},   {u"\u00B9", "1"},  {u"\u2070", "0"},  {u"\u00B0", "o"},
        {u"\u2013", "-"},  {u"\u2014", "--"},  {u"\u201C", "\""}, {u"\u201D", "\""}, {u"\u2018", "'"},
        {u"\u2019", "'"}};
    QString out = removeMarkupTags(text);
    out.replace(QLatin1String("&amp;"), QLatin1String("&"));
    out.replace(QLatin1String("&lt;"), QLatin1String("<"));
    out.replace(QLatin1String("&gt;"), QLatin1String(">"));
    out.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    out.replace(QLatin1String("&quot;"), QLatin1String("\""));
    out.replace(QLatin1String("&#39;"), QLatin1String("'"));
    // Images must go before links: the link pattern also matches the end of "![fig](u)" and would
    // leave "!fig" in the text.
    out.remove(image);
    out.replace(link, QStringLiteral("\\1"));
    out.replace(stars, QStringLiteral("\\1"));
    out.replace(underscores, QStringLiteral("\\1"));
    out.replace(blankLines, QStringLiteral("\n\n"));
    // Done after the emphasis pass, so that the stars made here from U+2217 are printed and not
    // taken for Markdown.
    for (const auto &[sign, ascii] : kAsciiSigns)
        out.replace(QString::fromUtf16(sign), QLatin1String(ascii));
    return out.trimmed();
}

} // namespace kelvra
