/*
 * Turns the height left on a PDF page into a rounded, labelled frame. The constructor gives the
 * page filler base a callback that asks frameFor for a rectangle, then wraps it in a drawing unit,
 * or returns null when the space is too low. The label unit is built once, captured by the
 * callback and shared by each frame it makes.
 */
#include "core/services/pdf/widgets/scratch_box.h"

#include "core/services/pdf/widgets/questions_pdf_style.h"

#include <QPainter>
#include <QPainterPath>

namespace kelvra::questions_pdf {

namespace {
constexpr qreal kScratchRadius = 6;
constexpr qreal kScratchBorder = 0.5;
constexpr qreal kScratchPadH = 12;
constexpr qreal kScratchPadV = 8;
constexpr qreal kScratchLabelSize = 7;
constexpr qreal kScratchLabelSpacing = 1.2;

class ScratchFrame : public documents::PdfUnit {
public:
    ScratchFrame(QRectF frame, documents::PdfUnitPtr label) : m_frame(frame), m_label(std::move(label)) {}

    [[nodiscard]] qreal heightFor(qreal) const override { return m_frame.bottom(); }
    void paint(QPainter &painter, const QRectF &rect) const override
    {
        const QRectF frame = m_frame.translated(rect.topLeft());
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outline;
        // A pen is centred on its path, so an inset of half its width, 0.25, keeps the whole
        // stroke inside the frame.
        const qreal half = kScratchBorder / 2;
        outline.addRoundedRect(frame.adjusted(half, half, -half, -half), kScratchRadius, kScratchRadius);
        painter.strokePath(outline, QPen(QColor::fromRgba(kRuleGrey), kScratchBorder));
        painter.restore();
        // The label is measured before it is placed, because its height sets the top that leaves 8
        // points free beneath it.
        const qreal width = m_label->naturalWidth(frame.width());
        const qreal height = m_label->heightFor(width);
        m_label->paint(painter, QRectF(frame.left() + kScratchPadH, frame.bottom() - kScratchPadV - height, width, height));
    }

private:
    QRectF m_frame;
    documents::PdfUnitPtr m_label;
};
} // namespace

ScratchBox::ScratchBox(const PdfFonts &fonts)
    : PdfPageFiller([label = text(QStringLiteral("RASCUNHO"), fonts,
                                  {Weight::Medium, kScratchLabelSize, kMutedGrey, kScratchLabelSpacing})](
                        QSizeF space) -> documents::PdfUnitPtr {
          const auto frame = frameFor(space);
          if (!frame)
              return nullptr;
          return std::make_shared<ScratchFrame>(*frame, label);
      })
{
}

std::optional<QRectF> ScratchBox::frameFor(QSizeF space)
{
    // A space 128 high leaves 120 and gets a frame; one of 127 leaves 119 and gets none.
    const qreal height = space.height() - kGap;
    if (height < kMinFrameHeight)
        return std::nullopt;
    return QRectF(0, 0, space.width(), height);
}

} // namespace kelvra::questions_pdf
