/*
 * Runs a two-step welcome, a greeting followed by a choice of source, in a card painted here as a
 * dialog or a sheet. The footer's signals drive it: next() swaps the steps, and finish() sends the
 * answer or the skip and closes the modal route, while choose() records what the source step
 * reports. These handlers change the state and call render(), which passes it to the footer and
 * the source step and measures again. heightForWidth() and relayout() add up the same paddings, so
 * a change in one must be matched in the other.
 */
#include "features/pages/home/widgets/beta_flow.h"

#include "core/motion/app_motion.h"
#include "features/pages/home/widgets/beta_flow_footer.h"
#include "features/pages/home/widgets/beta_source_step.h"
#include "features/pages/home/widgets/beta_welcome_step.h"
#include "platform/async/async.h"
#include "platform/ui/entrance_effect.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/tokens.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kDialogHeightFraction = 0.88;
constexpr qreal kFlowSheetHeightFraction = 0.92;
constexpr ui::ShadowSpec kCardShadow{ui::Rgba{0x99000000}, 0, 8, 24};
constexpr qreal kDialogRadius = ui::radius::Dialog;
constexpr qreal kSheetRadius = ui::radius::Sheet;
constexpr QMargins kDialogStep{ui::space::Px32, ui::space::Px32, ui::space::Px32, ui::space::Px8};
constexpr QMargins kDialogFooter{ui::space::Px32, ui::space::Px12, ui::space::Px32, ui::space::Px28};
constexpr QMargins kSheetStep{ui::space::Px24, ui::space::Px20, ui::space::Px24, ui::space::Px8};
constexpr QMargins kSheetFooter{ui::space::Px24, ui::space::Px8, ui::space::Px24, ui::space::Px20};
constexpr int kSheetTopSpace = ui::space::Px12;
constexpr QSize kHandle{ui::space::Px40, ui::space::Px4};
constexpr qreal kStepSlide = 0.04;
constexpr int kDialogColumns = 2;
constexpr int kSheetColumns = 1;
constexpr int kSheetNaturalWidth = 390; // a phone's width, before the sheet is laid out

// Room around the card for its shadow, rounded up so that no part of it is cut off. A sheet has no
// shadow and needs none.
QMargins cardShadowBox(bool asSheet)
{
    if (asSheet)
        return {};
    const QMarginsF m = ui::shadowMargins(kCardShadow);
    return {int(std::ceil(m.left())), int(std::ceil(m.top())), int(std::ceil(m.right())), int(std::ceil(m.bottom()))};
}

// One spec serves both steps: the new one plays it forwards, the old one in reverse. The duration
// can be 0, which next() treats as no animation.
ui::EntranceSpec stepTransition()
{
    return {.duration = AppMotion::duration(BetaFlow::kStepChange),
            .curve = QEasingCurve::OutCubic,
            .reverseCurve = QEasingCurve::InCubic,
            .fadeFrom = 0,
            .slideFromFraction = {kStepSlide, 0}};
}

//  Dialog (inside its shadow)            Sheet
//  ┌──────────── ≤ 560 ───────────┐      ┌──────── window width ────────┐
//  │ 32  step (scrolls)        32 │      │ 12                            │
//  │  8                           │      │        ════ 40 × 4            │
//  │ 12  ●━━ ·        Pular  [▶]  │      │ 20  step (scrolls)            │
//  │ 28                           │      │  8  [ primary, full width ]   │
//  └──────────────────────────────┘      │     [ Pular ]  8  ●━━ ·   20 │
//                                        └──────────────────────────────┘
} // namespace

