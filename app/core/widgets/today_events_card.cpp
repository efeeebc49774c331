/*
 * Builds a card once, in the constructor, from a list of events: a heading, then a pressable row
 * per event, all inside a TodayPanel. Each row that can be tapped has its own closure with a copy
 * of its event, which a tap hands to the caller's callback. Nothing rebuilds the rows later, so
 * other events need a new card.
 */
#include "core/widgets/today_events_card.h"

#include "core/widgets/today_buttons.h"
#include "core/widgets/today_panel.h"
#include "core/widgets/today_pressable.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kEventTitleText = 13;
constexpr qreal kEventSubText = 12;
constexpr int kEventRowPad = 8;

// The coloured bar before an event's texts.
class TodayEventBar : public QWidget {
public:
    explicit TodayEventBar(QColor color) : m_color(color)
    {
        setFixedSize(TodayEventsCard::kBarWidth, TodayEventsCard::kBarHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawRoundedRect(QRectF(rect()), ui::radius::Handle, ui::radius::Handle);
    }

private:
    QColor m_color;
};
} // namespace

QString TodayEventsCard::subtitleOf(const TodayEvent &event)
{
    if (event.olympiadLabel.isEmpty())
        return event.whenLabel;
    return event.olympiadLabel + QStringLiteral(" · ") + event.whenLabel;
}

TodayEventsCard::TodayEventsCard(QList<TodayEvent> events, std::function<void(const TodayEvent &)> onEvent,
                                 std::function<void()> onCalendar, QWidget *parent)
    : QWidget(parent), m_events(std::move(events))
{
    setObjectName(QStringLiteral("TodayEventsCard"));
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(ui::space::GapTight);
    col->addWidget(new TodaySectionLabel(QStringLiteral("Vem aí"), QStringLiteral("Calendário"), std::move(onCalendar)));
    col->addSpacing(ui::space::GapTight);
    const QColor grey = ui::color::TextMuted.color();
    // The parameter has been moved into m_events, so the loop must read the member; as_const keeps
    // the range-for from detaching a shared list.
    for (const TodayEvent &event : std::as_const(m_events)) {
        // One tone colours both the bar and the subtitle; the title keeps its own colour.
        const QColor tone = event.urgent ? QColor::fromRgba(kUrgent) : grey;
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(kEventRowPad, kEventRowPad, kEventRowPad, kEventRowPad);
        line->setSpacing(ui::space::Gap);
        line->addWidget(new TodayEventBar(tone), 0, Qt::AlignVCenter);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(ui::space::Px2);
        texts->addWidget(new ui::TextBlockView(event.title, {kEventTitleText, ui::FontWeight::SemiBold},
                                               ui::color::TextPrimary.color(), 1));
        texts->addWidget(new ui::TextBlockView(subtitleOf(event), {kEventSubText, ui::FontWeight::Medium}, tone, 1));
        line->addLayout(texts, 1);
        // The loop variable refers into m_events; with a copy in the closure, a tap doesn't depend
        // on that list.
        const TodayEvent copy = event;
        // Stays empty without onEvent, which makes the row inert. onEvent is copied into the
        // closure, not moved, since the following rows need it too.
        std::function<void()> tap;
        if (onEvent)
            tap = [onEvent, copy] { onEvent(copy); };
        col->addWidget(new TodayPressable(row, std::move(tap), ui::radius::Card, event.title));
    }
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // The panel's layout takes over content, and with it the heading and the rows.
    l->addWidget(new TodayPanel(content, QMargins(ui::space::PaddingCard, ui::space::PaddingCard, ui::space::PaddingCard,
                                                  ui::space::PaddingCard)));
}

} // namespace kelvra

#include "moc_today_events_card.cpp"
