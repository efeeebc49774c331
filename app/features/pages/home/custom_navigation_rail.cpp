/*
 * Shows the navigation rail in one of two forms built from the same configuration: a wide column
 * of labelled tiles or a narrow capsule of round buttons. rebuild() deletes the whole form and
 * builds it anew, and runs when the items, the form or the AI permission change; a new selection,
 * user or streak only updates widgets that exist. Widgets belonging to one form are therefore
 * tested before use. Destinations report through onDestinationSelected, while the AI chat and the
 * configuration page are pushed as routes and leave the selection alone.
 */
#include "features/pages/home/custom_navigation_rail.h"

#include "core/app/app_paths.h"
#include "core/user/guardian/ai_access.h"
#include "core/user/age/age_notifier.h"
#include "core/user/guardian/guardian_status_service.h"
#include "core/user/streak/streak_notifier.h"
#include "core/user/streak/streak_service.h"
#include "core/router/home_routes.h"
#include "features/pages/home/streak_presentation.h"
#include "core/widgets/tap_target.h"
#include "features/pages/home/widgets/circle_button.h"
#include "features/pages/home/widgets/compact_destination_stack.h"
#include "features/pages/home/widgets/rail_tile.h"
#include "features/pages/home/widgets/rail_user_section.h"
#include "features/pages/home/widgets/streak_card.h"
#include "core/user/widgets/user_avatar_widget.h"
#include "platform/async/async.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/tinted_svg.h"
#include "platform/ui/tinted_svg_view.h"
#include "platform/ui/tokens.h"
#include "platform/ui/tooltip.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kAiGlyph = 0xE412;
const QString kMark = QStringLiteral("app_icons/icon_svg/icon.svg");
const QString kWordmark = QStringLiteral("app_icons/icon_svg/text_gold.svg");
const QColor kAiColor{0xFFB57FD4};

// Expanded form.
constexpr int kTopSpace = 24;
constexpr int kHeaderHeight = 40;
constexpr int kWordmarkHeight = 25;
constexpr int kWordmarkGap = 12;
// Half of this is added to the centred position: (40 - 25) / 2 + 5 / 2 puts the wordmark's top at
// 10 px.
constexpr qreal kWordmarkDrop = 5;
constexpr int kSideMargin = 14;
constexpr int kHeaderGap = 16;
constexpr int kAfterDivider = 4;
constexpr int kTileInset = 8;
// Works as a half gap: tiles lie 2 * 2 = 4 px apart, with 2 px above the first and below the last.
constexpr int kTileSpacing = 2;
constexpr int kCardInset = 10;
constexpr int kCardAbove = 8;
constexpr int kCardBelow = 4;
constexpr int kUserAbove = 4;
constexpr int kUserBelow = 16;

// Compact form.
constexpr int kCapsuleWidth = 64;
constexpr int kCapsuleMargin = 12;
constexpr int kCapsulePadding = 12;
constexpr qreal kCapsuleRadius = 32;
constexpr int kMarkHeight = 36;
constexpr int kMarkGap = 10;
constexpr int kAvatarGap = 6;
constexpr int kCompactAvatar = 38;
constexpr qreal kAvatarRing = 1.5;
constexpr QRgb kAvatarRingColor = 0xFFECC855; // gold

// A 1 px line with room above and below: the rail's divider (14 px side margins) and the
// capsule's short divider (24 px wide).
class RailDivider : public QWidget {
public:
    // A width of 0 leaves the width to the layout; a positive one fixes it.
    RailDivider(int sideMargin, int width, QWidget *parent) : QWidget(parent), m_side(sideMargin)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        setFixedHeight(ui::space::Px6 * 2 + ui::space::Hairline);
        if (width > 0)
            setFixedWidth(width);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(QRect(m_side, ui::space::Px6, width() - 2 * m_side, ui::space::Hairline), ui::color::Hairline.color());
    }

private:
    int m_side;
};

