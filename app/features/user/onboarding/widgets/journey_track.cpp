/*
 * Draws the step nodes, the links between them and the closing trophy, and turns clicks on earlier
 * nodes into a callback. nodeState() and isLinkLit() derive each state from m_index and
 * m_doneAhead; the setters change those fields and then call animateStates(), which sends every
 * node and link value towards its new target. nodeRect() is the one source of geometry: links,
 * painting and hit testing all build on it. Cursor, tooltip and click share nodeAt() and
 * isTappable(), so they agree on which nodes respond.
 */
#include "features/user/onboarding/widgets/journey_track.h"

#include "core/widgets/onboarding_palette.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/shadow_painter.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kCheckGlyph = 0xE06C;
constexpr char32_t kJourneyTrackTrophyGlyph = 0xE373;
constexpr qreal kNode = 34;
constexpr qreal kJourneyTrackBorder = 2;
constexpr qreal kNodeIcon = 16;
constexpr qreal kTrophyIcon = 20;
constexpr qreal kJourneyTrackLabelGap = ui::space::Px6;
constexpr qreal kLinkHeight = 2;
constexpr qreal kLinkRadius = 1;
constexpr qreal kLinkInset = ui::space::Px6;
constexpr qreal kLinkTop = ui::space::Px16;
constexpr qreal kMinLink = ui::space::Px24;
constexpr qreal kLabelBox = 96; // a label may reach beyond its node
// (96 - 34) / 2 = 31 on each side: a 96 wide label centred on a 34 wide end node reaches exactly
// to the widget's edge.
constexpr qreal kSideRoom = (kLabelBox - kNode) / 2; // so the end labels stay inside
constexpr qreal kJourneyTrackGlowBlur = 14;
constexpr double kJourneyTrackGlowAlpha = 0.5;
constexpr ui::TextStyle kLabel{11, ui::FontWeight::Medium};
constexpr ui::TextStyle kLabelCurrent{11, ui::FontWeight::Bold};
constexpr auto kNodeChange = ui::duration::Ms300;
constexpr auto kLinkChange = std::chrono::milliseconds(350);
constexpr ui::Rgba kTodoFill = ui::color::Surface;

struct NodeLook {
    QColor fill;
    QColor border;
    QColor icon;
};

NodeLook lookOf(JourneyNodeState s)
{
    switch (s) {
    case JourneyNodeState::done: return {onboarding_palette::Gold, onboarding_palette::Gold, onboarding_palette::Ink};
    case JourneyNodeState::current: return {onboarding_palette::Purple, onboarding_palette::PurpleLight, ui::color::TextPrimary};
    case JourneyNodeState::todo: break;
    }
    return {kTodoFill, onboarding_palette::Track, ui::color::TextMuted};
}

// 0 todo, 1 current, 2 done.
double stateValue(JourneyNodeState s)
{
    return s == JourneyNodeState::done ? 2 : (s == JourneyNodeState::current ? 1 : 0);
}

NodeLook lookAt(double v)
{
    const NodeLook todo = lookOf(JourneyNodeState::todo);
    const NodeLook current = lookOf(JourneyNodeState::current);
    const NodeLook done = lookOf(JourneyNodeState::done);
    const NodeLook &a = v <= 1 ? todo : current;
    const NodeLook &b = v <= 1 ? current : done;
    const double t = v <= 1 ? v : v - 1;
    return {ui::blend(a.fill, b.fill, t), ui::blend(a.border, b.border, t), ui::blend(a.icon, b.icon, t)};
}
} // namespace

JourneyTrack::JourneyTrack(QList<OnboardingStepMeta> steps, int index, std::function<void(int)> onStepTap, QWidget *parent)
    : QWidget(parent), m_steps(std::move(steps)), m_index(index), m_onStepTap(std::move(onStepTap))
{
    for (int i = 0; i < stepCount(); ++i)
        m_nodeLooks.push_back(std::make_unique<ui::ValueAnimation>(stateValue(nodeState(i))));
    // One slot more than there are steps, so that link numbers 1 to stepCount() index the vector
    // directly. Every loop over the links must keep to this numbering.
    for (int i = 0; i <= stepCount(); ++i)
        m_linkLooks.push_back(std::make_unique<ui::ValueAnimation>(isLinkLit(i) ? 1 : 0));
    // Without tracking, move events come only while a button is held, and the cursor would not
    // change on hover.
    setMouseTracking(true);
    setAccessibleName(QStringLiteral("Progresso"));
}

