#pragma once
// Short sound effects. The warm-up preloads them; until the effects land it has nothing to load.

#include <QCoroTask>

namespace kelvra {

class AudioHelper {
public:
    static void initBackEnd();
    static QCoro::Task<> warmUp();
};

} // namespace kelvra
