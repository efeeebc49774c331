#include "core/router/app_router.h"

#include <memory>

namespace kelvra {

namespace {
std::unique_ptr<NavigatorKey> g_navigatorKey;
}

void NavigatorKey::attach(QWidget *navigator)
{
    m_navigator = navigator;
    Q_EMIT attached();
}

NavigatorKey &navigatorKey()
{
    if (!g_navigatorKey)
        g_navigatorKey = std::make_unique<NavigatorKey>();
    return *g_navigatorKey;
}

bool navigatorKeyExists()
{
    return g_navigatorKey != nullptr;
}

} // namespace kelvra
