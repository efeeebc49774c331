/*
 * Draws a round of blocks as a ring, lets pointer or assistive technology focus a segment, and
 * hosts caller-built content in the middle. Input arrives through the constructor or setInput and
 * becomes a WheelGeometry, which painting, hit testing and centre placement share. The ring widget
 * keeps a cached picture and redraws it when the wheel's generation counter has moved, so a change
 * to what the ring shows must go through invalidateRing. Hover, taps, leaving and accessible
 * presses all end in setFocusIndex, which refreshes the ring and, if the focused block differs,
 * the centre. The accessibility classes expose the segments, which are not widgets, as extra
 * children after the real ones.
 */
#include "features/screens/study_cycle/widgets/home/cycle_wheel.h"

#include "core/models/parse_hex_color.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kelvra {

namespace {

constexpr double kRingAlpha = 0.55;
constexpr double kHairlineAlpha = 0.6;
constexpr double kHairlineInset = 7;
constexpr double kPendingAlpha = 0.24;
constexpr double kNowAlpha = 0.45;
constexpr double kSpentAlpha = 0.85;
constexpr double kFocusWidth = 1.22;
constexpr double kNowMarkOffset = 0.38;
constexpr double kNowMarkShare = 0.26;
constexpr double kNowMarkMin = 3;
constexpr double kDotOffset = 0.42;
constexpr double kDotShare = 0.13;
constexpr double kDotMin = 2;
constexpr double kPlaceholderEven = 0.55;
constexpr double kPlaceholderOdd = 0.3;
constexpr std::array<ui::Rgba, 4> kPlaceholderColors{cyclehome::Purple, cyclehome::Gold, cyclehome::Lilac, cyclehome::Blue};

// Takes clockwise radians and hands Qt negated sixteenths of a degree, so a positive sweep still
// runs clockwise. The pen is centred on r, with half the width falling on either side.
void drawArc(QPainter &p, QPointF c, double r, double start, double sweep, const QColor &color, double width,
             Qt::PenCapStyle cap)
{
    // A block with time spent but no planned time arrives here with a share of 0 and leaves no
    // mark.
    if (sweep <= 0)
        return;
    p.setPen(QPen(color, width, Qt::SolidLine, cap));
    p.setBrush(Qt::NoBrush);
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    p.drawArc(box, WheelGeometry::qtAngle(start), WheelGeometry::qtAngle(sweep));
}

void drawCircle(QPainter &p, QPointF c, double r, const QColor &color, double width)
{
    p.setPen(QPen(color, width));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
}

} // namespace

QColor cycleWheelColor(const StudyBlock &block, const QHash<QString, ui::Rgba> &colors)
{
    // The subject's own colour wins; a subject missing from the map falls back to the hex colour
    // stored on the block.
    const auto it = colors.constFind(block.subjectId);
    return it != colors.constEnd() ? it->color() : parseHexColor(block.groupColor).color();
}

