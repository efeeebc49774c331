/*
 * Tells the user what is being reported and waits until they close it. showReport picks the form
 * from the window: a DesktopDialog built from the target's label and the palette's dialog part, or
 * a ReportView placed in a SheetRoute. Both forms take their heading from ReportView::kTitle, and
 * both are awaited for the close alone, their result value being dropped.
 */
#include "features/screens/reports/report_view.h"

#include "core/widgets/desktop_dialog.h"
#include "platform/ui/fonts.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/tokens.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kReportGlyph = 0xE0D1;  // flag
constexpr qreal kReportTitle = 18;
constexpr qreal kReportSubtitle = 13;
constexpr qreal kReportSheetHeight = 0.88;

// QLabel draws its text with the palette's WindowText role, so the colour is set there on a copy
// of the palette. Wrapping lets a long target label run over several lines.
QLabel *reportLabel(const QString &text, qreal size, ui::FontWeight weight, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(ui::font(ui::TextStyle{size, weight}));
    label->setWordWrap(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}
} // namespace

ReportView::ReportView(ReportTarget target, ReportPalette palette, QWidget *parent)
    : QWidget(parent), m_target(std::move(target)), m_palette(std::move(palette))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(ui::space::Px24, ui::space::Px20, ui::space::Px24, ui::space::Px24);
    column->setSpacing(ui::space::Px6);
    column->addWidget(reportLabel(QString::fromUtf8(kTitle), kReportTitle, ui::FontWeight::Bold, m_palette.titleText, this));
    column->addWidget(reportLabel(m_target.label, kReportSubtitle, ui::FontWeight::Regular, m_palette.mutedText, this));
    setAccessibleName(QString::fromUtf8(kTitle));
    setAccessibleDescription(m_target.label);
}

void ReportView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_palette.divider, ui::space::Hairline));
    p.setBrush(m_palette.sheetBackground);
    // The shape runs one corner radius past the bottom edge, where the widget clips it, so only
    // the top corners look round.
    p.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, ui::radius::Dialog), ui::radius::Dialog, ui::radius::Dialog);
}

QCoro::Task<> showReport(QWidget *context, ReportTarget target, ReportPalette palette)
{
    if (!context)
        co_return;
    if (DesktopDialog::applies(context)) {
        const QString label = target.label;
        const DesktopDialogPalette dialogPalette = palette.dialog;
        // The builder captures its own copies of the label and palette, so it holds no reference
        // to this coroutine's parameters.
        QCoro::Task<QVariant> closed = DesktopDialog::show(context, [label, dialogPalette] {
            DesktopDialogOptions options;
            options.icon = kReportGlyph;
            options.accent = QColor(0xFFEF5350);
            options.title = QString::fromUtf8(ReportView::kTitle);
            options.subtitle = label;
            options.palette = dialogPalette;
            options.body = new QWidget;
            return new DesktopDialog(options);
        });
        (void)co_await std::move(closed);
        co_return;
    }
    ui::SheetOptions options;
    options.maxHeightFraction = kReportSheetHeight;
    // The target and palette are moved into the view here, so nothing below may read them.
    ui::SheetRoute *route = ui::SheetRoute::show(context, new ReportView(std::move(target), std::move(palette)), options);
    QCoro::Task<QVariant> closed = route->result();
    (void)co_await std::move(closed);
}

} // namespace kelvra

#include "moc_report_view.cpp"
