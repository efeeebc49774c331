#pragma once
// The rings a profile can draw around its avatar, and the tones of the rings that take
// one. Catalogue order is the editor's order; a key is what the backend stores, and a key
// that matches nothing reads as the first member.

#include <QColor>
#include <QString>
#include <optional>
#include <span>

namespace kelvra {

enum class AvatarFrame { nivel, liga, aro, holo, cometa, aurora, brasa, laurel, orbita };
enum class FrameTone { padrao, ouro, gelo, magenta, esmeralda, brasa };

struct AvatarFrameInfo {
    AvatarFrame frame;
    const char *key;
    const char *label;       // UTF-8
    const char *description; // UTF-8
    bool spinsIn; // makes one decelerating turn when it appears
    bool takesTone;
};

struct FrameToneInfo {
    FrameTone tone;
    const char *key;
    const char *label; // UTF-8
    std::optional<QRgb> color; // none: the frame's own colouring
};

[[nodiscard]] std::span<const AvatarFrameInfo> avatarFrames();
[[nodiscard]] const AvatarFrameInfo &avatarFrameInfo(AvatarFrame frame);
[[nodiscard]] AvatarFrame avatarFrameFromKey(const std::optional<QString> &key);

[[nodiscard]] std::span<const FrameToneInfo> frameTones();
[[nodiscard]] const FrameToneInfo &frameToneInfo(FrameTone tone);
[[nodiscard]] FrameTone frameToneFromKey(const std::optional<QString> &key);

} // namespace kelvra
