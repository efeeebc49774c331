/*
 * Fits AuthButton out for Google sign-in: the constructor sets the mark, its size and the first
 * label, setMode swaps the wording and setBusy drives the base's loading state.
 */
#include "features/user/auth/widgets/google_sign_in_button.h"

#include "core/app/app_paths.h"
#include "core/utils/responsive.h"

namespace kelvra {

namespace {
constexpr qreal kGoogleMarkPx = 22;
constexpr qreal kGoogleLabelPx = 14;
} // namespace

GoogleSignInButton::GoogleSignInButton(AuthMode mode, QWidget *parent) : AuthButton(Look::Google, labelFor(mode), parent)
{
    setObjectName(QStringLiteral("GoogleSignInButton"));
    setLeadingImage(AppPaths::asset(QStringLiteral("icons/g-logo.svg")), Responsive(this).icon(kGoogleMarkPx));
    setFontPx(Responsive(this).text(kGoogleLabelPx));
}

// Static, because the constructor calls it for the base class, before this object's own part
// exists. A mode other than login gets the sign-up wording.
QString GoogleSignInButton::labelFor(AuthMode mode)
{
    return mode == AuthMode::login ? QStringLiteral("Entrar com Google") : QStringLiteral("Criar conta com Google");
}

void GoogleSignInButton::setMode(AuthMode mode)
{
    setLabel(labelFor(mode));
}

void GoogleSignInButton::setBusy(bool loading)
{
    setLoading(loading, QStringLiteral("Carregando..."));
}

} // namespace kelvra

#include "moc_google_sign_in_button.cpp"
