/*
 * Shows one of four contents depending on the session and rebuilds it when that changes. Both the
 * auth guard and the age notifier lead to render(), which works out the content and a key for it,
 * and replaces the widget only when the key differs. The widgets built here carry the rest of the
 * work themselves.
 */
#include "features/user/guardian/screens/guardian_home_screen.h"
#include "core/router/app_router.h"

#include "core/supabase/auth_guard_provider.h"
#include "core/user/age/age_notifier.h"
#include "features/user/guardian/screens/guardian_login_view.h"
#include "features/user/guardian/screens/guardian_panel_host.h"
#include "features/user/guardian/screens/guardian_screen_parts.h"
#include "features/user/guardian/services/guardian_panel_service.h"
#include "core/user/guardian/guardian_button.h"
#include "features/user/guardian/widgets/guardian_split_layout.h"
#include "core/user/guardian/guardian_ui.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

GuardianHomeScreen::GuardianHomeScreen(QString notice, GuardianScreenParts parts, QWidget *parent)
    : QWidget(parent), m_notice(std::move(notice)), m_parts(parts)
{
    setObjectName(QStringLiteral("GuardianHomeScreen"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    connect(&authGuardProvider(), &AuthGuardProvider::changed, this, &GuardianHomeScreen::render);
    connect(&AgeNotifier::instance(), &AgeNotifier::changed, this, &GuardianHomeScreen::render);
    // The signals report later changes only, so the first content has to be built here.
    render();
}

GuardianHomeScreen::~GuardianHomeScreen() = default;

// Null unless the sign-in view is the present content; panelHost() works the same way.
GuardianLoginView *GuardianHomeScreen::loginView() const
{
    return qobject_cast<GuardianLoginView *>(m_content.data());
}

GuardianPanelHost *GuardianHomeScreen::panelHost() const
{
    return qobject_cast<GuardianPanelHost *>(m_content.data());
}

void GuardianHomeScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::color::PageBackground.color());
}

// The key is finer than Shows: it adds the user's id for the panel and the age bracket for the
// student notice. So a second guardian gets a new panel, although Shows stays Panel.
void GuardianHomeScreen::render()
{
    Shows next = Shows::Waiting;
    QString key = QStringLiteral("waiting");
    // Nothing to do while the session starts: the values set above already mean waiting.
    if (!guardian_screen::sessionReady()) {
    } else if (guardian_screen::guardianSession()) {
        next = Shows::Panel;
        key = QStringLiteral("panel:") + guardian_screen::currentUserId();
    } else if (guardian_screen::studentSession()) {
        next = Shows::Student;
        key = QStringLiteral("student:%1").arg(int(AgeNotifier::instance().value()));
    } else {
        next = Shows::SignIn;
        key = QStringLiteral("sign-in");
    }
    // Signals can come without a change that matters here. Keeping the widget then also keeps what
    // it holds, such as a half-filled sign-in.
    if (m_content && key == m_key)
        return;
    m_key = key;
    m_shows = next;
    if (m_content) {
        // Deleted later: the old content may be what led here (its sign-out button).
        m_content->hide();
        // Deletion waits for the event loop, and until then the old widget is still in the layout.
        // Hidden, it takes no room beside the new one.
        m_content->deleteLater();
    }
    GuardianPanelService &service = m_parts.service ? *m_parts.service : GuardianPanelService::instance();
    switch (next) {
    case Shows::Waiting: {
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        column->addWidget(new GuardianSpinner(32), 0, Qt::AlignCenter);
        m_content = page;
        break;
    }
    case Shows::SignIn:
        m_content = new GuardianLoginView(m_notice, &service, m_parts.timers);
        break;
    case Shows::Student:
        m_content = buildStudentNotice();
        break;
    case Shows::Panel:
        m_content = new GuardianPanelHost(guardian_screen::currentUserId(), service);
        break;
    }
    // Adding it to the layout also makes the screen its parent and owner.
    layout()->addWidget(m_content);
}

// The two youngest brackets checked here get a button to their own guardian page and the text
// about sending an invitation. For other brackets the text says to leave this account first.
QWidget *GuardianHomeScreen::buildStudentNotice()
{
    const AgeBracket bracket = AgeNotifier::instance().value();
    const bool needsGuardian = bracket == AgeBracket::under14 || bracket == AgeBracket::age14to15;
    GuardianButton *mine = nullptr;
    if (needsGuardian) {
        mine = new GuardianButton(GuardianButton::Look::Filled, QStringLiteral("Ver o meu responsável"));
        connect(mine, &QPushButton::clicked, this, [this] { guardian_screen::go(this, QStringLiteral("/config/responsavel")); });
    }
    auto *back = new GuardianButton(GuardianButton::Look::Outlined, QStringLiteral("Voltar para o app"));
    back->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(back, &QPushButton::clicked, this, [this] { guardian_screen::go(this, QStringLiteral("/hoje")); });
    // The first button place is always filled: without "mine", the back button moves up and the
    // second place stays null.
    QWidget *content = guardian_screen::iconMessage(
        guardian_glyph::Shield,
        needsGuardian ? QStringLiteral("Para ligar a sua conta a um responsável, mande o convite pelo app.")
                      : QStringLiteral("Para entrar como responsável, saia desta conta primeiro."),
        mine ? mine : back, mine ? back : nullptr);
    auto *page = new GuardianSplitLayout(
        QStringLiteral("Este é o painel do responsável"),
        QStringLiteral("Você está numa conta de aluno. O painel é da conta da sua mãe, pai ou responsável, que entra com o "
                       "e-mail dele."),
        content, false);
    page->setObjectName(QStringLiteral("GuardianStudentNotice"));
    return page;
}

} // namespace kelvra

#include "moc_guardian_home_screen.cpp"
