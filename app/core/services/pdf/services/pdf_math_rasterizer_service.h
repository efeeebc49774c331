#pragma once
// The PDF writer cannot typeset formulas, so every group of question text that holds one
// is drawn as the question views draw it and printed as a PNG image. Images are drawn at
// 1.8 pixels per logical pixel, at most 20000 logical pixels high (content below is cut
// off), and kept by their key for the rest of the run, within a budget of 64 MiB (least
// recently used first out). Interface thread only: the math typesetter's faces live there.

#include "core/services/pdf/services/pdf_formula_image_cache.h"
#include "core/utils/rich_content_parser.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <optional>

namespace kelvra {

class PdfMathRasterizerService {
public:
    static constexpr qreal kPixelRatio = 1.8;
    static constexpr qreal kMaxLogicalHeight = 20000;
    static constexpr qint64 kCacheBudgetBytes = 64LL * 1024 * 1024;

    static PdfMathRasterizerService &instance();

    // One PNG of the whole group, its plain text included; nothing when no segment is a
    // formula or the group draws nothing.
    [[nodiscard]] QCoro::Task<std::optional<QByteArray>> rasterizeSegments(QList<RichContentSegment> segments,
                                                                          qreal fontSize, qreal width);
    // The same, at once.
    [[nodiscard]] std::optional<QByteArray> rasterize(const QList<RichContentSegment> &segments, qreal fontSize,
                                                      qreal width);

    // Width and font size with two decimals, the colour as ARGB hex, then each segment as
    // kind:content:alt, all joined with "|".
    [[nodiscard]] static QString cacheKey(const QList<RichContentSegment> &segments, qreal fontSize, qreal width);

    // Images drawn so far (cache hits draw nothing).
    [[nodiscard]] int renderCount() const { return m_renders; }
    [[nodiscard]] const PdfFormulaImageCache &cache() const { return m_cache; }
    void clearCache() { m_cache.clear(); }

private:
    PdfMathRasterizerService();
    void ensureFonts();
    [[nodiscard]] std::optional<QByteArray> renderToPng(const QList<RichContentSegment> &segments, qreal fontSize,
                                                        qreal width);

    PdfFormulaImageCache m_cache;
    int m_renders = 0;
    bool m_fontsReady = false;
};

} // namespace kelvra