JourneyTrack::~JourneyTrack() = default;

void JourneyTrack::setIndex(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    animateStates();
}

void JourneyTrack::setDoneAhead(QList<int> pages)
{
    if (pages == m_doneAhead)
        return;
    m_doneAhead = std::move(pages);
    animateStates();
}

// The hand cursor may no longer fit the new callback, so it is dropped here; the next mouse move
// decides again.
void JourneyTrack::setOnStepTap(std::function<void(int)> onStepTap)
{
    m_onStepTap = std::move(onStepTap);
    unsetCursor();
}

JourneyNodeState JourneyTrack::nodeState(int i) const
{
    if (i < m_index || (i > m_index && m_doneAhead.contains(i)))
        return JourneyNodeState::done;
    return i == m_index ? JourneyNodeState::current : JourneyNodeState::todo;
}

// Also turns down the -1 that nodeAt() returns for a miss, so callers may index m_steps once this
// is true. Nodes done after the current one are not tappable.
bool JourneyTrack::isTappable(int i) const
{
    return m_onStepTap && i >= 0 && i < m_index && i < stepCount();
}

// The link before the trophy, i equal to stepCount(), never lights. With six steps, m_index 2 and
// m_doneAhead {3, 4}, links 1 and 2 are lit by the index and link 4 by its two done ends; link 3
// stays dark because node 2 is current, not done.
bool JourneyTrack::isLinkLit(int i) const
{
    if (i < 1 || i >= stepCount())
        return false;
    // Up to the page on screen, and between two pages done after it.
    return m_index >= i || (nodeState(i - 1) == JourneyNodeState::done && nodeState(i) == JourneyNodeState::done);
}

// Must run after the fields have changed, since the targets are computed from them here. The links
// take linear easing, the nodes the default one.
void JourneyTrack::animateStates()
{
    for (int i = 0; i < stepCount(); ++i)
        m_nodeLooks[i]->animateTo([this] { update(); }, stateValue(nodeState(i)), kNodeChange);
    ui::AnimationOptions linear;
    linear.easing = QEasingCurve::Linear;
    for (int i = 0; i <= stepCount(); ++i)
        m_linkLooks[i]->animateTo([this] { update(); }, isLinkLit(i) ? 1 : 0, kLinkChange, linear);
}

// Nodes and the trophy take their own width; the links share what is left equally.
QRectF JourneyTrack::nodeRect(int i) const
{
    const int marks = stepCount() + 1; // the trophy too
    // For a width of 600 and 4 steps: 600 - 62 - 5 * 34 = 368, so each link gets 92 and node 1
    // starts at 31 + 34 + 92 = 157. Below the minimum width links keep kMinLink and the row runs
    // past the right edge. The inner max avoids dividing by zero when there are no steps.
    const qreal link = std::max(kMinLink, (width() - 2 * kSideRoom - marks * kNode) / qreal(std::max(1, stepCount())));
    return {kSideRoom + i * (kNode + link), 0, kNode, kNode};
}

// Valid from i = 1, as it needs the node before. With nodes 92 apart the line is 92 less
// kLinkInset at both ends.
QRectF JourneyTrack::linkRect(int i) const
{
    const QRectF left = nodeRect(i - 1);
    const QRectF right = nodeRect(i);
    return {left.right() + kLinkInset, kLinkTop, right.left() - left.right() - 2 * kLinkInset, kLinkHeight};
}

// Asks for links of twice kMinLink, where minimumSizeHint() settles for one. The extra 1 makes up
// for the fraction of the font height lost in the cast to int.
QSize JourneyTrack::sizeHint() const
{
    const int marks = stepCount() + 1;
    const QFontMetricsF fm(ui::font(kLabel));
    return {int(2 * kSideRoom + marks * kNode + stepCount() * kMinLink * 2), int(kNode + kJourneyTrackLabelGap + fm.height() + 1)};
}

