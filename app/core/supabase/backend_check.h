#pragma once
// Whether the backend the application was pointed at (--backend-url and --backend-key, or
// the build's hosted project) is a Kelvra backend that takes this key: one public read
// after the first frame (the olympiads' slugs, one row). A wrong key or an address where no
// Kelvra backend answers is logged (kelvra.session) and told in Portuguese, once, in the
// root's window; every later request would only fail with "Tente novamente". A backend
// that cannot be reached at all is the offline case, which the screens tell themselves.

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>

class QWidget;

namespace kelvra {

class BackendCheck {
public:
    enum class Verdict { ok, wrongKey, notKelvra, unreachable };

    // The verdict on the read's answer: its HTTP status (none: no answer at all) and body.
    [[nodiscard]] static Verdict verdictFor(std::optional<int> status, const QByteArray &body);
    // The student's text for a verdict; empty for ok and unreachable.
    [[nodiscard]] static QString messageFor(Verdict verdict, const QUrl &projectUrl);

    static constexpr std::chrono::milliseconds kTimeout{10000};
    static QCoro::Task<Verdict> run(QUrl projectUrl, QString publishableKey, std::chrono::milliseconds timeout = kTimeout);

    // After the first frame, checks the configured backend (the embedded one is known to
    // answer) and tells the student in root's window when it is wrong.
    static void checkAfterStart(QWidget *root);
};

} // namespace kelvra
