/*
 * Builds, measures and paints the framed box that desktop dialogs live in, and opens and closes it
 * through a modal route. The widget is larger than the visible box by the shadow's margins, so
 * measuring, layout and painting each start by taking those margins off. The parts are placed by
 * hand in layoutParts; hairline gaps left between them are where paintEvent draws the dividers.
 * When the body changes its size hints, the event filter lays the parts out again and then asks
 * for the whole dialog to be measured anew.
 */
#include "core/widgets/desktop_dialog.h"

#include "core/widgets/desktop_dialog_header.h"
#include "platform/ui/dialog_route.h"
#include "platform/ui/shadow_painter.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>

namespace kelvra {

namespace {

constexpr double kDesktopWidth = 700;
constexpr double kMaxHeightFraction = 0.88;
constexpr int kFooterPadH = 24;
constexpr int kFooterPadV = 14;
constexpr int kFooterSpacing = 10;
constexpr ui::ShadowSpec kSurfaceShadow{ui::color::Shadow.withAlpha(0.60), 0, 8, 24};
const QColor kBarrier = ui::color::Shadow.withAlpha(0.70);

QMargins shadowBox()
{
    // Rounded up to whole pixels so that the shadow is not cut off at the widget's edge.
    const QMarginsF m = ui::shadowMargins(kSurfaceShadow);
    return {int(std::ceil(m.left())), int(std::ceil(m.top())), int(std::ceil(m.right())), int(std::ceil(m.bottom()))};
}

// The box keeps 32 × 24 from the window's edges; its shadow may reach into that and
// beyond the window (negative insets).
QMargins desktopRouteInsets()
{
    const QMargins s = shadowBox();
    return {ui::space::Px32 - s.left(), ui::space::Px24 - s.top(),
            ui::space::Px32 - s.right(), ui::space::Px24 - s.bottom()};
}

// The body with its padding around it.
class BodyHolder : public QWidget {
public:
    BodyHolder(QWidget *body, QMargins padding, QWidget *parent) : QWidget(parent), m_body(body), m_padding(padding)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        if (body)
            body->setParent(this);
    }
    bool hasHeightForWidth() const override { return true; }
    // Measures the body at the width left inside the padding and never goes below its minimum
    // sizes. With the default padding, a width of 520 leaves 472, and a body 100 high there gives
    // 100 + 20 + 24 = 144. Without a body only the padding counts.
    int heightForWidth(int width) const override
    {
        int h = 0;
        if (m_body) {
            const int inner = std::max(0, width - m_padding.left() - m_padding.right());
            h = m_body->hasHeightForWidth() ? m_body->heightForWidth(inner) : m_body->sizeHint().height();
            h = std::max({h, m_body->minimumSizeHint().height(), m_body->minimumHeight(), 0});
        }
        return h + m_padding.top() + m_padding.bottom();
    }
    QSize sizeHint() const override
    {
        const int w = m_body ? m_body->sizeHint().width() : 0;
        return {w + m_padding.left() + m_padding.right(), heightForWidth(w + m_padding.left() + m_padding.right())};
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        if (m_body)
            m_body->setGeometry(rect().marginsRemoved(m_padding));
    }

private:
    // Guarded, because the body may be deleted before its holder.
    QPointer<QWidget> m_body;
    QMargins m_padding;
};

} // namespace

// Finds the colours by walking up from context to the nearest DesktopDialog, context included.
// Outside a dialog the default palette is returned, so widgets made for a dialog can also be drawn
// elsewhere. The answer depends on the current parents, which is why the widgets here ask again on
// each paint.
DesktopDialogPalette DesktopDialogPalette::of(const QWidget *context)
{
    for (const QWidget *w = context; w; w = w->parentWidget()) {
        if (const auto *dialog = qobject_cast<const DesktopDialog *>(w))
            return dialog->dialogPalette();
    }
    return {};
}

