#pragma once
// Whether the chat may follow an in-app path that an AI reply names (a suggested route's
// chip, an app link in the text): the path has the safe shape, the route table knows it,
// and it does not act on arrival (joining a room by code, the guardian's pages). Every
// path from a reply passes here before it reaches the router.

#include <QString>

namespace kelvra {

class RouteTable;

[[nodiscard]] bool isFollowableAiRoute(const QString &path, const RouteTable &table);
// Against the application's own route table.
[[nodiscard]] bool isFollowableAiRoute(const QString &path);

} // namespace kelvra
