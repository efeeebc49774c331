#pragma once
// The two forms of the sign-in page and the texts that change with them, the field a
// refused input concerns, and the outcome of one attempt as the page shows it.

#include <QString>
#include <optional>

namespace kelvra {

enum class AuthMode { login, signup };

// Every mode-dependent label of the sign-in page.
struct AuthModeExtension {
    [[nodiscard]] static QString title(AuthMode mode);
    [[nodiscard]] static QString subtitle(AuthMode mode);
    [[nodiscard]] static QString primaryButtonText(AuthMode mode);
    [[nodiscard]] static QString footerQuestion(AuthMode mode); // ends with a space
    [[nodiscard]] static QString footerActionText(AuthMode mode);
};

enum class AuthField { email, password };

// One attempt's outcome: a toast's text, and what the page does besides showing it.
struct AuthResult {
    bool success = false;
    QString message;
    std::optional<AuthField> focusField; // set only when the input was refused here
    bool requiresEmailConfirmation = false;
    bool shouldClearForm = false;
    bool cancelled = false; // a Google sign-in the user abandoned: nothing is shown

    [[nodiscard]] static AuthResult succeeded(QString message, bool requiresEmailConfirmation = false,
                                              bool shouldClearForm = false);
    [[nodiscard]] static AuthResult failure(QString message, std::optional<AuthField> focusField = std::nullopt);
    [[nodiscard]] static AuthResult cancelledResult();
};

} // namespace kelvra
