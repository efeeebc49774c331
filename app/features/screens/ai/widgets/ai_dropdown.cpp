/*
 * Builds, places and animates a small menu next to an anchor widget. show measures the anchor in
 * the overlay layer's coordinates, lets the builder fill an AiDropdownMenu, wraps that in a
 * surface that draws card and shadow, and waits for the route's result. The route sizes and
 * positions the surface in layoutContent and animates it through one progress value, which
 * playEnter raises to 1 and playExit lowers to 0. The surface is larger than the visible card by
 * the shadow margins, so geometry code has to convert between the two.
 */
#include "features/screens/ai/widgets/ai_dropdown.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/overlay_layer.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/tokens.h"
#include "platform/ui/transition_effect.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kDropdownCardRadius = ui::radius::Dialog;
constexpr ui::ShadowSpec kDropdownCardShadow{ui::color::Shadow.withAlpha(0.40), 0, 8, 24};
const QString kDropdownBarrierLabel = QStringLiteral("Fechar menu");

// The shadow's reach in whole pixels, so the card itself sits on the placement's pixels.
QMarginsF dropdownShadowMargins()
{
    const QMarginsF m = ui::shadowMargins(kDropdownCardShadow);
    return {std::ceil(m.left()), std::ceil(m.top()), std::ceil(m.right()), std::ceil(m.bottom())};
}

// The menu's card: the surface colour, a hairline border, a soft shadow around it (the
// widget is larger than the card by the shadow's reach) and the rows clipped to the
// card's corners.
class AiDropdownSurface : public QWidget {
public:
    // Takes the menu as its child, so the menu is deleted with the surface; m_menu is a plain
    // pointer that relies on this.
    AiDropdownSurface(AiDropdownMenu *menu, double width, QMarginsF shadow)
        : m_menu(menu), m_width(width), m_shadow(shadow)
    {
        menu->setParent(this);
        setAccessibleName(QStringLiteral("Menu"));
    }

    [[nodiscard]] QRectF card() const { return QRectF(rect()).marginsRemoved(m_shadow); }
    // The card's height for its rows, at most maxHeight.
    [[nodiscard]] int cardHeightFor(int maxHeight) const
    {
        // Rows are measured at the width they will get, the card less a hairline on each side; the
        // two hairlines are added back in the height before the cap is applied.
        const int inner = int(std::lround(m_width)) - 2 * ui::space::Hairline;
        const int rows = m_menu->hasHeightForWidth() ? m_menu->heightForWidth(inner) : m_menu->sizeHint().height();
        return std::min(rows + 2 * ui::space::Hairline, maxHeight);
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const QRect inner = card().toAlignedRect().adjusted(ui::space::Hairline, ui::space::Hairline, -ui::space::Hairline,
                                                            -ui::space::Hairline);
        m_menu->setGeometry(inner);
        QPainterPath path;
        // The path starts at 0, 0 because a mask is in the menu's own coordinates. Without the
        // mask, the square corners of the first and last row could paint over the card's rounded
        // border.
        path.addRoundedRect(QRectF(QPointF(0, 0), inner.size()), kDropdownCardRadius - 1, kDropdownCardRadius - 1);
        m_menu->setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = card();
        ui::paintShadow(p, box, kDropdownCardRadius, kDropdownCardShadow);
        p.setPen(QPen(QColor(ui::color::Hairline), ui::space::Hairline));
        p.setBrush(QColor(ui::color::Surface));
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kDropdownCardRadius, kDropdownCardRadius);
    }

private:
    AiDropdownMenu *m_menu;
    double m_width;
    QMarginsF m_shadow;
};
} // namespace

AiDropdownMenu::AiDropdownMenu(QWidget *parent) : QWidget(parent), m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    ui::setAccessibleRole(this, QAccessible::PopupMenu);
}

AiDropdownItem *AiDropdownMenu::addItem(AiDropdownItemSpec spec)
{
    auto *item = new AiDropdownItem(std::move(spec), this);
    m_column->addWidget(item);
    return item;
}

void AiDropdownMenu::addDivider()
{
    m_column->addWidget(new AiDropdownDivider(this));
}

void AiDropdownMenu::addWidget(QWidget *row)
{
    m_column->addWidget(row);
}

void AiDropdownMenu::pop(const QVariant &value)
{
    if (ui::ModalRoute *route = ui::ModalRoute::of(this))
        route->close(value);
}

QList<AiDropdownItem *> AiDropdownMenu::items() const
{
    return findChildren<AiDropdownItem *>(QString(), Qt::FindDirectChildrenOnly);
}

