/*
 * Two constant tables hold the avatar frames and the frame tones, and the functions below are
 * lookups into them. A lookup by enum value indexes the table directly, while a lookup by stored
 * key scans it through one shared template. The returned spans and references point into the
 * tables themselves, so they stay valid for the whole run.
 */
#include "features/user/profile/models/avatar_frame.h"

#include <array>

namespace kelvra {

namespace {
// Row i must describe the enum member of value i, since avatarFrameInfo indexes by the cast value;
// brasa is 6 and so sits in the seventh row.
constexpr std::array<AvatarFrameInfo, 9> kAvatarFrames{{
    {AvatarFrame::nivel, "nivel", "Nível", "O anel que enche com seu XP.", false, false},
    {AvatarFrame::liga, "liga", "Liga", "O metal da sua liga, com o XP num fio por dentro.", false, false},
    {AvatarFrame::aro, "aro", "Aro", "Um aro liso na cor do seu perfil.", false, true},
    {AvatarFrame::holo, "holo", "Holográfica", "Foil de arco-íris com halo.", true, false},
    {AvatarFrame::cometa, "cometa", "Cometa", "Um rastro que contorna o avatar.", true, true},
    {AvatarFrame::aurora, "aurora", "Aurora", "Véus de verde, azul e roxo.", true, false},
    {AvatarFrame::brasa, "brasa", "Brasa", "Chama viva com faíscas.", true, false},
    {AvatarFrame::laurel, "laurel", "Laurel", "Coroa de folhas de campeão.", true, true},
    {AvatarFrame::orbita, "orbita", "Órbita", "Três luas girando no aro.", true, true},
}};

// Rows follow FrameTone's order for the same reason. Colours are 0xAARRGGBB, here with full alpha.
constexpr std::array<FrameToneInfo, 6> kFrameTones{{
    {FrameTone::padrao, "padrao", "Padrão", std::nullopt},
    {FrameTone::ouro, "ouro", "Ouro", 0xFFECC855},
    {FrameTone::gelo, "gelo", "Gelo", 0xFF29B6F6},
    {FrameTone::magenta, "magenta", "Magenta", 0xFFFF4FD8},
    {FrameTone::esmeralda, "esmeralda", "Esmeralda", 0xFF4CAF50},
    {FrameTone::brasa, "brasa", "Brasa", 0xFFFFA726},
}};

template <typename Info, std::size_t N>
const Info &frameCatalogueMatch(const std::array<Info, N> &rows, const std::optional<QString> &key)
{
    if (key)
        for (const Info &row : rows)
            if (*key == QLatin1String(row.key))
                return row;
    // Reached with no key as well as with an unknown one, so the first row must stay the default:
    // nivel or padrao.
    return rows.front();
}
} // namespace

std::span<const AvatarFrameInfo> avatarFrames()
{
    return kAvatarFrames;
}

const AvatarFrameInfo &avatarFrameInfo(AvatarFrame frame)
{
    return kAvatarFrames[std::size_t(frame)];
}

AvatarFrame avatarFrameFromKey(const std::optional<QString> &key)
{
    return frameCatalogueMatch(kAvatarFrames, key).frame;
}

std::span<const FrameToneInfo> frameTones()
{
    return kFrameTones;
}

const FrameToneInfo &frameToneInfo(FrameTone tone)
{
    return kFrameTones[std::size_t(tone)];
}

FrameTone frameToneFromKey(const std::optional<QString> &key)
{
    return frameCatalogueMatch(kFrameTones, key).tone;
}

} // namespace kelvra
