/*
 * Builds the editor page once and then keeps it in step with its controller: the pills, tab pages
 * and previews call controller operations, changed() comes back, and sync() pushes the new state
 * into the views and lays them out. Save, removal and the discard question run as coroutines,
 * which after each wait check that the screen still exists before touching it. Back requests pass
 * through the router to the leave guard, while the flows that finish the page go through close().
 * Both ways set m_closed, and the flows stop once it is set.
 */
#include "features/user/avatar/avatar_editor_screen.h"

#include "core/user/avatar/avatar_request.h"
#include "core/widgets/app_message.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/custom_dialog.h"
#include "features/user/avatar/avatar_editor_controller.h"
#include "features/user/avatar/avatar_option_tables.h"
#include "core/user/avatar/avatar_busy_ring.h"
#include "features/user/avatar/widgets/avatar_editor_bar_actions.h"
#include "features/user/avatar/widgets/avatar_editor_look.h"
#include "features/user/avatar/widgets/avatar_option_page.h"
#include "features/user/avatar/widgets/avatar_options_tab_bar.h"
#include "features/user/avatar/widgets/avatar_preview_panel.h"
#include "features/user/avatar/widgets/avatar_style_selector.h"
#include "platform/async/async.h"
#include "platform/router/modal_route.h"
#include "platform/router/pop_scope.h"
#include "platform/router/router.h"
#include "platform/ui/motion.h"
#include "platform/ui/page_switcher.h"
#include "platform/ui/page_view.h"

#include <QPainter>

