#pragma once
// The session saver in a process of its own, for the crash test: on a data folder, signed in
// to the parent's in-process backend. "save" saves one focus session and tells "queued" once
// its id is in the queue, then waits for the upload (the parent holds the reply and kills it
// with SIGKILL). "retry" runs one retry and tells "retried <ids left in the queue>".

#include <QStringList>

namespace kelvra::test {

inline constexpr char kUploadChildArg[] = "--upload-child";

// args: folder, backend URL, key, e-mail, mode, session id.
int runUploadChild(const QStringList &args);

} // namespace kelvra::test
