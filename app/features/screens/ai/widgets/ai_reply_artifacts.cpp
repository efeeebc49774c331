/*
 * Builds what accompanies an assistant's reply: a scrolling row of insight cards and, below it,
 * chips that lead to suggested screens. AiArtifacts is the entry point; it filters the routes
 * first, then creates only the strips that have content. A route is checked twice, once by that
 * filter and again when its chip is pressed, against the table of the router that will take it.
 * The cards only display their data, while a chip navigates by itself without reporting back to
 * its parent.
 */
#include "features/screens/ai/widgets/ai_reply_artifacts.h"

#include "core/router/app_router.h"
#include "features/screens/ai/models/ai_app_route.h"
#include "features/screens/ai/widgets/ai_chat_icons.h"
#include "platform/router/router.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/bouncing_scroll.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/horizontal_scroll_row.h"
#include "platform/ui/tokens.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kArtifactGap = ui::space::Px8;
constexpr qreal kInsightRadius = ui::radius::Card;
constexpr int kInsightPad = ui::space::Px12;
constexpr qreal kInsightValuePx = 18;
constexpr qreal kInsightSmallPx = 11;
constexpr double kInsightBorder = 0.28;
constexpr qreal kRouteLabelPx = 12;
constexpr qreal kRouteArrowPx = 12;
constexpr int kRoutePadH = ui::space::Px12;
constexpr int kRoutePadV = ui::space::Px6;
constexpr int kRouteArrowGap = ui::space::Px6;

QFont routeLabelFont()
{
    return ui::font(ui::TextStyle{kRouteLabelPx, ui::FontWeight::SemiBold});
}
} // namespace

// The match is exact and case-sensitive: "gold" gives the gold colour, while "Gold", an empty
// string or an unknown name falls through to the default accent.
QColor aiInsightAccent(const QString &accent)
{
    if (accent == QLatin1String("gold"))
        return ui::color::Gold;
    if (accent == QLatin1String("blue"))
        return ui::color::Info;
    if (accent == QLatin1String("green"))
        return ui::color::Success;
    return ui::color::Accent;
}

// Keeps the incoming order and any duplicates. No router is at hand here, so the check uses the
// path alone; the chip repeats it with the router's table when pressed.
QList<AiSuggestedRoute> aiFollowableRoutes(const QList<AiSuggestedRoute> &routes)
{
    QList<AiSuggestedRoute> kept;
    for (const AiSuggestedRoute &route : routes) {
        if (isFollowableAiRoute(route.route))
            kept << route;
    }
    return kept;
}

// The accent is read from m_card because the parameter has already been moved from. Members
// initialize in declaration order, so m_card must stay declared before m_accent.
AiInsightCardView::AiInsightCardView(AiInsightCard card, QWidget *parent)
    : QWidget(parent), m_card(std::move(card)), m_accent(aiInsightAccent(m_card.accent))
{
    setFixedSize(kWidth, kHeight);
    ui::setAccessibleRole(this, QAccessible::StaticText);
    setAccessibleName(m_card.title);
    // Value and subtitle are joined for screen readers, so "72%" with "esta semana" is read as
    // "72%, esta semana". A missing or empty subtitle leaves no dangling comma.
    QString description = m_card.value;
    if (m_card.subtitle && !m_card.subtitle->isEmpty())
        description += QStringLiteral(", ") + *m_card.subtitle;
    setAccessibleDescription(description);
}

