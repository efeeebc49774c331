/*
 * Places the navigation rail, an optional title bar and the page area, and runs the sign-out
 * dialog. Each setter stores its value, passes it to the rail and calls refreshHeader, which
 * decides whether the bar shows and lays out again only when that changes. relayout positions the
 * children before it emits pageRectChanged, so listeners can then read pageRect. User data takes
 * its own path, from the session guard's signal through refreshUser to the rail.
 */
#include "features/pages/home/desktop_layout.h"

#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/supabase/auth_service.h"
#include "core/supabase/supabase_backend.h"
#include "core/widgets/custom_dialog.h"
#include "features/pages/home/compact_rail_header.h"
#include "features/pages/home/custom_navigation_rail.h"
#include "core/auth/sign_out_action.h"
#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr char32_t kSignOutGlyph = 0xE10E;
// Tabs after "Liga" get a title bar beside the compact rail.
constexpr int kLastUntitledTab = 2;

// The rail may be gone before the confirmation closes, so its action holds no state.
QCoro::Task<> confirmThrough(QPointer<DesktopLayout> layout)
{
    if (layout)
        co_await layout->confirmLogout();
}
} // namespace

DesktopLayout::DesktopLayout(QList<NavItemModel> items, int currentIndex, bool expanded,
                             std::function<void(int)> onSelected, QWidget *parent)
    : QWidget(parent), m_items(std::move(items)), m_current(currentIndex), m_expanded(expanded)
{
    // With this attribute Qt does not clear the background first, so paintEvent has to fill the
    // whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (SupabaseBackend::isInitialized())
        m_auth = std::make_shared<AuthService>();
    const QPointer<DesktopLayout> self(this);
    // Reads m_items because the items parameter was already moved from in the initializer list.
    m_rail = new CustomNavigationRail({.items = m_items, .currentIndex = currentIndex, .expanded = expanded,
                                       .onDestinationSelected = std::move(onSelected),
                                       .signOut = [self] { return confirmThrough(self); }},
                                      this);
    m_header = new CompactRailHeader({}, this);
    connect(&authGuardProvider(), &AuthGuardProvider::changed, this, &DesktopLayout::refreshUser);
    refreshUser();
    refreshHeader();
}

DesktopLayout::~DesktopLayout() = default;

CompactRailHeader *DesktopLayout::header() const
{
    return m_header->isVisibleTo(this) ? m_header : nullptr;
}

void DesktopLayout::setItems(const QList<NavItemModel> &items)
{
    m_items = items;
    m_rail->setItems(items);
    refreshHeader();
}

void DesktopLayout::setCurrentIndex(int index)
{
    m_current = index;
    m_rail->setCurrentIndex(index);
    refreshHeader();
}

void DesktopLayout::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    m_rail->setExpanded(expanded);
    // This lays out only if the title bar comes or goes, but the rail's width changes either way,
    // hence the relayout after it. One switch can therefore emit pageRectChanged twice.
    refreshHeader();
    relayout();
}

void DesktopLayout::refreshUser()
{
    const auto &profile = authGuardProvider().profile();
    m_rail->setUser(profile ? RailUser{profile->userId, profile->name, profile->username} : RailUser{});
}

void DesktopLayout::refreshHeader()
{
    // The upper bound keeps at() inside the list, and the lower one also rules out negative
    // indexes. With four items in compact form, index 3 shows the bar, while 2 and 4 hide it.
    const bool show = !m_expanded && m_current > kLastUntitledTab && m_current < m_items.size();
    if (show)
        m_header->setTitle(m_items.at(m_current).label);
    if (show != m_header->isVisibleTo(this)) {
        m_header->setVisible(show);
        relayout();
    }
}

QRect DesktopLayout::pageRect() const
{
    // Uses the rail's actual width, so the result is current only after relayout. Expanded at 1200
    // by 800, it gives x 260, y 0, width 940 and height 800.
    const int left = m_rail->width();
    const int top = m_header->isVisibleTo(this) ? CompactRailHeader::kHeight : 0;
    return QRect(left, top, std::max(0, width() - left), std::max(0, height() - top));
}

void DesktopLayout::resizeEvent(QResizeEvent *)
{
    relayout();
}

void DesktopLayout::relayout()
{
    const int railWidth = m_expanded ? CustomNavigationRail::kExpandedWidth : CustomNavigationRail::kCompactWidth;
    m_rail->setGeometry(0, 0, railWidth, height());
    m_header->setGeometry(railWidth, 0, std::max(0, width() - railWidth), CompactRailHeader::kHeight);
    Q_EMIT pageRectChanged();
}

QCoro::Task<> DesktopLayout::confirmLogout()
{
    const std::shared_ptr<AuthService> auth = m_auth;
    const QPointer<QWidget> toastWindow(window());
    DialogAction primary{.label = QStringLiteral("Sair"), .icon = kSignOutGlyph, .destructive = true};
    primary.callback = [auth, toastWindow]() -> QCoro::Task<QVariant> {
        // A lambda's captures live in its closure, not in the coroutine frame, so a suspended
        // coroutine would lose them if the closure were destroyed. This inner lambda captures
        // nothing and takes both values as parameters, which the frame keeps.
        return [](std::shared_ptr<AuthService> a, QPointer<QWidget> w) -> QCoro::Task<QVariant> {
            co_await signOutTellingFailure(std::move(a), std::move(w));
            co_return true;
        }(auth, toastWindow);
    };
    CustomDialogOptions options;
    options.subtitle = QStringLiteral("Tem certeza que deseja sair? Você precisará fazer login novamente.");
    options.iconColor = QColor(ui::color::Danger);
    options.secondaryAction = DialogAction{.label = QStringLiteral("Cancelar")};
    (void)co_await CustomDialog::show(this, kSignOutGlyph, std::move(primary), QStringLiteral("Sair da conta"),
                                      std::move(options));
}

void DesktopLayout::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::color::PageBackground.color());
}

} // namespace kelvra

#include "moc_desktop_layout.cpp"
