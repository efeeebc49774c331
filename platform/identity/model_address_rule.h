#pragma once
// The rule an AI model's address follows, wherever it is checked: on the settings page
// before it is kept, and by the local backend before it sends anything there. An http://
// or https:// address with a host, no user, password, query or fragment (a key goes in
// its own field), and a model name beside it.

#include <QString>

namespace kelvra::identity {

// Why url and model cannot name an endpoint, in Portuguese; empty when they can.
[[nodiscard]] QString modelAddressProblem(const QString &url, const QString &model);

} // namespace kelvra::identity