QCoro::Task<QVariant> AiDropdown::show(QWidget *anchor, Builder builder, AiDropdownSide side, AiDropdownOptions options)
{
    // An anchor that can't be placed against ends the call with an empty value before the builder
    // runs, so no menu is created.
    if (!anchor || anchor->width() <= 0 || anchor->height() <= 0 || !anchor->isVisible())
        co_return QVariant();
    ui::OverlayLayer *layer = ui::OverlayLayer::of(anchor);
    if (!layer)
        co_return QVariant();
    // Going through global coordinates works however deeply the anchor is nested in the window.
    const AiDropdownLayout layout{.anchor = QRectF(layer->mapFromGlobal(anchor->mapToGlobal(QPoint(0, 0))), anchor->size()),
                                  .side = side,
                                  .width = options.width,
                                  .alignment = options.anchorAlignment};
    auto *menu = new AiDropdownMenu;
    if (builder)
        builder(*menu);
    auto *surface = new AiDropdownSurface(menu, options.width, dropdownShadowMargins());
    auto *route = new AiDropdownRoute(anchor, surface, layout);
    route->open();
    co_return co_await route->result();
}

AiDropdownRoute::AiDropdownRoute(QWidget *anchor, QWidget *surface, AiDropdownLayout layout)
    : ui::ModalRoute(anchor, surface, QColor(Qt::transparent), true, kDropdownBarrierLabel), m_layout(layout),
      m_shadow(dropdownShadowMargins())
{
}

void AiDropdownRoute::open()
{
    present(ui::Animated::Yes);
}

QRect AiDropdownRoute::cardGeometry() const
{
    if (!content())
        return {};
    return QRectF(content()->geometry()).marginsRemoved(m_shadow).toAlignedRect();
}

QPointF AiDropdownRoute::scaleOrigin() const
{
    const QWidget *c = content();
    if (!c || c->height() <= 0)
        return {0.5, m_layout.side == AiDropdownSide::above ? 1.0 : 0.0};
    const double h = c->height();
    const double cardTop = m_shadow.top();
    const double cardBottom = h - m_shadow.bottom();
    // Turns the card's bottom edge for a menu above, or its top edge otherwise, into a fraction of
    // the surface height: with height 300 and shadow margins of 20 above and 40 below, that is
    // 260/300, about 0.87, or 20/300, about 0.07.
    return {0.5, (m_layout.side == AiDropdownSide::above ? cardBottom : cardTop) / h};
}

void AiDropdownRoute::layoutContent()
{
    // The cast is unchecked, so the widget given to the constructor must be an AiDropdownSurface,
    // although the parameter is a plain QWidget.
    auto *surface = static_cast<AiDropdownSurface *>(content());
    if (!surface)
        return;
    const QSizeF area = size();
    const int maxHeight = int(std::floor(m_layout.maxHeight(area.height())));
    const QSizeF card(m_layout.width, surface->cardHeightFor(maxHeight));
    const QPointF exact = m_layout.position(area, card);
    // Rounding here and whole-pixel shadow margins keep the card on the pixel grid: 100.4 becomes
    // 100, and a left margin of 24 puts the surface at 76 with the card still at 100.
    const QPointF at(std::round(exact.x()), std::round(exact.y()));
    const QRectF outer = QRectF(at, card).marginsAdded(m_shadow);
    surface->setGeometry(outer.toAlignedRect());
}

void AiDropdownRoute::applyTransition()
{
    const double v = m_progress.value();
    // At progress 0.5 the scale is 0.98, halfway between kScaleFrom and 1.
    if (m_effect)
        m_effect->setState(v, {}, ui::lerp(AiDropdown::kScaleFrom, 1, v), scaleOrigin());
}

void AiDropdownRoute::playEnter(ui::Animated animated)
{
    QWidget *c = content();
    if (c && !c->graphicsEffect()) {
        m_effect = new ui::TransitionEffect(c);
        c->setGraphicsEffect(m_effect);
    }
    setBarrierLevel(1);
    m_progress.start([this] { applyTransition(); }, 0, 1, AiDropdown::kOpenDuration,
                     {.easing = QEasingCurve::OutCubic,
                      .animated = animated,
                      .onFinished = [this] {
                          // Setting a null effect makes Qt delete the current one, so this runs
                          // only while the widget still carries the effect made here. Clearing
                          // m_effect lets playExit attach a new one.
                          if (QWidget *w = content(); w && m_effect && w->graphicsEffect() == m_effect)
                              w->setGraphicsEffect(nullptr);
                          m_effect = nullptr;
                      }});
}

void AiDropdownRoute::playExit(ui::Animated animated)
{
    QWidget *c = content();
    // When the menu closes during its entrance, m_effect is still set and is used again; after a
    // finished entrance a new one is attached.
    if (c && !m_effect) {
        m_effect = new ui::TransitionEffect(c);
        c->setGraphicsEffect(m_effect);
    }
    m_progress.animateTo([this] { applyTransition(); }, 0, AiDropdown::kCloseDuration,
                         {.easing = QEasingCurve::InCubic, .animated = animated, .onFinished = [this] { exitDone(); }});
}

} // namespace kelvra

#include "moc_ai_dropdown.cpp"
