/*
 * Lists key and value pairs in a scrolling sheet and copies them to the clipboard on request. The
 * constructor takes over the pairs and builds one pair of labels per entry, keeping the shortened
 * texts in m_shown. copy() works from the full pairs in m_entries, so shortening affects only what
 * is displayed.
 */
#include "features/pages/debug/debug_settings_sheet.h"

#include "core/update/desktop_update_button.h"
#include "features/pages/debug/debug_panel_controller.h"
#include "platform/system/clipboard.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kSheetCopyGlyph = 0xE09E; // copy

// Wraps the text and shows it literally, so a stored value that contains markup appears as its
// source.
QLabel *sheetLabel(const QString &text, ui::FontRole role, ui::Rgba color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(ui::font(role));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color.color());
    label->setPalette(palette);
    return label;
}
} // namespace

DebugSettingsSheet::DebugSettingsSheet(const QString &storeName, QList<QPair<QString, QString>> entries, QWidget *parent)
    : QWidget(parent), m_entries(std::move(entries))
{
    // The sheet paints its own rounded shape in paintEvent; a system background would fill the
    // corners outside it.
    setAttribute(Qt::WA_NoSystemBackground);
    auto *column = new QVBoxLayout(this);
    // No bottom margin, so the list scrolls right to the sheet's lower edge; the gap after the
    // last row is inside the list instead.
    column->setContentsMargins(ui::space::PaddingPanel, ui::space::PaddingPanel, ui::space::PaddingPanel, 0);
    column->setSpacing(ui::space::Gap);
    auto *header = new QHBoxLayout();
    // Counts m_entries, because the entries parameter has already been moved from. Twelve entries
    // give a title ending in "(12)".
    header->addWidget(sheetLabel(storeName + QStringLiteral(" (") + QString::number(m_entries.size()) + QStringLiteral(")"),
                                 ui::FontRole::TitleMedium, ui::color::TextPrimary, this),
                      1);
    auto *copyButton = new DesktopUpdateButton(QStringLiteral("Copiar"), kSheetCopyGlyph, DesktopUpdateButton::Look::Outlined, this);
    copyButton->onPressed = [this] { copy(); };
    header->addWidget(copyButton);
    column->addLayout(header);

    auto *divider = new QWidget(this);
    divider->setFixedHeight(ui::space::Hairline);
    divider->setAutoFillBackground(true);
    QPalette dp = divider->palette();
    dp.setColor(QPalette::Window, ui::color::Hairline.color());
    divider->setPalette(dp);
    column->addWidget(divider);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette surface = scroll->palette();
    surface.setColor(QPalette::Window, ui::color::Surface.color());
    scroll->viewport()->setAutoFillBackground(true);
    scroll->viewport()->setPalette(surface);
    auto *list = new QWidget();
    list->setAutoFillBackground(true);
    list->setPalette(surface);
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, ui::space::PaddingPanel);
    rows->setSpacing(ui::space::GapSmall);
    // as_const keeps the loop from detaching the implicitly shared list, which would copy it.
    for (const auto &[key, value] : std::as_const(m_entries)) {
        const QString shown = DebugPanelController::shownValue(value);
        m_shown << shown;
        rows->addWidget(sheetLabel(key, ui::FontRole::LabelMedium, ui::color::Gold, list));
        QLabel *valueLabel = sheetLabel(shown, ui::FontRole::BodySmall, ui::color::TextMuted, list);
        // Keeps a long unbroken value from widening the list, which could not be scrolled sideways
        // with the horizontal bar off.
        valueLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        rows->addWidget(valueLabel);
    }
    rows->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
}

QStringList DebugSettingsSheet::shownValues() const
{
    return m_shown;
}

// Fills the clipboard first, then closes, then notifies. Outside a modal route the closing step is
// skipped and the callback still runs. onCopied is a member, so the sheet must still exist when
// close() returns.
void DebugSettingsSheet::copy()
{
    system::Clipboard::setText(DebugPanelController::settingsCopyText(m_entries));
    if (auto *route = ui::ModalRoute::of(this))
        route->close();
    if (onCopied)
        onCopied();
}

void DebugSettingsSheet::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::color::Surface.color());
    const qreal r = ui::radius::Dialog;
    // The shape reaches one radius below the widget, where it is clipped, so only the top corners
    // look round. At height 400 and radius 16 it ends at 416, and the lower curves begin at 400.
    p.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, r), r, r);
}

} // namespace kelvra

#include "moc_debug_settings_sheet.cpp"
