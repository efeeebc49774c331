#include "platform/system/audio_player.h"

#include "platform/system/media_audio_output.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <dlfcn.h>

namespace kelvra::system {

namespace {

class SilentAudioPlayer final : public AudioPlayer {
public:
    void setVolume(double) override {}
    QCoro::Task<bool> load(QString path) override { co_return QFileInfo::exists(path); }
    [[nodiscard]] bool isPlaying() const override { return false; }
    void pause() override {}
    void rewind() override {}
    void play() override {}
};

// The folder of the library or program this code was linked into.
QString folderOfThisCode()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void *>(&folderOfThisCode), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

// Loaded once, on the first player; none when the module is missing (a test program).
CreateMediaAudioPlayerFn mediaPlayerFactory()
{
    static const CreateMediaAudioPlayerFn factory = [] {
        const QString path = QDir(folderOfThisCode()).filePath(QLatin1String(kMediaAudioOutputModule));
        if (!QFileInfo::exists(path))
            return CreateMediaAudioPlayerFn{};
        QLibrary module(path);
        const auto fn = reinterpret_cast<CreateMediaAudioPlayerFn>(module.resolve(kCreateMediaAudioPlayerSymbol));
        if (!fn)
            qDebug().noquote() << "⚠️ audio output not loaded:" << module.errorString();
        // The module stays loaded: its players live as long as their owners.
        return fn;
    }();
    return factory;
}

class DesktopAudioPlayers final : public AudioPlayers {
public:
    std::unique_ptr<AudioPlayer> create() override
    {
        if (const CreateMediaAudioPlayerFn factory = mediaPlayerFactory()) {
            if (AudioPlayer *player = factory())
                return std::unique_ptr<AudioPlayer>(player);
        }
        return std::make_unique<SilentAudioPlayer>();
    }
};

} // namespace

AudioPlayers &AudioPlayers::desktop()
{
    static DesktopAudioPlayers players;
    return players;
}

} // namespace kelvra::system
