#pragma once
// On which weekdays the student studies most: seven wedges, Sunday at the top and
// clockwise, each as long as that weekday's average per active day (linear in the
// average), the shown day in gold, two guide circles at half and at the maximum, the
// short names outside and a hub disc over the centre; a caption under it names the shown
// day, its average and its active days. A tap picks the weekday whose sector holds it,
// a tap near the centre brings the best day back. One 900 ms sweep when it first
// appears (at once under reduced motion).

#include "core/db/study_cycle_dashboard.h"
#include "platform/ui/animation.h"

#include <QWidget>
#include <array>
#include <optional>
#include <vector>

namespace kelvra {

class DashCardEmpty;

struct WeekdayClockFigures {
    std::array<qint64, 7> averages{};   // whole seconds, Sunday first
    std::array<qint64, 7> activeDays{}; // 0 without a row
    qint64 max = 0;
    int bestDay = 0;

    [[nodiscard]] static WeekdayClockFigures of(const std::vector<DashWeekday> &rows);
};

class WeekdayClock : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSweepMs = 900;

    explicit WeekdayClock(std::vector<DashWeekday> rows, QWidget *parent = nullptr);

    // The weekday under a point of a clock box of size: -1 inside the clear radius
    // (0.16 × the box's height from its centre), else the nearest weekday's sector.
    [[nodiscard]] static int weekdayAt(QPointF point, QSizeF box);
    // «Segunda  ·  40min em média» and «3 dias com estudo».
    [[nodiscard]] static QString captionTitle(int day, qint64 average);
    [[nodiscard]] static QString captionDays(qint64 activeDays);
    [[nodiscard]] static QString shortName(int day);
    [[nodiscard]] static QString fullName(int day);

    [[nodiscard]] const WeekdayClockFigures &figures() const { return m_figures; }
    [[nodiscard]] std::optional<int> selected() const { return m_selected; }
    [[nodiscard]] int shownDay() const { return m_selected.value_or(m_figures.bestDay); }
    [[nodiscard]] double progress() const { return m_sweep.value(); }
    [[nodiscard]] bool isEmpty() const { return m_figures.max == 0; }
    // The clock's box inside the view (the caption under it).
    [[nodiscard]] QRectF clockBox() const;
    // Selects as a tap at a point of the view would.
    void tapAt(QPointF point);
    // New rows, the selection kept.
    void setRows(std::vector<DashWeekday> rows);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] double clockHeight() const;
    void paintClock(QPainter &p, const QRectF &box, double t) const;
    void paintCaption(QPainter &p, const QRectF &area) const;

    WeekdayClockFigures m_figures;
    std::optional<int> m_selected;
    ui::ValueAnimation m_sweep{0};
    bool m_started = false;
    DashCardEmpty *m_empty = nullptr;
};

} // namespace kelvra
