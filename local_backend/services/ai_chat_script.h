#pragma once
// What the local AI host answers to one chat turn: a fixed script of stream events, chosen
// by words of the student's message (in Portuguese), so that the application's screens can
// be walked and tested without a model:
//   "erro"      an in-body error after the first status
//   "lento"     a long pause (with pings) before the reply
//   "simulado"  the reply proposes a simulation (simulationDraft, simulationState)
//   "ciclo"     the reply proposes a study-cycle change and asks a permission
// Every other turn gets a plain reply. A first turn (no history) is given a title.

#include "platform/json/json.h"

#include <QList>
#include <QString>

namespace kelvra::backend {

struct AiTurnStep {
    QString event; // the event's name; empty for the pause of a slow turn
    Json data;
    bool pause = false;
};

struct AiTurnInput {
    QString message;
    bool firstTurn = false;
    QString quality; // the requested level id; "auto" or none is answered as "balanced"
};

[[nodiscard]] QList<AiTurnStep> aiChatScript(const AiTurnInput &input);

// A turn refused inside the stream: one "error" event and the end.
[[nodiscard]] QList<AiTurnStep> aiChatRefusal(const QString &code, const QString &text);

// One event in the stream's framing: one JSON object on one data line.
[[nodiscard]] QByteArray sseEvent(const QString &name, const Json &data);

} // namespace kelvra::backend
