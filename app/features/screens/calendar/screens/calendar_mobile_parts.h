#pragma once
// The pieces of the phone calendar: the closing inscription's card and the strip that
// holds them (cards made as the strip scrolls to them), and the loading skeleton.

#include "core/models/calendar_event.h"
#include "platform/ui/animation.h"
#include "platform/ui/horizontal_scroll_row.h"
#include "platform/ui/pressable.h"
#include "platform/ui/text_block.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <functional>

namespace kelvra {

// 236 px wide: the status in the urgency colour, the olympiad, the title (three lines).
class CalendarClosingCard : public ui::Pressable {
    Q_OBJECT
public:
    CalendarClosingCard(const CalendarEvent &event, std::function<void()> onTap, QWidget *parent = nullptr);
    [[nodiscard]] const CalendarEvent &event() const { return m_event; }
    [[nodiscard]] QString status() const { return m_status; }
    [[nodiscard]] QString olympiadText() const { return m_olympiad; }
    [[nodiscard]] QColor urgency() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CalendarEvent m_event;
    QString m_status;
    QString m_olympiad;
    QColor m_color;
    ui::TextBlock m_title;
};

class CalendarClosingStrip : public ui::HorizontalScrollRow {
    Q_OBJECT
public:
    using Opener = std::function<void(const CalendarEvent &)>;
    explicit CalendarClosingStrip(Opener open, QWidget *parent = nullptr);

    // A new list: cards are made again from the first.
    void setEvents(const QList<CalendarEvent> &events);
    [[nodiscard]] int eventCount() const { return int(m_events.size()); }
    [[nodiscard]] QList<CalendarClosingCard *> cards() const;
    // Makes the cards up to the index at once (tests, keyboard focus).
    void buildUpTo(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fill();

    Opener m_open;
    QList<CalendarEvent> m_events;
    QStringList m_ids;
    int m_made = 0;
};

// Placeholder blocks while the first load runs: 168, 76 and four of 104 px, pulsing.
class CalendarMobileSkeleton : public QWidget {
    Q_OBJECT
public:
    explicit CalendarMobileSkeleton(QWidget *parent = nullptr);
    // The pulse's opacity now (0.45 … 1).
    [[nodiscard]] qreal opacity() const;
    [[nodiscard]] QList<int> boneHeights() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    ui::ValueAnimation m_pulse{0};
};

} // namespace kelvra
