/*
 * Lays items in a content widget inside a scroll area with hidden scroll bars, and overlays a
 * round button at each end to step through it. Adding, replacing or clearing items, or changing
 * the padding, ends in fitContent(), which resizes the content and fixes the row's height to it.
 * The horizontal scroll bar still holds the position and range; the wheel and the buttons set its
 * value, and each scroll, resize or range change leads to placeCues(), which shows the buttons
 * that have somewhere to go.
 */
#include "platform/ui/horizontal_scroll_row.h"

#include "platform/ui/icon_glyph.h"
#include "platform/ui/pressable.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace kelvra::ui {

namespace {

constexpr int kCueSide = 28;
constexpr int kCueInset = 4;
constexpr qreal kCueIcon = 16;
constexpr double kCueStep = 0.8; // of the row's width
constexpr char32_t kCueBackGlyph = 0xE06E; // chevron-left
constexpr char32_t kCueOnGlyph = 0xE06F;   // chevron-right

// A round raised button with a chevron.
class RowCue : public Pressable {
public:
    RowCue(char32_t glyph, QWidget *parent) : Pressable(parent), m_glyph(glyph)
    {
        setFixedSize(kCueSide, kCueSide);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(glyph == kCueOnGlyph ? QStringLiteral("Ver mais") : QStringLiteral("Voltar"));
        // Stays hidden until placeCues() finds something to scroll to.
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(color::Hairline.color(), space::Hairline));
        p.setBrush(isHovered() ? color::Hairline.color() : color::Surface.color());
        // The half-pixel inset puts the outline's centre line inside the widget, so its edge is
        // not cut off.
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        const QRectF icon((width() - kCueIcon) / 2, (height() - kCueIcon) / 2, kCueIcon, kCueIcon);
        IconGlyph{m_glyph, kCueIcon, color::TextPrimary.color()}.paint(p, icon);
    }

private:
    char32_t m_glyph;
};

} // namespace

HorizontalScrollRow::HorizontalScrollRow(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content keeps its own size instead of following the viewport; the excess over the
    // viewport is what scrolls.
    setWidgetResizable(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    m_layout = new QHBoxLayout(m_content);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The layout holds the content at its size hint, so the content grows and shrinks with its
    // items.
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    setWidget(m_content);
    m_content->setAutoFillBackground(false);  // setWidget turned it on; the row shows what is behind it
    // The buttons are children of the row, not of the content, so they stay at the ends while the
    // items move beneath them.
    m_back = new RowCue(kCueBackGlyph, this);
    m_on = new RowCue(kCueOnGlyph, this);
    const auto stepBy = [this](int sign) {
        // The scroll bar clamps the value to its range, so a step near an end simply stops there.
        // In a viewport 400 px wide one step is 320 px, which leaves some of the old items in
        // view.
        QScrollBar *bar = horizontalScrollBar();
        bar->setValue(bar->value() + sign * int(viewport()->width() * kCueStep));
    };
    m_back->onPressed = [stepBy] { stepBy(-1); };
    m_on->onPressed = [stepBy] { stepBy(1); };
    // Covers changes in how much there is to scroll; changes of position arrive through
    // scrollContentsBy().
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &HorizontalScrollRow::placeCues);
}

void HorizontalScrollRow::addItem(QWidget *item, int gapAfter)
{
    m_layout->addWidget(item, 0, Qt::AlignVCenter);
    item->show();  // a hidden item would count for nothing in the fitted size
    // The gap is a layout entry of its own without a widget, which is why items() and itemCount()
    // skip entries whose widget() is null.
    if (gapAfter > 0)
        m_layout->addSpacing(gapAfter);
    fitContent();
}

QList<QWidget *> HorizontalScrollRow::items() const
{
    QList<QWidget *> out;
    for (int i = 0; i < m_layout->count(); ++i) {
        if (QWidget *w = m_layout->itemAt(i)->widget())
            out << w;
    }
    return out;
}

bool HorizontalScrollRow::replaceItem(QWidget *item, QWidget *next)
{
    // On success the layout returns the entry it removed, which now belongs to the caller, as does
    // the old widget; both are deleted below. Null means the item was not found. The gap is a
    // separate entry, so it stays in place.
    QLayoutItem *old = item ? m_layout->replaceWidget(item, next) : nullptr;
    if (!old)
        return false;
    delete old;
    delete item;
    next->show();
    fitContent();
    return true;
}

void HorizontalScrollRow::clearItems()
{
    // takeAt() gives up ownership of the entry, and deleting an entry does not delete its widget,
    // so each is deleted. For a gap widget() is null, and deleting null does nothing.
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    fitContent();
}

void HorizontalScrollRow::setSidePadding(int padding)
{
    m_layout->setContentsMargins(padding, 0, padding, 0);
    fitContent();
}

void HorizontalScrollRow::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    placeCues();
}

void HorizontalScrollRow::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    placeCues();
}

void HorizontalScrollRow::placeCues()
{
    const QScrollBar *bar = horizontalScrollBar();
    // In a low row the button shrinks to fit: a height of 20 gives a side of 20 at y 0, while a
    // height of 60 gives 28 at y 16.
    const int side = std::min(kCueSide, height());
    const int y = (height() - side) / 2;
    m_back->setFixedSize(side, side);
    m_on->setFixedSize(side, side);
    m_back->move(kCueInset, y);
    m_on->move(width() - side - kCueInset, y);
    // When everything fits, minimum and maximum are equal and both buttons are hidden.
    m_back->setVisible(bar->value() > bar->minimum());
    m_on->setVisible(bar->value() < bar->maximum());
    m_back->raise();
    m_on->raise();
}

void HorizontalScrollRow::fitContent()
{
    m_content->adjustSize();
    // A fixed height, not only a new size hint: the enclosing layouts must see the change
    // even when the row was laid out empty.
    setFixedHeight(m_content->sizeHint().height());
}

int HorizontalScrollRow::itemCount() const
{
    int n = 0;
    for (int i = 0; i < m_layout->count(); ++i)
        n += m_layout->itemAt(i)->widget() ? 1 : 0;
    return n;
}

QSize HorizontalScrollRow::sizeHint() const
{
    return {m_content->sizeHint().width(), m_content->sizeHint().height()};
}

// A minimum width of zero lets the enclosing layout make the row narrower than its items, and the
// rest is reached by scrolling.
QSize HorizontalScrollRow::minimumSizeHint() const
{
    return {0, m_content->sizeHint().height()};
}

// Pixel deltas are used when the device supplies them. Otherwise the angle, given in eighths of a
// degree, is divided by 8, so a common wheel notch of 120 moves the row by 15 px.
void HorizontalScrollRow::wheelEvent(QWheelEvent *event)
{
    // A sideways turn (a trackpad's, or the wheel with Shift held) moves the row; a plain
    // wheel turn belongs to the page the row sits in, which scrolls on under the pointer.
    const QPoint delta = event->pixelDelta().isNull() ? event->angleDelta() / 8 : event->pixelDelta();
    const bool shifted = event->modifiers() & Qt::ShiftModifier;
    const int step = delta.x() != 0 ? delta.x() : (shifted ? delta.y() : 0);
    QScrollBar *bar = horizontalScrollBar();
    // Ignoring the event passes it on to the parent widget; this also happens when the row has
    // nothing to scroll.
    if (step == 0 || bar->maximum() == 0) {
        event->ignore();
        return;
    }
    // A positive delta points back towards the start, so it is subtracted from the scroll
    // position.
    bar->setValue(bar->value() - step);
    event->accept();
}

} // namespace kelvra::ui

#include "moc_horizontal_scroll_row.cpp"