namespace kelvra {

namespace {
using namespace std::chrono_literals;
namespace look = avatar_editor::look;

constexpr auto kTabMove = 300ms;
constexpr int kLoadingRing = 32;
constexpr char32_t kDiscardGlyph = 0xE193; // triangle-alert

// Builds one dialog button whose press makes value the result of the dialog. The flows below read
// that result with toBool(), so a dialog that ends without a value counts as a no.
DialogAction answer(const char *label, bool value, bool destructive = false)
{
    DialogAction action;
    action.label = QString::fromUtf8(label);
    action.callback = DialogAction::returning(value);
    action.destructive = destructive;
    return action;
}
} // namespace

// The controller is built from m_userId, not from userId, which has been moved from by then. This
// relies on m_userId being declared before m_controller in the class.
AvatarEditorScreen::AvatarEditorScreen(QString userId, QString username, bool stacked, QWidget *parent)
    : QWidget(parent), m_userId(std::move(userId)), m_username(std::move(username)), m_stacked(stacked),
      m_controller(std::make_unique<AvatarEditorController>(m_userId))
{
    setObjectName(QStringLiteral("AvatarEditorScreen"));
    // Qt no longer clears the background with this attribute, so paintEvent() has to fill the
    // whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Editar Avatar"));

    m_actions = new AvatarEditorBarActions;
    m_actions->onRemove = [this] { remove(); };
    m_actions->onSave = [this] { save(); };
    CustomAppBarOptions bar;
    bar.title = QStringLiteral("Editar Avatar");
    bar.showBack = true;
    bar.onBack = [this] { requestLeave(); };
    bar.onDesktopBack = [this] { requestLeave(); };
    bar.actions = {m_actions};
    bar.showAiButton = true;
    bar.bottomBorder = true;
    bar.featureIcon = look::kAvatarGlyph;
    m_bar = new CustomAppBar(std::move(bar), this);

    m_loadingRing = new AvatarBusyRing(kLoadingRing, this);
    // The configuration is still an empty object here, so the first request carries no options;
    // sync() replaces it once the saved ones have loaded.
    const QUrl request = avatar::buildAvatarUri(m_controller->config(), m_userId);
    // Both previews live as long as the screen and get the same requests, so crossing the width
    // limit only swaps which one is visible.
    m_widePreview = new AvatarPreviewPanel(look::kWidePreview, request, this);
    m_phonePreview = new AvatarPreviewPanel(look::kPhonePreview, request, this);
    for (AvatarPreviewPanel *panel : {m_widePreview, m_phonePreview})
        panel->onRandomize = [this] { m_controller->randomize(); };
    m_styles = new AvatarStyleSelector(this);
    m_styles->onPick = [this](const QString &style) { m_controller->setStyle(style); };

    m_switcher = new ui::PageSwitcher(0, this);
    m_tabBar = new AvatarOptionsTabBar(avatar_editor::tabTitles(), this);
    m_tabBar->onPick = [this](int index) { selectTab(index); };
    m_pages = new ui::PageView(this);
    AvatarEditorIntents intents;
    intents.setOption = [this](const QString &key, const Json &value) { m_controller->setOption(key, value); };
    intents.setBackgroundColor = [this](const QString &color) { m_controller->setBackgroundColor(color); };
    intents.setRadius = [this](int radius) { m_controller->setRadius(radius); };
    // The index is cast to EditorTab, so the enum, the titles of the tab bar and the pages must
    // all keep the same order.
    for (int i = 0; i < avatar_editor::kTabCount; ++i) {
        auto *page = new AvatarOptionPage(avatar_editor::EditorTab(i), intents);
        m_optionPages << page;
        m_pages->addPage(page);
    }
    m_pages->setSwitcher(m_switcher);
    // Page changes that do not start at the tab bar also move the marked tab.
    connect(m_pages, &ui::PageView::pageChanged, this, [this](int page) { m_tabBar->setCurrent(page); });

    // The leave guard: free without changes and while a save runs; otherwise the back
    // request is held and the discard question asked.
    auto *scope = new PopScope(this);
    // m_closed is tested first because close() sets it before popping: a removal may finish with
    // edits still unsaved, and its own pop must not be held by this guard.
    scope->setCanPop([this] { return m_closed || !m_controller->hasChanges() || m_controller->isSaving(); });
    // A pop that went through only marks the screen as closed, which ends flows still waiting. A
    // held one opens the question, and m_asking keeps repeated back presses from stacking a second
    // dialog.
    connect(scope, &PopScope::popInvoked, this, [this](bool didPop) {
        if (didPop) {
            m_closed = true;
            return;
        }
        if (!m_asking && m_controller->hasChanges() && !m_controller->isSaving())
            fireAndForget(confirmDiscard(), "avatar editor discard");
    });

    // Connected before load() starts, so no change it reports is missed. The direct sync() call
    // puts the screen into its loading state first.
    connect(m_controller.get(), &AvatarEditorController::changed, this, [this] { sync(); });
    sync();
    fireAndForget(m_controller->load(), "avatar editor load");
}

// Members are destroyed before the QObject base drops its connections, so the link is cut by hand
// here; otherwise a late changed() could run sync() on a half-destroyed screen.
AvatarEditorScreen::~AvatarEditorScreen()
{
    // The controller goes first: a save still running then reaches nobody.
    disconnect(m_controller.get(), nullptr, this, nullptr);
}

// Without a router the answer is false and no screen is created. Otherwise the coroutine waits
// until the page closes; an empty result, as after a discard, converts to false.
QCoro::Task<bool> AvatarEditorScreen::push(QWidget *context, QString userId, QString username)
{
    Router *router = context ? Router::of(context) : nullptr;
    if (!router)
        co_return false;
    ModalRoute route;
    route.content = new AvatarEditorScreen(std::move(userId), std::move(username), true);
    route.name = QStringLiteral("avatar_editor");
    route.barrierColor = ui::color::PageBackground;
    route.placement = ModalRoute::fill();
    const QPointer<Router> target(router);
    QCoro::Task<QVariant> closed = target->pushModal(std::move(route));
    const QVariant result = co_await std::move(closed);
    co_return result.toBool();
}

AvatarPreviewPanel *AvatarEditorScreen::preview() const
{
    return isWide() ? m_widePreview : m_phonePreview;
}

// QList::value() gives null for an index without a page.
AvatarOptionPage *AvatarEditorScreen::page(int index) const
{
    return m_optionPages.value(index);
}

// Runs once from the constructor and then on each changed(). Everything is read anew from the
// controller, so no view has to know which aspect changed. The layout comes last because the end
// of loading changes what is visible.
void AvatarEditorScreen::sync()
{
    const AvatarEditorController &c = *m_controller;
    syncAppBar();
    const QUrl request = avatar::buildAvatarUri(c.config(), m_userId);
    m_widePreview->setRequest(request);
    m_phonePreview->setRequest(request);
    m_styles->setCurrent(c.currentStyle());
    AvatarEditorState state;
    state.style = c.currentStyle();
    state.options = c.currentOptions();
    state.backgroundColor = c.currentBgColor();
    state.radius = c.currentRadius();
    // Until loading ends the controller holds only its defaults, so the option pages are not given
    // a state that is about to be replaced.
    if (!c.isLoading()) {
        for (AvatarOptionPage *page : std::as_const(m_optionPages))
            page->sync(state);
    }
    placeContent();
}

// Feeds the same three flags to both forms of the actions, the bar's own widget and the desktop
// list. The desktop list is empty while loading.
void AvatarEditorScreen::syncAppBar()
{
    const AvatarEditorController &c = *m_controller;
    m_actions->setState(c.isLoading(), c.isSaving(), c.hasChanges());
    QList<DesktopAppBarAction> desktop;
    if (!c.isLoading()) {
        DesktopAppBarAction remove{.icon = look::kTrashGlyph, .label = QStringLiteral("Remover avatar"), .danger = true};
        if (!c.isSaving())
            remove.callback = [this] { this->remove(); };
        DesktopAppBarAction save{.icon = look::kSaveGlyph, .label = QStringLiteral("Salvar"), .busy = c.isSaving()};
        // The callback stays set during a running save, which the busy flag shows; a press in that
        // time is dropped by the check in save().
        if (c.hasChanges())
            save.callback = [this] { this->save(); };
        desktop = {remove, save};
    }
    m_bar->setDesktopActions(desktop);
}

//  wide (≥ 1024):                         phone:
//  [app bar ─────────────────────────]    [app bar ──────────]
//  │ 300 px column │ tabs ───────────│    │ preview (120)     │
//  │ preview (160) │ page            │    │ style pills       │
//  │ style pills   │                 │    │ tabs ─────────────│
//  │               │                 │    │ page              │
//  1 px divider at the column's right edge
void AvatarEditorScreen::resizeEvent(QResizeEvent *)
{
    placeContent();
}

// Computes all geometry by hand, from resizeEvent() and from sync(). The bar takes its preferred
// height and the rest is the body, never negative even when the window is shorter than the bar.
void AvatarEditorScreen::placeContent()
{
    const int barHeight = m_bar->preferredHeight();
    m_bar->setGeometry(0, 0, width(), barHeight);
    const QRect body(0, barHeight, width(), std::max(0, height() - barHeight));
    const bool loading = m_controller->isLoading();
    m_loadingRing->setVisible(loading);
    m_loadingRing->setGeometry(body.center().x() - kLoadingRing / 2, body.center().y() - kLoadingRing / 2, kLoadingRing,
                               kLoadingRing);
    const bool wide = isWide();
    m_widePreview->setVisible(!loading && wide);
    m_phonePreview->setVisible(!loading && !wide);
    for (QWidget *w : std::initializer_list<QWidget *>{m_styles, m_tabBar, m_pages})
        w->setVisible(!loading);
    // Only the wide branch sets the divider again, so paintEvent() draws no line in the phone
    // layout or while loading.
    m_divider = QRect();
    if (loading)
        return;
    const int tabHeight = m_tabBar->sizeHint().height();
    if (wide) {
        const int column = look::kWideColumn;
        const int inner = column - 2 * ui::space::PaddingPanel;
        int y = body.top() + ui::space::PaddingPanel;
        const QSize preview = m_widePreview->sizeHint();
        // Centred in the column: with a column of 300, a panel 160 wide starts at x = 70.
        m_widePreview->setGeometry((column - preview.width()) / 2, y, preview.width(), preview.height());
        y += preview.height() + ui::space::GapSection;
        m_styles->setGeometry(ui::space::PaddingPanel, y, inner, m_styles->heightForWidth(inner));
        // The line sits just right of the column and the tabs start after it: with a column of 300
        // and a line of 1, it covers x = 300 and the tabs begin at 301.
        m_divider = QRect(column, body.top(), ui::space::Hairline, body.height());
        const int left = column + ui::space::Hairline;
        m_tabBar->setGeometry(left, body.top(), width() - left, tabHeight);
        m_pages->setGeometry(left, body.top() + tabHeight, width() - left, body.height() - tabHeight);
    } else {
        const int inner = width() - 2 * ui::space::GapLarge;
        int y = body.top() + ui::space::GapLarge;
        const QSize preview = m_phonePreview->sizeHint();
        m_phonePreview->setGeometry((width() - preview.width()) / 2, y, preview.width(), preview.height());
        y += preview.height() + ui::space::GapLarge;
        const int stylesHeight = m_styles->heightForWidth(inner);
        m_styles->setGeometry(ui::space::GapLarge, y, inner, stylesHeight);
        y += stylesHeight + ui::space::GapSmall;
        m_tabBar->setGeometry(0, y, width(), tabHeight);
        y += tabHeight;
        // The views above are stacked by their own heights and may use up a low window; the page
        // then gets height 0 instead of a negative one.
        m_pages->setGeometry(0, y, width(), std::max(0, height() - y));
    }
    update();
}

void AvatarEditorScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::color::PageBackground.color());
    if (!m_divider.isNull())
        p.fillRect(m_divider, ui::color::Hairline.color());
}

