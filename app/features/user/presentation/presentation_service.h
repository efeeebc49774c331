#pragma once
// Records that this installation has been shown the presentation, so that a signed-out
// visitor goes straight to sign-in from the next start on.

#include <QCoroTask>

namespace kelvra {

class PresentationService {
public:
    static constexpr char kSeenKey[] = "presentation_seen";

    // Writes true under kSeenKey and saves the settings file; throws when it cannot be
    // saved (the value stays pending for the next try).
    static QCoro::Task<> markSeen();
};

} // namespace kelvra
