#pragma once
// The AI tutor's stage: a student's question and the tutor's answer typed out character
// by character on one linear clock, each time the slide becomes current. Leaving the
// slide empties the chat at once; under reduced motion the finished conversation shows
// at once, also when motion is reduced while it types.

#include "features/user/presentation/stages/chat_area.h"
#include "platform/ui/animation.h"

#include <QWidget>

namespace kelvra {

class StageFit;

class AiChatStage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPause = 14;  // ticks between the question and the answer
    static constexpr int kTotal = 185; // question + pause + answer
    static constexpr std::chrono::milliseconds kTick{26};

    explicit AiChatStage(bool active, QWidget *parent = nullptr);

    [[nodiscard]] static QString question();
    [[nodiscard]] static QString answer();
    // The whole tick a clock value (0..1) stands on, halves away from zero.
    [[nodiscard]] static int tickOf(double clock);
    // The bubbles at a tick of the script.
    [[nodiscard]] static QList<stage::Bolha> scriptAt(int tick);

    void setActive(bool active);
    [[nodiscard]] bool isActive() const { return m_active; }
    [[nodiscard]] double clock() const { return m_clock.value(); }
    [[nodiscard]] const QList<stage::Bolha> &bubbles() const { return m_chat->bubbles(); }
    [[nodiscard]] StageFit *fit() const { return m_fit; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void sync();
    void refresh();
    QWidget *barra();
    QWidget *campo();

    bool m_active;
    ui::ValueAnimation m_clock;
    stage::ChatArea *m_chat;
    StageFit *m_fit;
};

} // namespace kelvra