void AiInsightCardView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the thin border sharp and inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(ui::withAlpha(m_accent, kInsightBorder), ui::space::Hairline));
    p.setBrush(QColor(ui::color::Surface));
    p.drawRoundedRect(box, kInsightRadius, kInsightRadius);

    const qreal w = width() - 2 * kInsightPad;
    const QFont small = ui::font(ui::TextStyle{kInsightSmallPx, ui::FontWeight::Medium});
    const QFont value = ui::font(ui::TextStyle{kInsightValuePx, ui::FontWeight::Bold});
    const QFontMetricsF sm(small);
    const QFontMetricsF vm(value);
    qreal y = kInsightPad;
    p.setFont(small);
    p.setPen(ui::color::TextMuted);
    p.drawText(QRectF(kInsightPad, y, w, sm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               sm.elidedText(m_card.title, Qt::ElideRight, w));
    y += sm.height() + ui::space::Px6;
    const bool hasSubtitle = m_card.subtitle && !m_card.subtitle->isEmpty();
    // The value and the optional subtitle are centred as one block in the space left under the
    // title. With 50 of room and a block 38 high, the block starts 6 lower. If the block is taller
    // than the room, the clamp pins it under the title instead of letting it move up over it.
    const qreal block = vm.height() + (hasSubtitle ? ui::space::Px4 + sm.height() : 0);
    const qreal room = height() - kInsightPad - y;
    qreal top = y + std::max<qreal>(0, (room - block) / 2);
    p.setFont(value);
    p.setPen(m_accent);
    p.drawText(QRectF(kInsightPad, top, w, vm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               vm.elidedText(m_card.value, Qt::ElideRight, w));
    // Uses the same condition as the block height above; if the two differed, the value would sit
    // off centre.
    if (hasSubtitle) {
        top += vm.height() + ui::space::Px4;
        p.setFont(small);
        p.setPen(ui::color::TextBody);
        p.drawText(QRectF(kInsightPad, top, w, sm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   sm.elidedText(*m_card.subtitle, Qt::ElideRight, w));
    }
}

AiInsightCardRow::AiInsightCardRow(const QList<AiInsightCard> &cards, QWidget *parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Destaques"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *row = new ui::HorizontalScrollRow(this);
    ui::enableBouncingScroll(row);
    // The gap belongs to the card before it, so the last card gets 0 and the row does not scroll
    // into blank space: three cards get 8, 8 and 0 when the gap is 8.
    for (int i = 0; i < cards.size(); ++i)
        row->addItem(new AiInsightCardView(cards[i]), i + 1 < cards.size() ? kArtifactGap : 0);
    row->setFixedHeight(AiInsightCardView::kHeight);
    column->addWidget(row);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// The search is recursive, which matters because the cards are handed to the scroll row and are
// not direct children of this widget.
QList<AiInsightCardView *> AiInsightCardRow::cards() const
{
    return findChildren<AiInsightCardView *>();
}

AiRouteChip::AiRouteChip(AiSuggestedRoute route, QWidget *parent) : ui::Pressable(parent), m_route(std::move(route))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::Link);
    setAccessibleName(m_route.label);
    onPressed = [this] {
        // A local copy, so the path passed to go() does not depend on this chip should navigation
        // tear down the screen that holds it.
        const QString path = m_route.route;
        // The router nearest to this widget comes first and the app-wide one is only a fallback,
        // asked for after checking that it exists. With neither, a press does nothing.
        Router *router = Router::of(this);
        if (!router && appRouterExists())
            router = &appRouter();
        // Checked against the routes this router really has, so a path that passed the earlier
        // filter but is not in the table is ignored.
        if (router && isFollowableAiRoute(path, router->table()))
            router->go(path);
    };
}

QSize AiRouteChip::sizeHint() const
{
    const QFontMetricsF fm(routeLabelFont());
    return {int(std::ceil(fm.horizontalAdvance(m_route.label))) + 2 * kRoutePadH + kRouteArrowGap + int(kRouteArrowPx),
            int(std::ceil(fm.height())) + 2 * kRoutePadV};
}

void AiRouteChip::hoveredChanged()
{
    m_hover.animateTo([this] { update(); }, isHovered() ? 1 : 0, ui::duration::Hover);
}

void AiRouteChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Drives outline and fill together: halfway through the hover, the outline's alpha is 0.36 and
    // the fill's is 0.16.
    const double t = m_hover.value();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor(ui::color::Accent.withAlpha(ui::lerp(0.22, 0.5, t))), ui::space::Hairline));
    p.setBrush(QColor(ui::color::Accent.withAlpha(ui::lerp(0.10, 0.22, t))));
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const QFont f = routeLabelFont();
    const qreal textW = QFontMetricsF(f).horizontalAdvance(m_route.label);
    p.setFont(f);
    p.setPen(ui::color::TextPrimary);
    p.drawText(QRectF(kRoutePadH, 0, textW + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, m_route.label);
    ui::IconGlyph::of(ai_icon::Arrow, kRouteArrowPx, ui::color::Accent)
        .paint(p, QRectF(kRoutePadH + textW + kRouteArrowGap, (height() - kRouteArrowPx) / 2, kRouteArrowPx, kRouteArrowPx));
}

// Makes a chip for each route it is given without filtering, so callers should pass the result of
// aiFollowableRoutes().
AiRouteChips::AiRouteChips(const QList<AiSuggestedRoute> &routes, QWidget *parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Caminhos sugeridos"));
    auto *flow = new ui::FlowLayout(kArtifactGap, this);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const AiSuggestedRoute &route : routes)
        flow->addWidget(new AiRouteChip(route, this));
}

QList<AiRouteChip *> AiRouteChips::chips() const
{
    return findChildren<AiRouteChip *>();
}

AiArtifacts::AiArtifacts(const QList<AiInsightCard> &cards, const QList<AiSuggestedRoute> &routes, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Filtering has to precede the emptiness checks: if no suggested route can be followed,
    // neither the chip strip nor the gap above it is created.
    const QList<AiSuggestedRoute> followable = aiFollowableRoutes(routes);
    if (!cards.isEmpty()) {
        m_cards = new AiInsightCardRow(cards, this);
        column->addWidget(m_cards);
    }
    // The column's own spacing is 0, so this gap appears only between two strips that both exist.
    if (!cards.isEmpty() && !followable.isEmpty())
        column->addSpacing(kArtifactGap);
    if (!followable.isEmpty()) {
        m_routes = new AiRouteChips(followable, this);
        column->addWidget(m_routes);
    }
}

} // namespace kelvra

#include "moc_ai_reply_artifacts.cpp"
