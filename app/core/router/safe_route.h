#pragma once
// The shape every in-app path from outside the app (an operator's dialog button, an AI
// reply) must have before it is handed to the router: at most 200 characters, a leading
// slash followed only by ASCII letters, digits and / _ ? = & . % -, and neither "//" nor
// "..".

#include <QString>

namespace kelvra {

inline constexpr int kSafeRouteMaxLength = 200;

[[nodiscard]] bool isSafeRoute(const QString &route);

} // namespace kelvra
