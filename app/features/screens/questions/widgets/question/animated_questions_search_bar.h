#pragma once
// Slides a search bar in or out when the bank screen shows or hides it: one 0..1 value
// runs 300 ms; the bar fades (ease-out showing, ease-in hiding), the space it takes grows
// and shrinks from the top (ease-out-cubic / ease-in-cubic) and it slides down from one
// own height above (ease-out-cubic both ways). At 0 it takes no height and is hidden.

#include "platform/ui/animation.h"

#include <QWidget>

class QGraphicsOpacityEffect;

namespace kelvra {

class AnimatedQuestionsSearchBar : public QWidget {
    Q_OBJECT
public:
    // Starts at the final state of `visible`, without animating.
    AnimatedQuestionsSearchBar(bool visible, QWidget *child, QWidget *parent = nullptr);

    // A change starts the show or hide run; a change in mid-run turns it around where it is.
    void setVisibleFlag(bool visible);
    [[nodiscard]] bool visibleFlag() const { return m_visible; }
    [[nodiscard]] double progress() const { return m_controller.value(); }
    [[nodiscard]] QWidget *child() const { return m_child; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void apply();
    [[nodiscard]] int childHeight() const;

    QWidget *m_child;
    QGraphicsOpacityEffect *m_opacity;
    ui::ValueAnimation m_controller;
    bool m_visible;
};

} // namespace kelvra