// The app mark and the gold wordmark.
class RailHeader : public QWidget {
public:
    explicit RailHeader(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        setFixedHeight(kHeaderHeight);
        setAccessibleName(QStringLiteral("Kelvra"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const qreal dpr = devicePixelRatioF();
        const QString mark = AppPaths::asset(kMark);
        const QSize markSize = ui::TintedSvg::sizeForHeight(mark, kHeaderHeight);
        const QPixmap markPix = ui::TintedSvg::pixmap(mark, markSize, {}, dpr);
        if (!markPix.isNull())
            p.drawPixmap(QPointF(kSideMargin, 0), markPix);
        const QString word = AppPaths::asset(kWordmark);
        const QSize wordSize = ui::TintedSvg::sizeForHeight(word, kWordmarkHeight);
        const QPixmap wordPix = ui::TintedSvg::pixmap(word, wordSize, {}, dpr);
        if (!wordPix.isNull()) {
            const qreal y = (kHeaderHeight - kWordmarkHeight) / 2.0 + kWordmarkDrop / 2;
            p.drawPixmap(QPointF(kSideMargin + markSize.width() + kWordmarkGap, y), wordPix);
        }
    }
};

// The compact rail's avatar: a tap target around the ringed avatar.
class AvatarTap : public TapTarget {
public:
    // The avatar becomes a child and lets mouse events through, so presses land on this target.
    // compactAvatar() and applyUser() reach the target as the avatar's parentWidget(), so no other
    // widget may be put between the two.
    AvatarTap(UserAvatarWidget *avatar, QWidget *parent) : TapTarget(parent)
    {
        setFixedSize(kCompactAvatar, kCompactAvatar);
        avatar->setParent(this);
        avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        ui::setAccessibleRole(this, QAccessible::Button);
    }
};

// The capsule of the compact rail, centred in a box at least as tall as the rail; the
// children are placed by hand from the tokens above.
class CompactCapsule : public QWidget {
public:
    explicit CompactCapsule(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_NoSystemBackground); }

    // Expects the mark first and the avatar last, since gapAfter() goes by position. The stack is
    // stored before the height is measured because itemHeight() treats it differently. The minimum
    // height keeps 12 px free above and below, and makes the surrounding scroll area scroll once
    // the rail is shorter than that.
    void setColumn(QList<QWidget *> column, CompactDestinationStack *stack)
    {
        m_column = std::move(column);
        m_stack = stack;
        setMinimumHeight(capsuleHeight() + 2 * kCapsuleMargin);
        relayout();
    }

protected:
    void resizeEvent(QResizeEvent *) override { relayout(); }

    /*
        ╭──── 64 ────╮   radius 32, 0xFF242424, 1 px 0xFF2E2E2E, shadow 40 % (0, 8, 24)
        │  mark 36   │   12 px inside above and below
        │  ◯ ● ◯ ◯   │   destinations, AI, divider, streak, avatar
        ╰────────────╯
    */
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        ui::paintShadow(p, m_capsule, kCapsuleRadius, ui::elevation::Level16);
        p.setPen(QPen(ui::color::Hairline.color(), ui::space::Hairline));
        p.setBrush(ui::color::Surface.color());
        // A 1 px pen is centred on its path, so moving the outline in by half a pixel keeps the
        // line inside the capsule; the radius shrinks by the same amount.
        p.drawRoundedRect(m_capsule.adjusted(0.5, 0.5, -0.5, -0.5), kCapsuleRadius - 0.5, kCapsuleRadius - 0.5);
    }

private:
    // The stack widget reaches beyond its slots by the glow margin, so only the slots count
    // towards the capsule's height.
    [[nodiscard]] int itemHeight(const QWidget *w) const
    {
        if (w == m_stack)
            return m_stack->slotsRect().height();
        return w->height();
    }
    [[nodiscard]] int capsuleHeight() const
    {
        int h = 2 * kCapsulePadding;
        for (const QWidget *w : m_column)
            h += itemHeight(w) + gapAfter(w);
        return h;
    }
    // 10 px follow the mark and 6 px stand before the last item; the rest get no gap. The column
    // runs mark, stack, AI if shown, divider, streak, avatar, so the 6 px lie between streak and
    // avatar.
    [[nodiscard]] int gapAfter(const QWidget *w) const
    {
        if (!m_column.isEmpty() && w == m_column.first())
            return kMarkGap;
        if (m_column.size() >= 2 && w == m_column.at(m_column.size() - 2))
            return kAvatarGap;
        return 0;
    }
    void relayout()
    {
        const int h = capsuleHeight();
        // A box of 800 px with a capsule of 400 px gives a top of 200. A box just 24 px taller
        // than the capsule gives 12, and the lower bound holds it there if the box is shorter
        // still.
        const qreal top = std::max<qreal>(kCapsuleMargin, (height() - h) / 2.0);
        m_capsule = QRectF((width() - kCapsuleWidth) / 2.0, top, kCapsuleWidth, h);
        int y = int(top) + kCapsulePadding;
        const int cx = width() / 2;
        for (QWidget *w : m_column) {
            if (w == m_stack) {
                // Moved up by the glow margin so that the first slot, not the edge of the glow,
                // starts at y. Lowering the stack lets the neighbouring items draw over its glow.
                m_stack->move(cx - m_stack->width() / 2, y - CompactDestinationStack::kGlowMargin);
                m_stack->lower();
            } else {
                w->move(cx - w->width() / 2, y);
            }
            y += itemHeight(w) + gapAfter(w);
        }
        // The capsule's outline is painted by this widget, so it needs a repaint when setColumn()
        // changes it without a resize.
        update();
    }

