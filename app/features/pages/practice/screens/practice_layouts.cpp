/*
 * Builds the practice tab's page from one snapshot, as a padded mobile column or a centred desktop
 * arrangement, both on a shared scrolling base. The constructors lay out the blocks once and hand
 * the action callbacks to the widgets; nothing here listens for changes. When only the events
 * differ, setEvents() swaps that section in place, and a false result means the page was left as
 * it was. A page built without events has no place to put them later.
 */
#include "features/pages/practice/screens/practice_layouts.h"

#include "core/utils/responsive.h"
#include "core/widgets/liga_slot.h"
#include "features/pages/practice/widgets/practice_headings.h"
#include "features/pages/practice/widgets/practice_tiles.h"
#include "features/pages/practice/widgets/practice_tool_card.h"
#include "core/widgets/today_events_card.h"
#include "platform/ui/bouncing_scroll.h"
#include "platform/ui/horizontal_scroll_row.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kMobileBlockGap = 18;
constexpr int kDesktopPadTop = 32;
constexpr int kDesktopPadX = 32;
constexpr int kDesktopBlockGap = 28;
constexpr int kDesktopSideGap = 24;
constexpr int kDesktopQuickGap = 12;
constexpr int kPageBottom = 32;

// The strips' inset: an empty item at each end, so the items scroll to the window's edge.
QWidget *practiceStripEnd(int width)
{
    auto *end = new QWidget;
    end->setFixedSize(width, 1);
    return end;
}

QWidget *practicePadded(QWidget *child, int pad)
{
    auto *box = new QWidget;
    auto *l = new QVBoxLayout(box);
    l->setContentsMargins(pad, 0, pad, 0);
    l->addWidget(child);
    return box;
}
} // namespace

PracticeLayout::PracticeLayout(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette page = viewport()->palette();
    page.setColor(QPalette::Window, ui::color::PageBackground.color());
    viewport()->setPalette(page);
    viewport()->setAutoFillBackground(true);
    ui::useKitScrollBars(this);
    ui::enableBouncingScroll(this);
}

// The caller must add the returned widget, not the block: with an entrance the wrapper holds it.
// Without one, index goes unused.
QWidget *PracticeLayout::staged(QWidget *block, int index, bool entrance) const
{
    return entrance ? new LigaEntrance(block, index) : block;
}

// Replaces the whole section at its place in the parent's layout. An empty list is refused, since
// the heading or gap made for the section would be left standing alone; so is a section that was
// never built.
bool PracticeLayout::setEvents(const QList<TodayEvent> &events, const PracticeActions &actions)
{
    QWidget *holder = m_events ? m_events->parentWidget() : nullptr;
    if (events.isEmpty() || !holder || !holder->layout())
        return false;
    QWidget *next = makeEvents(events, actions);
    // replaceWidget() exchanges layout items only: the old item comes back to be deleted here, and
    // the old widget lives on until deleted too. A null result means next was never placed, so it
    // still belongs to this method.
    QLayoutItem *old = holder->layout()->replaceWidget(m_events, next);
    if (!old) {
        delete next;
        return false;
    }
    delete old;
    delete m_events;
    m_events = next;
    next->show();
    return true;
}

PracticeMobileScreen::PracticeMobileScreen(const PracticeSnapshot &snapshot, const PracticeActions &actions, bool entrance,
                                           QWidget *parent)
    : PracticeLayout(parent)
{
    setObjectName(QStringLiteral("PracticeMobileScreen"));
    auto *column = new QWidget;
    auto *col = new QVBoxLayout(column);
    // The column has no side margins, so the strips can run from edge to edge; the other blocks
    // bring their own padding.
    col->setContentsMargins(0, kPad, 0, kPad);
    col->setSpacing(kMobileBlockGap);
    // Numbers the entrances in reading order: title 0, search 1, quick start heading 2 and strip
    // 3, tools heading 4 and grid 5, then the olympiads' heading 6 and strip 7 if there are
    // events.
    int index = 0;
    col->addWidget(staged(practicePadded(new PracticeTitle(false), kPad), index++, entrance));
    col->addWidget(staged(practicePadded(new PracticeSearchField(actions.search, snapshot.aiAllowed, false), kPad), index++, entrance));
    col->addWidget(staged(practicePadded(new PracticeSectionTitle(QStringLiteral("Começo rápido"),
                                                                  QStringLiteral("Um toque e já está valendo.")),
                                         kPad),
                          index++, entrance));
    auto *quick = new ui::HorizontalScrollRow;
    quick->setObjectName(QStringLiteral("practice-quick-strip"));
    quick->addItem(practiceStripEnd(kPad), 0);
    for (const PracticeQuickStart &q : snapshot.quickStarts) {
        auto *tile = new PracticeQuickStartTile(q, actions.openRoute);
        tile->setFixedSize(kQuickTileWidth, kQuickStripHeight);
        // The last tile is recognised by value, so the quick starts must differ from one another.
        // It takes no gap because the end piece alone makes the inset.
        quick->addItem(tile, q == snapshot.quickStarts.last() ? 0 : kStripGap);
    }
    quick->addItem(practiceStripEnd(kPad), 0);
    quick->setFixedHeight(kQuickStripHeight);
    col->addWidget(staged(quick, index++, entrance));
    col->addWidget(staged(practicePadded(new PracticeSectionTitle(QStringLiteral("Ferramentas")), kPad), index++, entrance));
    m_grid = new PracticeToolGrid(snapshot.tools, 2, actions.openRoute, true);
    col->addWidget(staged(practicePadded(m_grid, kPad), index++, entrance));
    if (!snapshot.events.isEmpty()) {
        col->addWidget(staged(practicePadded(new PracticeSectionTitle(QStringLiteral("Olimpíadas"),
                                                                      QStringLiteral("O que abre e fecha nos próximos dias."),
                                                                      QStringLiteral("Ver todas"), actions.openOlympiads),
                                             kPad),
                              index++, entrance));
        m_events = makeEvents(snapshot.events, actions);
        col->addWidget(staged(m_events, index++, entrance));
    }
    // The scroll area stretches a short page to its viewport; this takes up the spare height and
    // keeps the blocks together at the top.
    col->addStretch(1);
    setWidget(column);
}

