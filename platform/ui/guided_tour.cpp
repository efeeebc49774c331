/*
 * Runs a sequence of steps on an overlay that fills the window, dimming all but a circle around
 * the current target. start() puts the tour on the layer and shows step 0; from there the buttons
 * call next() and previous(), which go through showStep() to fill the tooltip and relayout() to
 * compute the circle and the tooltip's place. paintEvent() only draws what relayout() stored. The
 * tour ends through end(), reached from next() on the last step or from dismiss().
 */
#include "platform/ui/guided_tour.h"

#include "platform/ui/overlay_layer.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtMath>

namespace kelvra::ui {

namespace {

constexpr TextStyle kTourTitleStyle{15, FontWeight::Bold};
constexpr TextStyle kTourTextStyle{13, FontWeight::Regular, 0, 1.4};
constexpr TextStyle kTourButtonStyle{13, FontWeight::SemiBold};
constexpr int kTourTooltipWidth = 300;
constexpr double kTourBarrierOpacity = 0.72;
constexpr int kTourRingWidth = space::Px2;
constexpr int kTourRingPadding = space::Px8;

QPushButton *tourButton(const QString &label, QWidget *parent)
{
    auto *b = new QPushButton(label, parent);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFont(ui::font(kTourButtonStyle));
    QPalette pal = b->palette();
    pal.setColor(QPalette::ButtonText, color::Gold);
    b->setPalette(pal);
    b->setAccessibleName(label);
    return b;
}

} // namespace

// The tour joins the layer before its first step is shown, because relayout() works from the
// tour's size and window. The empty check comes first since showStep(0) needs a step to read.
GuidedTour *GuidedTour::start(QWidget *context, QList<GuidedTourStep> steps, ButtonsFor buttons)
{
    if (!context || steps.isEmpty())
        return nullptr;
    auto *tour = new GuidedTour(std::move(steps), std::move(buttons));
    OverlayLayer *layer = OverlayLayer::of(context);
    layer->add(tour, OverlayLayer::Level::Modal, OverlayLayer::Placement::Fill);
    // The tour is the connection's context object, so the connection goes when the tour is
    // deleted.
    connect(layer, &OverlayLayer::areaChanged, tour, [tour] { tour->relayout(); });
    tour->showStep(0);
    // Without focus on the tour, Escape would not reach keyPressEvent().
    tour->setFocus(Qt::OtherFocusReason);
    return tour;
}

// Members are initialised in their declared order, so m_tooltip has to stay declared before the
// labels and buttons that take it as their parent.
GuidedTour::GuidedTour(QList<GuidedTourStep> steps, ButtonsFor buttons)
    : m_steps(std::move(steps)), m_buttons(std::move(buttons)), m_tooltip(new QWidget(this)),
      m_title(new QLabel(m_tooltip)), m_text(new QLabel(m_tooltip)),
      m_previous(tourButton(QStringLiteral("Anterior"), m_tooltip)),
      m_next(tourButton(QStringLiteral("Próximo"), m_tooltip)), m_done(tourButton(QStringLiteral("Entendi"), m_tooltip))
{
    setObjectName(QStringLiteral("GuidedTour"));
    setFocusPolicy(Qt::StrongFocus);
    // Nothing is filled in before paintEvent(), so the window below shows through the cut-out
    // circle.
    setAttribute(Qt::WA_NoSystemBackground);

    m_title->setFont(ui::font(kTourTitleStyle));
    m_title->setWordWrap(true);
    m_text->setFont(ui::font(kTourTextStyle));
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::RichText);
    for (QLabel *label : {m_title, m_text}) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, label == m_title ? color::TextPrimary : color::TextBody);
        label->setPalette(pal);
    }

    auto *column = new QVBoxLayout(m_tooltip);
    column->setContentsMargins(space::PaddingCard, space::PaddingCard, space::PaddingCard, space::GapSmall);
    column->setSpacing(space::GapTight);
    column->addWidget(m_title);
    column->addWidget(m_text);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, space::GapTight, 0, 0);
    // "Anterior" keeps the left end and the forward buttons the right one, so the two
    // directions never sit side by side.
    row->addWidget(m_previous);
    row->addStretch(1);
    row->addWidget(m_next);
    row->addWidget(m_done);
    column->addLayout(row);

    connect(m_previous, &QPushButton::clicked, this, &GuidedTour::previous);
    connect(m_next, &QPushButton::clicked, this, &GuidedTour::next);
    // Both forward buttons do the same thing; they differ in their label and in when the owner's
    // callback shows them.
    connect(m_done, &QPushButton::clicked, this, &GuidedTour::next);
}

// The step must be a valid index: m_steps.at() does not accept one out of range.
void GuidedTour::showStep(int step)
{
    m_step = step;
    const GuidedTourStep &s = m_steps.at(step);
    m_title->setText(s.title);
    // The text is escaped because the label reads rich text, so a "<" in it shows as itself. A
    // line height of 1.4 becomes "140%". The number is filled in before the text, so a "%1" inside
    // the text is not taken for a placeholder.
    m_text->setText(QStringLiteral("<div style=\"line-height:%1%\">%2</div>")
                        .arg(qRound(kTourTextStyle.lineHeight * 100))
                        .arg(s.text.toHtmlEscaped()));
    const GuidedTourButtons b = m_buttons ? m_buttons(step) : GuidedTourButtons{};
    // The first step has nothing before it, so the owner's wish for a back button is overruled
    // there.
    m_previous->setVisible(b.previous && step > 0);
    m_next->setVisible(b.next);
    m_done->setVisible(b.done);
    // Comes last, as the new text and the hidden buttons change the height the tooltip needs.
    relayout();
}