BetaFlow::BetaFlow(bool asSheet, Send send, QWidget *parent)
    : QWidget(parent),
      m_asSheet(asSheet),
      m_send(std::move(send)),
      m_scroll(new QScrollArea(this)),
      m_stack(new QWidget),
      m_footer(new BetaFlowFooter(asSheet, this))
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAccessibleName(QStringLiteral("Bem-vindo ao Kelvra"));
    // The shadow is added on both sides so that the card itself can reach kDialogMaxWidth.
    if (!asSheet)
        setMaximumWidth(kDialogMaxWidth + cardShadowBox(false).left() + cardShadowBox(false).right());
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // relayout() sizes m_stack itself; a resizable widget would be given its size by the scroll
    // area instead.
    m_scroll->setWidgetResizable(false);
    m_scroll->setWidget(m_stack);
    // Both are filled by default (the scroll area turns it on for its widget); the card shows through.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_stack->setAutoFillBackground(false);
    m_current = new BetaWelcomeStep(m_stack);

    connect(m_footer, &BetaFlowFooter::nextRequested, this, &BetaFlow::next);
    connect(m_footer, &BetaFlowFooter::sendRequested, this, [this] { fireAndForget(finish(m_selected), "beta send"); });
    // An empty source stands for a skip.
    connect(m_footer, &BetaFlowFooter::skipRequested, this, [this] { fireAndForget(finish(std::nullopt), "beta skip"); });
    render();
}

void BetaFlow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The barrier does not close the welcome; Escape skips it, as "Pular" does.
    if (ui::ModalRoute *route = ui::ModalRoute::of(this))
        route->setEscapeAction([self = QPointer<BetaFlow>(this)] {
            // The route keeps this action and could call it after the flow is gone, hence the
            // guarded pointer.
            if (self)
                fireAndForget(self->finish(std::nullopt), "beta skip");
        });
}

void BetaFlow::next()
{
    // A second request during the transition is ignored, so the source step is created only once.
    if (m_step != 0)
        return;
    const int innerWidth = m_stack->width();
    // Has to be measured before m_current changes, because stepHeight() reads m_current. This is
    // where the height animation starts from.
    m_fromHeight = stepHeight(innerWidth);
    m_step = 1;
    m_sourceStep = new BetaSourceStep(m_asSheet ? kSheetColumns : kDialogColumns, m_stack);
    connect(m_sourceStep, &BetaSourceStep::chosen, this, &BetaFlow::choose);
    m_outgoing = m_current;
    m_current = m_sourceStep;
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    m_sourceStep->show();
    render();

    const ui::EntranceSpec spec = stepTransition();
    const ui::Animated animated = spec.duration.count() > 0 ? ui::Animated::Yes : ui::Animated::No;
    if (QWidget *old = m_outgoing) {
        // The old step first gets its effect without animation and then runs it in reverse, to be
        // deleted once it has left. With no effect or no duration there is no exit to wait for, so
        // it is deleted directly.
        ui::EntranceEffect *leaving = ui::EntranceEffect::play(old, spec, ui::Animated::No);
        if (leaving && animated == ui::Animated::Yes) {
            connect(leaving, &ui::EntranceEffect::exited, old, &QObject::deleteLater);
            leaving->reverse(animated);
        } else {
            old->deleteLater();
        }
    }
    ui::EntranceEffect::play(m_sourceStep, spec, animated);
    // Drives stepHeight() from the old height to the new one, measuring the card again on each
    // tick. The duration has already been through AppMotion, so it is kept as it is.
    m_heightChange.start([this] { contentHeightChanged(); }, 0, 1, spec.duration,
                         {.easing = QEasingCurve::OutCubic, .keepsDurationWhenReduced = true});
    // render() above has already laid out the new step at full height; with the animation now at
    // its start, this brings the card back to the old height.
    contentHeightChanged();
}

void BetaFlow::choose(AcquisitionSource source)
{
    // While an answer is being sent the selection stays fixed, so what is shown matches what was
    // sent.
    if (m_submitting)
        return;
    m_selected = source;
    m_failed = false;
    render();
}

