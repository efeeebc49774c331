/*
 * Turns sections of units into page plans, then draws those plans into a PDF held in memory.
 * Saving first asks for a layout, which paginates repeatedly because headers and footers are built
 * from a page count known only afterwards. Pagination works in page coordinates with the origin at
 * the paper's corner and fixes a rectangle for each header, footer and body unit; painting just
 * replays them in order. The plans refer to sections by index, which is how painting finds the
 * format when the section changes.
 */
#include "platform/documents/pdf_document.h"

#include "platform/documents/pdf_metrics.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <deque>

namespace kelvra::documents {

namespace {
// Rounding alone may make a unit overshoot the space left by a hair.
constexpr qreal kPageFitSlack = 0.01;
// Headers and footers may show the page count; the layout is redone until the count it
// gives is the one they were made with, which takes two rounds unless their heights
// depend on the count.
constexpr int kMaxLayoutRounds = 4;

QString xmlText(const QString &text)
{
    // Characters such as < and & in a title or author would otherwise break the XML.
    return text.toHtmlEscaped();
}
} // namespace

PdfPageFormat PdfPageFormat::a4(const QMarginsF &margins)
{
    // This is 210 by 297 mm at 72 points per 25.4 mm.
    return {QSizeF(595.2755905511812, 841.8897637795275), margins};
}

PdfDocument::PdfDocument(PdfMetadata metadata) : m_metadata(std::move(metadata)) {}

void PdfDocument::addSection(PdfSection section)
{
    m_sections.push_back(std::move(section));
}

std::vector<PdfPagePlan> PdfDocument::paginate(int pageCount) const
{
    std::vector<PdfPagePlan> pages;
    for (int s = 0; s < int(m_sections.size()); ++s) {
        const PdfSection &section = m_sections[size_t(s)];
        const QRectF content = QRectF(QPointF(0, 0), section.format.size).marginsRemoved(section.format.margins);
        const qreal width = content.width();
        // A deque, since a split unit's tail, or a unit that did not fit, goes back to the front
        // to keep the body's order.
        std::deque<PdfUnitPtr> queue(section.body.begin(), section.body.end());

        PdfPagePlan page;
        bool open = false;
        qreal used = 0;
        qreal available = 0;
        // The page being built is not yet in pages, hence the plus one, and numbering runs on
        // across sections. Header and footer are made and measured first because the body gets
        // what they leave: 700 of content height less 40 and 30 gives 630.
        auto openPage = [&] {
            page = PdfPagePlan{};
            page.section = s;
            const int number = int(pages.size()) + 1;
            page.header = section.header ? section.header(number, pageCount) : nullptr;
            page.footer = section.footer ? section.footer(number, pageCount) : nullptr;
            const qreal headerHeight = page.header ? page.header->heightFor(width) : 0;
            const qreal footerHeight = page.footer ? page.footer->heightFor(width) : 0;
            page.headerRect = QRectF(content.left(), content.top(), width, headerHeight);
            page.footerRect = QRectF(content.left(), content.bottom() - footerHeight, width, footerHeight);
            page.bodyRect = QRectF(content.left(), content.top() + headerHeight, width,
                                   std::max<qreal>(0, content.height() - headerHeight - footerHeight));
            used = 0;
            available = page.bodyRect.height();
            open = true;
        };
        auto place = [&](const PdfUnitPtr &unit, qreal height, bool clipped) {
            page.body.push_back(
                {unit, QRectF(page.bodyRect.left(), page.bodyRect.top() + used, width, height), clipped});
            used += height;
        };
        auto closePage = [&] {
            pages.push_back(std::move(page));
            page = PdfPagePlan{};
            open = false;
        };

        openPage();
        while (!queue.empty()) {
            const PdfUnitPtr unit = queue.front();
            queue.pop_front();
            if (unit->fillsPage()) {
                place(unit, std::max<qreal>(0, available - used), false);
                closePage();
                // Opening a page only when more units follow avoids a blank one at the section's
                // end.
                if (!queue.empty())
                    openPage();
                continue;
            }
            const qreal h = unit->heightFor(width);
            if (used + h <= available + kPageFitSlack) {
                place(unit, h, false);
                continue;
            }
            // The tail is measured again on the new page and may split there once more, so one
            // long unit can run over many pages.
            if (const auto parts = unit->split(width, available - used); parts && parts->head && parts->tail) {
                place(parts->head, parts->head->heightFor(width), false);
                queue.push_front(parts->tail);
                closePage();
                openPage();
                continue;
            }
            if (page.body.empty()) {
                // Not even a whole page holds it and it cannot split: it takes the page, cut.
                place(unit, available, true);
                closePage();
                if (!queue.empty())
                    openPage();
                continue;
            }
            // The page already holds something, so the unit is retried whole on a fresh one. There
            // the body is empty, so it gets placed, split or cut, and cannot be put back by this
            // branch again and again.
            queue.push_front(unit);
            closePage();
            openPage();
        }
        // A section keeps its last page open; an empty one still has its page.
        if (open)
            closePage();
    }
    return pages;
}

std::vector<PdfPagePlan> PdfDocument::layout() const
{
    int count = 1;
    std::vector<PdfPagePlan> pages;
    // A three-page document is first built with a count of 1, yields 3, is rebuilt with 3 and
    // returned. The cap ends the loop when the count keeps changing.
    for (int round = 0; round < kMaxLayoutRounds; ++round) {
        pages = paginate(count);
        if (int(pages.size()) == count)
            return pages;
        count = int(pages.size());
    }
    return pages;
}

QByteArray PdfDocument::xmpMetadata(const PdfMetadata &metadata, const QDateTime &created)
{
    // A local time prints in ISO form without its offset; converting to an explicit offset first
    // makes the string name an unambiguous moment.
    const QString date = created.toOffsetFromUtc(created.offsetFromUtc()).toString(Qt::ISODate);
    QString xmp;
    xmp += QStringLiteral("<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n");
    xmp += QStringLiteral("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                          " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                          "  <rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
                          " xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n");
    // Each value is filled into its own literal before being appended, so a title that itself
    // contains %1 is not altered by a later substitution.
    xmp += QStringLiteral("   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n")
               .arg(xmlText(metadata.title));
    if (!metadata.author.isEmpty())
        xmp += QStringLiteral("   <dc:creator><rdf:Seq><rdf:li>%1</rdf:li></rdf:Seq></dc:creator>\n")
                   .arg(xmlText(metadata.author));
    if (!metadata.subject.isEmpty())
        xmp += QStringLiteral("   <dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:description>\n")
                   .arg(xmlText(metadata.subject));
    xmp += QStringLiteral("   <xmp:CreatorTool>%1</xmp:CreatorTool>\n").arg(xmlText(metadata.creator));
    xmp += QStringLiteral("   <xmp:CreateDate>%1</xmp:CreateDate>\n").arg(date);
    xmp += QStringLiteral("   <pdf:Producer>Qt " QT_VERSION_STR "</pdf:Producer>\n");
    xmp += QStringLiteral("  </rdf:Description>\n </rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>");
    return xmp.toUtf8();
}

QByteArray PdfDocument::save() const
{
    const std::vector<PdfPagePlan> pages = layout();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope destroys the painter, then the writer, while the buffer still exists, so
        // the bytes are complete before they are returned.
        QPdfWriter writer(&buffer);
        // One painter unit is now one point, matching the planned rectangles.
        writer.setResolution(kPdfDotsPerInch);
        writer.setTitle(m_metadata.title);
        writer.setCreator(m_metadata.creator);
        writer.setDocumentXmpMetadata(xmpMetadata(m_metadata, QDateTime::currentDateTime()));
        auto applyFormat = [&writer](const PdfPageFormat &format) {
            // Margins are zero because the planned rectangles already allow for the section's own.
            writer.setPageLayout(QPageLayout(QPageSize(format.size, QPageSize::Point), QPageLayout::Portrait,
                                             QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        };
        // The first page starts together with the painter, so its format has to be set before
        // that.
        applyFormat(m_sections.empty() ? PdfPageFormat::a4({}) : m_sections.front().format);
        QPainter painter(&writer);
        for (size_t i = 0; i < pages.size(); ++i) {
            const PdfPagePlan &page = pages[i];
            if (i > 0) {
                // A changed layout takes effect from the next page, so it is set before newPage.
                if (page.section != pages[i - 1].section)
                    applyFormat(m_sections[size_t(page.section)].format);
                writer.newPage();
            }
            if (page.header)
                page.header->paint(painter, page.headerRect);
            for (const PdfPlacement &placed : page.body) {
                if (placed.clipped) {
                    painter.save();
                    painter.setClipRect(placed.rect);
                    // The unit is painted at its full height and only the clip cuts it: one 1000
                    // high in a body of 700 shows its top 700, not a squeezed whole.
                    placed.unit->paint(painter, QRectF(placed.rect.topLeft(),
                                                       QSizeF(placed.rect.width(),
                                                              placed.unit->heightFor(placed.rect.width()))));
                    painter.restore();
                } else {
                    placed.unit->paint(painter, placed.rect);
                }
            }
            if (page.footer)
                page.footer->paint(painter, page.footerRect);
        }
        painter.end();
    }
    return bytes;
}

} // namespace kelvra::documents
