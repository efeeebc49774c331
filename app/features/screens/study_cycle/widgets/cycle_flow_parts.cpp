/*
 * Builds the styled widgets and chip colours that the block flow dialogs are put together from.
 * The functions keep no state and share only the size and opacity constants below. None of them
 * takes a parent, so the caller has to place the result in a layout or give it an owner. The card
 * takes a finished content widget and wraps it for a dialog or a sheet.
 */
#include "features/screens/study_cycle/widgets/cycle_flow_parts.h"

#include "core/widgets/planning/planning_sheet_frame.h"
#include "core/widgets/planning/planning_style.h"
#include "features/screens/study_cycle/widgets/cycle_flow_glyphs.h"
#include "platform/ui/text_block_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kFlowTile = 40;
constexpr qreal kFlowTileIcon = 20;
constexpr qreal kFlowTileShare = 0.14;
constexpr qreal kFlowChipFill = 0.20;
constexpr qreal kFlowChipBorder = 0.50;
constexpr qreal kFlowTitle = 17;
constexpr qreal kFlowPath = 13;
constexpr qreal kFlowAmount = 34;
constexpr qreal kFlowInfo = 12;
constexpr qreal kFlowInfoIcon = 15;
} // namespace

QWidget *cycleFlowHeader(char32_t icon, const QColor &accent, const QString &title, const QString &subtitle)
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::Gap);
    // The length of 1 is needed because the address of a single code point has no terminating zero
    // after it.
    auto *tile = new QLabel(QString::fromUcs4(&icon, 1));
    tile->setFixedSize(kFlowTile, kFlowTile);
    tile->setAlignment(Qt::AlignCenter);
    tile->setFont(ui::iconFont(kFlowTileIcon));
    // HexArgb writes the alpha channel into the style sheet; the default name format has only red,
    // green and blue, and a translucent tint would turn solid.
    tile->setStyleSheet(QStringLiteral("background:%1;border-radius:10px;")
                            .arg(planning::withShare(accent, kFlowTileShare).name(QColor::HexArgb)));
    planning::setLabelColor(tile, accent);
    row->addWidget(tile, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(ui::space::GapText);
    texts->addWidget(planning::label(title, kFlowTitle, ui::color::TextPrimary.color(), ui::FontWeight::Bold));
    // Two lines at most; a longer path is cut with an ellipsis.
    texts->addWidget(new ui::TextBlockView(subtitle, ui::TextStyle{kFlowPath, ui::FontWeight::Regular}, planning::SecondaryText.color(), 2));
    row->addLayout(texts, 1);
    return header;
}

// The label starts empty; the caller sets the amount.
QLabel *cycleFlowAmount(const QColor &accent)
{
    QLabel *amount = planning::label(QString(), kFlowAmount, accent, ui::FontWeight::ExtraBold);
    amount->setAlignment(Qt::AlignCenter);
    return amount;
}

QWidget *cycleFlowInfoLine(const QString &text)
{
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::GapSmall);
    const char32_t glyph = cycleflow::glyph::Info;
    auto *icon = new QLabel(QString::fromUcs4(&glyph, 1));
    icon->setFont(ui::iconFont(kFlowInfoIcon));
    planning::setLabelColor(icon, planning::MutedText.color());
    // Aligned to the top so the icon stays by the first line when the text is taller.
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(planning::label(text, kFlowInfo, planning::MutedText.color()), 1);
    return line;
}

PlanningChipPaint cycleFlowChipPaint(const QColor &accent, bool selected)
{
    // The weight changes along with the colours, so the selection does not rest on colour alone.
    if (selected)
        return {planning::withShare(accent, kFlowChipFill), planning::withShare(accent, kFlowChipBorder), planning::BorderSelected, accent,
                ui::FontWeight::Bold};
    return {ui::color::PageBackground.color(), planning::ControlFill.color(), planning::BorderIdle, planning::SecondaryText.color(),
            ui::FontWeight::SemiBold};
}

// One flag drives three settings: a dialog gets the border and four rounded corners but no grab
// bar, a sheet the reverse.
PlanningSheetFrame *cycleFlowCard(QWidget *content, bool asDialog)
{
    return new PlanningSheetFrame(nullptr, content, nullptr,
                                  {.grabBar = !asDialog, .padding = ui::space::Px20, .margin = 0, .border = asDialog,
                                   .allCorners = asDialog});
}

} // namespace kelvra
