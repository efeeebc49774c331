#include "core/utils/audio_helper.h"

namespace kelvra {

void AudioHelper::initBackEnd() {}

QCoro::Task<> AudioHelper::warmUp()
{
    co_return;
}

} // namespace kelvra
