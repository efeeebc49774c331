#pragma once
// The two topic lists of the cycle dashboard, shown as the server ordered and cut them.
// TopTopicsList: rank (gold for the first three), name over a bar against the first
// topic's time (at least 1 s), and the time. NeglectedTopicsList: the group's stripe, the
// name over the subject, a status pill by the days since the last study (orange from 14),
// and a link to the week's queue.

#include "core/db/study_cycle_dashboard.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <vector>

namespace kelvra {

class TopTopicsList : public QWidget {
    Q_OBJECT
public:
    explicit TopTopicsList(std::vector<DashTopic> topics, QWidget *parent = nullptr);

    // The bar of row index: invested ÷ the first topic's time (at least 1), 0 … 1.
    [[nodiscard]] static double barShare(const std::vector<DashTopic> &topics, int index);
    [[nodiscard]] static QColor rankColor(int rank);
    [[nodiscard]] const std::vector<DashTopic> &topics() const { return m_topics; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] double rowHeight() const;
    std::vector<DashTopic> m_topics;
    QWidget *m_empty = nullptr;
};

class NeglectedTopicsList : public QWidget {
    Q_OBJECT
public:
    NeglectedTopicsList(std::vector<DashTopic> topics, std::function<void()> openQueue, QWidget *parent = nullptr);

    [[nodiscard]] static QString statusText(const DashTopic &topic);
    [[nodiscard]] static QColor statusColor(const DashTopic &topic);
    [[nodiscard]] const std::vector<DashTopic> &topics() const { return m_topics; }
    // The «Abrir a fila da semana» link; null for an empty list.
    [[nodiscard]] QWidget *link() const { return m_link; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] double rowHeight() const;
    [[nodiscard]] double rowsHeight() const;
    std::vector<DashTopic> m_topics;
    QWidget *m_empty = nullptr;
    QWidget *m_link = nullptr;
};

} // namespace kelvra
