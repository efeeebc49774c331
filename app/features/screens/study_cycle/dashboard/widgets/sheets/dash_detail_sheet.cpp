/*
 * Opens one dashboard detail over a given widget and waits until it is closed. show() asks
 * DesktopDialog which form applies: a dialog of tiles built by buildDialog(), or this widget
 * placed in a sheet route. The subject, week and day entries only turn their value into a
 * DashDetail and then take the same path. In the sheet form the widget paints the surface and the
 * handle itself and leaves the content to a child body, which it lays out below the handle.
 */
#include "features/screens/study_cycle/dashboard/widgets/sheets/dash_detail_sheet.h"

#include "core/widgets/desktop_dialog.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/cycle_chart_palette.h"
#include "features/screens/study_cycle/dashboard/widgets/shared/dash_detail_body.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QPainterPath>

namespace kelvra {

namespace {
constexpr int kDsTop = 28;  // the handle's band
constexpr int kDsSide = 20;
constexpr int kDsBottom = 24;
} // namespace

QWidget *DashDetailSheet::buildDialog(const DashDetail &detail)
{
    DesktopDialogOptions o;
    o.icon = detail.icon;
    o.accent = detail.accent;
    o.title = detail.title;
    o.subtitle = detail.subtitle;
    o.body = new DashDetailTiles(detail);
    o.maxWidth = kDialogWidth;
    o.scrollable = true;
    o.background = cyclechart::DialogSurface.color();
    auto *dialog = new DesktopDialog(std::move(o));
    dialog->setObjectName(QStringLiteral("dashDetailDialog"));
    dialog->setAccessibleName(detail.title);
    return dialog;
}

QCoro::Task<> DashDetailSheet::show(QWidget *context, DashDetail detail)
{
    if (!context)
        co_return;
    if (DesktopDialog::applies(context)) {
        // The builder owns a copy of the detail and passes it on by const reference, so it can run
        // later or more than once and still find the detail whole.
        std::function<QWidget *()> builder = [detail] { return buildDialog(detail); };
        QCoro::Task<QVariant> closed = DesktopDialog::show(context, std::move(builder), true);
        (void)co_await std::move(closed);
        co_return;
    }
    auto *sheet = new DashDetailSheet(std::move(detail));
    ui::SheetRoute *route = ui::SheetRoute::show(context, sheet, ui::SheetOptions{});
    QCoro::Task<QVariant> closed = route->result();
    (void)co_await std::move(closed);
}

QCoro::Task<> DashDetailSheet::showSubject(QWidget *context, DashSubject subject)
{
    co_await show(context, DashDetail::subject(subject));
}

QCoro::Task<> DashDetailSheet::showWeek(QWidget *context, DashWeek week)
{
    co_await show(context, DashDetail::week(week));
}

QCoro::Task<> DashDetailSheet::showDay(QWidget *context, DashDay day)
{
    co_await show(context, DashDetail::day(day));
}

DashDetailSheet::DashDetailSheet(DashDetail detail, QWidget *parent) : QWidget(parent), m_accent(detail.accent)
{
    setObjectName(QStringLiteral("dashDetailSheet"));
    setAccessibleName(detail.title);
    // Without a background fill by Qt, the two corners outside the rounded path are left
    // uncovered.
    setAttribute(Qt::WA_NoSystemBackground);
    // The move comes last because the accent and the title above are read from the same detail.
    m_body = new DashDetailBody(std::move(detail), this);
}

// The body is measured at the width it will really get: for 390 that is 350, and 28 + 24 is added
// to its answer. resizeEvent() must use the same margins, or the body would no longer fit the
// height asked for here.
int DashDetailSheet::heightForWidth(int width) const
{
    return kDsTop + m_body->heightForWidth(width - 2 * kDsSide) + kDsBottom;
}

QSize DashDetailSheet::sizeHint() const
{
    return {390, heightForWidth(390)};
}

void DashDetailSheet::resizeEvent(QResizeEvent *)
{
    m_body->setGeometry(kDsSide, kDsTop, width() - 2 * kDsSide, m_body->heightForWidth(width() - 2 * kDsSide));
}

void DashDetailSheet::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1 px border on pixel centres, so it stays sharp. The path is
    // never closed: the fill still covers the whole shape, but no border is drawn along the bottom
    // edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, 0);
    const qreal r = ui::radius::Sheet;
    QPainterPath path;
    path.moveTo(box.bottomLeft());
    path.lineTo(box.left(), box.top() + r);
    path.quadTo(box.topLeft(), QPointF(box.left() + r, box.top()));
    path.lineTo(box.right() - r, box.top());
    path.quadTo(box.topRight(), QPointF(box.right(), box.top() + r));
    path.lineTo(box.bottomRight());
    p.setPen(QPen(ui::withAlpha(m_accent, 0.30), 1));
    p.setBrush(ui::color::Surface.color());
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::color::Outline.color());
    // The handle covers y 12 to 16, inside the 28 px band above the body; at width 390 it starts
    // at x 175.
    p.drawRoundedRect(QRectF((width() - 40) / 2.0, 12, 40, 4), 2, 2);
}

} // namespace kelvra

#include "moc_dash_detail_sheet.cpp"
