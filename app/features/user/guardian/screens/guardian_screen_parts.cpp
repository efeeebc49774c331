/*
 * Gives the guardian entry screens their navigation, their questions about the session, the
 * sign-out and two ready-made pieces of view. The session tests read the auth guard, and both
 * studentSession and guardianSession are false until it is initialized, so a caller asks
 * sessionReady first to tell "not known yet" from "nobody signed in". noticeBox and showNotice
 * belong together: the first sets the object name that the second's style sheet selects.
 */
#include "features/user/guardian/screens/guardian_screen_parts.h"

#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/supabase/auth_service.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/guardian/guardian_button.h"
#include "core/user/guardian/guardian_ui.h"
#include "platform/router/router.h"
#include "platform/ui/icon_glyph_view.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kelvra::guardian_screen {

namespace {
constexpr qreal kPartsNoticePx = 13;
constexpr qreal kPartsMessagePx = 13.5;
constexpr qreal kPartsIconPx = 28;
constexpr qreal kPartsTint = 0.12;
} // namespace

void go(const QWidget *from, const QString &location, const QVariant &extra)
{
    if (Router *router = Router::of(from)) {
        router->go(location, extra);
        return;
    }
    // With neither a router around the widget nor one of the application, the call does nothing.
    if (appRouterExists())
        appRouter().go(location, extra);
}

bool sessionReady()
{
    return authGuardProvider().isInitialized();
}

bool studentSession()
{
    const AuthGuardProvider &guard = authGuardProvider();
    return guard.isInitialized() && guard.isLoggedIn() && !guard.isGuardianAccount();
}

bool guardianSession()
{
    const AuthGuardProvider &guard = authGuardProvider();
    return guard.isInitialized() && guard.isLoggedIn() && guard.isGuardianAccount();
}

QCoro::Task<> signOutHere()
{
    AuthService auth;
    co_await auth.signOut();
}

QString currentUserId()
{
    return SupabaseBackend::currentUserId();
}

QLabel *noticeBox()
{
    auto *box = new QLabel;
    box->setObjectName(QStringLiteral("GuardianNoticeBox"));
    // Text that contains tags is shown as written and not read as rich text.
    box->setTextFormat(Qt::PlainText);
    box->setWordWrap(true);
    box->setFont(ui::font(ui::TextStyle{kPartsNoticePx, ui::FontWeight::Medium}));
    box->setContentsMargins(ui::space::Px12, ui::space::Px12, ui::space::Px12, ui::space::Px12);
    box->hide();
    return box;
}

void showNotice(QLabel *box, const QString &text, bool error)
{
    // An empty text hides the box, so showNotice with an empty string is the way to clear a
    // notice.
    box->setVisible(!text.isEmpty());
    box->setText(text);
    const QColor ink = error ? ui::color::Danger.color() : ui::color::TextPrimary.color();
    const QColor tint = ui::withAlpha(error ? ui::color::Danger : guardian_color::Teal, kPartsTint);
    // The alpha is written as a whole number from 0 to 255, as QColor::alpha gives it; an opacity
    // of 0.12 is about 31 on that scale.
    box->setStyleSheet(QStringLiteral("QLabel#GuardianNoticeBox { color: %1; background: rgba(%2, %3, %4, %5);"
                                      " border-radius: 12px; }")
                           .arg(ink.name())
                           .arg(tint.red())
                           .arg(tint.green())
                           .arg(tint.blue())
                           .arg(tint.alpha()));
    box->setProperty("noticeIsError", error);
}

// The block has no parent yet, so the caller has to place it; the buttons become its children
// through the layout. GuardianVerifyScreen finds the text with findChild<QLabel *>, so another
// label added to the block could be taken for it.
QWidget *iconMessage(char32_t icon, const QString &text, GuardianButton *action, GuardianButton *second)
{
    auto *block = new QWidget;
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Gap);
    auto *glyph = new ui::IconGlyphView({icon, kPartsIconPx, guardian_color::Teal});
    glyph->setFixedSize(int(kPartsIconPx), int(kPartsIconPx));
    column->addWidget(glyph, 0, Qt::AlignLeft);
    column->addWidget(guardianLabel(text, kPartsMessagePx, ui::color::TextBody));
    if (action) {
        column->addSpacing(ui::space::Px4);
        column->addWidget(action);
    }
    if (second)
        column->addWidget(second);
    return block;
}

} // namespace kelvra::guardian_screen
