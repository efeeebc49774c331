#pragma once
// The backend's replies as JSON bytes: the same text as the JSON library's compact dump
// (no spaces, UTF-8 kept as it is, invalid UTF-8 replaced by U+FFFD), written straight
// into the body. The library's own writer escapes every string byte by byte, which a
// large reply (the study cycle's state is about two megabytes) pays for on every call;
// here a run of bytes that needs no escape is copied at once.

#include "platform/json/json.h"

#include <QByteArray>

namespace kelvra::backend {

[[nodiscard]] QByteArray writeJsonBytes(const Json &value);

} // namespace kelvra::backend
