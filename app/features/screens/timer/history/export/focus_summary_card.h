#pragma once
// A portrait card summing up one exported focus period: the student's name and handle,
// the period, the total time, sessions and (past a week) active days, the period's minutes
// as plain bars and the split by activity. Built once from its data; painting only reads
// what the constructor prepared.

#include "features/screens/timer/history/models/export_data.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

namespace kelvra {

class FocusSummaryCard : public QWidget {
    Q_OBJECT
public:
    struct Stat {
        QString label;
        QString value;
        QColor accent;
    };

    explicit FocusSummaryCard(const ExportData &data, QWidget *parent = nullptr);

    [[nodiscard]] const QString &title() const { return m_title; }
    // Empty without a handle.
    [[nodiscard]] const QString &handle() const { return m_handle; }
    [[nodiscard]] const QString &periodLabel() const { return m_periodLabel; }
    [[nodiscard]] const QList<Stat> &stats() const { return m_stats; }
    [[nodiscard]] const QString &chartTitle() const { return m_chartTitle; }
    // The minutes the bars show, in order.
    [[nodiscard]] const QList<int> &bars() const { return m_bars; }
    [[nodiscard]] const QList<QPair<QString, int>> &activities() const { return m_activities; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal paintHeader(QPainter &p, qreal top) const;
    qreal paintStats(QPainter &p, qreal top) const;
    qreal paintBars(QPainter &p, qreal top, qreal height) const;
    void paintActivities(QPainter &p, qreal top) const;
    void paintFooter(QPainter &p) const;

    QString m_title;
    QString m_handle;
    QString m_periodLabel;
    char32_t m_periodIcon = 0;
    QList<Stat> m_stats;
    QString m_chartTitle;
    QList<int> m_bars;
    QList<QPair<QString, int>> m_activities;
    QString m_generatedAt;
};

} // namespace kelvra
