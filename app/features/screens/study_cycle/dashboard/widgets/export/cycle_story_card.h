#pragma once
// The cycle dashboard's story card (400 × 711.11, captured at ratio 2.7 as a 1080 × 1920
// PNG): the export header with the student's name and the range, the period's study time,
// blocks, active days and streak, the hours of the last 14 weeks and the three subjects
// with the most time against the first. A pure view of its inputs and of the time its
// footer was built.

#include "core/db/dashboard_range.h"
#include "core/db/study_cycle_dashboard.h"
#include "core/export/export_card_blocks.h"

#include <QWidget>
#include <optional>

namespace kelvra {

class CycleStoryCard : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kPeriodIcon = 0xE54A; // book-open-text
    static constexpr int kMaxWeeks = 14;
    static constexpr int kMaxSubjects = 3;

    struct WeekBar {
        double hours = 0;
        bool current = false;
        QString label; // «dd/MM» under bars 0, 3, 6 … and the last
    };

    CycleStoryCard(StudyCycleDashboard dashboard, DashboardRange range, std::optional<QString> name, std::optional<QString> username,
                   QWidget *parent = nullptr);

    [[nodiscard]] const ExportHeader &header() const { return m_header; }
    [[nodiscard]] const QList<ExportStatCard> &stats() const { return m_stats; }
    [[nodiscard]] const QString &heroValue() const { return m_heroValue; }
    [[nodiscard]] const QString &heroCaption() const { return m_heroCaption; }
    [[nodiscard]] const QList<WeekBar> &weeks() const { return m_weeks; }
    // The top of the hours axis: 1.18 × the longest week, at least 0.5 h.
    [[nodiscard]] double axisTop() const { return m_axisTop; }
    [[nodiscard]] double gridInterval() const { return m_axisTop / 1.18 / 2; }
    [[nodiscard]] const std::vector<DashSubject> &subjects() const { return m_subjects; }
    // Of the first subject's time (raised to at least 1 s), clamped to 0 … 1.
    [[nodiscard]] double subjectShare(const DashSubject &subject) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintHero(QPainter &p, const QRectF &box) const;
    void paintWeeks(QPainter &p, const QRectF &box) const;
    void paintSubjects(QPainter &p, const QRectF &box) const;

    ExportHeader m_header;
    QList<ExportStatCard> m_stats;
    QString m_heroValue;
    QString m_heroCaption;
    QList<WeekBar> m_weeks;
    double m_axisTop = 0.59;
    std::vector<DashSubject> m_subjects;
    qint64 m_reference = 1;
    ExportFooter m_footer;
};

} // namespace kelvra
