#pragma once
// The card of one simulation still under way: its state's tag (pulsing while live), the
// title and meta line beside the room's badge, the answered bar of a running room or the
// room line, and one call to action that resumes it. On the desktop (not compact) the
// whole card opens and lifts while hovered; on a phone (compact) only its full-width
// button opens. An open runs once, however often it is tapped, until it completes.

#include "features/screens/simulations/models/simulation_list_item.h"
#include "features/screens/simulations/widgets/home/sim_ongoing_state.h"
#include "platform/ui/animation.h"

#include <QPointer>
#include <QWidget>

namespace kelvra {

class OngoingCtaButton;
class Responsive;
class SimTappable;
class SimTag;

class SimOngoingTile : public QWidget {
    Q_OBJECT
public:
    SimOngoingTile(const Responsive &r, SimulationListItem item, bool compact, QWidget *parent = nullptr);

    [[nodiscard]] const SimulationListItem &item() const { return m_item; }
    [[nodiscard]] const OngoingState &state() const { return *m_state; }
    [[nodiscard]] bool isOpening() const { return m_opening; }
    [[nodiscard]] bool isHovered() const;
    [[nodiscard]] OngoingCtaButton *button() const { return m_cta; }
    [[nodiscard]] SimTag *tag() const { return m_tag; }
    // The card itself when it takes taps (not compact), else none.
    [[nodiscard]] SimTappable *tappable() const { return m_tap; }

    // The open action: nothing while one runs.
    void open();

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildCard(const Responsive &r);
    void placeCard();

    SimulationListItem m_item;
    const OngoingState *m_state;
    bool m_compact;
    bool m_opening = false;
    qreal m_lift;
    QWidget *m_card = nullptr;
    SimTappable *m_tap = nullptr;
    OngoingCtaButton *m_cta = nullptr;
    SimTag *m_tag = nullptr;
    ui::ValueAnimation m_hover{0};
};

} // namespace kelvra
