#pragma once
// The QtMultimedia players live in a module of their own (audio_output.so beside the
// library that holds this code), loaded when the first player is made: QtMultimedia and
// the sound libraries under it then stay out of the start-up. The module exports one
// function of this type: a player on the default audio output, or nullptr when the
// machine has none.

namespace kelvra::system {

class AudioPlayer;

using CreateMediaAudioPlayerFn = AudioPlayer *(*)();
inline constexpr char kCreateMediaAudioPlayerSymbol[] = "kelvraCreateMediaAudioPlayer";
inline constexpr char kMediaAudioOutputModule[] = "audio_output.so";

} // namespace kelvra::system
