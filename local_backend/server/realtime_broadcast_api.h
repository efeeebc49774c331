#pragma once
// Broadcasts sent over HTTP, as the hosted realtime service takes them:
//   POST /realtime/v1/api/broadcast {"messages": [{"topic", "event", "payload", "private"?}]}
//   POST /realtime/v1/api/broadcast/<topic>/events/<event>[?private=true], the payload as
//        the body (JSON, or bytes as application/octet-stream)
// "topic" is the channel's name without "realtime:". Accepted messages answer 202; a
// private one needs a signed-in caller, as joining a private channel does.

#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/http_message.h"

namespace kelvra::backend {

class RealtimeServer;

inline constexpr char kRealtimeBroadcastPath[] = "/realtime/v1/api/broadcast";

// subPath: what follows kRealtimeBroadcastPath and its slash ("" or "<topic>/events/<event>").
[[nodiscard]] HttpResponse handleBroadcastApi(RealtimeServer &server, const HttpRequest &request, const Caller &caller,
                                              const QString &subPath);

} // namespace kelvra::backend
