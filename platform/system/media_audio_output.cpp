// The audio output module: QtMultimedia players for the desktop back end of AudioPlayers.

#include "platform/system/audio_player.h"
#include "platform/system/media_audio_output.h"

#include "platform/async/async.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>

namespace kelvra::system {

namespace {

// A file that has not loaded after this long stays silent.
constexpr std::chrono::milliseconds kLoadLimit{5000};

class MediaAudioPlayer final : public AudioPlayer {
public:
    MediaAudioPlayer()
    {
        m_player.setAudioOutput(&m_output);
    }
    void setVolume(double volume) override { m_output.setVolume(float(volume)); }
    // Setting the source only starts the loading, so the coroutine sleeps between status changes
    // until one of them is final. kLoadLimit is handed to each wait anew, not to the load as a
    // whole.
    QCoro::Task<bool> load(QString path) override
    {
        if (!QFileInfo::exists(path))
            co_return false;
        // The object may be destroyed while the coroutine is suspended. After a wait only this
        // local pointer is used, no member; null ends the loop and gives false.
        QPointer<QMediaPlayer> player(&m_player);
        m_player.setSource(QUrl::fromLocalFile(path));
        while (player && !settled(player->mediaStatus())) {
            if (!co_await waitForSignal(player.data(), &QMediaPlayer::mediaStatusChanged, kLoadLimit))
                co_return false;
        }
        co_return player && player->mediaStatus() != QMediaPlayer::InvalidMedia && player->error() == QMediaPlayer::NoError;
    }
    [[nodiscard]] bool isPlaying() const override { return m_player.playbackState() == QMediaPlayer::PlayingState; }
    void pause() override { m_player.pause(); }
    void rewind() override { m_player.setPosition(0); }
    void play() override { m_player.play(); }

private:
    // InvalidMedia counts as settled, so a broken file ends the wait at once instead of using up
    // the limit; load() then tells it from success.
    static bool settled(QMediaPlayer::MediaStatus status)
    {
        return status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::InvalidMedia ||
               status == QMediaPlayer::BufferedMedia || status == QMediaPlayer::EndOfMedia;
    }
    QMediaPlayer m_player;
    QAudioOutput m_output;
};

} // namespace

} // namespace kelvra::system

// C linkage keeps the exported name equal to kCreateMediaAudioPlayerSymbol, and the signature must
// match CreateMediaAudioPlayerFn. The caller owns the returned player.
extern "C" Q_DECL_EXPORT kelvra::system::AudioPlayer *kelvraCreateMediaAudioPlayer()
{
    if (QMediaDevices::defaultAudioOutput().isNull())
        return nullptr;
    return new kelvra::system::MediaAudioPlayer;
}