// Sends the source, or nothing for a skip, one request at a time. Success closes the route, and so
// does a skip even if sending failed; a failed answer keeps the flow open with the error shown and
// the controls released. After closing, m_submitting stays true, so a late click or Escape has no
// effect.
QCoro::Task<> BetaFlow::finish(std::optional<AcquisitionSource> source)
{
    if (m_submitting || !m_send)
        co_return;
    m_submitting = true;
    m_failed = false;
    render();
    QPointer<BetaFlow> self(this);
    const bool sent = co_await m_send(source);
    // The flow can be destroyed while the send is pending, so no member may be touched before this
    // check.
    if (!self)
        co_return;
    if (sent || !source) {
        if (ui::ModalRoute *route = ui::ModalRoute::of(this))
            route->close();
        co_return;
    }
    m_submitting = false;
    m_failed = true;
    render();
}

void BetaFlow::render()
{
    m_footer->setState(m_step, m_selected.has_value(), m_submitting);
    if (m_sourceStep) {
        m_sourceStep->setSelected(m_selected);
        m_sourceStep->setAnswersEnabled(!m_submitting);
        m_sourceStep->setFailed(m_failed);
    }
    contentHeightChanged();
}

// Lays out at the present size first; if the route then resizes the flow, resizeEvent() lays it
// out again.
void BetaFlow::contentHeightChanged()
{
    relayout();
    // The route sizes its content on a layout request; the flow has no layout of its own.
    QEvent request(QEvent::LayoutRequest);
    QApplication::sendEvent(this, &request);
}

QRect BetaFlow::cardRect() const
{
    return rect().marginsRemoved(cardShadowBox(m_asSheet));
}

QMargins BetaFlow::stepPadding() const
{
    return m_asSheet ? kSheetStep : kDialogStep;
}

QMargins BetaFlow::footerPadding() const
{
    return m_asSheet ? kSheetFooter : kDialogFooter;
}

int BetaFlow::topSpace() const
{
    return m_asSheet ? kSheetTopSpace + kHandle.height() : 0;
}

// In a window 1000 px high a dialog card may take 880 and a sheet 920. Without a surrounding
// window there is no height to go by, so a huge value stands in and the cap has no practical
// effect.
int BetaFlow::heightCap() const
{
    const QWidget *w = window();
    const int windowHeight = w && w != this ? w->height() : QWIDGETSIZE_MAX / 2;
    return int(windowHeight * (m_asSheet ? kFlowSheetHeightFraction : kDialogHeightFraction));
}

int BetaFlow::stepHeight(int innerWidth) const
{
    const auto heightOf = [innerWidth](const QWidget *w) {
        if (!w)
            return 0;
        return w->hasHeightForWidth() ? w->heightForWidth(innerWidth) : w->sizeHint().height();
    };
    const int now = heightOf(m_current);
    if (!m_heightChange.animating())
        return now;
    return int(std::lround(ui::lerp(m_fromHeight, now, m_heightChange.value())));
}

// For a dialog with a step of 400 and a footer of 48 the card is 32 + 400 + 8 + 12 + 48 + 28 =
// 528. In a window 500 px high it is capped at 440, and the step scrolls in the 312 that remain.
// The cap applies to the card alone; the shadow is added afterwards.
int BetaFlow::heightForWidth(int width) const
{
    const QMargins shadow = cardShadowBox(m_asSheet);
    const int cardWidth = width - shadow.left() - shadow.right();
    const QMargins sp = stepPadding();
    const QMargins fp = footerPadding();
    const int inner = cardWidth - sp.left() - sp.right();
    const int footerWidth = cardWidth - fp.left() - fp.right();
    const int footer = m_footer->hasHeightForWidth() ? m_footer->heightForWidth(footerWidth) : m_footer->sizeHint().height();
    const int natural = topSpace() + sp.top() + stepHeight(inner) + sp.bottom() + fp.top() + footer + fp.bottom();
    return std::min(natural, heightCap()) + shadow.top() + shadow.bottom();
}

