/*
 * Builds the shared pieces of the cycle's file sheets: a header with a close button, an error and
 * an information notice, and the frame that holds header, body and button. The notices differ in
 * glyph, colours and line height and share one builder, while the header's icon tile reuses the
 * same painted box. The header and notices are created without a parent, so the caller has to
 * place them in a layout or parent that takes ownership.
 */
#include "features/screens/study_cycle/widgets/library/cycle_file_sheet_parts.h"

#include "core/widgets/app_bar_icon_button.h"
#include "core/widgets/planning/planning_presenter.h"
#include "core/widgets/planning/planning_style.h"
#include "core/widgets/planning/planning_sheet_frame.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "features/screens/study_cycle/widgets/home/cycle_section_title.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {

constexpr char32_t kFileGlyphClose = 0xE1B2;      // x
constexpr char32_t kFileGlyphAlert = 0xE077;      // circle-alert
constexpr char32_t kFileGlyphInfo = 0xE0F9;       // info
constexpr qreal kFileHeaderIcon = 20;
constexpr qreal kFileHeaderTint = 0.16;
constexpr qreal kFileNoticeIcon = 16;
constexpr qreal kFileErrorFill = 0.10;
constexpr qreal kFileErrorBorder = 0.30;

// A rounded box that paints its fill and 1 px border behind its children.
class CycleFileBox : public QWidget {
public:
    CycleFileBox(QColor fill, QColor border, qreal radius) : m_fill(fill), m_border(border), m_radius(radius) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_border, ui::space::Hairline));
        p.setBrush(m_fill);
        // The half-pixel inset puts the centre of the 1 px pen inside the widget; on the bare
        // rectangle the outer half of the border would be clipped.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    }

private:
    QColor m_fill;
    QColor m_border;
    qreal m_radius;
};

QWidget *fileNotice(const Responsive &r, char32_t glyph, const QString &text, QColor ink, QColor iconInk, QColor fill, QColor border,
                    qreal lineHeight)
{
    auto *box = new CycleFileBox(fill, border, ui::radius::Px12);
    auto *row = new QHBoxLayout(box);
    const int pad = int(r.space(ui::space::Px12));
    row->setContentsMargins(pad, pad, pad, pad);
    row->setSpacing(ui::space::Px8);
    const qreal size = r.icon(kFileNoticeIcon);
    auto *icon = new ui::IconGlyphView(ui::IconGlyph{glyph, size, iconInk});
    // Rounded up so a fractional scaled icon size is not cropped.
    icon->setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
    // Aligned to the top so the icon stays beside the first line when the text wraps.
    row->addWidget(icon, 0, Qt::AlignTop);
    ui::TextStyle style = cyclehome::textStyle(r, 12.5);
    style.lineHeight = lineHeight;
    // The stretch gives the text the width left over by the icon.
    row->addWidget(new ui::TextBlockView(text, style, ink), 1);
    return box;
}

} // namespace

CycleFileSheetHeader cycleFileSheetHeader(const Responsive &r, char32_t icon, const QColor &accent, const QString &title,
                                          const QString &subtitle)
{
    CycleFileSheetHeader out;
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::Gap);
    // The tile needs no outline, so its border is transparent and the tinted fill alone shows.
    auto *tile = new CycleFileBox(planning::withShare(accent, kFileHeaderTint), Qt::transparent, ui::radius::Px8);
    auto *tileRow = new QHBoxLayout(tile);
    tileRow->setContentsMargins(9, 9, 9, 9);
    const qreal size = r.icon(kFileHeaderIcon);
    auto *glyph = new ui::IconGlyphView(ui::IconGlyph{icon, size, accent});
    glyph->setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
    tileRow->addWidget(glyph);
    row->addWidget(tile, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(ui::space::Px2);
    texts->addWidget(cycleText(r, title, 17, ui::FontWeight::Bold, cyclehome::White, 1));
    // An empty subtitle adds no row, which leaves the title vertically centred against the icon
    // tile.
    if (!subtitle.isEmpty())
        texts->addWidget(cycleText(r, subtitle, 12.5, ui::FontWeight::Regular, cyclehome::Grey, 1));
    row->addLayout(texts, 1);
    auto *close = new AppBarIconButton(kFileGlyphClose, QStringLiteral("Fechar"));
    close->setIcon(r.icon(20), QColor(cyclehome::Grey));
    close->setAccessibleName(QStringLiteral("Fechar"));
    // The callback is stored in the button it captures, so the raw pointer is valid whenever the
    // button invokes it. The enabled check lets a caller block closing by disabling the button it
    // gets back in the result.
    close->onPressed = [close] {
        if (close->isEnabled())
            closePlanningSheet(close);
    };
    row->addWidget(close, 0, Qt::AlignVCenter);
    // The close button is returned beside the view so that callers can reach it without searching
    // the header; it still belongs to the header's widget tree.
    out.view = header;
    out.close = close;
    return out;
}

QWidget *cycleFileErrorNotice(const Responsive &r, const QString &text)
{
    const QColor red = cyclehome::Red;
    // One red serves at three strengths: in full for text and icon, at 0.10 for the fill and at
    // 0.30 for the border.
    return fileNotice(r, kFileGlyphAlert, text, red, red, planning::withShare(red, kFileErrorFill), planning::withShare(red, kFileErrorBorder),
                      1.3);
}

QWidget *cycleFileNotice(const Responsive &r, const QString &text)
{
    // Fill and border share a colour, so this notice reads as a plain panel without a visible
    // outline.
    return fileNotice(r, kFileGlyphInfo, text, cyclehome::White, cyclehome::Grey, cyclehome::PanelBorder, cyclehome::PanelBorder, 1.35);
}

QWidget *cycleFileSheetCard(QWidget *header, QWidget *body, QWidget *button)
{
    PlanningFrameStyle style;
    style.grabBar = false;
    style.margin = kCycleFileSheetMargin;
    style.border = true;
    auto *frame = new PlanningSheetFrame(header, body, button, style);
    // The frame's width includes its margin on both sides, so twice the margin is added to let the
    // card itself reach its full maximum width.
    frame->setMaximumWidth(kCycleFileSheetMaxWidth + 2 * kCycleFileSheetMargin);
    return frame;
}

} // namespace kelvra