// ┌──────────── size ────────────┐
// │   ╭── ring at radius ──╮     │  outer marks at radius + stroke/2 + 0.38/0.42 × stroke
// │   │  hairline inside   │     │  segment i: start i·slot − π/2 + gap/2, sweep (slot − gap)·t
// │   ╰────────────────────╯     │
// └──────────────────────────────┘
void paintCycleWheel(QPainter &p, const CycleWheelPaint &s)
{
    // Real blocks take precedence over placeholders, and a null list counts as an empty round.
    const int blockCount = s.blocks ? int(s.blocks->size()) : 0;
    const int n = blockCount > 0 ? blockCount : s.placeholderCount;
    const WheelGeometry g = WheelGeometry::of(s.size, n);
    const QPointF c(s.size / 2, s.size / 2);
    p.setRenderHint(QPainter::Antialiasing);
    drawCircle(p, c, g.radius, ui::withAlpha(cyclehome::WheelRing, kRingAlpha), g.stroke);
    drawCircle(p, c, g.radius - g.stroke / 2 - kHairlineInset, ui::withAlpha(cyclehome::WheelHairline, kHairlineAlpha),
               ui::space::Hairline);
    if (n < 1)
        return;
    // Progress measured in segments. With 5 blocks and progress 0.5 the reach is 2.5: segments 0
    // and 1 are whole, segment 2 is half grown, and 3 and 4 are not visited.
    const double reach = s.progress * n;
    if (blockCount == 0) {
        // Placeholders appear whole instead of growing: a reach of 2.5 draws three of them at full
        // sweep. Colours repeat after four, and even positions are stronger than odd ones.
        for (int i = 0; i < reach; ++i) {
            const QColor color = ui::withAlpha(kPlaceholderColors.at(std::size_t(i % 4)), i % 2 == 0 ? kPlaceholderEven : kPlaceholderOdd);
            drawArc(p, c, g.radius, g.segmentStart(i), g.segmentSweep(), color, g.stroke, Qt::FlatCap);
        }
        return;
    }
    const QList<StudyBlock> &blocks = *s.blocks;
    // An empty round has returned by now, so all_of cannot report a finished round for want of
    // blocks.
    const bool allDone = std::all_of(blocks.begin(), blocks.end(), [](const StudyBlock &b) { return b.status == BlockStatus::done; });
    // Static so that the reference below has something lasting to bind to when no colour map is
    // given.
    static const QHash<QString, ui::Rgba> kNoColors;
    const QHash<QString, ui::Rgba> &colors = s.colors ? *s.colors : kNoColors;
    const double outer = g.radius + g.stroke / 2;
    for (int i = 0; i < reach; ++i) {
        const StudyBlock &b = blocks.at(i);
        // The grown part of this segment: at reach 2.5, segment 1 gives 1.5 held to 1, and segment
        // 2 gives 0.5.
        const double t = std::clamp(reach - i, 0.0, 1.0);
        const double start = g.segmentStart(i);
        const double w = g.segmentSweep() * t;
        const QColor color = allDone ? QColor(cyclehome::Gold) : cycleWheelColor(b, colors);
        // An empty id means there is no current block. A block that is no longer pending loses the
        // mark even if its id is still the current one.
        const bool isNow = !s.nowBlockId.isEmpty() && b.id == s.nowBlockId && b.status == BlockStatus::pending;
        // An unset focus compares unequal to any index, so no segment is widened then.
        const double width = s.focus == i ? g.stroke * kFocusWidth : g.stroke;
        // An unfinished block gets a faint track over its sweep, then a stronger arc over the part
        // already worked. With 1500 of 3000 planned seconds the share is 0.5; 4000 of 3000 is held
        // to 1, so the arc never runs into the next segment.
        if (b.status != BlockStatus::done) {
            drawArc(p, c, g.radius, start, w, ui::withAlpha(color, isNow ? kNowAlpha : kPendingAlpha), width, Qt::FlatCap);
            if (b.status == BlockStatus::pending && b.actualSeconds >= 1) {
                const double share =
                    b.plannedSeconds <= 0 ? 0.0 : std::clamp(double(b.actualSeconds) / double(b.plannedSeconds), 0.0, 1.0);
                drawArc(p, c, g.radius, start, w * share, ui::withAlpha(color, kSpentAlpha), width, Qt::FlatCap);
            }
        } else {
            drawArc(p, c, g.radius, start, w, color, width, Qt::FlatCap);
        }
        // The outer mark waits until its segment is fully grown, so it does not trail along during
        // the intro.
        if (isNow && t >= 1)
            drawArc(p, c, outer + kNowMarkOffset * g.stroke, start, w, cyclehome::Gold,
                    std::max(kNowMarkMin, kNowMarkShare * g.stroke), Qt::RoundCap);
        // A gold dot outside the ring marks a block finished with the timer. It is left out when
        // the whole round is done, as the ring is then gold throughout.
        if (b.status == BlockStatus::done && b.doneWithTimer() && t >= 1 && !allDone) {
            // The angle runs clockwise from three o'clock and the screen's y grows downwards, so
            // cos and sin give the position directly, without qtAngle.
            const double mid = start + w / 2;
            const double d = outer + kDotOffset * g.stroke;
            const double r = std::max(kDotMin, kDotShare * g.stroke);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(cyclehome::Gold));
            p.drawEllipse(QPointF(c.x() + d * std::cos(mid), c.y() + d * std::sin(mid)), r, r);
        }
    }
}

