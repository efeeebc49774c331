/*
 * Draws a row of tabs over a ui::TabSelection in two layouts: equal columns with a sliding bar,
 * and segments sized to their labels that fade between looks. The base class handles the mouse,
 * the background and the label drawing, while each layout fills m_rects in relayout() and paints
 * from it in paintTabs(). A click changes nothing on its own: it asks the selection to animate,
 * and the selection's signals then bring the repaint. Hit testing and painting share m_rects, so
 * both follow the layout of the last resize.
 */
#include "core/widgets/segmented_tab_bar.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tab_selection.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace kelvra {

TabStrip::TabStrip(ui::TabSelection *selection, QList<TabBarItem> items, TabBarGeometry geometry, LookFn look, QWidget *parent)
    : QWidget(parent), m_geometry(geometry), m_selection(selection), m_items(std::move(items)), m_look(std::move(look))
{
    ui::setAccessibleRole(this, QAccessible::PageTabList);
    // Without tracking, move events arrive only while a button is held, and the hand cursor would
    // not follow a plain hover.
    setMouseTracking(true);
    // With no selection the strip still paints, taking tab 0 as the current one, and activate()
    // does nothing.
    if (m_selection) {
        connect(m_selection, &ui::TabSelection::changed, this, [this] { selectionChanged(); });
        // A tick needs only a repaint, because the bar's place is read from the selection's
        // animation value while painting.
        connect(m_selection, &ui::TabSelection::animationTicked, this, qOverload<>(&QWidget::update));
    }
}

// Gives -1 for a point outside every tab, such as the gap between two segments.
int TabStrip::tabAt(const QPoint &point) const
{
    for (int i = 0; i < m_rects.size(); ++i)
        if (m_rects.at(i).contains(point))
            return i;
    return -1;
}

QRect TabStrip::tabRect(int index) const
{
    return index >= 0 && index < m_rects.size() ? m_rects.at(index) : QRect();
}

void TabStrip::activate(int index)
{
    if (m_selection && index >= 0 && index < m_items.size())
        m_selection->animateTo(index);
}

void TabStrip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void TabStrip::mousePressEvent(QMouseEvent *event)
{
    // A press with another button also resets the pressed tab, so the release after it can't match
    // an older press.
    m_pressed = event->button() == Qt::LeftButton ? tabAt(event->position().toPoint()) : -1;
}

void TabStrip::mouseReleaseEvent(QMouseEvent *event)
{
    const int hit = tabAt(event->position().toPoint());
    // Press and release must land on the same tab. The check for hit >= 0 matters because a press
    // and a release that both miss would compare equal at -1.
    if (event->button() == Qt::LeftButton && hit >= 0 && hit == m_pressed)
        activate(hit);
    m_pressed = -1;
}

