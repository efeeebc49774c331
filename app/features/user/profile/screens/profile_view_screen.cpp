/*
 * Shows one student's profile as a page: an app bar above a shared body, both fed by one
 * controller that loads the username given at construction. A change of the controller passes
 * through rebuildBar, which asks title, offersEdit and offersReport what the bar should hold and
 * replaces it only when the answer differs; the body is refreshed after it. The bar's buttons lead
 * to the edit route or to the report flow.
 */
#include "features/user/profile/screens/profile_view_screen.h"

#include "core/widgets/app_bar_icon_button.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/report/report_target.h"
#include "core/widgets/report/show_report.h"
#include "core/router/home_routes.h"
#include "features/user/profile/controllers/profile_controller.h"
#include "features/user/profile/screens/profile_body.h"
#include "features/user/profile/services/profile_page_service.h"
#include "platform/async/async.h"

#include <QVBoxLayout>

namespace kelvra {

ProfileViewScreen::ProfileViewScreen(QString username, QWidget *parent)
    : QWidget(parent), m_username(std::move(username)), m_ctrl(new ProfileController(this))
{
    setObjectName(QStringLiteral("ProfileViewScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QPointer<ProfileController> ctrl = m_ctrl;
    m_body = new ProfileBody(m_ctrl, ProfileController::kNotFound, [ctrl] {
        if (ctrl)
            fireAndForget(ctrl->refresh(), "profile view retry");
    });
    rebuildBar();
    column->addWidget(m_body, 1);
    connect(m_ctrl, &ProfileController::changed, this, [this] {
        rebuildBar();
        m_body->refreshView();
    });
    connect(&ProfilePageService::instance(), &ProfilePageService::revisionChanged, this, [ctrl] {
        if (ctrl && ctrl->showsOwn())
            fireAndForget(ctrl->refresh(), "profile view revision");
    });
    fireAndForget(m_ctrl->loadProfile(m_username), "profile view");
}

ProfileViewScreen::~ProfileViewScreen()
{
    // Deleted by hand because QWidget destroys its remaining children only after this destructor
    // has run, which would be after dispose.
    delete m_body;
    if (m_ctrl)
        m_ctrl->dispose();
}

QString ProfileViewScreen::title() const
{
    if (!m_ctrl || m_ctrl->loading())
        return QStringLiteral("Perfil");
    return QStringLiteral("@") + m_ctrl->username().value_or(QString());
}

bool ProfileViewScreen::offersEdit() const
{
    return m_ctrl && !m_ctrl->loading() && m_ctrl->showsOwn();
}

bool ProfileViewScreen::offersReport() const
{
    // Needs a showcase as well, so a load that ends without one offers no report. offersEdit tests
    // showsOwn the opposite way, so the two are not offered together.
    return m_ctrl && !m_ctrl->loading() && m_ctrl->showcase() && !m_ctrl->showsOwn();
}

void ProfileViewScreen::openEdit()
{
    pushFrom(this, QStringLiteral("/profile/") + m_username + QStringLiteral("/edit"));
}

void ProfileViewScreen::openReport()
{
    // Prefers the username the controller holds and falls back on the one the page was opened
    // with.
    const QString who = m_ctrl && m_ctrl->username() ? *m_ctrl->username() : m_username;
    fireAndForget(showReport(this, ReportTarget::profile(who)), "profile report");
}

void ProfileViewScreen::rebuildBar()
{
    const bool edit = offersEdit();
    const bool report = offersReport();
    // The key sums up what can differ between two bars: "Perfil00" while loading, then "@ana10" on
    // the own profile or "@ana01" on another's. An equal key keeps the present bar, so repeated
    // controller changes don't recreate its buttons.
    const QString key = title() + QString::number(int(edit)) + QString::number(int(report));
    if (m_bar && key == m_barKey)
        return;
    m_barKey = key;
    CustomAppBarOptions o;
    o.title = title();
    o.bottomBorder = true;
    o.featureIcon = kFeatureGlyph;
    QPointer<ProfileViewScreen> self(this);
    if (edit) {
        auto *button = new AppBarIconButton(kEditGlyph, QStringLiteral("Editar perfil"));
        button->onPressed = [self] {
            if (self)
                self->openEdit();
        };
        o.actions << button;
        o.desktopActions << DesktopAppBarAction{.icon = kEditGlyph, .label = QStringLiteral("Editar perfil"), .callback = [self] {
                                                    if (self)
                                                        self->openEdit();
                                                }};
    }
    if (report) {
        auto *button = new AppBarIconButton(kReportGlyph, QStringLiteral("Denunciar perfil"));
        button->onPressed = [self] {
            if (self)
                self->openReport();
        };
        o.actions << button;
        o.desktopActions << DesktopAppBarAction{.icon = kReportGlyph, .label = QStringLiteral("Denunciar"), .callback = [self] {
                                                    if (self)
                                                        self->openReport();
                                                }};
    }
    auto *bar = new CustomAppBar(o);
    auto *column = static_cast<QVBoxLayout *>(layout());
    if (m_bar) {
        // replaceWidget puts the new bar in the old one's place and hands back the old layout
        // item, which the caller must delete; the widget itself is not deleted with it. The old
        // bar is hidden at once but destroyed later, from the event loop, so a rebuild set off
        // from one of its own handlers doesn't destroy it in mid-call.
        delete column->replaceWidget(m_bar, bar);
        m_bar->hide();
        m_bar->deleteLater();
    } else {
        column->insertWidget(0, bar);
    }
    m_bar = bar;
}

} // namespace kelvra

#include "moc_profile_view_screen.cpp"