    QList<QWidget *> m_column;
    CompactDestinationStack *m_stack = nullptr;
    QRectF m_capsule;
};

// A scroll area that shows no bars and paints nothing of its own.
QScrollArea *bareScrollArea(QWidget *content, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content is stretched to the viewport but not below its minimum height. CompactCapsule
    // relies on this to centre itself in a tall rail and to scroll in a short one.
    area->setWidgetResizable(true);
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    // The area takes ownership of the content, which is why callers may create it without a
    // parent.
    area->setWidget(content);
    // setWidget turns the content's background on; the rail paints its own.
    content->setAutoFillBackground(false);
    return area;
}

QWidget *inset(QWidget *child, QMargins margins, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setAttribute(Qt::WA_NoSystemBackground);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(margins);
    layout->setSpacing(0);
    // Adding to the layout makes this box the child's parent, so the parentless tiles and cards
    // passed in are deleted with the form.
    layout->addWidget(child);
    return box;
}
} // namespace

CustomNavigationRail::CustomNavigationRail(Config config, QWidget *parent) : QWidget(parent), m_config(std::move(config))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    ui::setAccessibleRole(this, QAccessible::PageTabList);
    setAccessibleName(QStringLiteral("Navegação"));
    // Read before rebuild(), which decides by it whether to build the AI entry; refreshAiGate()
    // later compares against it.
    m_aiShown = AiAccess::allowed();
    connect(&AgeNotifier::instance(), &AgeNotifier::changed, this, &CustomNavigationRail::refreshAiGate);
    connect(&GuardianStatusService::instance(), &GuardianStatusService::changed, this,
            &CustomNavigationRail::refreshAiGate);
    connect(&StreakNotifier::instance(), &StreakNotifier::changed, this, &CustomNavigationRail::refreshStreak);
    rebuild();
    fireAndForget(ensureStreakLoaded(), "rail streak warm-up");
}

QSize CustomNavigationRail::sizeHint() const
{
    return {m_config.expanded ? kExpandedWidth : kCompactWidth, 600};
}

RailTile *CustomNavigationRail::aiTile() const
{
    return m_aiTile;
}

StreakCard *CustomNavigationRail::streakCard() const
{
    return m_streakCard;
}

RailUserSection *CustomNavigationRail::userSection() const
{
    return m_userSection;
}

CompactDestinationStack *CustomNavigationRail::destinationStack() const
{
    return m_stack;
}

CircleButton *CustomNavigationRail::aiButton() const
{
    return m_aiButton;
}

CircleButton *CustomNavigationRail::streakButton() const
{
    return m_streakButton;
}

QWidget *CustomNavigationRail::compactAvatar() const
{
    // Gives the tap target around the avatar, not the avatar itself.
    return m_compactAvatar ? m_compactAvatar->parentWidget() : nullptr;
}

QCoro::Task<> CustomNavigationRail::ensureStreakLoaded()
{
    if (StreakNotifier::instance().value())
        co_return;
    // The rail can be destroyed while the read is suspended, so a guarded pointer is checked
    // afterwards and a late result is dropped. Finding nothing stored leaves the notifier as it
    // is.
    const QPointer<CustomNavigationRail> self(this);
    const std::optional<StreakData> stored = co_await StreakService::instance().getStreakNoNetwork();
    if (stored && self)
        StreakNotifier::instance().setValue(stored);
}

void CustomNavigationRail::setItems(const QList<NavItemModel> &items)
{
    if (items == m_config.items)
        return;
    m_config.items = items;
    rebuild();
}

void CustomNavigationRail::setCurrentIndex(int index)
{
    if (index == m_config.currentIndex)
        return;
    m_config.currentIndex = index;
    // m_tiles runs parallel to the item list. It is empty in the compact form, where the stack
    // takes the index instead.
    for (int i = 0; i < m_tiles.size() && i < m_config.items.size(); ++i)
        m_tiles.at(i)->setSelected(m_config.items.at(i).index == index);
    if (m_stack)
        m_stack->setCurrentIndex(index);
}