QSize JourneyTrack::minimumSizeHint() const
{
    const QSize hint = sizeHint();
    return {int(2 * kSideRoom + (stepCount() + 1) * kNode + stepCount() * kMinLink), hint.height()};
}

int JourneyTrack::nodeAt(const QPoint &pos) const
{
    for (int i = 0; i < stepCount(); ++i) {
        if (nodeRect(i).contains(pos))
            return i;
    }
    return -1;
}

// isTappable() has to come before m_steps[i], because i is -1 away from the nodes.
QString JourneyTrack::tooltipAt(const QPoint &pos) const
{
    const int i = nodeAt(pos);
    return isTappable(i) ? QStringLiteral("Voltar para ") + m_steps[i].label : QString();
}

void JourneyTrack::mouseMoveEvent(QMouseEvent *event)
{
    if (isTappable(nodeAt(event->position().toPoint())))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

void JourneyTrack::mouseReleaseEvent(QMouseEvent *event)
{
    const int i = nodeAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && isTappable(i)) {
        m_onStepTap(i);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

// Answers the tooltip request itself, since the text depends on the node under the pointer. Where
// there is no text, a tooltip still on screen is hidden.
bool JourneyTrack::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = tooltipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

void JourneyTrack::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal labelTop = kNode + kJourneyTrackLabelGap;
    const qreal labelHeight = height() - labelTop;
    for (int i = 1; i <= stepCount(); ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(ui::blend(onboarding_palette::Track, onboarding_palette::Gold, m_linkLooks[i]->value()));
        p.drawRoundedRect(linkRect(i), kLinkRadius, kLinkRadius);
    }
    for (int i = 0; i < stepCount(); ++i) {
        const double v = m_nodeLooks[i]->value();
        const NodeLook look = lookAt(v);
        const QRectF box = nodeRect(i);
        // Peaks at 1 when v is 1 and falls to 0 at both 0 and 2; at 1.5 it is 0.5, so the glow
        // fades in and out along with the node's colours.
        const double glow = 1 - std::min(1.0, std::abs(v - 1)); // only near "current"
        if (glow > 0) {
            QColor c = onboarding_palette::Purple;
            c.setAlphaF(float(kJourneyTrackGlowAlpha * glow));
            ui::paintShadow(p, box, kNode / 2, ui::ShadowSpec{ui::Rgba{c.rgba()}, 0, 0, kJourneyTrackGlowBlur});
        }
        p.setPen(QPen(look.border, kJourneyTrackBorder));
        p.setBrush(look.fill);
        // The pen is centred on the outline, so insetting by half its width keeps the whole ring
        // inside the node's box.
        p.drawEllipse(box.adjusted(kJourneyTrackBorder / 2, kJourneyTrackBorder / 2, -kJourneyTrackBorder / 2, -kJourneyTrackBorder / 2));
        // The glyph, the label's weight and its colour follow the state at once; only the look's
        // colours and the glow are animated.
        const JourneyNodeState s = nodeState(i);
        ui::IconGlyph{s == JourneyNodeState::done ? kCheckGlyph : m_steps[i].icon, kNodeIcon, look.icon}.paint(p, box);
        p.setFont(ui::font(s == JourneyNodeState::current ? kLabelCurrent : kLabel));
        p.setPen(s == JourneyNodeState::todo ? QColor(ui::color::TextMuted) : QColor(ui::color::TextBody));
        const QRectF label(box.center().x() - kLabelBox / 2, labelTop, kLabelBox, labelHeight);
        p.drawText(label, Qt::AlignHCenter | Qt::AlignTop, m_steps[i].label);
    }
    // The trophy sits in the slot after the last node, which nodeRect() already allows for. It has
    // no animated value and is drawn gold whatever the progress.
    const QRectF trophy = nodeRect(stepCount());
    ui::IconGlyph{kJourneyTrackTrophyGlyph, kTrophyIcon, onboarding_palette::Gold}.paint(p, trophy);
    p.setFont(ui::font(kLabel));
    p.setPen(QColor(ui::color::TextMuted));
    p.drawText(QRectF(trophy.center().x() - kLabelBox / 2, labelTop, kLabelBox, labelHeight), Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("Pronto"));
}

} // namespace kelvra

#include "moc_journey_track.cpp"
