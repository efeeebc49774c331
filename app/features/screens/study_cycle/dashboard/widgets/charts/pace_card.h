#pragma once
// How the student stands against one group's exam date: the days left with the group and
// the date, a coverage ring, the trail's coverage as a bar with its unclamped percent and
// the weeks left, three figures (seen, never opened, new topics per week) and a verdict in
// words and colour. The ring and the bar fill once (900 ms, at once under reduced motion).

#include "core/db/study_cycle_dashboard.h"
#include "platform/ui/animation.h"

#include <QColor>
#include <QWidget>

namespace kelvra {

struct PaceVerdict {
    int rule = 0; // 1 … 6, in the order they are tried
    QColor color;
    char32_t icon = 0;
    QString text;
};

struct PaceStat {
    QString label;
    QString value;
    QColor color;
};

class PaceCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFillMs = 900;

    explicit PaceCard(DashPace pace, QWidget *parent = nullptr);

    // New topics per week the remaining time asks for.
    [[nodiscard]] static double neededPerWeek(const DashPace &pace);
    [[nodiscard]] static PaceVerdict verdictOf(const DashPace &pace);
    [[nodiscard]] static QList<PaceStat> statsOf(const DashPace &pace);
    // «12 dias» or «A data já passou»; «Grupo · 8 de novembro»; «45% da trilha visitada»;
    // «3 semanas restantes».
    [[nodiscard]] static QString headline(const DashPace &pace);
    [[nodiscard]] static QString dateLine(const DashPace &pace);
    [[nodiscard]] static QString coverageText(const DashPace &pace);
    [[nodiscard]] static QString weeksText(const DashPace &pace);

    [[nodiscard]] const DashPace &pace() const { return m_pace; }
    [[nodiscard]] double progress() const { return m_fill.value(); }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Layout;
    [[nodiscard]] Layout layoutFor(double width) const;

    DashPace m_pace;
    QColor m_color;
    PaceVerdict m_verdict;
    ui::ValueAnimation m_fill{0};
    bool m_started = false;
};

} // namespace kelvra
