/*
 * Builds and runs the card of one ongoing simulation. The constructor picks the state once, builds
 * the face from it, then wraps the face in a tappable (desktop) or adopts it directly (compact).
 * One hover progress from 0 to 1 drives the card's lift, the edge painted by the face and the
 * shadow painted by the tile. Card and button both lead to open(), where a flag holds off a second
 * opening until the first completes.
 */
#include "features/screens/simulations/widgets/home/sim_ongoing_tile.h"

#include "core/utils/responsive.h"
#include "features/screens/simulations/widgets/home/sim_home_actions.h"
#include "features/screens/simulations/widgets/home/sim_home_palette.h"
#include "features/screens/simulations/widgets/home/sim_kit_font.h"
#include "features/screens/simulations/widgets/home/sim_line_text.h"
#include "features/screens/simulations/widgets/home/sim_ongoing_parts.h"
#include "features/screens/simulations/widgets/home/sim_tag.h"
#include "features/screens/simulations/widgets/home/sim_tappable.h"
#include "features/screens/simulations/widgets/shared/room_style_badge.h"
#include "platform/async/async.h"
#include "platform/ui/shadow_painter.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {

constexpr std::chrono::milliseconds kTileLook{180};
constexpr qreal kTileLift = 2;
constexpr qreal kTileBadgeCompact = 42;
constexpr qreal kTileBadge = 46;
constexpr qreal kOngoingTileTitle = 15;
constexpr qreal kTileMeta = 12;
constexpr double kTileWash = 0.09;
constexpr double kTileWashEnd = 0.6;
constexpr double kTileEdge = 0.30;
constexpr double kTileEdgeHovered = 0.60;
constexpr double kTileShadow = 0.16;

// The size hints and placeCard() round the lift through this same function; if they differed, the
// slack and the card's height would not add up.
int tilePx(qreal v)
{
    return int(std::lround(v));
}

// The card's face: the state's wash over the panel surface and its edge, stronger and
// shadowed as the hover comes in.
class OngoingCardFace : public QWidget {
public:
    // The face borrows the hover animation and reads it at each paint, so the animation's owner
    // must outlive that painting.
    OngoingCardFace(QColor color, const ui::ValueAnimation *hover, QWidget *parent)
        : QWidget(parent), m_color(std::move(color)), m_hover(hover)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double h = m_hover->value();
        // Moving in by half the line's width keeps the edge's stroke inside the widget, which
        // would otherwise clip it.
        const qreal half = ui::space::Hairline / 2.0;
        const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
        QLinearGradient wash(box.topLeft(), box.topRight());
        // The wash starts at the left and is gone at 60 % of the width: a 300 px box shows the
        // plain surface from 180 px on.
        wash.setColorAt(0, ui::blend(simhome::PanelSurface.color(), m_color, kTileWash));
        wash.setColorAt(kTileWashEnd, simhome::PanelSurface.color());
        wash.setColorAt(1, simhome::PanelSurface.color());
        p.setBrush(wash);
        // The edge's opacity follows the hover: 0.30 at rest, 0.45 halfway, 0.60 when fully
        // hovered.
        p.setPen(QPen(ui::withAlpha(m_color, ui::lerp(kTileEdge, kTileEdgeHovered, h)), ui::space::Hairline));
        p.drawRoundedRect(box, ui::radius::Dialog, ui::radius::Dialog);
    }

private:
    QColor m_color;
    const ui::ValueAnimation *m_hover;
};

} // namespace

