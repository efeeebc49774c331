#pragma once
// "Rivais", the third tab of the performance dashboard: the student's head-to-head
// record against everyone met in group simulations. A summary strip (rivals, wins,
// losses, success rate) and one card per rival in the colour of who leads: both faces,
// both averages and typical times, a verdict with a pace note, the meetings (each opening
// that simulation) and a button that starts a duel against the rival. From 1024 a
// centred column whose cards sit two per row when the grid has 900 of its own width.

#include "features/screens/simulations/controllers/simulation_analytics_controller.h"
#include "features/screens/simulations/widgets/history/dashboard/dash_tab.h"

#include <QList>
#include <QPointer>

namespace kelvra {

namespace dash {

inline constexpr int kRivalGridTwoFrom = 900;
inline constexpr int kRivalGridGap = 16;

// Gold for a tie (0 to 0 too), green when ahead, red when behind.
[[nodiscard]] QColor rivalColor(const SimRival &r);
// W × 100 / (W + L + T) to the nearest integer; 0 without meetings.
[[nodiscard]] qint64 rivalsSuccessRate(const QList<SimRival> &rivals);
// The "Derrotas" caption for T ties over all rivals.
[[nodiscard]] QString rivalsLossCaption(qint64 ties);
// The record box's caption.
[[nodiscard]] QString recordCaption(qint64 ties);
// "", "59s", "1min".
[[nodiscard]] QString fmtMinutes(qint64 seconds);
[[nodiscard]] std::optional<QString> paceNote(const SimRival &r);
[[nodiscard]] Takeaway verdict(const SimRival &r);
// "/simulations/config?solo=false&type=olympiad&mode=duel&rival=…&rival_name=…".
[[nodiscard]] QString duelLocation(const SimRival &r);
[[nodiscard]] std::optional<QString> faceLocation(const SimRival &r);
[[nodiscard]] std::optional<QString> matchLocation(const HeadToHeadMatch &m);
[[nodiscard]] QString matchTooltip(const HeadToHeadMatch &m);
// Columns of the card grid for its width.
[[nodiscard]] int rivalColumnsFor(int width);

// The record's box, tinted and bordered in the card's colour.
class RecordBox : public QWidget {
    Q_OBJECT
public:
    explicit RecordBox(QColor color, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};

class MatchChip : public QWidget {
    Q_OBJECT
public:
    explicit MatchChip(const HeadToHeadMatch &m, QWidget *parent = nullptr);
    [[nodiscard]] QString letter() const { return m_letter; }
    [[nodiscard]] const QColor &color() const { return m_color; }
    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QString> m_location;
    QString m_letter;
    QString m_score;
    QColor m_color;
};

class RivalCard : public QWidget {
    Q_OBJECT
public:
    explicit RivalCard(const SimRival &r, QWidget *parent = nullptr);
    [[nodiscard]] QWidget *face() const { return m_face; }
    [[nodiscard]] QAbstractButton *duelButton() const { return m_duel; }
    [[nodiscard]] QWidget *timeline() const { return m_timeline; }

private:
    QPointer<QWidget> m_face;
    QPointer<QAbstractButton> m_duel;
    QPointer<QWidget> m_timeline;
};

// Cards laid in rows of one or two by the grid's own width.
class RivalGrid : public QWidget {
    Q_OBJECT
public:
    explicit RivalGrid(QList<QWidget *> cards, QWidget *parent = nullptr);
    [[nodiscard]] int columns() const { return rivalColumnsFor(width()); }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int place(int width, bool apply) const;
    QList<QWidget *> m_cards;
};

} // namespace dash

class DashRivalsTab : public DashTab {
    Q_OBJECT
public:
    static inline const QString kEmptyTitle = QStringLiteral("Você ainda não enfrentou ninguém");
    static inline const QString kEmptyText = QStringLiteral(
        "Crie uma sala e chame alguém, ou entre numa sala com código.\nCada simulado em grupo entra no seu retrospecto aqui.");

    explicit DashRivalsTab(SimulationAnalyticsController *controller, QWidget *parent = nullptr);
    [[nodiscard]] const QList<QPointer<dash::RivalCard>> &cards() const { return m_cards; }
    [[nodiscard]] dash::RivalGrid *grid() const { return m_grid; }

protected:
    [[nodiscard]] Shows wanted() const override;
    [[nodiscard]] QWidget *buildError() override;
    [[nodiscard]] QWidget *buildEmpty() override;
    [[nodiscard]] QWidget *buildLoaded(bool desktop) override;
    void firstLoad() override;
    [[nodiscard]] QCoro::Task<> forcedLoad() override;

private:
    QPointer<SimulationAnalyticsController> m_ctrl;
    QList<QPointer<dash::RivalCard>> m_cards;
    QPointer<dash::RivalGrid> m_grid;
};

} // namespace kelvra
