#pragma once
// The locations the home shell and its navigation lead to, and a push that the control
// that asked for it does not have to outlive.

#include <QString>

class QWidget;

namespace kelvra {

inline constexpr char kConfigLocation[] = "/config";
inline constexpr char kAiChatLocation[] = "/ai-chat";

// The dynamic property a tab page reads to know it is the shown tab (animations on).
inline constexpr char kTabActiveProperty[] = "tabActive";

// The tab locations in index order: "/hoje", "/praticar", "/liga", "/eu", "/debug".
[[nodiscard]] QString homeTabPath(int index);

// Pushes location on the router that shows context; nothing while context is on no
// navigator (a page being built or gone).
void pushFrom(QWidget *context, const QString &location);
// Goes to location on the router that shows context, replacing the stack.
void goFrom(QWidget *context, const QString &location);

} // namespace kelvra
