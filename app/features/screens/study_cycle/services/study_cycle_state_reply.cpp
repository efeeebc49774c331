#include "features/screens/study_cycle/services/study_cycle_state_reply.h"

#include "platform/backend_client/backend_error.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace kelvra {

StudyCycleStateReply StudyCycleStateReply::readNow(const QByteArray &text)
{
    StudyCycleStateReply out;
    try {
        // An empty reply reads as null, as the client's procedure call gives it.
        Json json;
        if (!text.trimmed().isEmpty()) {
            std::optional<Json> parsed = parseJson(text);
            if (!parsed)
                throw backend_client::BackendError(QStringLiteral("invalid_response"), QStringLiteral("the reply is not JSON"), {},
                                                   {}, 200);
            json = std::move(*parsed);
        }
        if (json.is_object() && json.value("unchanged", Json()) == Json(true)) {
            out.unchanged = true;
            return out;
        }
        out.state = std::make_shared<const StudyCycleState>(StudyCycleState::fromJson(json));
    } catch (...) {
        out.failure = std::current_exception();
    }
    return out;
}

QCoro::Task<StudyCycleStateReply> StudyCycleStateReply::read(QByteArray text)
{
    QFuture<StudyCycleStateReply> reading = QtConcurrent::run([text = std::move(text)] { return readNow(text); });
    co_return co_await reading;
}

} // namespace kelvra