DesktopDialog::DesktopDialog(DesktopDialogOptions options, QWidget *parent) : QWidget(parent), m_options(std::move(options))
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAccessibleName(m_options.title);
    setAccessibleDescription(m_options.subtitle);
    m_header = new DesktopDialogHeader(m_options.icon, m_options.accent, m_options.title, m_options.subtitle,
                                       m_options.headerTrailing, this);
    // The holder starts without a parent because its place depends on the branch below: either the
    // scroll area takes it over or the dialog becomes its parent.
    m_bodyHolder = new BodyHolder(m_options.body, m_options.bodyPadding, nullptr);
    if (m_options.scrollable) {
        m_scroll = new QScrollArea(this);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setAttribute(Qt::WA_NoSystemBackground);
        m_scroll->viewport()->setAutoFillBackground(false);
        m_scroll->setWidget(m_bodyHolder);
        // Has to follow setWidget, which turns the widget's background filling on; left on, it
        // would cover the surface that the dialog paints.
        m_bodyHolder->setAutoFillBackground(false);
        // A thin bar in the frame's own colours instead of the platform's.
        m_scroll->verticalScrollBar()->setStyleSheet(
            QStringLiteral("QScrollBar:vertical{background:transparent;width:8px;margin:2px;}"
                           "QScrollBar::handle:vertical{background:%1;border-radius:2px;min-height:24px;}"
                           "QScrollBar::add-line,QScrollBar::sub-line{height:0;}"
                           "QScrollBar::add-page,QScrollBar::sub-page{background:transparent;}")
                .arg(m_options.palette.border.name()));
    } else {
        m_bodyHolder->setParent(this);
    }
    // A body whose size hints change (a chosen tile showing its hint, a row shown) asks its
    // holder to lay out again; the holder has no layout, so the dialog does it.
    m_bodyHolder->installEventFilter(this);
    // Without actions and a leading view m_footer stays null, and measuring, layout and painting
    // all read that as no footer and no second divider.
    if (!m_options.actions.isEmpty() || m_options.footerLeading) {
        m_footer = new QWidget(this);
        m_footer->setAttribute(Qt::WA_NoSystemBackground);
        auto *row = new QHBoxLayout(m_footer);
        row->setContentsMargins(kFooterPadH, kFooterPadV, kFooterPadH, kFooterPadV);
        row->setSpacing(kFooterSpacing);
        // Either the leading view or an empty stretch takes the spare width, so the actions end up
        // at the right edge in both cases.
        if (m_options.footerLeading)
            row->addWidget(m_options.footerLeading, 1);
        else
            row->addStretch(1);
        for (QWidget *action : std::as_const(m_options.actions))
            row->addWidget(action);
    }
}

DesktopDialog::~DesktopDialog() = default;

// Measures the top-level window, not context itself, so a narrow widget in a wide window still
// gets a dialog. Exactly 700 counts as wide enough; a null context does not.
bool DesktopDialog::applies(const QWidget *context)
{
    if (!context)
        return false;
    const QWidget *window = context->window();
    return (window ? window->width() : context->width()) >= kDesktopWidth;
}

// A missing builder, or one that returns null, ends the task at once with an invalid QVariant and
// opens no route.
QCoro::Task<QVariant> DesktopDialog::show(QWidget *context, std::function<QWidget *()> builder, bool barrierDismissible)
{
    QWidget *content = builder ? builder() : nullptr;
    if (!content)
        co_return QVariant();
    ui::DialogOptions options;
    options.barrierColor = kBarrier;
    options.dismissible = barrierDismissible;
    options.insets = desktopRouteInsets();
    ui::DialogRoute *route = ui::DialogRoute::show(context, content, options);
    // Taken before the first suspension: the route deletes itself once it has closed.
    QCoro::Task<QVariant> result = route->result();
    co_return co_await std::move(result);
}

void DesktopDialog::close(QWidget *widget, const QVariant &result)
{
    // Does nothing when widget is not inside a modal route, for example when the same button is
    // used on a plain page.
    if (ui::ModalRoute *route = ui::ModalRoute::of(widget))
        route->close(result);
}

DesktopDialogHeader *DesktopDialog::header() const
{
    // Lives here because QPointer casts to the header's type, which needs the full class and not
    // just the forward declaration.
    return m_header;
}

int DesktopDialog::heightCap() const
{
    const QWidget *w = window();
    // A dialog that is its own window has no outer height to be measured against, so a huge number
    // stands in and in practice only maxHeight limits it. In a window 750 high the fraction gives
    // 660, and a maxHeight of 600 would lower that to 600.
    const int windowHeight = (w && w != this) ? w->height() : QWIDGETSIZE_MAX / 2;
    const int fraction = int(std::floor(windowHeight * kMaxHeightFraction));
    return m_options.maxHeight ? std::min(*m_options.maxHeight, fraction) : fraction;
}

int DesktopDialog::bodyHeightFor(int width) const
{
    return m_bodyHolder ? m_bodyHolder->heightForWidth(width) : 0;
}

int DesktopDialog::heightForWidth(int width) const
{
    const QMargins s = shadowBox();
    const int inner = std::max(0, width - s.left() - s.right());
    int h = m_header->heightForWidth(inner) + ui::space::Hairline + bodyHeightFor(inner);
    if (m_footer)
        h += ui::space::Hairline + m_footer->sizeHint().height();
    // The cap applies to the visible box; the shadow's margins are added afterwards. With a cap of
    // 660, content of 900 gives a box of 660, and layoutParts takes the missing 240 from the body.
    return std::min(h, heightCap()) + s.top() + s.bottom();
}

