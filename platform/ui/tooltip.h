#pragma once
// The kit's tooltips: a small dark painted bubble shown after the pointer rests on its
// target for a delay, below (or above) it and kept inside the window. The text is also
// the target's tool tip, so accessibility announces it as the target's description;
// Qt's own tooltip for that target is suppressed. An on-demand tooltip has no trigger of
// its own: its owner shows it at once at a rectangle of the target (a cell of a grid) and
// hides it, and it hides itself after its show duration.

#include "platform/ui/animation.h"
#include "platform/ui/tokens.h"

#include <QMargins>
#include <QRect>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace kelvra::ui {

class TooltipBubble;

enum class TooltipPlacement { Below, Above };

struct TooltipStyle {
    QMargins padding{space::Px10, space::Px6, space::Px10, space::Px6};
    Rgba background = color::Hairline;
    Rgba border = color::Hairline;
    qreal radius = radius::Control;
    TextStyle text{12, FontWeight::Regular};
    Rgba textColor = color::TextPrimary;
    int gap = space::Px6;          // between target and bubble
    int windowMargin = space::Px8; // the bubble keeps this from the window's edges
    int maxWidth = 320;
    std::chrono::milliseconds fadeIn = duration::Fade;
    std::chrono::milliseconds fadeOut = duration::FadeOut;
};

class Tooltip : public QObject {
    Q_OBJECT
public:
    // Gives target a tooltip (replacing one it had) and returns it; it lives as a child of target.
    static Tooltip *attach(QWidget *target, const QString &text, TooltipPlacement placement = TooltipPlacement::Below,
                           std::chrono::milliseconds delay = duration::TooltipDelay);
    [[nodiscard]] static Tooltip *of(QWidget *target);
    ~Tooltip() override;

    void setText(const QString &text);
    [[nodiscard]] QString text() const { return m_text; }
    void setStyle(const TooltipStyle &style) { m_style = style; }

    void showNow(Animated animated = Animated::Yes);
    // Shown only through showAt and hidden only through hide (and by the target being
    // hidden, scrolled by the wheel or its window left): entering, leaving and pressing
    // the target do nothing.
    void setOnDemand(bool onDemand) { m_onDemand = onDemand; }
    [[nodiscard]] bool isOnDemand() const { return m_onDemand; }
    // How long a bubble shown by showAt stays (0: until hidden).
    void setShowDuration(std::chrono::milliseconds duration) { m_showFor = duration; }
    [[nodiscard]] std::chrono::milliseconds showDuration() const { return m_showFor; }
    // Shows the bubble now beside anchor, a rectangle in the target's coordinates, with
    // the same placement rules as the whole target.
    void showAt(const QRect &anchor, Animated animated = Animated::Yes);
    // Where the bubble was last placed against (in the target's coordinates).
    [[nodiscard]] QRect anchor() const { return m_anchor; }
    // Whether the show duration's timer is running.
    [[nodiscard]] bool hidesLater() const { return m_expiry.isActive(); }
    void hide(Animated animated = Animated::Yes);
    [[nodiscard]] bool isShown() const;
    // The bubble while shown (for placement checks).
    [[nodiscard]] QWidget *bubble() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Tooltip(QWidget *target, const QString &text, TooltipPlacement placement, std::chrono::milliseconds delay);

    QPointer<QWidget> m_target;
    QString m_text;
    TooltipPlacement m_placement;
    TooltipStyle m_style;
    void place(const QRect &anchor, Animated animated);

    QTimer m_delay;
    QTimer m_expiry;
    QPointer<TooltipBubble> m_bubble;
    QRect m_anchor;
    std::chrono::milliseconds m_showFor{0};
    bool m_onDemand = false;
};

} // namespace kelvra::ui