// The ring's own layer: the painter runs only when the wheel has marked the ring changed;
// any other exposure (the centre rebuilt above it, a window repaint) blits the last picture.
class CycleWheelRing : public QWidget {
public:
    explicit CycleWheelRing(CycleWheel *wheel) : QWidget(wheel), m_wheel(wheel)
    {
        // Lets pointer events through to the wheel below, which does the hit testing.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const qreal dpr = devicePixelRatioF();
        // The picture is held in device pixels to stay sharp: a side of 200 at a ratio of 1.5
        // needs 300 pixels. A move to a screen with another ratio changes this size and forces a
        // redraw.
        const QSize pixels = (QSizeF(size()) * dpr).toSize();
        // The stored generation starts at 0 and the wheel's at 1, so the first exposure draws too.
        if (m_picture.isNull() || m_pictureGeneration != m_wheel->m_ringGeneration || m_picture.size() != pixels) {
            m_picture = QPixmap(pixels);
            m_picture.setDevicePixelRatio(dpr);
            // A new pixmap has undefined content, and the ring covers just part of it; without the
            // fill the uncovered area would show garbage.
            m_picture.fill(Qt::transparent);
            QPainter painter(&m_picture);
            paintCycleWheel(painter, m_wheel->paintState());
            // Remembers which state the picture shows, so later exposures skip the drawing until
            // invalidateRing raises the wheel's number.
            m_pictureGeneration = m_wheel->m_ringGeneration;
            m_wheel->noteRingPainted();
        }
        QPainter p(this);
        p.drawPixmap(0, 0, m_picture);
    }

private:
    CycleWheel *m_wheel;
    QPixmap m_picture;
    quint64 m_pictureGeneration = 0;
};

namespace {

// One segment as an accessible button of the wheel.
class WheelSegmentAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // Holds the wheel through a guarded pointer and the segment by index, because assistive
    // technology may keep the interface after the wheel is gone or the round has become shorter.
    // isValid covers both cases and is asked before the label is read or a press is carried out.
    WheelSegmentAccessible(CycleWheel *wheel, int index) : m_wheel(wheel), m_index(index) {}