void CustomNavigationRail::setExpanded(bool expanded)
{
    if (expanded == m_config.expanded)
        return;
    m_config.expanded = expanded;
    // sizeHint() depends on the form, so the parent layout has to be told that it changed.
    updateGeometry();
    rebuild();
}

void CustomNavigationRail::setUser(const RailUser &user)
{
    if (user == m_config.user)
        return;
    m_config.user = user;
    applyUser();
}

void CustomNavigationRail::applyUser()
{
    // Runs for a new user and near the end of each rebuild(), because the builders create the user
    // widgets without a user.
    const RailUser &u = m_config.user;
    if (m_userSection)
        m_userSection->setUser(u.userId, u.displayName, u.username);
    if (m_compactAvatar) {
        m_compactAvatar->setUser(u.userId, u.displayName);
        const QString tip = u.displayName + QStringLiteral(" · @") + u.username;
        QWidget *tap = m_compactAvatar->parentWidget();
        tap->setAccessibleName(tip);
        // A tooltip already on the target gets the new text, so a change of user does not attach a
        // second one.
        if (ui::Tooltip *t = ui::Tooltip::of(tap))
            t->setText(tip);
        else
            ui::Tooltip::attach(tap, tip, ui::TooltipPlacement::Above);
    }
}

void CustomNavigationRail::refreshAiGate()
{
    const bool allowed = AiAccess::allowed();
    // A notification may leave the permission as it was; rebuilding then would throw away the
    // form, and with it the scroll position, for nothing.
    if (allowed == m_aiShown)
        return;
    m_aiShown = allowed;
    rebuild();
}

void CustomNavigationRail::refreshStreak()
{
    // The button belongs to the compact form. In the expanded form a streak change ends here, and
    // the rail passes nothing on to the card.
    if (!m_streakButton)
        return;
    const StreakPresentation s = StreakPresentation::current();
    m_streakButton->setConfig({.label = QStringLiteral("Ofensiva: ") + s.subtitle, .picture = s.picture, .color = s.color,
                             .idleTint = s.color, .hoverColor = s.color});
}

void CustomNavigationRail::signOut()
{
    if (m_config.signOut)
        fireAndForget(m_config.signOut(), "rail sign-out");
}

void CustomNavigationRail::rebuild()
{
    // Deletes the form and all its children at once, so the tile list has to be emptied before
    // anything reads it again.
    if (m_form)
        delete m_form.data();
    m_tiles.clear();
    setFixedWidth(m_config.expanded ? kExpandedWidth : kCompactWidth);
    auto *form = new QWidget(this);
    form->setAttribute(Qt::WA_NoSystemBackground);
    m_form = form;
    if (m_config.expanded)
        buildExpanded(form);
    else
        buildCompact(form);
    // A widget holds one layout, so it is created on the first pass and used again later. The cast
    // is valid as long as this stays the one place that installs a layout. The deleted form has
    // already left it.
    auto *layout = this->layout() ? static_cast<QVBoxLayout *>(this->layout()) : new QVBoxLayout(this);
    // The expanded rail keeps its right edge for the 1 px line.
    layout->setContentsMargins(0, 0, m_config.expanded ? ui::space::Hairline : 0, 0);
    layout->setSpacing(0);
    layout->addWidget(form);
    applyUser();
    // A child added to a widget already on screen starts hidden, so a later rebuild needs this
    // call.
    form->show();
}

