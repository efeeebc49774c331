#pragma once
// Where the links of the confirmation and recovery mails come back in: the address
// "com.kelvra.prod://login-callback…" goes to the backend client's callback handling,
// which signs the student in (a confirmed sign-up) or opens the recovery session (the
// session guard then enters password-recovery mode); a room invitation opens the join
// screen (RoomJoinLinks). Other links of our scheme are ignored; a refused login link is
// told as an error toast, which for a spent or expired link offers the recovery form.

#include <QUrl>

namespace kelvra {

class LoginCallbackLinks {
public:
    // Takes the links waiting in the system inbox now and whenever one arrives; once.
    static void install();
    // Whether the link is one of ours for the backend's callback.
    [[nodiscard]] static bool isLoginCallback(const QUrl &url);
    // The host's relay (a second start of the program hands its links to it), forwarded
    // into the inbox; nothing when the host published none.
    static void attachHostRelay();
};

} // namespace kelvra
