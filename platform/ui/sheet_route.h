#pragma once
// A bottom sheet: the content anchored at the bottom centre over a barrier, rising from
// below the window and sinking back when it closes. A draggable sheet follows the
// pointer down and closes when let go far enough or flung. A sheet with an extent is as
// tall as a share of the window instead: a drag resizes it between the extent's bounds
// (settling at the nearest snap share when it has some), and dragging it down to the
// smallest share closes it. A drag that starts over a scroll area inside the content
// scrolls it wherever the sheet itself cannot move that way: up once the sheet is as tall
// as it gets, down until the area is back at its top.

#include "platform/ui/modal_route.h"
#include "platform/ui/tokens.h"

#include <QEasingCurve>
#include <QList>
#include <QPointer>
#include <optional>

class QAbstractScrollArea;

namespace kelvra::ui {

struct SheetExtent {
    qreal initial = 0.5; // shares of the window's height
    qreal min = 0.25;
    qreal max = 1;
    // Shares the sheet settles at when let go (the nearest one); empty: where it was let go.
    QList<qreal> snaps{};
};

struct SheetOptions {
    QColor barrierColor = color::Shadow.withAlpha(0.54);
    bool dismissible = true;              // barrier tap and Escape close with an empty result
    bool draggable = true;                // dragging down closes it
    QString barrierLabel{};
    int maxWidth = 0;                     // 0 = the window's width
    qreal maxHeightFraction = 1;          // of the window's height
    std::chrono::milliseconds enterDuration = duration::SheetEnter;
    std::chrono::milliseconds exitDuration = duration::SheetExit;
    QEasingCurve curve{QEasingCurve::OutCubic}; // applied to the rise; the exit mirrors it
    qreal dragDismissFraction = 0.5;      // of the sheet's height, dragged down to close
    qreal flingVelocity = 700;            // px/s downwards that close it at once
    std::optional<SheetExtent> extent{};  // set: sized by share and resized by dragging
};

class SheetRoute : public ModalRoute {
    Q_OBJECT
public:
    static SheetRoute *show(QWidget *anchor, QWidget *content, const SheetOptions &options = {},
                            Animated animated = Animated::Yes);

    [[nodiscard]] const SheetOptions &options() const { return m_options; }
    // How far the sheet has risen: 0 below the window, 1 fully up.
    [[nodiscard]] qreal rise() const;
    // The share of the window's height a sheet with an extent takes now.
    [[nodiscard]] qreal extent() const { return m_extent; }

protected:
    void layoutContent() override;
    void playEnter(Animated animated) override;
    void playExit(Animated animated) override;
    bool contentPress(QMouseEvent *event) override;
    void contentMove(QMouseEvent *event) override;
    void contentRelease(QMouseEvent *event) override;

private:
    SheetRoute(QWidget *anchor, QWidget *content, const SheetOptions &options);
    void changed();
    // Moves the scroll area under the press by dy pixels of pointer travel; false when it
    // cannot move that way (or there is none).
    bool scrollContent(qreal dy);

    SheetOptions m_options;
    ValueAnimation m_progress{0}; // linear; the curve shapes it in rise()
    ValueAnimation m_drag{0};     // pixels pulled down
    QPointer<QAbstractScrollArea> m_scrollUnder; // under the press, inside the content
    qreal m_lastY = 0;
    quint64 m_lastTime = 0;
    qreal m_velocity = 0;
    qreal m_extent = 0;
    ValueAnimation m_snap{0};
};

} // namespace kelvra::ui
