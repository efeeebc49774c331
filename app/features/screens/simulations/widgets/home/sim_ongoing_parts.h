#pragma once
// The pieces of an ongoing simulation's tile: its call to action (a filled button in the
// state's colour, lighter while hovered, a spinner and no taps while busy), the bar of a
// running room's answered questions, and the room line (code, members, host mark).

#include "features/screens/simulations/models/simulation_list_item.h"
#include "features/screens/simulations/widgets/home/sim_tappable.h"
#include "platform/ui/animation.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

namespace kelvra {

class ConfigSpinner;
class Responsive;

// `_CtaButton`.
class OngoingCtaButton : public SimTappable {
    Q_OBJECT
public:
    OngoingCtaButton(const Responsive &r, QString label, char32_t icon, QColor color, std::function<void()> onTap, bool expanded,
                     QWidget *parent = nullptr);

    void setBusy(bool busy);
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] const QString &label() const { return m_label; }
    // The fill as painted now: the colour, mixed toward white by the hover's progress.
    [[nodiscard]] QColor fillColor() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] QRectF contentBox() const;

    QString m_label;
    char32_t m_icon;
    QColor m_color;
    std::function<void()> m_action;
    bool m_expanded;
    bool m_busy = false;
    qreal m_height;
    qreal m_iconSize;
    qreal m_gap;
    qreal m_padH;
    ConfigSpinner *m_spinner;
    ui::ValueAnimation m_hover{0};
};

// `_AnsweredBar`: "7 de 20 marcadas", the share in per cent, and a thin bar.
class OngoingAnsweredBar : public QWidget {
    Q_OBJECT
public:
    OngoingAnsweredBar(const Responsive &r, qint64 answered, qint64 total, QColor color, QWidget *parent = nullptr);

    // answered / total clamped to 0..1, in per cent to the nearest whole (halves away from zero).
    [[nodiscard]] static double share(qint64 answered, qint64 total);
    [[nodiscard]] static int percent(qint64 answered, qint64 total);
    [[nodiscard]] QString countText() const;
    [[nodiscard]] QString percentText() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_answered;
    qint64 m_total;
    QColor m_color;
    QFont m_countFont;
    QFont m_percentFont;
    qreal m_barHeight;
    qreal m_gap;
};

// `_RoomLine`.
class OngoingRoomLine : public QWidget {
    Q_OBJECT
public:
    OngoingRoomLine(const Responsive &r, const SimulationListItem &item, QWidget *parent = nullptr);

    [[nodiscard]] static QString membersText(const SimulationListItem &item);
};

} // namespace kelvra
