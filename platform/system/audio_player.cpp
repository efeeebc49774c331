#include "platform/system/audio_player.h"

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

class SilentAudioPlayer final : public AudioPlayer {
public:
    void setVolume(double) override {}
    QCoro::Task<bool> load(QString path) override { co_return QFileInfo::exists(path); }
    [[nodiscard]] bool isPlaying() const override { return false; }
    void pause() override {}
    void rewind() override {}
    void play() override {}
};

class MediaAudioPlayer final : public AudioPlayer {
public:
    MediaAudioPlayer()
    {
        m_player.setAudioOutput(&m_output);
    }
    void setVolume(double volume) override { m_output.setVolume(float(volume)); }
    QCoro::Task<bool> load(QString path) override
    {
        if (!QFileInfo::exists(path))
            co_return false;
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
    static bool settled(QMediaPlayer::MediaStatus status)
    {
        return status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::InvalidMedia ||
               status == QMediaPlayer::BufferedMedia || status == QMediaPlayer::EndOfMedia;
    }
    QMediaPlayer m_player;
    QAudioOutput m_output;
};

class DesktopAudioPlayers final : public AudioPlayers {
public:
    std::unique_ptr<AudioPlayer> create() override
    {
        if (QMediaDevices::defaultAudioOutput().isNull())
            return std::make_unique<SilentAudioPlayer>();
        return std::make_unique<MediaAudioPlayer>();
    }
};

} // namespace

AudioPlayers &AudioPlayers::desktop()
{
    static DesktopAudioPlayers players;
    return players;
}

} // namespace kelvra::system
