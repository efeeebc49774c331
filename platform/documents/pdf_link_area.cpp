#include "platform/documents/pdf_link_area.h"

#include "platform/documents/pdf_metrics.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextCharFormat>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace kelvra::documents {

PdfLinkArea::PdfLinkArea(PdfUnitPtr child, QString href, PdfFont face)
    : m_child(std::move(child)), m_href(std::move(href)), m_face(std::move(face))
{
}

void PdfLinkArea::paint(QPainter &painter, const QRectF &rect) const
{
    m_child->paint(painter, rect);
    const qreal width = m_child->naturalWidth(rect.width());
    const qreal height = rect.height();
    if (m_href.isEmpty() || width <= 0 || height <= 0)
        return;
    // The writer's link box is the run's advance by half its ascent plus descent: one
    // no-break space at the size that gives the height, stretched to the width.
    QFont font = m_face.qfont(height);
    const QFontMetricsF probe(font, pdfMetricsDevice());
    const qreal lineBox = probe.ascent() + probe.descent();
    if (lineBox <= 0)
        return;
    font.setPointSizeF(2 * height * height / lineBox);
    const QString blank(QChar(0x00A0));
    const qreal advance = QFontMetricsF(font, pdfMetricsDevice()).horizontalAdvance(blank);
    if (advance <= 0)
        return;
    // The writer scales the stretched advance by the stretch once more: the square root.
    font.setStretch(std::clamp(int(std::lround(100 * std::sqrt(width / advance))), 1, 4000));

    QTextCharFormat format;
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    format.setAnchor(true);
    format.setAnchorHref(m_href);
    format.setForeground(QColor(0, 0, 0, 0));
    QTextLayout layout(blank, font, pdfMetricsDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.setFormats({{0, 1, format}});
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(width + height);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    painter.save();
    painter.setPen(QColor(0, 0, 0, 0));
    layout.draw(&painter, QPointF(rect.left(), rect.top() + (height - line.height()) / 2));
    painter.restore();
}

} // namespace kelvra::documents
