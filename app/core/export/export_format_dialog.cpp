/*
 * Builds the desktop chooser: a grid of cards inside a dialog. A card's tap closes the dialog
 * around the grid with the format as an integer, which is the dialog's result. The grid has no Qt
 * layout: its height follows from the number of cards alone and resizeEvent places each card, so
 * both must use the same card height and gap.
 */
#include "core/export/export_format_dialog.h"

#include "core/export/export_glyphs.h"
#include "core/export/format_card.h"
#include "core/widgets/desktop_dialog.h"
#include "platform/ui/tokens.h"

#include <QPointer>

namespace kelvra {

namespace {
constexpr int kExportFormatDialogGap = ui::space::Gap; // between the cards of a row, and between rows
constexpr int kColumns = 2;
constexpr int kMaxWidth = 620;
} // namespace

FormatCardGrid::FormatCardGrid(const QList<ExportFormat> &formats, QWidget *parent) : QWidget(parent)
{
    // Guarded, so a tap that arrives after the grid is destroyed does nothing.
    const QPointer<FormatCardGrid> grid(this);
    for (ExportFormat format : formats) {
        m_cards.append(new FormatCard(format, [grid, format] {
            if (grid)
                DesktopDialog::close(grid, int(format));
        }, this));
    }
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int FormatCardGrid::heightForWidth(int) const
{
    // Rounds up, so an odd card still gets a row: 3 cards give (3 + 1) / 2 = 2 rows, which is 2 *
    // 148 plus one gap.
    const int rows = int((m_cards.size() + kColumns - 1) / kColumns);
    return rows == 0 ? 0 : rows * FormatCard::kHeight + (rows - 1) * kExportFormatDialogGap;
}

QSize FormatCardGrid::sizeHint() const
{
    return {kMaxWidth, heightForWidth(kMaxWidth)};
}

void FormatCardGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const qreal cardWidth = (width() - kExportFormatDialogGap) / qreal(kColumns);
    for (int i = 0; i < m_cards.size(); ++i) {
        const int row = i / kColumns, column = i % kColumns;
        // Both edges are truncated on their own and the width is their difference, so the second
        // column ends at the grid's edge. With width 621 and gap 12 a card is 304.5 wide: the
        // columns span 0 to 304 and 316 to 621.
        const int left = int(column * (cardWidth + kExportFormatDialogGap));
        const int right = int((column * (cardWidth + kExportFormatDialogGap)) + cardWidth);
        m_cards[i]->setGeometry(left, row * (FormatCard::kHeight + kExportFormatDialogGap), right - left, FormatCard::kHeight);
    }
}

DesktopDialog *ExportFormatDialog::build(const QList<ExportFormat> &formats, const QString &subtitle)
{
    DesktopDialogOptions options;
    options.icon = glyph::Save;
    options.accent = QColor(0xFF8B45A3);
    options.title = QStringLiteral("Exportar");
    options.subtitle = subtitle;
    options.body = new FormatCardGrid(formats);
    options.maxWidth = kMaxWidth;
    options.scrollable = true;
    return new DesktopDialog(std::move(options));
}

} // namespace kelvra

#include "moc_export_format_dialog.cpp"
