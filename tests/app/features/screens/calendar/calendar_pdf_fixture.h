#pragma once
// Shared pieces of the calendar PDF tests: the machine zone set to Brasília for a test
// class, events of any type and time, and a written PDF read back (page texts, link
// annotations with their boxes, pages rendered).

#include "calendar_view_fixture.h"

#include <QBuffer>
#include <QImage>
#include <QPdfDocument>
#include <QRectF>
#include <QRegularExpression>
#include <ctime>

namespace kelvra::test {

class PdfScopedZone {
public:
    explicit PdfScopedZone(const char *zone) : m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~PdfScopedZone()
    {
        if (m_old.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_old);
        tzset();
    }
    PdfScopedZone(const PdfScopedZone &) = delete;
    PdfScopedZone &operator=(const PdfScopedZone &) = delete;

private:
    QByteArray m_old;
};

// An event titled title, of an olympiad with that short name (none for ""), with further fields.
inline CalendarEvent pdfEvent(const char *type, const char *start, const char *end, const char *title,
                              const char *olympiad = "", Json extra = Json::object(), const char *id = "ev")
{
    extra["title"] = title;
    if (*olympiad)
        extra["olympiads"] = viewOlympiad(olympiad, olympiad);
    if (!extra.contains("all_day"))
        extra["all_day"] = QByteArray(start).size() <= 10;
    return viewEvent(type, start, end, extra, id);
}

struct PdfLink {
    QString uri;
    QRectF rect;  // in PDF points, origin at the bottom left
};

// The link annotations the writer put into the file, in file order.
inline QList<PdfLink> pdfLinks(const QByteArray &pdf)
{
    static const QRegularExpression annot(
        QStringLiteral(R"(/Subtype\s*/Link\s*/Rect\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\].*?/URI\s*\(([^)]*)\))"),
        QRegularExpression::DotMatchesEverythingOption);
    QList<PdfLink> out;
    const QString text = QString::fromLatin1(pdf);
    for (auto it = annot.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const qreal x1 = m.captured(1).toDouble(), y1 = m.captured(2).toDouble();
        const qreal x2 = m.captured(3).toDouble(), y2 = m.captured(4).toDouble();
        out.append({m.captured(5), QRectF(QPointF(std::min(x1, x2), std::min(y1, y2)), QPointF(std::max(x1, x2), std::max(y1, y2)))});
    }
    return out;
}

class PdfReadBack {
public:
    explicit PdfReadBack(const QByteArray &pdf) : m_bytes(pdf)
    {
        m_buffer.setData(m_bytes);
        m_buffer.open(QIODevice::ReadOnly);
        m_document.load(&m_buffer);
    }
    [[nodiscard]] int pageCount() const { return m_document.pageCount(); }
    [[nodiscard]] QString text(int page) { return m_document.getAllText(page).text(); }
    [[nodiscard]] QStringList texts()
    {
        QStringList out;
        for (int i = 0; i < pageCount(); ++i)
            out << text(i);
        return out;
    }
    [[nodiscard]] QImage render(int page, qreal scale)
    {
        const QSizeF points = m_document.pagePointSize(page);
        return m_document.render(page, (points * scale).toSize());
    }
    QPdfDocument &document() { return m_document; }

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
    QPdfDocument m_document;
};

} // namespace kelvra::test