// Stacks the header, destinations, AI, streak card and user section from top to bottom. Only the
// destination list has a stretch factor, so it takes the spare height, scrolls when there is too
// little, and keeps the later parts at the bottom edge.
void CustomNavigationRail::buildExpanded(QWidget *form)
{
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(kTopSpace);
    column->addWidget(new RailHeader(form));
    column->addSpacing(kHeaderGap);
    column->addWidget(new RailDivider(kSideMargin, 0, form));
    column->addSpacing(kAfterDivider);

    auto *list = new QWidget;
    auto *tiles = new QVBoxLayout(list);
    tiles->setContentsMargins(kTileInset, kTileSpacing, kTileInset, kTileSpacing);
    tiles->setSpacing(2 * kTileSpacing);
    for (const NavItemModel &item : std::as_const(m_config.items)) {
        auto *tile = new RailTile(item.icon, item.label, RailTile::destinationLook(), list);
        tile->setSelected(item.index == m_config.currentIndex);
        tile->setOnTap([this, index = item.index] {
            if (m_config.onDestinationSelected)
                m_config.onDestinationSelected(index);
        });
        tiles->addWidget(tile);
        m_tiles << tile;
    }
    // Takes up the height left over, so a few tiles stay together at the top and are not spread
    // out.
    tiles->addStretch(1);
    column->addWidget(bareScrollArea(list, form), 1);

    if (m_aiShown) {
        column->addWidget(new RailDivider(kSideMargin, 0, form));
        auto *ai = new RailTile(kAiGlyph, QStringLiteral("Kelvra AI"), RailTile::aiLook());
        // Pushes a route and leaves currentIndex alone, since the AI chat is not one of the
        // destinations.
        ai->setOnTap([this] { pushFrom(this, QString::fromLatin1(kAiChatLocation)); });
        m_aiTile = ai;
        column->addWidget(inset(ai, {kTileInset, kTileSpacing, kTileInset, kTileSpacing}, form));
        column->addSpacing(kAfterDivider);
    }

    column->addWidget(new RailDivider(kSideMargin, 0, form));
    auto *card = new StreakCard;
    m_streakCard = card;
    column->addWidget(inset(card, {kCardInset, kCardAbove, kCardInset, kCardBelow}, form));
    auto *user = new RailUserSection([this] { pushFrom(this, QString::fromLatin1(kConfigLocation)); },
                                     [this] { signOut(); });
    m_userSection = user;
    column->addWidget(inset(user, {kCardInset, kUserAbove, kCardInset, kUserBelow}, form));
}

// Creates the capsule's children first and hands them over in visual order at the end: the capsule
// has no layout, and setColumn() works with the heights the children have by then.
void CustomNavigationRail::buildCompact(QWidget *form)
{
    auto *capsule = new CompactCapsule(nullptr);
    QList<QWidget *> column;

    auto *mark = new ui::TintedSvgView(AppPaths::asset(kMark),
                                       ui::TintedSvg::sizeForHeight(AppPaths::asset(kMark), kMarkHeight), {}, capsule);
    // Without a layout nothing else would size the mark, and itemHeight() reads its actual height.
    mark->setFixedSize(mark->sizeHint());
    column << mark;

    auto *stack = new CompactDestinationStack(m_config.items, m_config.currentIndex, [this](int index) {
        if (m_config.onDestinationSelected)
            m_config.onDestinationSelected(index);
    }, capsule);
    m_stack = stack;
    column << stack;

    if (m_aiShown) {
        auto *ai = new CircleButton({.label = QStringLiteral("Kelvra AI"), .icon = kAiGlyph, .color = kAiColor,
                                     .hoverColor = ui::color::Accent.color(),
                                     .onTap = [this] { pushFrom(this, QString::fromLatin1(kAiChatLocation)); }},
                                    capsule);
        m_aiButton = ai;
        column << ai;
    }
    column << new RailDivider(0, ui::space::Px24, capsule);

    auto *streak = new CircleButton({}, capsule);
    m_streakButton = streak;
    // The button is created with an empty configuration. This fills it from the current streak,
    // and does nothing unless m_streakButton has been set first.
    refreshStreak();
    column << streak;

    // The ring lies outside the portrait, so the portrait is the ring's width smaller.
    auto *avatar = new UserAvatarWidget(
        {.size = qRound(kCompactAvatar - 2 * kAvatarRing),
         .showRing = true,
         .ringColor = QColor::fromRgba(kAvatarRingColor),
         .ringWidth = kAvatarRing});
    // 38 - 2 * 1.5 makes the portrait 35 px, so with its ring it fills the 38 px target exactly.
    m_compactAvatar = avatar;
    auto *avatarTap = new AvatarTap(avatar, capsule);
    avatarTap->setOnTap([this] { pushFrom(this, QString::fromLatin1(kConfigLocation)); });
    column << avatarTap;

    capsule->setColumn(column, stack);
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bareScrollArea(capsule, form));
}

/*
    ┌──────────── 260 ─────────────┐│   expanded: 0xFF1A1A1A with a 1 px 0xFF2E2E2E line
    │ header, destinations, AI,     ││   on the right edge
    │ streak card, user section     ││
    └───────────────────────────────┘│   compact: 92 px, the capsule floats in the middle
*/
void CustomNavigationRail::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The widget is marked opaque, so the whole rectangle has to be filled here, before the line
    // goes on top.
    p.fillRect(rect(), ui::color::PageBackground.color());
    if (m_config.expanded)
        p.fillRect(QRect(width() - ui::space::Hairline, 0, ui::space::Hairline, height()), ui::color::Hairline.color());
}

} // namespace kelvra

#include "moc_custom_navigation_rail.cpp"