QSize DesktopDialog::sizeHint() const
{
    const QMargins s = shadowBox();
    // maxWidth also means the visible box, so the widget asks for more than that.
    const int width = m_options.maxWidth + s.left() + s.right();
    return {width, heightForWidth(width)};
}

/*
    ╭──────────────────── box (max width) ────────────────────╮
    │ header: [icon] title / subtitle        [trailing] [×]   │
    ├─────────────────────────── divider ─────────────────────┤
    │ body (padding), scrolling inside when it is too tall     │
    ├─────────────────────────── divider ─────────────────────┤   only with a footer
    │ footer: [leading ─────────────]  [action] 10 [action]   │
    ╰──────────────────────────────────────────────────────────╯
    the shadow lies in the margins around the box
*/
void DesktopDialog::layoutParts()
{
    const QRect box = rect().marginsRemoved(shadowBox());
    int y = box.top();
    const int headerHeight = m_header->heightForWidth(box.width());
    m_header->setGeometry(box.left(), y, box.width(), headerHeight);
    y += headerHeight + ui::space::Hairline;
    const int footerHeight = m_footer ? m_footer->sizeHint().height() + ui::space::Hairline : 0;
    // QRect::bottom() is the last row inside the box, hence the + 1. The body gets whatever
    // header, footer and dividers leave, down to zero in a very low window.
    const int bodyHeight = std::max(0, box.bottom() + 1 - footerHeight - y);
    if (m_scroll && m_bodyHolder) {
        // The scroll area reads the holder's minimum height to know how far it scrolls.
        const int natural = bodyHeightFor(box.width());
        // A body that is too tall brings up the scroll bar, which narrows the viewport. Wrapped
        // text may then need more lines, so the height is measured a second time at the narrower
        // width; using the first result could cut off the end of the body.
        const int viewport = natural > bodyHeight ? box.width() - m_scroll->verticalScrollBar()->sizeHint().width()
                                                  : box.width();
        m_bodyHolder->setMinimumHeight(bodyHeightFor(viewport));
    }
    // The outermost widget is placed: inside a scroll area the holder's own geometry is managed by
    // that area.
    QWidget *body = m_scroll ? static_cast<QWidget *>(m_scroll) : static_cast<QWidget *>(m_bodyHolder);
    if (body)
        body->setGeometry(box.left(), y, box.width(), bodyHeight);
    y += bodyHeight;
    if (m_footer)
        m_footer->setGeometry(box.left(), y + ui::space::Hairline, box.width(), footerHeight - ui::space::Hairline);
}

void DesktopDialog::resizeEvent(QResizeEvent *)
{
    layoutParts();
}

bool DesktopDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_bodyHolder && event->type() == QEvent::LayoutRequest) {
        // Placed at once within the current size, so the body is right even if the new measurement
        // changes nothing. The request for the dialog itself is posted, and so runs after this
        // event.
        layoutParts();
        // The route sizes the dialog by its content: a body that grew (a form in place of
        // its loading ring) has the dialog measured again, not scrolled in its old height.
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    }
    return QWidget::eventFilter(watched, event);
}

void DesktopDialog::paintEvent(QPaintEvent *event)
{
    const QRectF box = QRectF(rect()).marginsRemoved(QMarginsF(shadowBox()));
    const DesktopDialogPalette &palette = m_options.palette;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A child's repaint inside the rounded body shows none of the shadow, which lies
    // outside it: only the corners' squares are left out of the body's straight parts.
    const qreal r = ui::radius::Dialog;
    const QRectF dirty = QRectF(event->rect());
    const bool insideBody = box.adjusted(r, 0, -r, 0).contains(dirty) || box.adjusted(0, r, 0, -r).contains(dirty);
    if (!insideBody)
        ui::paintShadow(p, box, ui::radius::Dialog, kSurfaceShadow);
    QPainterPath shape;
    shape.addRoundedRect(box, ui::radius::Dialog, ui::radius::Dialog);
    p.fillPath(shape, m_options.background.value_or(palette.surface));

    p.save();
    // Clipped to the rounded shape so the dividers cannot run past it.
    p.setClipPath(shape);
    const qreal line = ui::space::Hairline;
    if (m_header)
        p.fillRect(QRectF(box.left(), m_header->geometry().bottom() + 1, box.width(), line), palette.divider);
    if (m_footer)
        p.fillRect(QRectF(box.left(), m_footer->geometry().top() - line, box.width(), line), palette.divider);
    p.restore();

    // The border's centre line lies half a hairline inside the box, with the radius reduced to
    // match, so the stroke follows the filled edge without spilling into the shadow.
    const qreal half = line / 2;
    p.setPen(QPen(palette.border, line));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box.adjusted(half, half, -half, -half), ui::radius::Dialog - half, ui::radius::Dialog - half);
}

} // namespace kelvra

#include "moc_desktop_dialog.cpp"
