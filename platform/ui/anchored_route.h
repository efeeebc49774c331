#pragma once
// A popup anchored to a widget: the content opens below the anchor's bottom edge, left
// edges aligned, kept inside the window (above the anchor when there is no room below,
// moved left when it would leave the window). A clear barrier closes it on a tap outside.

#include "platform/ui/modal_route.h"
#include "platform/ui/tokens.h"

namespace kelvra::ui {

struct AnchoredOptions {
    int minWidth = 0;
    int margin = 8;  // kept from the window's edges
    std::chrono::milliseconds fade = duration::Ms150;
};

class AnchoredRoute : public ModalRoute {
    Q_OBJECT
public:
    // The route takes content; nullptr when the anchor has no window yet.
    static AnchoredRoute *show(QWidget *anchor, QWidget *content, const AnchoredOptions &options = {},
                               Animated animated = Animated::Yes);

    // Where content of this size goes for an anchor rectangle, inside bounds.
    [[nodiscard]] static QRect place(const QRect &anchor, const QSize &size, const QRect &bounds);

protected:
    void layoutContent() override;
    void playEnter(Animated animated) override;
    void playExit(Animated animated) override;

private:
    AnchoredRoute(QWidget *anchor, QWidget *content, const AnchoredOptions &options);

    QPointer<QWidget> m_anchorWidget;
    AnchoredOptions m_options;
};

} // namespace kelvra::ui
