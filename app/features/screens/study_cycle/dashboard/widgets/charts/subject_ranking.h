#pragma once
// One bar per subject against a common scale (the largest time or target): the name, a
// met-target mark, the time in the status colour, a bar filled with a gradient of that
// colour and a gold mark at the target. Subjects with neither time nor target are left
// out and at most `limit` are kept, in the given order. The bars grow one after another
// (45 ms apart) once; a tap on a bar opens its subject.

#include "core/db/study_cycle_dashboard.h"
#include "platform/ui/animation.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace kelvra {

class SubjectRanking : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideLimit = 7;
    static constexpr int kNarrowLimit = 8;

    SubjectRanking(const std::vector<DashSubject> &subjects, int limit, std::function<void(const DashSubject &)> onSubjectTap,
                   QWidget *parent = nullptr);

    [[nodiscard]] static std::vector<DashSubject> keptSubjects(const std::vector<DashSubject> &subjects, int limit);
    [[nodiscard]] static qint64 scaleOf(const std::vector<DashSubject> &kept);
    [[nodiscard]] static std::optional<double> ratioOf(const DashSubject &s);
    [[nodiscard]] static QColor statusColor(const DashSubject &s);
    // The fill share of the bar, and the target mark's left edge on a bar of width.
    [[nodiscard]] static double fillShare(const DashSubject &s, qint64 scale);
    [[nodiscard]] static std::optional<double> markLeft(const DashSubject &s, qint64 scale, double barWidth);
    // When bar position starts growing, as a share of the growth's duration.
    [[nodiscard]] static double startShare(int position);

    [[nodiscard]] const std::vector<DashSubject> &kept() const { return m_kept; }
    [[nodiscard]] QList<QWidget *> bars() const { return m_bars; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    [[nodiscard]] int barHeight() const;
    [[nodiscard]] int gap() const;

    std::vector<DashSubject> m_kept;
    qint64 m_scale = 1;
    ui::ValueAnimation m_grow{0};
    bool m_started = false;
    QWidget *m_empty = nullptr;
    QList<QWidget *> m_bars;
};

} // namespace kelvra
