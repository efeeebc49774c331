#pragma once
// An audio back end for tests: players that load nothing and keep, in one log, every
// effect asked to load and to play ("load countdown", "play countdown"), by file name.

#include "platform/system/audio_player.h"

#include <QFileInfo>
#include <QStringList>
#include <memory>

namespace kelvra::test {

class RecordingAudioPlayers final : public system::AudioPlayers {
public:
    QStringList events;

    std::unique_ptr<system::AudioPlayer> create() override { return std::make_unique<Player>(events); }
    // How many times the effect of that file name was played.
    [[nodiscard]] int plays(const QString &name) const { return int(events.count(QStringLiteral("play ") + name)); }

private:
    class Player final : public system::AudioPlayer {
    public:
        explicit Player(QStringList &events) : m_events(events) {}
        void setVolume(double) override {}
        QCoro::Task<bool> load(QString path) override
        {
            m_name = QFileInfo(path).completeBaseName();
            m_events << QStringLiteral("load ") + m_name;
            co_return true;
        }
        [[nodiscard]] bool isPlaying() const override { return false; }
        void pause() override {}
        void rewind() override {}
        void play() override { m_events << QStringLiteral("play ") + m_name; }

    private:
        QStringList &m_events;
        QString m_name;
    };
};

} // namespace kelvra::test
