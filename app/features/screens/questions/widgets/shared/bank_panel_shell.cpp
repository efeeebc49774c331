/*
 * Frames a panel's content as a bottom sheet or a dialog card and opens it in a modal route. open
 * puts the content in a shell, the shell in a theme scope, and hands the scope to the route.
 * frameMargins is the one account of the space around the content: heightForWidth adds it and
 * placeContent takes it away again. A keyboard change alters that margin and asks the route to
 * measure anew, while a theme change starts a colour blend that paintEvent reads.
 */
#include "features/screens/questions/widgets/shared/bank_panel_shell.h"

#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/ui/dialog_route.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/tokens.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kPanelSheetRadius = 20;
constexpr int kPanelHandleWidth = 40;
constexpr int kPanelHandleHeight = 4;
constexpr int kPanelHandleAbove = ui::space::Px10;
constexpr int kPanelHandleBelow = ui::space::Px2;
constexpr ui::ShadowSpec kPanelDialogShadow = ui::elevation::Modal;
const QMargins kPanelDialogInsets{ui::space::Px40, 60, ui::space::Px40, 60};

QMargins panelShadowBox()
{
    const QMarginsF m = ui::shadowMargins(kPanelDialogShadow);
    return {int(std::ceil(m.left())), int(std::ceil(m.top())), int(std::ceil(m.right())), int(std::ceil(m.bottom()))};
}

// The scope around a panel: sized as the shell, so the route asks the shell's height.
class PanelScope : public QuestionsThemeScope {
public:
    using QuestionsThemeScope::QuestionsThemeScope;
};

// A null route gives an empty result. The task is taken from the route before the wait, and
// nothing after co_await touches the route, which may be gone by then.
QCoro::Task<QVariant> awaitPanelRoute(QPointer<ui::ModalRoute> route)
{
    if (!route)
        co_return QVariant();
    QCoro::Task<QVariant> closed = route->result();
    QVariant result = co_await std::move(closed);
    co_return result;
}
} // namespace

BankPanelShell::BankPanelShell(BankPanelSpec spec, QWidget *content, QWidget *parent)
    : QuestionsThemedView(parent), m_spec(spec), m_content(content)
{
    content->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (!m_spec.dialog) {
        QInputMethod *input = QGuiApplication::inputMethod();
        // The shell is the connection's context object, so Qt drops the connection when the shell
        // is destroyed and the lambda cannot run on a dead one.
        connect(input, &QInputMethod::keyboardRectangleChanged, this,
                [this, input] { setKeyboardInset(int(std::ceil(input->keyboardRectangle().height()))); });
        // The signal only tells of later changes; a keyboard that is already up when the panel
        // opens has to be read here.
        m_keyboard = int(std::ceil(input->keyboardRectangle().height()));
    }
    // Start and target colours begin equal, so the first paint shows the plain theme colour
    // whatever the blend's value is.
    m_fill = m_fromFill = notifier().cardBackground();
    m_border = m_fromBorder = notifier().borderSubtle();
}

// For a sheet the top is 10 + 4 + 2 = 16 for the handle and the bottom is the keyboard's height;
// for a dialog it is the room the shadow needs.
QMargins BankPanelShell::frameMargins() const
{
    if (m_spec.dialog)
        return panelShadowBox();
    return {0, kPanelHandleAbove + kPanelHandleHeight + kPanelHandleBelow, 0, m_keyboard};
}

// The sheet's frame includes the keyboard strip, so the fill runs on below the content; the
// dialog's card leaves the shadow's room outside.
QRectF BankPanelShell::frameRect() const
{
    if (m_spec.dialog)
        return QRectF(rect().marginsRemoved(panelShadowBox()));
    return QRectF(rect());
}

// Sheet example: content 300 high with a keyboard of 280 asks for 300 + 16 + 280 = 596. Content
// that is already deleted counts as 0.
int BankPanelShell::heightForWidth(int width) const
{
    const QMargins m = frameMargins();
    const int inner = width - m.left() - m.right();
    int h = 0;
    if (m_content)
        h = m_content->hasHeightForWidth() ? m_content->heightForWidth(inner) : m_content->sizeHint().height();
    // The cap applies to the content alone, before the margins: content of 900 becomes 640 and the
    // shadow's room is added on top.
    if (m_spec.dialog)
        h = std::min(h, m_spec.dialogMaxHeight);
    return h + m.top() + m.bottom();
}

QSize BankPanelShell::sizeHint() const
{
    const QMargins m = frameMargins();
    const int w = m_spec.dialog ? m_spec.dialogMaxWidth + m.left() + m.right() : 390;
    return {w, heightForWidth(w)};
}

// Zero lets the route make the panel shorter than its content wants; the content then gets the
// smaller rectangle.
QSize BankPanelShell::minimumSizeHint() const
{
    return {0, 0};
}

void BankPanelShell::setKeyboardInset(int inset)
{
    if (inset == m_keyboard)
        return;
    m_keyboard = inset;
    // Placed at once, because the route may keep the shell at the same size, for instance at its
    // height limit, and then no resize event would do it.
    placeContent();
    contentResized(this);
}

