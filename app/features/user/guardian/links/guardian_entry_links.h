#pragma once
// The guardian's app links, which the guardian mails' web pages hand over:
// "com.kelvra.prod://responsavel" (the guardian entry), ".../responsavel/convite?t=<token>"
// (an invitation) and ".../responsavel/entrar?th=<token hash>" (a sign-in link). Each
// becomes its location with only its one query value, re-encoded; any other path is not
// a guardian link and any other key is dropped. The values are secrets: they never reach
// the guard's pending slot, the settings store or a log line (diagnostics print the path).

#include <QString>
#include <QUrl>
#include <optional>

namespace kelvra {

class GuardianEntryLinks {
public:
    [[nodiscard]] static std::optional<QString> locationOf(const QUrl &url);
    // Goes there once the session has started and the router stands on a page of its own;
    // until then the location is held in memory only.
    static void open(const QString &location);
};

} // namespace kelvra
