#pragma once
// A toast: the plain data a feature hands to the presenter, and the look of the card.

#include "platform/ui/tokens.h"

#include <QEasingCurve>
#include <QMargins>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace kelvra::ui {

enum class ToastKind { Success, Error, Warning, Info };

// Why a toast left the screen.
enum class ToastDismissReason { Timeout, Tap, Swipe, Action, Programmatic };

// A button at the card's right end; pressing it dismisses the toast, then runs callback.
struct ToastAction {
    QString label{};
    char32_t icon = 0; // code point in the icon font; 0 = no icon
    std::function<void()> callback{};
};

struct Toast {
    ToastKind kind = ToastKind::Info;
    QString title{};                          // empty = no title
    QString message{};
    char32_t icon = 0;                        // code point in the icon font; 0 = no icon
    std::chrono::milliseconds duration{4000}; // on screen after the entrance; 0 = until dismissed
    std::optional<ToastAction> action{};
};

// The colour of a kind: card tint, border, accent bar, icon and action.
[[nodiscard]] constexpr Rgba toastAccent(ToastKind kind)
{
    switch (kind) {
    case ToastKind::Success: return color::Success;
    case ToastKind::Error: return color::Danger;
    case ToastKind::Warning: return color::Warning;
    case ToastKind::Info: return color::Info;
    }
    return color::Info;
}

struct ToastStyle {
    int edgeInset = space::EdgeInset;      // from the window's left and right edges
    int topInset = space::GapTight;        // from the window's top edge
    int stackGap = space::GapSmall;        // between toasts shown together
    qreal radius = radius::Card;
    int padding = space::PaddingCard;
    int accentBar = space::Px8;            // width of the bar along the left edge
    int iconDisc = 38;                     // diameter of the icon's circle
    qreal iconSize = 19;
    int iconGap = space::Gap;
    int textGap = space::GapText;          // between title and message
    TextStyle title{14, FontWeight::SemiBold, 0, 1.3};
    TextStyle message{13.5, FontWeight::Regular, 0, 1.4};
    Rgba surface = color::Surface;
    double surfaceTint = 0.07;             // blend of the surface towards the accent
    double borderOpacity = 0.30;
    double iconDiscOpacity = 0.13;
    Rgba titleColor = color::TextPrimary;
    Rgba messageColor = color::TextPrimary;      // message without a title
    Rgba messageUnderTitle = color::TextBody;    // message under a title
    ShadowSpec shadow{color::Shadow.withAlpha(0.25), 0, 6, 16};
    // Action button
    TextStyle actionLabel{13, FontWeight::SemiBold};
    qreal actionIconSize = 15;
    int actionIconGap = space::Px5;
    QMargins actionPadding{space::Px12, space::Px8, space::Px12, space::Px8};
    int actionRightMargin = space::Px8;
    qreal actionRadius = radius::Control;
    double actionPressedOpacity = 0.12;
    // Motion
    std::chrono::milliseconds slide = duration::ToastSlide;
    QEasingCurve enterCurve{QEasingCurve::OutCubic};
    QEasingCurve exitCurve{QEasingCurve::InCubic};
    std::chrono::milliseconds swipeOut = duration::SheetExit;
    double swipeDismissFraction = 0.35;    // of the card's width, to let go and dismiss
    bool dismissOnTap = true;              // a tap on the card (not its action) dismisses it
};

} // namespace kelvra::ui
