#pragma once
// The small pieces around the statistics panels: a legend dot (filled for the
// student's values, hollow for expected ones) with its label, a wrapping row of legend
// items, the quiet inline empty state of a chart or list, and the gap between panels.

#include <QColor>
#include <QList>
#include <QWidget>

namespace kelvra {

class StatsLegendDot : public QWidget {
    Q_OBJECT
public:
    StatsLegendDot(QColor color, const QString &label, bool hollow = false, QWidget *parent = nullptr);
};

class StatsLegendRow : public QWidget {
    Q_OBJECT
public:
    explicit StatsLegendRow(const QList<QWidget *> &items, QWidget *parent = nullptr);
};

class StatsInlineEmpty : public QWidget {
    Q_OBJECT
public:
    StatsInlineEmpty(const QString &message, char32_t icon, QWidget *parent = nullptr);
    [[nodiscard]] const QString &message() const { return m_message; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_message;
};

class StatsGap : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 16;
    explicit StatsGap(QWidget *parent = nullptr);
};

} // namespace kelvra