void GuidedTour::next()
{
    if (m_ended)
        return;
    // Kept in a local, because a slot connected to stepCompleted may move or end the tour before
    // the signal returns.
    const int left = m_step;
    Q_EMIT stepCompleted(left);
    if (m_ended)
        return;
    // With three steps, leaving step 2 gives 3 >= 3 and finishes the tour; leaving step 1 goes on
    // to step 2.
    if (left + 1 >= stepCount()) {
        Q_EMIT finished();
        end();
        return;
    }
    showStep(left + 1);
}

void GuidedTour::previous()
{
    if (!m_ended && m_step > 0)
        showStep(m_step - 1);
}

void GuidedTour::dismiss()
{
    if (m_ended)
        return;
    Q_EMIT dismissed();
    end();
}

void GuidedTour::end()
{
    // Deletion waits for the event loop, since end() can run inside a button's click. Until then
    // this flag turns further calls to next(), previous() and dismiss() into no-ops.
    m_ended = true;
    hide();
    deleteLater();
}

void GuidedTour::relayout()
{
    if (m_steps.isEmpty())
        return;
    QWidget *target = m_steps.at(m_step).target ? m_steps.at(m_step).target() : nullptr;
    m_circle = {};
    // A hidden target, or one in another window, gets no circle, and the tooltip is centred
    // instead.
    if (target && target->isVisible() && target->window() == window()) {
        const QRect box(mapFromGlobal(target->mapToGlobal(QPoint(0, 0))), target->size());
        // Half the diagonal reaches the target's corners, so the circle encloses the whole box: a
        // 60 by 80 target gives 50 plus the padding.
        const double radius = std::hypot(box.width(), box.height()) / 2 + kTourRingPadding;
        const QPointF c = QRectF(box).center();
        m_circle = QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
    }
    // A window too narrow for the full tooltip shrinks it to what is left between the insets.
    const int width = qMin(kTourTooltipWidth, this->width() - 2 * space::EdgeInset);
    m_tooltip->setFixedWidth(qMax(0, width));
    // The labels wrap, so the height depends on the width and has to be asked for after the width
    // is known.
    const int height = m_tooltip->layout()->heightForWidth(width);
    m_tooltip->setFixedHeight(qMax(height, m_tooltip->layout()->minimumSize().height()));
    QPoint at;
    if (m_circle.isEmpty()) {
        at = rect().center() - QPoint(width / 2, m_tooltip->height() / 2);
    } else {
        const int x = qRound(m_circle.center().x()) - width / 2;
        const int below = qRound(m_circle.bottom()) + space::GapSmall;
        // Below the circle is preferred; above is used when the tooltip would cross the bottom
        // inset.
        const bool fitsBelow = below + m_tooltip->height() <= this->height() - space::EdgeInset;
        const int y = fitsBelow ? below : qRound(m_circle.top()) - space::GapSmall - m_tooltip->height();
        at = QPoint(x, y);
    }
    // The upper bound is raised to the inset when the window is very narrow, because qBound needs
    // its minimum not to exceed its maximum.
    at.setX(qBound(space::EdgeInset, at.x(), qMax(space::EdgeInset, this->width() - space::EdgeInset - width)));
    at.setY(qMax(space::EdgeInset, at.y()));
    m_tooltip->move(at);
    update();
}

// The barrier covers the window with the circle cut out of it:
//   ┌──────────────────────────┐
//   │░░░░░░░░░░(  ○  )░░░░░░░░░│  ← ring around the target
//   │░░░░░ ┌─────────────┐ ░░░░│
//   │░░░░░ │ title, text │ ░░░░│  ← tooltip card
//   │░░░░░ └─────────────┘ ░░░░│
//   └──────────────────────────┘
void GuidedTour::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath barrier;
    // A point in the circle lies within both shapes, and under the odd-even rule two overlaps
    // count as outside, which leaves the hole unfilled.
    barrier.setFillRule(Qt::OddEvenFill);
    barrier.addRect(rect());
    if (!m_circle.isEmpty())
        barrier.addEllipse(m_circle);
    p.fillPath(barrier, color::Shadow.withAlpha(kTourBarrierOpacity).color());
    if (!m_circle.isEmpty()) {
        p.setPen(QPen(color::Gold.color(), kTourRingWidth));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(m_circle);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(color::Surface.color());
    // The card is painted here, behind m_tooltip, which holds just the labels and buttons.
    p.drawRoundedRect(QRectF(m_tooltip->geometry()), radius::Card, radius::Card);
}

void GuidedTour::resizeEvent(QResizeEvent *)
{
    relayout();
}

void GuidedTour::mousePressEvent(QMouseEvent *event)
{
    // A press inside the circle counts as outside the tooltip too, so it dismisses the tour.
    if (!m_tooltip->geometry().contains(event->position().toPoint()))
        dismiss();
}

void GuidedTour::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace kelvra::ui

#include "moc_guided_tour.cpp"