QSize BetaFlow::sizeHint() const
{
    const int w = m_asSheet ? kSheetNaturalWidth : kDialogMaxWidth + cardShadowBox(false).left() + cardShadowBox(false).right();
    return {w, heightForWidth(w)};
}

void BetaFlow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// Places the footer against the card's bottom first and gives the step whatever is left above it,
// so a capped height shortens the scroll area and never the footer.
void BetaFlow::relayout()
{
    const QRect c = cardRect();
    const QMargins sp = stepPadding();
    const QMargins fp = footerPadding();
    const int footerWidth = c.width() - fp.left() - fp.right();
    const int footerHeight = m_footer->hasHeightForWidth() ? m_footer->heightForWidth(footerWidth) : m_footer->sizeHint().height();
    // QRect::bottom() is the last row inside the card, hence the + 1. With a card from 0 to 528
    // and a footer of 48, this gives 528 - 28 - 48 = 452.
    const int footerTop = c.bottom() + 1 - fp.bottom() - footerHeight;
    m_footer->setGeometry(c.left() + fp.left(), footerTop, footerWidth, footerHeight);

    const int inner = std::max(0, c.width() - sp.left() - sp.right());
    const int stepTop = c.top() + topSpace() + sp.top();
    const int viewport = std::max(0, footerTop - fp.top() - sp.bottom() - stepTop);
    const int content = stepHeight(inner);
    const int full = m_current && m_current->hasHeightForWidth() ? m_current->heightForWidth(inner) : content;
    m_scroll->setGeometry(c.left() + sp.left(), stepTop, inner, viewport);
    // Takes the largest of the three heights, so the new step is not cut while the card is still
    // growing and the stack fills the viewport when the step is short.
    m_stack->resize(inner, std::max(viewport, std::max(full, content)));
    // Both steps are stacked at the top while they change.
    for (QWidget *w : {m_current.data(), m_outgoing.data()}) {
        if (w)
            w->setGeometry(0, 0, inner, w->hasHeightForWidth() ? w->heightForWidth(inner) : w->sizeHint().height());
    }
    update();
}

void BetaFlow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF c = QRectF(cardRect());
    const qreal line = ui::space::Hairline;
    if (!m_asSheet) {
        ui::paintShadow(p, c, kDialogRadius, kCardShadow);
        QPainterPath shape;
        shape.addRoundedRect(c, kDialogRadius, kDialogRadius);
        p.fillPath(shape, ui::color::PageBackground.color());
        p.setPen(QPen(ui::color::Outline.color(), line));
        // Moved inwards by half a line, so the whole stroke falls within the card's edge.
        p.drawRoundedRect(c.adjusted(line / 2, line / 2, -line / 2, -line / 2), kDialogRadius - line / 2, kDialogRadius - line / 2);
        return;
    }
    // Rounded at the top only: the bottom corners run past the window's edge.
    QPainterPath shape;
    shape.addRoundedRect(c.adjusted(0, 0, 0, kSheetRadius), kSheetRadius, kSheetRadius);
    p.fillPath(shape, ui::color::PageBackground.color());
    p.save();
    // Leaves a strip kSheetRadius + line high, so the outline shows along the top edge and its
    // corners but not down the sides.
    p.setClipRect(c.adjusted(0, 0, 0, -c.height() + kSheetRadius + line));
    p.setPen(QPen(ui::color::Outline.color(), line));
    // Half a line lower, so the top stroke is not cut in half by the widget's edge.
    p.drawPath(shape.translated(0, line / 2));
    p.restore();
    // Centred on the card: at a width of 390 the 40 px handle runs from 175 to 215.
    const QRectF handle(c.center().x() - kHandle.width() / 2.0, c.top() + kSheetTopSpace, kHandle.width(), kHandle.height());
    QPainterPath bar;
    bar.addRoundedRect(handle, ui::radius::Handle, ui::radius::Handle);
    p.fillPath(bar, ui::color::TextMuted.withAlpha(0.30).color());
}

} // namespace kelvra

#include "moc_beta_flow.cpp"
