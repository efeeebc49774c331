/*
 * Shows a body widget in one of two modal frames and lets the caller await its answer.
 * showTimerSheet() asks DesktopDialog which frame suits the context, then either passes it a
 * builder that wraps the body in a dialog, or puts the body in a TimerSheetFrame on a SheetRoute.
 * In both cases a widget inside calls timerCloseSheet(), which finds the enclosing route and
 * closes it with a value. That value is what the waiting coroutine returns.
 */
#include "features/screens/timer/widgets/timer_sheet.h"

#include "core/widgets/desktop_dialog.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelvra {

namespace {
// Where the icon chip of the phone sheet's head ends (it starts 26 from the top).
constexpr int kSheetChipBottom = 66;

// The bottom sheet's panel. The texts and the body are child widgets, while the background, the
// handle and the icon chip are painted behind them, so the layout numbers in the constructor and
// those in paintEvent() must be changed together.
class TimerSheetFrame : public QWidget {
public:
    TimerSheetFrame(QWidget *body, char32_t icon, const QString &title, const TimerSheetOptions &o) : m_icon(icon), m_accent(o.accent)
    {
        auto *col = new QVBoxLayout(this);
        col->setContentsMargins(ui::space::PaddingPanel, ui::space::Px10, ui::space::PaddingPanel, ui::space::PaddingPanel);
        col->setSpacing(ui::space::GapLarge);
        col->addSpacing(ui::space::Px8);
        // The head is at least as tall as the icon chip painted at its left, so the body
        // starts below the chip, never under it.
        auto *headBox = new QWidget;
        headBox->setMinimumHeight(kSheetChipBottom - ui::space::Px10 - ui::space::Px8); // below the margin and the spacing
        auto *head = new QHBoxLayout(headBox);
        // Leaves room for the painted chip, which starts at the column's left margin: 40 for the
        // chip and 8 for the gap.
        head->setContentsMargins(48, 0, 0, 0);
        auto *titles = new QVBoxLayout;
        titles->setSpacing(ui::space::Px2);
        titles->addWidget(new ui::TextBlockView(title, {18, ui::FontWeight::Bold, 0, 0}, ui::color::TextPrimary.color(), 2));
        if (!o.subtitle.isEmpty())
            titles->addWidget(new ui::TextBlockView(o.subtitle, {13, ui::FontWeight::Regular, 0, 1.4}, ui::color::TextBody.color(), 2));
        head->addLayout(titles, 1);
        col->addWidget(headBox);
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        // The body takes the viewport's width, so only its height can need scrolling.
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->viewport()->setAutoFillBackground(false);
        scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
        body->setAutoFillBackground(false);
        scroll->setWidget(body);
        col->addWidget(scroll, 1);
        m_scroll = scroll;
        setAccessibleName(title);
    }
    // A scroll area's own hint is capped, so the height is taken from the body, plus 110 for the
    // head, spacing and margins: a body of 400 asks for 510. When the frame gets less, the scroll
    // area, the only stretching item, gives way.
    [[nodiscard]] QSize sizeHint() const override
    {
        const QWidget *body = m_scroll->widget();
        const int bodyH = body ? body->sizeHint().height() : 0;
        return {480, bodyH + 110};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        const QRectF r = rect();
        const qreal k = ui::radius::Sheet;
        // Only the top corners are rounded, each by a curve with the corner itself as control
        // point; the bottom ones stay square.
        shape.moveTo(r.bottomLeft());
        shape.lineTo(r.left(), r.top() + k);
        shape.quadTo(r.topLeft(), QPointF(r.left() + k, r.top()));
        shape.lineTo(r.right() - k, r.top());
        shape.quadTo(r.topRight(), QPointF(r.right(), r.top() + k));
        shape.lineTo(r.bottomRight());
        shape.closeSubpath();
        p.fillPath(shape, ui::color::PageBackground.color());
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color::Outline.color());
        p.drawRoundedRect(QRectF(width() / 2.0 - 20, 10, 40, 4), 2, 2);
        // The chip spans 26 to 66 from the top, the bottom edge the head's minimum height is
        // computed from. The inset of 10 below leaves 20 for the glyph, its own size.
        const QRectF chip(ui::space::PaddingPanel, kSheetChipBottom - 40, 40, 40);
        QColor fill = m_accent;
        fill.setAlphaF(0.18);
        p.setBrush(fill);
        p.drawRoundedRect(chip, ui::radius::Card, ui::radius::Card);
        ui::IconGlyph{m_icon, 20, m_accent}.paint(p, chip.adjusted(10, 10, -10, -10));
    }

private:
    char32_t m_icon;
    QColor m_accent;
    QScrollArea *m_scroll = nullptr;
};

QCoro::Task<QVariant> timerAwaitRoute(ui::ModalRoute *route)
{
    // Taken before the first suspension: the route deletes itself once it has closed.
    QCoro::Task<QVariant> result = route->result();
    co_return co_await std::move(result);
}
} // namespace

// Does nothing when no route is found around the widget, for example when a body is shown on its
// own.
void timerCloseSheet(QWidget *inside, const QVariant &value)
{
    if (ui::ModalRoute *route = ui::ModalRoute::of(inside))
        route->close(value);
}

QCoro::Task<QVariant> showTimerSheet(QWidget *context, std::function<QWidget *()> body, char32_t icon, const QString &title,
                                     TimerSheetOptions options)
{
    // Returns before body() is called, so no widget is built that nobody would own. The caller
    // sees the same empty answer as for a dismissal.
    if (!context)
        co_return QVariant();
    if (DesktopDialog::applies(context)) {
        // Everything is captured by value and the body is built inside the lambda, so it comes
        // into being only when the dialog is.
        std::function<QWidget *()> builder = [body, icon, title, options]() -> QWidget * {
            DesktopDialogOptions o;
            o.icon = icon;
            o.accent = options.accent;
            o.title = title;
            o.subtitle = options.subtitle;
            o.body = body();
            o.maxWidth = options.maxWidth;
            o.actions = options.dialogActions;
            o.footerLeading = options.dialogFooterLeading;
            auto *dialog = new DesktopDialog(o);
            dialog->setAccessibleName(title);
            return dialog;
        };
        co_return co_await DesktopDialog::show(context, std::move(builder), options.dismissible);
    }
    // The sheet has its own width cap of 640; options.maxWidth applies to the dialog alone.
    // Dragging follows dismissible because it is one more way to close without an answer.
    ui::SheetOptions sheet;
    sheet.maxWidth = 640;
    sheet.barrierLabel = title;
    sheet.dismissible = options.dismissible;
    sheet.draggable = options.dismissible;
    sheet.maxHeightFraction = options.maxHeightFraction;
    ui::SheetRoute *route = ui::SheetRoute::show(context, new TimerSheetFrame(body(), icon, title, options), sheet);
    co_return co_await timerAwaitRoute(route);
}

} // namespace kelvra
