#pragma once
// Short sounds played from packed files. AudioPlayers makes the players; its desktop back
// end uses QtMultimedia (the module of media_audio_output.h, loaded with the first
// player) when the machine has an audio output, and silent players when it has none or
// the module is missing, so a missing device is never an error. Tests install a back end of their own
// to count the players and what was asked of them.

#include "platform/system/seam.h"

#include <QCoroTask>
#include <QString>
#include <memory>

namespace kelvra::system {

class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    virtual void setVolume(double volume) = 0;
    // Completes when the file is ready; false when it cannot be played.
    virtual QCoro::Task<bool> load(QString path) = 0;
    [[nodiscard]] virtual bool isPlaying() const = 0;
    virtual void pause() = 0;
    virtual void rewind() = 0;
    virtual void play() = 0;
};

class AudioPlayers : public Seam<AudioPlayers> {
public:
    [[nodiscard]] static AudioPlayers &desktop();
    [[nodiscard]] virtual std::unique_ptr<AudioPlayer> create() = 0;
};

} // namespace kelvra::system
