#pragma once
// A neutral media environment for a subtree: views inside it that size themselves by the
// window (Responsive, DesktopDialog::applies) see a zero-width screen instead, so a card
// captured as an image looks the same whatever window it is previewed in.

class QWidget;

namespace kelvra {

// Marks widget as the root of a neutral subtree.
void markNeutralMedia(QWidget *widget);
// Whether widget is inside (or is) a neutral subtree.
[[nodiscard]] bool inNeutralMedia(const QWidget *widget);

} // namespace kelvra