    bool isValid() const override { return m_wheel && m_index < m_wheel->blocks().size(); }
    // A segment has no QObject behind it, which is why it must be registered by hand and found by
    // id.
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_wheel.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? m_wheel->segmentLabel(m_index) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override { return m_wheel ? QRect(m_wheel->mapToGlobal(QPoint(0, 0)), m_wheel->size()) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.selectable = true;
        s.selected = m_wheel && m_wheel->focusIndex() == m_index;
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Without this cast Qt would not find the press action, and the segment would be announced
        // as a button that cannot be pressed.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && isValid())
            m_wheel->tapSegment(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<CycleWheel> m_wheel;
    int m_index;
};

// The wheel: its child widgets (the centre content) first, then one child per segment.
class CycleWheelAccessible : public QAccessibleWidget {
public:
    explicit CycleWheelAccessible(CycleWheel *wheel) : QAccessibleWidget(wheel, QAccessible::Graphic) {}
    ~CycleWheelAccessible() override
    {
        // The segment interfaces were registered by this object and belong to no widget, so they
        // are removed from Qt's cache here.
        for (QAccessible::Id id : m_segmentIds)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return QAccessibleWidget::childCount() + int(wheel()->blocks().size()); }
    QAccessibleInterface *child(int index) const override
    {
        // Widget children take the first indexes. With two of them, index 3 means segment 1.
        const int own = QAccessibleWidget::childCount();
        if (index < own)
            return QAccessibleWidget::child(index);
        const int segment = index - own;
        if (segment >= wheel()->blocks().size())
            return nullptr;
        // Interfaces are made on demand and in order, so a position in the list equals its segment
        // index. Asking for segment 2 first creates 0, 1 and 2. The list does not shrink with the
        // round; the check above keeps leftover entries from being handed out.
        while (m_segmentIds.size() <= segment) {
            auto *iface = new WheelSegmentAccessible(wheel(), int(m_segmentIds.size()));
            m_segmentIds.append(QAccessible::registerAccessibleInterface(iface));
        }
        return QAccessible::accessibleInterface(m_segmentIds.at(segment));
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const int own = QAccessibleWidget::indexOfChild(child);
        if (own >= 0)
            return own;
        // Searches the segments created so far. One that child() has not yet made cannot have been
        // passed in, so nothing needs creating here.
        for (int i = 0; i < m_segmentIds.size(); ++i)
            if (QAccessible::accessibleInterface(m_segmentIds.at(i)) == child)
                return QAccessibleWidget::childCount() + i;
        return -1;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return QStringLiteral("Rodada");
        return QAccessibleWidget::text(t);
    }

private:
    [[nodiscard]] CycleWheel *wheel() const { return static_cast<CycleWheel *>(widget()); }
    mutable QList<QAccessible::Id> m_segmentIds;
};

QAccessibleInterface *cycleWheelFactory(const QString &className, QObject *object)
{
    // Qt offers class names to the factories, so the namespace must be part of the comparison.
    // Returning null leaves other classes to their own factories.
    if (className == QLatin1String("kelvra::CycleWheel") && object && object->isWidgetType())
        return new CycleWheelAccessible(static_cast<CycleWheel *>(object));
    return nullptr;
}

void installWheelAccessibility()
{
    // The static initialiser runs once per process, so many wheels still install a single factory.
    static const bool installed = [] {
        QAccessible::installFactory(cycleWheelFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QString wheelSegmentTitle(const StudyBlock &b)
{
    return b.topicImplicit ? b.subjectName : b.topicName;
}

} // namespace

// The order matters: rebuildCenter places its content by m_geometry, and the ring has to exist
// first so that the centre, a later sibling, is stacked above it.
CycleWheel::CycleWheel(CycleWheelInput input, QWidget *parent) : QWidget(parent), m_input(std::move(input))
{
    installWheelAccessibility();
    const int n = m_input.blocks.isEmpty() ? m_input.placeholderCount : int(m_input.blocks.size());
    m_geometry = WheelGeometry::of(m_input.size, n);
    // Rounded up so that a fractional size is not cropped: 200.4 gives a widget of 201 pixels.
    const int side = int(std::ceil(m_input.size));
    setFixedSize(side, side);
    // Without tracking, moves would arrive only while a button is held, and hovering would focus
    // nothing.
    setMouseTracking(true);
    m_ring = new CycleWheelRing(this);
    m_ring->setGeometry(rect());
    rebuildCenter();
}

CycleWheel::~CycleWheel() = default;

QSize CycleWheel::sizeHint() const
{
    const int side = int(std::ceil(m_input.size));
    return QSize(side, side);
}

CycleWheelPaint CycleWheel::paintState() const
{
    // The block list and colours are lent by pointer, not copied, so the result must not outlive
    // the wheel. A missing current block becomes an empty id, which the painter reads as none.
    return CycleWheelPaint{&m_input.blocks, &m_input.colors, m_input.nowBlockId.value_or(QString()), m_focus,
                           m_intro.value(), m_input.size, m_input.placeholderCount};
}

const StudyBlock *CycleWheel::focusedBlock() const
{
    // The focus can point past the end after the round has become shorter, so the index is checked
    // here and null stands for no focused block.
    if (!m_focus || *m_focus < 0 || *m_focus >= m_input.blocks.size())
        return nullptr;
    return &m_input.blocks.at(*m_focus);
}

QString CycleWheel::segmentLabel(int index) const
{
    if (index < 0 || index >= m_input.blocks.size())
        return {};
    const StudyBlock &b = m_input.blocks.at(index);
    const QString state = b.status == BlockStatus::done ? QStringLiteral("feito")
                                                        : QString(QString::number(b.plannedMinutes()) + QStringLiteral(" min"));
    return QStringLiteral("Bloco ") + QString::number(index + 1) + QStringLiteral(": ") + wheelSegmentTitle(b)
         + QStringLiteral(" · ") + state;
}

void CycleWheel::setInput(CycleWheelInput input)
{
    // Compared before the move below overwrites the old input. The centre builder is a
    // std::function and cannot be compared, so the centre is rebuilt on each call while the ring
    // is redrawn just for a real difference.
    const bool ringChanged = !(input.blocks == m_input.blocks) || input.colors != m_input.colors
                          || input.nowBlockId != m_input.nowBlockId || input.size != m_input.size
                          || input.placeholderCount != m_input.placeholderCount;
    m_input = std::move(input);
    const int n = m_input.blocks.isEmpty() ? m_input.placeholderCount : int(m_input.blocks.size());
    m_geometry = WheelGeometry::of(m_input.size, n);
    const int side = int(std::ceil(m_input.size));
    if (size() != QSize(side, side)) {
        setFixedSize(side, side);
        m_ring->setGeometry(rect());
    }
    // The index is dropped only when the round becomes empty. If focus is 4 and the round shrinks
    // from 5 blocks to 3, the 4 stays, the centre is built for no block, and the focus counts
    // again should a fifth block return.
    if (!focusedBlock() && m_focus && m_input.blocks.isEmpty())
        m_focus.reset();
    rebuildCenter();
    if (ringChanged)
        invalidateRing();
}

void CycleWheel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_introStarted)
        return;
    // Set before the animation starts, so hiding and showing the wheel again does not replay it.
    m_introStarted = true;
    ui::AnimationOptions options;
    options.easing = QEasingCurve(QEasingCurve::OutCubic);
    options.keepsDurationWhenReduced = true;
    QPointer<CycleWheel> self = this;
    // Each step redraws the ring through the guarded pointer, so a step arriving after the wheel
    // is destroyed does nothing.
    m_intro.start([self] { if (self) self->invalidateRing(); }, 0, 1, cyclehome::WheelIntro, options);
}

void CycleWheel::setFocusIndex(std::optional<int> focus)
{
    if (focus == m_focus)
        return;
    // Taken before m_focus changes. Both pointers lead into the same unchanged list, so comparing
    // addresses tells whether the block differs. Clearing a focus that already lay past the end
    // gives null twice and leaves the centre as it is.
    const StudyBlock *before = focusedBlock();
    m_focus = focus;
    setCursor(m_focus ? Qt::PointingHandCursor : Qt::ArrowCursor);
    invalidateRing();
    if (before != focusedBlock())
        rebuildCenter();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::SelectionWithin);
        QAccessible::updateAccessibility(&event);
    }
}

