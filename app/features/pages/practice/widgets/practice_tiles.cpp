/*
 * Composes small pressable cards out of shared chips, text blocks and panels. A tile and a chip
 * follow the same path: the data is moved into a member, the content is laid out from that member,
 * a panel wraps it, and a pressable wraps the panel and fills the widget. The caller's callback is
 * bound to a copy of the route or event, so a press passes on the data the card was built with.
 * The grid only arranges tiles and hands its callback to each.
 */
#include "features/pages/practice/widgets/practice_tiles.h"

#include "core/widgets/today_labels.h"
#include "core/widgets/today_panel.h"
#include "core/widgets/today_pressable.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kQuickTitleText = 14;
constexpr qreal kQuickSubText = 12;
constexpr qreal kChipTitleText = 13;
constexpr qreal kChipWhenText = 12;
constexpr int kChipIconSize = 14;
constexpr char32_t kChipCalendarGlyph = 0xE304; // calendar-clock
// Opacity of the urgent outline; the icon and the when-label use the same orange at full strength.
constexpr double kUrgentEdge = 0.45;

// Makes the child cover the host with no margin and hands it back, so a constructor can store the
// pressable in the same statement. The layout reparents the child, so the host owns it.
QWidget *practiceFill(QWidget *child, QWidget *host)
{
    auto *l = new QVBoxLayout(host);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(child);
    return child;
}
} // namespace

PracticeQuickStartTile::PracticeQuickStartTile(PracticeQuickStart entry, std::function<void(const QString &)> onTap, QWidget *parent)
    : QWidget(parent), m_entry(std::move(entry))
{
    // From here on the member is read, not the parameter, which was moved from in the initializer
    // list.
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::Gap);
    row->addWidget(new TodayIconChip(m_entry.icon, QColor::fromRgba(m_entry.accent), kChip), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(ui::space::Px2);
    texts->addWidget(new ui::TextBlockView(m_entry.title, {kQuickTitleText, ui::FontWeight::Bold}, ui::color::TextPrimary.color(), 1));
    texts->addWidget(new ui::TextBlockView(m_entry.subtitle, {kQuickSubText, ui::FontWeight::Regular}, ui::color::TextBody.color(), 1));
    row->addLayout(texts, 1);
    auto *panel = new TodayPanel(content, QMargins(ui::space::Gap, ui::space::Px10, ui::space::Gap, ui::space::Px10));
    std::function<void()> tap;
    // Without a callback the tap stays empty, because calling an empty std::function would throw.
    // The route is copied into the closure, which therefore does not refer back to the tile.
    if (onTap)
        tap = [onTap, route = m_entry.route] { onTap(route); };
    m_surface = practiceFill(new TodayPressable(panel, std::move(tap), ui::radius::Px16, m_entry.title), this);
}

PracticeQuickGrid::PracticeQuickGrid(const QList<PracticeQuickStart> &entries, std::function<void(const QString &)> onTap,
                                     QWidget *parent)
    : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(kGap);
    for (int i = 0; i < entries.size(); ++i) {
        auto *tile = new PracticeQuickStartTile(entries.at(i), onTap);
        // Ignoring the width hint lets the equal column stretches decide, so a long title cannot
        // make its column wider than the other.
        tile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Fills row by row: entry 2 lands in row 1, column 0 and entry 3 in row 1, column 1. An
        // odd count leaves the last right-hand cell empty.
        grid->addWidget(tile, i / 2, i % 2);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

PracticeEventChip::PracticeEventChip(TodayEvent event, std::function<void(const TodayEvent &)> onTap, QWidget *parent)
    : QWidget(parent), m_event(std::move(event))
{
    setObjectName(QStringLiteral("practice-event-chip"));
    const QColor urgent = QColor::fromRgba(kUrgent);
    // One tone for both the calendar icon and the when-label, so the two change together.
    const QColor tone = m_event.urgent ? urgent : ui::color::TextMuted.color();
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(ui::space::GapSmall);
    auto *top = new QHBoxLayout;
    top->setSpacing(ui::space::GapSmall);
    // Either branch takes up the free width, which keeps the icon at the right edge even when the
    // event has no olympiad label.
    if (!m_event.olympiadLabel.isEmpty())
        top->addWidget(new TodayEyebrow(m_event.olympiadLabel, ui::color::Gold.color()), 1);
    else
        top->addStretch(1);
    auto *icon = new ui::IconGlyphView(ui::IconGlyph{kChipCalendarGlyph, kChipIconSize, tone});
    icon->setFixedSize(kChipIconSize, kChipIconSize);
    top->addWidget(icon);
    col->addLayout(top);
    col->addWidget(new ui::TextBlockView(m_event.title, {kChipTitleText, ui::FontWeight::SemiBold}, ui::color::TextPrimary.color(), 2));
    // Absorbs the spare height, so the when-label sits at the bottom whether the title takes one
    // line or two.
    col->addStretch(1);
    auto *when = new ui::TextBlockView(m_event.whenLabel, {kChipWhenText, ui::FontWeight::SemiBold}, tone, 1);
    when->setObjectName(QStringLiteral("practice-event-when"));
    col->addWidget(when);
    // A copy, so that lowering the alpha does not touch the colour used above.
    QColor edge = urgent;
    edge.setAlphaF(kUrgentEdge);
    auto *panel = new TodayPanel(content, QMargins(ui::space::PaddingCard, ui::space::PaddingCard, ui::space::PaddingCard,
                                                   ui::space::PaddingCard),
                                 std::nullopt, m_event.urgent ? std::optional<QColor>(edge) : std::nullopt);
    std::function<void()> tap;
    // The closure carries its own copy of the event, so the callback does not depend on the chip's
    // member.
    if (onTap)
        tap = [onTap, e = m_event] { onTap(e); };
    m_surface = practiceFill(new TodayPressable(panel, std::move(tap), ui::radius::Px16, m_event.title), this);
    setFixedWidth(kWidth);
}

} // namespace kelvra

#include "moc_practice_tiles.cpp"
