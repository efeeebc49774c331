#include "core/app/contact_addresses.h"

#include "kelvra/build_config.h"

namespace kelvra {

QString supportEmailAddress()
{
    return QString::fromUtf8(build::kSupportEmail).trimmed();
}

} // namespace kelvra
