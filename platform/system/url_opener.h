#pragma once
// Opening an address in the system's default handler (browser, mail client).
//
// UrlOpener is the seam: the desktop back end asks the operating system, the recording
// back end only writes down what it was given. UrlLauncher sits in front of whichever is
// installed and applies the address rule (url_rule.h) first, so no back end ever sees an
// address outside it.

#include "platform/system/seam.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace kelvra::system {

class UrlOpener : public Seam<UrlOpener> {
public:
    // Whether some handler takes the address.
    [[nodiscard]] virtual bool canOpen(const QUrl &url) = 0;
    // Hands the address over; false when the system refused it.
    [[nodiscard]] virtual bool open(const QUrl &url) = 0;

    [[nodiscard]] static UrlOpener &desktop();
};

class DesktopUrlOpener : public UrlOpener {
public:
    bool canOpen(const QUrl &url) override;
    bool open(const QUrl &url) override;
};

// For tests: records every address handed over and answers as told.
class RecordingUrlOpener : public UrlOpener {
public:
    bool canOpen(const QUrl &url) override;
    bool open(const QUrl &url) override;

    QList<QUrl> opened;         // in order
    QList<QUrl> asked;          // every canOpen question, in order
    bool answersCanOpen = true;
    bool opensSucceed = true;
};

class UrlLauncher {
public:
    // The rule, then the installed back end's answer.
    [[nodiscard]] static bool canLaunch(const QUrl &url);
    [[nodiscard]] static bool launch(const QUrl &url);
    // An address given as text: parsed strictly, then the same rule. A text that is not an
    // address is refused rather than handed to the system as it stands.
    [[nodiscard]] static bool launchText(const QString &text);
};

} // namespace kelvra::system
