#pragma once
// When the student studies, in two small bar charts of plain boxes. FocusHoursChart: the
// period's focus over the 24 hours, the best two-hour window (wrapping past 23 h) named
// and drawn gold. FocusWeekdayChart: the average focus per weekday, Sunday first, the
// strongest day named and drawn gold. Each is an insight line (when there is something to
// name), the bar row (expanded to the height left, or in a box of the given height) and
// an axis row. The rules below are the charts' arithmetic, tested on their own.

#include "features/screens/timer/models/focus_records.h"

#include <QWidget>
#include <array>
#include <optional>
#include <vector>

namespace kelvra {

// The first hour h whose value[h] + value[(h + 1) mod 24] beats every earlier sum and 0.
[[nodiscard]] std::optional<int> focusPeakHour(const std::vector<int> &hours);
[[nodiscard]] qint64 focusWindowSum(const std::vector<int> &hours, int hour);
// «9h: 1h05» or «3h: sem foco».
[[nodiscard]] QString focusHourTooltip(int hour, int seconds);
// «14h às 16h», «23h às 1h».
[[nodiscard]] QString focusPeakText(int hour);

// Seven slots, Sunday first: a missing weekday is a zero entry, a dow outside 0 … 6 is
// ignored and a repeated dow keeps the later entry.
[[nodiscard]] std::array<FocusWeekdayStat, 7> focusWeekdaySlots(const std::vector<FocusWeekdayStat> &weekdays);
// s ÷ n in whole seconds (toward zero), 0 when n is below 1.
[[nodiscard]] int focusWeekdayAverage(const FocusWeekdayStat &day);
// The first weekday with an average of at least 1 s, replaced only by a strictly greater one.
[[nodiscard]] std::optional<int> focusStrongestDay(const std::array<FocusWeekdayStat, 7> &slots);
// «domingo» … «sábado» for dow 0 … 6.
[[nodiscard]] QString focusWeekdayName(int dow);
// «segunda: média de 1h05, foco em 3 de 4» or «terça: fora do período».
[[nodiscard]] QString focusWeekdayTooltip(const FocusWeekdayStat &day);

class FocusBarStrip;

// A small grey label over a large bold value at the left, a light-grey caption at the right.
class FocusInsight : public QWidget {
    Q_OBJECT
public:
    FocusInsight(QString label, QString value, QString caption, QWidget *parent = nullptr);
    [[nodiscard]] const QString &value() const { return m_value; }
    [[nodiscard]] const QString &caption() const { return m_caption; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    QString m_value;
    QString m_caption;
};

class FocusHoursChart : public QWidget {
    Q_OBJECT
public:
    FocusHoursChart(const std::vector<int> &hours, int height, bool expand, QWidget *parent = nullptr);
    [[nodiscard]] FocusInsight *insight() const { return m_insight; }
    [[nodiscard]] FocusBarStrip *bars() const { return m_bars; }

private:
    FocusInsight *m_insight = nullptr;
    FocusBarStrip *m_bars = nullptr;
};

class FocusWeekdayChart : public QWidget {
    Q_OBJECT
public:
    FocusWeekdayChart(const std::vector<FocusWeekdayStat> &weekdays, int height, bool expand, QWidget *parent = nullptr);
    [[nodiscard]] FocusInsight *insight() const { return m_insight; }
    [[nodiscard]] FocusBarStrip *bars() const { return m_bars; }

private:
    FocusInsight *m_insight = nullptr;
    FocusBarStrip *m_bars = nullptr;
};

} // namespace kelvra