// Marks the tab at once instead of waiting for the page to arrive. With reduced motion the page
// jumps there without animation.
void AvatarEditorScreen::selectTab(int index)
{
    m_tabBar->setCurrent(index);
    if (ui::Motion::reduced())
        m_switcher->jumpToPage(index);
    else
        m_switcher->animateToPage(index, kTabMove, QEasingCurve::OutCubic);
}

// Checked before the coroutine starts, so a second press during a save does not start another flow
// or show a message.
void AvatarEditorScreen::save()
{
    if (m_closed || m_controller->isLoading() || m_controller->isSaving())
        return;
    fireAndForget(doSave(), "avatar editor save");
}

void AvatarEditorScreen::remove()
{
    if (m_closed || m_controller->isLoading() || m_controller->isSaving())
        return;
    fireAndForget(doRemove(), "avatar editor removal");
}

// Asks with maybePop(), which consults the leave guard; close() pops directly instead.
void AvatarEditorScreen::requestLeave()
{
    if (Router *router = Router::of(this))
        router->maybePop();
}

// The screen may be deleted while the save is awaited. The QPointer is therefore tested before any
// member is read, and gone() only after it.
QCoro::Task<> AvatarEditorScreen::doSave()
{
    const QPointer<AvatarEditorScreen> self(this);
    const bool saved = co_await m_controller->save();
    if (!self || self->gone())
        co_return;
    if (saved) {
        AppMessage::dismissAll();
        // This true is what push() returns to its caller. After a failure the page stays open with
        // the edits in place.
        close(QVariant(true));
        co_return;
    }
    if (const auto &error = m_controller->error())
        AppMessage::error(window(), *error);
}

