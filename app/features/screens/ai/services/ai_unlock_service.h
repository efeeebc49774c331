#pragma once
// Whether the celebration of the AI tutor becoming available is due for the signed-in
// user. This form never celebrates: it answers false until the celebration lands.

#include <QCoroTask>

namespace kelvra {

class AiUnlockService {
public:
    static AiUnlockService &instance();
    QCoro::Task<bool> shouldCelebrate();
};

} // namespace kelvra
