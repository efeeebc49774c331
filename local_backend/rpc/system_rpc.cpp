// The backend's own procedures.

#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"

namespace kelvra::backend {

void registerSystemRpc(ApiCatalogue &catalogue)
{
    // The server's clock, for clients that correct their own against it.
    catalogue.addProcedure(QStringLiteral("fn_server_time"), {}, [](RpcCall &call) -> Json {
        return Json{{"now", isoUtc(call.now)}, {"epoch_ms", call.now.toMSecsSinceEpoch()}};
    });
}

} // namespace kelvra::backend