// Works chip by chip while the count is unchanged. Three chips with only the second event changed
// cost one new chip; three chips and four events go to the base, which rebuilds the strip. With
// neither strip nor events the counts match at 0, and it returns true with nothing to do.
bool PracticeMobileScreen::setEvents(const QList<TodayEvent> &events, const PracticeActions &actions)
{
    auto *strip = qobject_cast<ui::HorizontalScrollRow *>(m_events);
    QList<PracticeEventChip *> chips;
    for (QWidget *item : strip ? strip->items() : QList<QWidget *>()) {
        // The inset pieces at both ends are items too; the cast leaves them out, so chips and
        // events line up by index.
        if (auto *chip = qobject_cast<PracticeEventChip *>(item))
            chips << chip;
    }
    if (chips.size() != events.size())
        return PracticeLayout::setEvents(events, actions);
    for (qsizetype i = 0; i < events.size(); ++i) {
        if (chips.at(i)->event() == events.at(i))
            continue;
        auto *chip = new PracticeEventChip(events.at(i), actions.openEvent);
        chip->setFixedHeight(kEventStripHeight);
        strip->replaceItem(chips.at(i), chip);
    }
    return true;
}

QWidget *PracticeMobileScreen::makeEvents(const QList<TodayEvent> &events, const PracticeActions &actions) const
{
    auto *strip = new ui::HorizontalScrollRow;
    strip->setObjectName(QStringLiteral("practice-event-strip"));
    strip->addItem(practiceStripEnd(kPad), 0);
    for (const TodayEvent &e : events) {
        auto *chip = new PracticeEventChip(e, actions.openEvent);
        chip->setFixedHeight(kEventStripHeight);
        strip->addItem(chip, kStripGap);
    }
    // Every chip, the last included, brings kStripGap with it, so this end is narrower by that
    // much and the closing inset still comes to kPad.
    strip->addItem(practiceStripEnd(kPad - kStripGap), 0);
    strip->setFixedHeight(kEventStripHeight);
    return strip;
}

QWidget *PracticeDesktopScreen::makeEvents(const QList<TodayEvent> &events, const PracticeActions &actions) const
{
    // mid() returns a shorter list whole, so kDesktopEvents is a cap and not a required count.
    auto *card = new TodayEventsCard(events.mid(0, kDesktopEvents), actions.openEvent, actions.openCalendar);
    card->setFixedWidth(kEventsWidth);
    return card;
}

PracticeDesktopScreen::PracticeDesktopScreen(const PracticeSnapshot &snapshot, const PracticeActions &actions, bool entrance,
                                             QWidget *parent)
    : PracticeLayout(parent)
{
    setObjectName(QStringLiteral("PracticeDesktopScreen"));
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(kDesktopBlockGap);

    auto *header = new QWidget;
    auto *head = new QHBoxLayout(header);
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(0);
    head->addWidget(new PracticeTitle(true), 1, Qt::AlignBottom);
    head->addSpacing(kDesktopSideGap);
    auto *search = new PracticeSearchField(actions.search, snapshot.aiAllowed, true);
    search->setFixedWidth(kSearchWidth);
    head->addWidget(search, 0, Qt::AlignBottom);
    col->addWidget(staged(header, 0, entrance));

    m_grid = new PracticeToolGrid(snapshot.tools, 3, actions.openRoute, false);
    col->addWidget(staged(m_grid, 1, entrance));

    auto *bottom = new QWidget;
    auto *row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *quick = new QVBoxLayout;
    quick->setSpacing(kDesktopQuickGap);
    quick->addWidget(new PracticeSectionTitle(QStringLiteral("Começo rápido"), QStringLiteral("Um clique e já está valendo.")));
    quick->addWidget(new PracticeQuickGrid(snapshot.quickStarts, actions.openRoute));
    quick->addStretch(1);
    row->addLayout(quick, 1);
    if (!snapshot.events.isEmpty()) {
        row->addSpacing(kDesktopSideGap);
        // The card sits directly in the row of bottom, and any entrance goes around bottom, so a
        // later setEvents() finds a parent whose layout holds the card.
        m_events = makeEvents(snapshot.events, actions);
        row->addWidget(m_events, 0, Qt::AlignTop);
    }
    col->addWidget(staged(bottom, 2, entrance));

    auto *page = new QWidget;
    auto *pl = new QVBoxLayout(page);
    pl->setContentsMargins(kDesktopPadX, kDesktopPadTop, kDesktopPadX, kPageBottom);
    pl->addWidget(new CenteredBox(content, [] { return double(kMaxWidth); }));
    pl->addStretch(1);
    setWidget(page);
}

} // namespace kelvra

#include "moc_practice_layouts.cpp"
