#pragma once
// One chat turn being streamed: its script's events written one step apart, pings at
// the ping interval the whole time, and the end. A client that goes away ends the turn.

#include "local_backend/services/ai_chat_script.h"

#include <QObject>
#include <QTimer>
#include <memory>

namespace kelvra::backend {

class ResponseStream;

struct AiChatTimings {
    int stepMs = 40;      // between two events of a turn
    int pingMs = 15000;   // between two ": ping" comments
    int slowMs = 20000;   // the pause of a slow turn
};

class AiChatTurn : public QObject {
    Q_OBJECT
public:
    AiChatTurn(std::shared_ptr<ResponseStream> stream, QList<AiTurnStep> steps, AiChatTimings timings, QObject *parent = nullptr);
    ~AiChatTurn() override;

    void start();

Q_SIGNALS:
    // Written to its end, or its client went away.
    void finished();

private:
    void next();
    void stop();

    std::shared_ptr<ResponseStream> m_stream;
    QList<AiTurnStep> m_steps;
    AiChatTimings m_timings;
    QTimer m_step;
    QTimer m_ping;
    bool m_done = false;
};

} // namespace kelvra::backend
