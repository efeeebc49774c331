#pragma once
// A dialog: the content centred over a barrier, inside insets from the window's edges,
// entering with an EntranceEffect (a fade by default; fade-and-grow, or any slide) and
// leaving with the same transition played back.

#include "platform/ui/entrance_effect.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/tokens.h"

#include <QMargins>

namespace kelvra::ui {

struct DialogOptions {
    QColor barrierColor = color::Shadow.withAlpha(0.54);
    bool dismissible = true;              // barrier tap and Escape close with an empty result
    QString barrierLabel{};                // announced for the barrier
    QMargins insets{space::Px40, space::Px24, space::Px40, space::Px24};
    int maxWidth = 0;                     // 0: the content's maximum width, else its size hint
    qreal maxHeightFraction = 1;          // of the area inside the insets
    qreal verticalAlignment = 0;          // -1 at the top of the area, 0 centred, 1 at the bottom
    EntranceSpec transition{.duration = duration::Fade, .curve = QEasingCurve::OutCubic, .fadeFrom = 0};
};

class DialogRoute : public ModalRoute {
    Q_OBJECT
public:
    // Shows content (the route takes it) over the window that holds anchor.
    static DialogRoute *show(QWidget *anchor, QWidget *content, const DialogOptions &options = {},
                             Animated animated = Animated::Yes);

    [[nodiscard]] const DialogOptions &options() const { return m_options; }

protected:
    void layoutContent() override;
    void playEnter(Animated animated) override;
    void playExit(Animated animated) override;

private:
    DialogRoute(QWidget *anchor, QWidget *content, const DialogOptions &options);

    DialogOptions m_options;
};

} // namespace kelvra::ui