void TabStrip::mouseMoveEvent(QMouseEvent *event)
{
    setCursor(tabAt(event->position().toPoint()) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QFont TabStrip::tabFont(const TabBarLook &look, bool selected) const
{
    return ui::font(ui::TextStyle{m_geometry.labelPx, selected ? look.selectedWeight : look.idleWeight,
                                  selected ? look.selectedLetterSpacing : 0});
}

void TabStrip::paintTabContent(QPainter &p, const QRectF &box, int index, const QFont &font, const QColor &color, bool centred) const
{
    const TabBarItem &item = m_items.at(index);
    const QFontMetricsF fm(font);
    const qreal iconW = item.glyph ? m_geometry.iconPx + m_geometry.iconGap : 0;
    // The icon and its gap are taken off first: a box 60 wide with an 18 icon and a gap of 6
    // leaves 36 for the label, which is elided to fit. A box narrower than the icon leaves 0, not
    // a negative width.
    const qreal room = std::max<qreal>(0, box.width() - iconW);
    const QString label = fm.elidedText(item.label, Qt::ElideRight, room);
    const qreal textW = fm.horizontalAdvance(label);
    // Icon and label are centred as one block: 24 of icon and gap plus 56 of text around a centre
    // of 100 starts at 60.
    const qreal x = centred ? box.center().x() - (iconW + textW) / 2 : box.left();
    if (item.glyph)
        ui::IconGlyph{item.glyph, m_geometry.iconPx, color}.paint(
            p, QRectF(x, box.center().y() - m_geometry.iconPx / 2, m_geometry.iconPx, m_geometry.iconPx));
    p.setFont(font);
    p.setPen(color);
    p.drawText(QRectF(x + iconW, box.top(), textW + 1, box.height()), Qt::AlignLeft | Qt::AlignVCenter, label);
}

void TabStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The look is asked for again at each paint, so a changed theme needs only an update().
    const TabBarLook look = m_look ? m_look() : TabBarLook{};
    if (look.background.isValid())
        p.fillRect(rect(), look.background);
    if (look.divider.isValid())
        p.fillRect(QRect(0, height() - ui::space::Hairline, width(), ui::space::Hairline), look.divider);
    paintTabs(p, look);
}

MobileTabBar::MobileTabBar(ui::TabSelection *selection, QList<TabBarItem> items, TabBarGeometry geometry, LookFn look, int height,
                           QWidget *parent)
    : TabStrip(selection, std::move(items), geometry, std::move(look), parent), m_height(height)
{
}

void MobileTabBar::relayout()
{
    m_rects.clear();
    const int n = int(items().size());
    for (int i = 0; i < n; ++i) {
        // Multiplying before dividing spreads the rounding: width 100 over 3 tabs gives edges 0,
        // 33, 66 and 100, so the tabs touch without gaps and the last one ends at the full width.
        const int left = width() * i / n;
        const int right = width() * (i + 1) / n;
        m_rects.append(QRect(left, 0, right - left, height()));
    }
    update();
}

QRectF MobileTabBar::indicatorRect() const
{
    if (m_rects.isEmpty() || !selection())
        return {};
    const qreal tabW = qreal(width()) / m_rects.size();
    // The animation value is a fractional tab index: at 0.5, with tabs 100 wide and an inset of
    // 10, the bar starts at 60 and is 80 wide, halfway between the first two tabs.
    const qreal x = selection()->animationValue() * tabW + m_geometry.indicatorInset;
    return {x, height() - ui::space::Hairline - m_geometry.indicatorHeight,
            std::max<qreal>(0, tabW - 2 * m_geometry.indicatorInset), m_geometry.indicatorHeight};
}

void MobileTabBar::paintTabs(QPainter &p, const TabBarLook &look)
{
    const int current = selection() ? selection()->index() : 0;
    for (int i = 0; i < m_rects.size(); ++i) {
        // Ink and weight follow the selection's index and switch in one step, while the bar below
        // slides with the animation value.
        const bool on = i == current;
        paintTabContent(p, QRectF(m_rects.at(i)).adjusted(ui::space::Px8, 0, -ui::space::Px8, 0), i, tabFont(look, on),
                        on ? look.selectedInk : look.idleInk, true);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(look.indicator);
    const QRectF bar = indicatorRect();
    p.drawRoundedRect(bar, m_geometry.indicatorHeight / 2, m_geometry.indicatorHeight / 2);
}

SegmentedTabs::SegmentedTabs(ui::TabSelection *selection, QList<TabBarItem> items, TabBarGeometry geometry, LookFn look,
                             int height, QWidget *parent)
    : TabStrip(selection, std::move(items), geometry, std::move(look), parent), m_height(height)
{
    const int current = selection ? selection->index() : 0;
    // The member accessor is needed because the parameter of the same name has already been moved
    // from. Each fade starts at its final value, so the first paint shows the current segment
    // fully selected.
    for (int i = 0; i < this->items().size(); ++i)
        m_looks.push_back(std::make_unique<ui::ValueAnimation>(i == current ? 1.0 : 0.0));
}

double SegmentedTabs::selectedAmount(int index) const
{
    return index >= 0 && index < int(m_looks.size()) ? m_looks[size_t(index)]->value() : 0;
}

QRect SegmentedTabs::groupRect() const
{
    if (m_rects.isEmpty())
        return {};
    const int pad = m_geometry.groupPad;
    // Spans the first to the last segment, which relies on relayout() placing them left to right
    // in one row.
    return QRect(m_rects.first().topLeft(), m_rects.last().bottomRight()).adjusted(-pad, -pad, pad, pad);
}

void SegmentedTabs::relayout()
{
    m_rects.clear();
    const int content = std::min(width(), m_geometry.maxWidth);
    // The group padding is added here so that groupRect(), which takes it off again, starts at the
    // edge padding. For example, width 1000 with a maximum of 800, centred, an edge padding of 16
    // and a group padding of 4 puts the first segment at 120 and the group at 116.
    int x = (m_geometry.centred ? (width() - content) / 2 : 0) + m_geometry.edgePad + m_geometry.groupPad;
    const int top = (height() - m_geometry.segmentHeight) / 2;
    for (const TabBarItem &item : items()) {
        // Measured in the boldest weight, so a segment keeps its width as its look changes.
        const QFont bold = ui::font(ui::TextStyle{m_geometry.labelPx, ui::FontWeight::Bold, 0});
        const qreal textW = QFontMetricsF(bold).horizontalAdvance(item.label);
        const qreal iconW = item.glyph ? m_geometry.iconPx + m_geometry.iconGap : 0;
        // Rounded up so the label keeps its full measured width: 2 * 12 + 24 + 50.3 = 98.3 becomes
        // 99.
        const int w = int(std::ceil(m_geometry.segmentPadH * 2 + iconW + textW));
        m_rects.append(QRect(x, top, w, m_geometry.segmentHeight));
        x += w + m_geometry.segmentGap;
    }
    update();
}

void SegmentedTabs::selectionChanged()
{
    const int current = selection() ? selection()->index() : 0;
    // Each segment gets a target, so the one left behind fades to 0 while the new one fades to 1.
    for (size_t i = 0; i < m_looks.size(); ++i)
        m_looks[i]->animateTo([this] { update(); }, int(i) == current ? 1.0 : 0.0, kLook);
    update();
}

void SegmentedTabs::paintTabs(QPainter &p, const TabBarLook &look)
{
    const int current = selection() ? selection()->index() : 0;
    if (look.groupFill.isValid() && !m_rects.isEmpty()) {
        const QRectF group(groupRect());
        p.setPen(Qt::NoPen);
        p.setBrush(look.groupFill);
        p.drawRoundedRect(group, group.height() / 2, group.height() / 2);
    }
    for (int i = 0; i < m_rects.size(); ++i) {
        const double t = selectedAmount(i);
        // The half-pixel inset moves the outline off the pixel edges, where antialiasing would
        // smear a hairline over two rows.
        const QRectF box = QRectF(m_rects.at(i)).adjusted(0.5, 0.5, -0.5, -0.5);
        // A negative radius asks for fully round ends, half the height of the inset box.
        const qreal rad = m_geometry.segmentRadius < 0 ? box.height() / 2 : m_geometry.segmentRadius;
        QColor fill = look.selectedFill;
        // The fade scales the look's own alpha: a fill at 0.5 is drawn at 0.25 halfway through,
        // and not at all when t is 0.
        fill.setAlphaF(float(fill.alphaF() * t));
        QColor border = look.selectedBorder;
        if (border.isValid())
            border.setAlphaF(float(border.alphaF() * t));
        p.setPen(border.isValid() ? QPen(border, ui::space::Hairline) : QPen(Qt::NoPen));
        p.setBrush(fill);
        p.drawRoundedRect(box, rad, rad);
        // The extra 1 on the right gives back the width lost to the half-pixel insets. A segment
        // 99 wide has a box of 98; less 12 and 11 that leaves 75, and after 24 of icon there is 51
        // for a label of 50.3, so it isn't elided.
        paintTabContent(p, box.adjusted(m_geometry.segmentPadH, 0, -m_geometry.segmentPadH + 1, 0), i, tabFont(look, i == current),
                        ui::blend(look.idleInk, look.selectedInk, t), false);
    }
}

} // namespace kelvra

#include "moc_segmented_tab_bar.cpp"
