#pragma once
// Push messages. This application receives none: start-up initialises the service right
// after the notifications, and that, like its handlers, does nothing.

#include "platform/json/json.h"

#include <QCoroTask>
#include <QString>

namespace kelvra {

class FcmService {
public:
    static QCoro::Task<> init() { co_return; }
    static void onNewToken(const QString &) {}
    static void onDataMessage(const Json &) {}
};

} // namespace kelvra