void BankPanelShell::resizeEvent(QResizeEvent *event)
{
    QuestionsThemedView::resizeEvent(event);
    placeContent();
}

void BankPanelShell::placeContent()
{
    if (m_content)
        m_content->setGeometry(rect().marginsRemoved(frameMargins()));
}

void BankPanelShell::themeChanged()
{
    const double t = m_blend.value();
    // Freezes the colours visible right now as the new start, so a theme change in mid-blend goes
    // on from there without a jump. This must come before the targets are overwritten below.
    m_fromFill = ui::blend(m_fromFill, m_fill, t);
    m_fromBorder = ui::blend(m_fromBorder, m_border, t);
    m_fill = notifier().cardBackground();
    m_border = notifier().borderSubtle();
    const auto length = m_spec.dialog ? std::chrono::milliseconds(0) : m_spec.frameBlend;
    m_blend.start([this] { update(); }, 0, 1, length, {.easing = QEasingCurve(QEasingCurve::InOutCubic)});
    update();
}

void BankPanelShell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = m_blend.value();
    const QColor fill = ui::blend(m_fromFill, m_fill, t);
    const QColor border = ui::blend(m_fromBorder, m_border, t);
    const QRectF box = frameRect();
    if (m_spec.dialog) {
        ui::paintShadow(p, box, ui::radius::Dialog, kPanelDialogShadow);
        p.setPen(QPen(border, ui::space::Hairline));
        p.setBrush(fill);
        // Moved in by half a pixel so that a one-pixel outline covers whole pixels and is not
        // smeared over two.
        const QRectF edge = box.adjusted(0.5, 0.5, -0.5, -0.5);
        p.drawRoundedRect(edge, ui::radius::Dialog, ui::radius::Dialog);
        return;
    }
    // Rounded top corners; the outline runs down the sides and over the top, not along the bottom.
    const QRectF edge = box.adjusted(0.5, 0.5, -0.5, 0);
    // Left open at the bottom: filling closes the path by itself, but stroking does not, which
    // keeps the bottom edge free of a line.
    QPainterPath outline;
    outline.moveTo(edge.left(), edge.bottom());
    outline.lineTo(edge.left(), edge.top() + kPanelSheetRadius);
    // Angles count anticlockwise from three o'clock, so 180 with a sweep of -90 runs from the left
    // side up to the top.
    outline.arcTo(QRectF(edge.left(), edge.top(), 2 * kPanelSheetRadius, 2 * kPanelSheetRadius), 180, -90);
    outline.lineTo(edge.right() - kPanelSheetRadius, edge.top());
    outline.arcTo(QRectF(edge.right() - 2 * kPanelSheetRadius, edge.top(), 2 * kPanelSheetRadius, 2 * kPanelSheetRadius), 90, -90);
    outline.lineTo(edge.right(), edge.bottom());
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(outline);
    p.setPen(QPen(border, ui::space::Hairline));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    p.setPen(Qt::NoPen);
    p.setBrush(notifier().borderDefault());
    p.drawRoundedRect(QRectF((width() - kPanelHandleWidth) / 2.0, kPanelHandleAbove, kPanelHandleWidth, kPanelHandleHeight),
                      ui::radius::Handle, ui::radius::Handle);
}

// Each widget from inside up to, but not including, the route drops its cached size hint and
// notifies its parent; stopping earlier would leave an ancestor with the old height. Being static,
// it can be called by content that does not know its shell.
void BankPanelShell::contentResized(QWidget *inside)
{
    for (QWidget *w = inside; w; w = w->parentWidget()) {
        if (qobject_cast<ui::ModalRoute *>(w))
            break;
        w->updateGeometry();
    }
}

ui::ModalRoute *BankPanelShell::open(QWidget *context, QuestionsDisplayNotifier *notifier, BankPanelSpec spec, QWidget *content)
{
    auto *scope = new PanelScope(notifier);
    auto *shell = new BankPanelShell(spec, content);
    scope->setChild(shell);
    if (spec.dialog) {
        const QMargins shadow = panelShadowBox();
        // The limits are meant for the visible card, so the shadow is added: with 24 on each side,
        // a card of 520 allows a scope of 568.
        scope->setMaximumSize(spec.dialogMaxWidth + shadow.left() + shadow.right(),
                              spec.dialogMaxHeight + shadow.top() + shadow.bottom());
        ui::DialogOptions options;
        // The shadow lies inside the widget, so its room is taken off the insets; 40 less a shadow
        // of 24 leaves 16, and the card itself still keeps 40 from the window's side.
        options.insets = kPanelDialogInsets - shadow;
        return ui::DialogRoute::show(context, scope, options);
    }
    ui::SheetOptions options;
    options.maxHeightFraction = spec.sheetMaxHeight;
    return ui::SheetRoute::show(context, scope, options);
}

QCoro::Task<QVariant> BankPanelShell::openAndWait(QWidget *context, QuestionsDisplayNotifier *notifier, BankPanelSpec spec,
                                                  QWidget *content)
{
    const QPointer<ui::ModalRoute> route = open(context, notifier, spec, content);
    QVariant result = co_await awaitPanelRoute(route);
    co_return result;
}

} // namespace kelvra

#include "moc_bank_panel_shell.cpp"