void CycleWheel::invalidateRing()
{
    // Raising the number is what makes the picture stale; update() alone would show the old one
    // again.
    ++m_ringGeneration;
    m_ring->update();
}

void CycleWheel::rebuildCenter()
{
    // m_center is a guarded pointer, so content that was deleted elsewhere reads as null and is
    // not deleted twice.
    if (m_center)
        delete m_center.data();
    m_center = nullptr;
    if (!m_input.centerBuilder)
        return;
    // The builder gets null when no block is focused, and may itself return null to leave the
    // middle empty. The widget it returns is owned by the wheel from here on.
    QWidget *content = m_input.centerBuilder(focusedBlock());
    if (!content)
        return;
    content->setParent(this);
    // The centre lets the pointer through, so moves and clicks over it are still judged by the
    // wheel's geometry.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QWidget *w : content->findChildren<QWidget *>())
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    const double inner = std::max(0.0, m_geometry.innerDiameter);
    // For a size of 200 the inner diameter is 122.7, which leaves (200 − 122.7) / 2 = 38.65 on
    // each side.
    const double offset = (m_input.size - inner) / 2;
    content->setGeometry(QRectF(offset, offset, inner, inner).toRect());
    // setParent hides a widget, so content added to a wheel already on screen would stay invisible
    // without this call.
    content->show();
    m_center = content;
}

void CycleWheel::mouseMoveEvent(QMouseEvent *event)
{
    // The geometry also counts placeholders, so without this check hovering an empty wheel would
    // focus segments that have no block.
    if (m_input.blocks.isEmpty())
        return;
    setFocusIndex(m_geometry.hitIndex(event->position()));
}

void CycleWheel::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press makes this widget the one that receives the matching release.
    event->accept();
}

void CycleWheel::mouseReleaseEvent(QMouseEvent *event)
{
    // Dragging off the wheel before letting go cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tapAt(event->position());
}

void CycleWheel::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setFocusIndex(std::nullopt);
}

void CycleWheel::tapAt(QPointF point)
{
    if (m_input.blocks.isEmpty())
        return;
    const std::optional<int> hit = m_geometry.hitIndex(point);
    // Tapping the focused segment again, or a spot off the ring, clears the focus; another segment
    // takes it over.
    setFocusIndex(!hit || hit == m_focus ? std::nullopt : hit);
}

void CycleWheel::tapSegment(int index)
{
    if (index < 0 || index >= m_input.blocks.size())
        return;
    // The same toggle as tapAt, reached by index for accessible presses, which have no pointer
    // position.
    setFocusIndex(m_focus == index ? std::nullopt : std::optional(index));
}

} // namespace kelvra

#include "moc_cycle_wheel.cpp"
