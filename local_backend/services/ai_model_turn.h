#pragma once
// One chat turn answered by a model: the same events the scripted tutor writes ("status"
// while the context is read and the model asked, a "title" on a first turn, a "delta" per
// piece of the model's text as it arrives, one "complete"), pings the whole time, and an
// in-body "error" when the model refuses, stays silent too long or stops mid-reply; the
// text that arrived before it stays with the student. A client that goes away stops the
// model's request.

#include "local_backend/services/ai_chat_script.h"
#include "local_backend/services/ai_model_endpoint.h"
#include "local_backend/services/ai_model_stream.h"
#include "platform/async/timer_source.h"

#include <QObject>
#include <memory>

namespace kelvra::backend {

class ResponseStream;

class AiModelTurn : public QObject {
    Q_OBJECT
public:
    AiModelTurn(std::shared_ptr<ResponseStream> stream, AiModelEndpoint endpoint, AiTurnInput input, AiModelLimits limits,
                int pingMs, TimerSource &timers, QObject *parent = nullptr);
    ~AiModelTurn() override;

    void start();

Q_SIGNALS:
    void finished();

private:
    void onPiece(const QString &text);
    void onEnded(AiModelStream::End end);
    void stop();

    std::shared_ptr<ResponseStream> m_stream;
    AiModelEndpoint m_endpoint;
    AiTurnInput m_input;
    AiModelLimits m_limits;
    int m_pingMs;
    TimerSource &m_timers;
    std::unique_ptr<ScheduledCall> m_ping;
    AiModelStream *m_model = nullptr;
    bool m_writing = false;
    bool m_done = false;
};

} // namespace kelvra::backend