// Waits twice, for the answer and for the service, and repeats the check of the screen after each,
// since it can vanish or close during both.
QCoro::Task<> AvatarEditorScreen::doRemove()
{
    const QPointer<AvatarEditorScreen> self(this);
    CustomDialogOptions options;
    options.subtitle = QStringLiteral("Seu avatar voltará para o padrão gerado automaticamente.");
    options.iconColor = ui::color::Danger.color();
    options.secondaryAction = answer("Cancelar", false);
    const QVariant confirmed = co_await CustomDialog::show(this, look::kTrashGlyph, answer("Remover", true, true),
                                                           QStringLiteral("Remover avatar?"), std::move(options));
    if (!self || self->gone() || !confirmed.toBool())
        co_return;
    const bool removed = co_await m_controller->removeAvatar();
    if (!self || self->gone())
        co_return;
    // The window is fetched before close(), because the message is shown after the page has been
    // popped and must not depend on the screen.
    const QPointer<QWidget> context(window());
    if (removed) {
        close(QVariant(true));
        AppMessage::success(context, QStringLiteral("Avatar removido."));
        co_return;
    }
    if (const auto &error = m_controller->error())
        AppMessage::error(context, *error);
}

QCoro::Task<> AvatarEditorScreen::confirmDiscard()
{
    // Set before the first wait, so a back request arriving while the dialog is open finds it and
    // asks nothing.
    m_asking = true;
    const QPointer<AvatarEditorScreen> self(this);
    CustomDialogOptions options;
    options.subtitle = QStringLiteral("Você mexeu no avatar e ainda não salvou. Se sair agora, ele volta como estava.");
    options.iconColor = ui::color::Warning.color();
    options.secondaryAction = answer("Continuar editando", false);
    const QVariant discard = co_await CustomDialog::show(this, kDiscardGlyph, answer("Descartar", true, true),
                                                         QStringLiteral("Descartar alterações?"), std::move(options));
    if (!self)
        co_return;
    // Cleared before gone() is looked at, so the flag does not stay set when the screen was closed
    // in the meantime.
    m_asking = false;
    if (gone() || !discard.toBool())
        co_return;
    // Resetting first means that even if close() returns early, the page that stays open shows the
    // saved avatar and no longer counts as changed.
    m_controller->resetToSaved();
    close(QVariant());
}

// Closes the page at most once. The early returns leave m_closed unset, so the page stays usable
// and a later attempt can still succeed.
void AvatarEditorScreen::close(const QVariant &result)
{
    if (m_closed)
        return;
    Router *router = Router::of(this);
    if (!router)
        return;
    // The top widget may be this screen itself or a container around it; both count as ours.
    QWidget *top = router->topWidget();
    if (!top || (top != this && !top->isAncestorOf(this)))
        return; // something else is on top: never pop a page that is not ours
    // Must come before the pop, since the leave guard reads it to let the page go.
    m_closed = true;
    // With nothing below to return to, the page goes to the fallback location, and the result is
    // not passed on.
    if (router->canPop())
        router->pop(result);
    else
        router->go(QString::fromLatin1(kFallbackLocation));
}

} // namespace kelvra

#include "moc_avatar_editor_screen.cpp"
