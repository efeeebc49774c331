#pragma once
// The one-line notice at the top of the event detail: a registration that opens,
// closes or has closed, an exam or a result that is near or under way. Stateless; it is
// recomputed whenever the detail is rebuilt and takes no space when it has nothing to say.
//
//   ╭────────────────────────────────────╮  fill colour 10 %, border 35 %, radius 10
//   │ 🔥  Inscrições encerram em 2 dias! │  14 px glyph, 12.5 px semi-bold text
//   ╰────────────────────────────────────╯
//   14 px below

#include "core/models/calendar_event.h"

#include <QColor>
#include <QWidget>
#include <optional>

namespace kelvra {

struct CalendarBannerInfo {
    QString text;
    QColor color;
    char32_t glyph = 0;
};

// The first row of the event's type that holds decides; a row may decide "no banner".
[[nodiscard]] std::optional<CalendarBannerInfo> resolveCalendarBanner(const CalendarEvent &event, QDate today);

class CalendarCountdownBanner : public QWidget {
    Q_OBJECT
public:
    explicit CalendarCountdownBanner(const CalendarEvent &event, QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<CalendarBannerInfo> &info() const { return m_info; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<CalendarBannerInfo> m_info;
};

} // namespace kelvra