// m_state is worked out from m_item, so m_item must stay declared before it. It points at a
// constant row and is not owned.
SimOngoingTile::SimOngoingTile(const Responsive &r, SimulationListItem item, bool compact, QWidget *parent)
    : QWidget(parent), m_item(std::move(item)), m_state(&OngoingState::of(m_item)), m_compact(compact), m_lift(compact ? 0 : r.space(kTileLift))
{
    setAccessibleName(m_item.displayTitle());
    // The face comes back without a parent; each branch below gives it a place, and m_card is from
    // then on the widget to measure and move.
    QWidget *face = buildCard(r);
    if (compact) {
        m_card = face;
        face->setParent(this);
    } else {
        m_tap = new SimTappable(face, [this] { open(); }, this);
        m_card = m_tap;
        m_tap->setAccessibleName(m_item.displayTitle());
        // Each step moves the card and repaints shadow and edge, since all three read m_hover.
        connect(m_tap, &SimTappable::hoveredChanged, this, [this](bool hovered) {
            m_hover.animateTo([this] {
                placeCard();
                update();
                m_card->update();
            }, hovered ? 1 : 0, kTileLook);
        });
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QWidget *SimOngoingTile::buildCard(const Responsive &r)
{
    const QColor color = m_state->color.color();
    auto *face = new OngoingCardFace(color, &m_hover, nullptr);
    auto *column = new QVBoxLayout(face);
    const int pad = tilePx(r.space(ui::space::PaddingCard));
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(tilePx(r.space(ui::space::Gap)));

    auto *top = new QHBoxLayout;
    top->setSpacing(tilePx(r.space(ui::space::Gap)));
    const int badge = tilePx(r.space(m_compact ? kTileBadgeCompact : kTileBadge));
    top->addWidget(new RoomStyleBadge(m_item.color, m_item.icon, m_item.mode, badge, face), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(tilePx(r.space(ui::space::GapText)));
    m_tag = new SimTag(r, QString::fromUtf8(m_state->label), color, std::nullopt, m_state->live, face);
    texts->addWidget(m_tag, 0, Qt::AlignLeft);
    texts->addWidget(new SimLineText(m_item.displayTitle(), simKitFont(r, kOngoingTileTitle, ui::FontWeight::Bold), Qt::white, face));
    texts->addWidget(new SimLineText(simOngoingMeta(m_item), simKitFont(r, kTileMeta, ui::FontWeight::Regular), simhome::TextSecondary, face));
    top->addLayout(texts, 1);
    m_cta = new OngoingCtaButton(r, QString::fromUtf8(m_state->cta), m_state->icon, color, [this] { open(); }, m_compact, face);
    // On the desktop the button ends the top row; a compact tile adds it last, below the bar or
    // room line, where the column gives it the full width.
    if (!m_compact)
        top->addWidget(m_cta, 0, Qt::AlignVCenter);
    column->addLayout(top);

    // A started room without an answer count, or without questions, falls through to the room line
    // if it has a code.
    if (m_item.isStartedRoom() && m_item.myAnswered && m_item.totalQuestions > 0)
        column->addWidget(new OngoingAnsweredBar(r, *m_item.myAnswered, m_item.totalQuestions, color, face));
    else if (m_item.roomCode)
        column->addWidget(new OngoingRoomLine(r, m_item, face));
    if (m_compact)
        column->addWidget(m_cta);
    return face;
}

bool SimOngoingTile::isHovered() const
{
    return m_tap && m_tap->isHovered();
}

void SimOngoingTile::open()
{
    if (m_opening)
        return;
    m_opening = true;
    m_cta->setBusy(true);
    const QPointer<SimOngoingTile> self(this);
    // The lambda captures nothing: tile and item are parameters, which the coroutine keeps in its
    // own frame. Captures would die with the lambda object while the opening is still suspended.
    fireAndForget(
        [](QPointer<SimOngoingTile> tile, SimulationListItem item) -> QCoro::Task<> {
            co_await SimHomeActions::open(tile, std::move(item));
            // The tile may be deleted during the wait; the guarded pointer is then null and there
            // is no flag or button left to reset.
            if (!tile)
                co_return;
            tile->m_opening = false;
            tile->m_cta->setBusy(false);
        }(self, m_item),
        "ongoing tile open");
}

// The slack for the lift is part of the tile's height: a 100 px card with a lift of 2 px asks for
// 102 px.
QSize SimOngoingTile::sizeHint() const
{
    const QSize card = m_card->sizeHint();
    return {card.width(), card.height() + tilePx(m_lift)};
}

QSize SimOngoingTile::minimumSizeHint() const
{
    const QSize card = m_card->minimumSizeHint();
    return {card.width(), card.height() + tilePx(m_lift)};
}

int SimOngoingTile::heightForWidth(int width) const
{
    const int card = m_card->hasHeightForWidth() ? m_card->heightForWidth(width) : m_card->sizeHint().height();
    return card + tilePx(m_lift);
}

// The tile has no layout of its own, so the card must be placed by hand at each new size.
void SimOngoingTile::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCard();
}

// With a lift of 2 px the card's top is at 2 at rest, 1 halfway and 0 when fully hovered. Its
// height does not depend on the hover, so the content is not laid out again.
void SimOngoingTile::placeCard()
{
    // The card rests at the bottom and rises into the slack above it while hovered.
    const int lift = tilePx(m_lift * m_hover.value());
    m_card->setGeometry(0, tilePx(m_lift) - lift, width(), height() - tilePx(m_lift));
}

// A parent paints before its children, so the shadow lies beneath the card. Its opacity grows with
// the hover up to 0.16.
void SimOngoingTile::paintEvent(QPaintEvent *)
{
    const double h = m_hover.value();
    if (h <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(m_card->geometry());
    const ui::ShadowSpec shadow{ui::Rgba{ui::withAlpha(m_state->color.color(), kTileShadow * h).rgba()}, 0, 4, 14};
    ui::paintShadow(p, card, ui::radius::Dialog, shadow);
}

} // namespace kelvra

#include "moc_sim_ongoing_tile.cpp"
