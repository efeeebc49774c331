/*
 * Builds a page's top bar in one of two layouts, compact or feature, and switches between them as
 * the window's width changes. The constructor adopts the caller's views and makes the buttons;
 * rebuild() then picks the layout, sets what is visible, places the parts and stores the title,
 * icon and rule positions that paintEvent() draws from. Showing, resizing and window resizes lead
 * to rebuild(), while a child's layout request only places the parts again. The feature bar's
 * shadow is a separate sibling widget that the bar has to move, hide and delete itself.
 */
#include "core/widgets/custom_app_bar.h"

#include "core/app/app_paths.h"
#include "core/app/log_categories.h"
#include "core/user/age/age_notifier.h"
#include "core/user/guardian/ai_access.h"
#include "core/user/guardian/guardian_status_service.h"
#include "core/utils/responsive.h"
#include "core/widgets/app_bar_icon_button.h"
#include "core/widgets/app_message.h"
#include "core/widgets/desktop_feature_button.h"
#include "platform/async/async.h"
#include "platform/router/router.h"
#include "platform/router/router_back.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/shadow_painter.h"

#include <QDebug>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <exception>

namespace kelvra {

namespace {

constexpr char32_t kChevronLeft = 0xE06E; // chevron-left
constexpr char32_t kArrowLeft = 0xE048;   // arrow-left

constexpr int kCompactHeight = 52;
constexpr int kFeatureHeight = 72;
constexpr int kTabletToolbar = 48;
constexpr int kDefaultToolbar = 56; // the toolkit's default toolbar height
constexpr double kFeatureWidth = 1024;

constexpr qreal kBackIcon = 22;
constexpr qreal kActionIcon = 18;
constexpr int kActionSpacing = 2;
constexpr qreal kTitleDesktop = 18;
constexpr qreal kTitleOther = 17;

constexpr int kFeaturePadWide = 48;
constexpr int kFeaturePad = 28;
constexpr int kFeatureWideFrom = 1200;
constexpr int kRuleGap = 20;
constexpr int kRuleHeight = 28;
constexpr qreal kFeatureIcon = 20;
constexpr int kFeatureIconPad = 8;
constexpr double kFeatureIconFill = 0.15;
constexpr int kTitleGap = 12;
constexpr int kTrailingGap = 8;
constexpr int kActionsGap = 4;
constexpr int kButtonGap = 6;

constexpr ui::ShadowSpec kFeatureShadow{ui::color::Shadow.withAlpha(0.15), 0, 2, 10};

const QString kAiLocation = QStringLiteral("/ai-chat");
const QString kCustomAppBarHome = QStringLiteral("/hoje");

// Turns a push that yields a QVariant into a task without a result, for fireAndForget(). The push
// is taken by value so that this coroutine owns it while it waits.
QCoro::Task<> awaitPush(QCoro::Task<QVariant> push)
{
    co_await std::move(push);
}

} // namespace

// The feature bar's shadow: it falls on the page below the bar, outside the bar's own
// rectangle, so a sibling above the page draws it.
class AppBarShadow : public QWidget {
public:
    explicit AppBarShadow(QWidget *parent) : QWidget(parent)
    {
        // The strip lies over the page, so clicks have to pass through to what is below it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }
    void follow(const QRect &bar)
    {
        const QMarginsF m = ui::shadowMargins(kFeatureShadow);
        // QRect::bottom() is the last row inside the bar, so the strip starts one row further
        // down. A bar at y 0 that is 72 high has bottom() 71, and the strip starts at 72.
        setGeometry(bar.left(), bar.bottom() + 1, bar.width(), int(std::ceil(m.bottom())));
        m_barWidth = bar.width();
        // Siblings added later would otherwise cover the shadow.
        raise();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The bar's own rectangle lies just above this strip.
        const QMarginsF m = ui::shadowMargins(kFeatureShadow);
        // After this shift the 200 high rectangle spans y -200 to 0 in the strip, so its lower
        // edge meets the strip's top and just the part of the shadow that falls below the bar is
        // drawn. The bar's real height does not matter here.
        p.translate(0, -m.top() - 200);
        ui::paintShadow(p, QRectF(0, m.top(), m_barWidth, 200), 0, kFeatureShadow);
    }

private:
    int m_barWidth = 0;
};

CustomAppBar::CustomAppBar(CustomAppBarOptions options, QWidget *parent) : QWidget(parent), m_options(std::move(options))
{
    // paintEvent() fills the whole rectangle, so Qt need not clear it first.
    setAttribute(Qt::WA_NoSystemBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::ToolBar);
    setAccessibleName(m_options.title);

    if (m_options.leading)
        m_options.leading->setParent(this);
    // Also made when a leading view is given, but rebuild() keeps it hidden then and
    // layoutCompact() places the leading view instead.
    if (m_options.showBack) {
        m_back = new AppBarIconButton(kChevronLeft, QStringLiteral("Voltar"), this);
        m_back->onPressed = [this] {
            if (m_options.onBack)
                m_options.onBack();
            else
                defaultBack(this);
        };
    }
    // The feature bar hides the leading view, so a page with any of these three ways back gets the
    // labelled button in its place.
    if (m_options.showBack || m_options.leading || m_options.onDesktopBack) {
        m_desktopBack = new DesktopFeatureButton({.icon = kArrowLeft, .label = QStringLiteral("Voltar"), .callback = [this] {
                                                      if (m_options.onDesktopBack)
                                                          m_options.onDesktopBack();
                                                      else
                                                          defaultBack(this);
                                                  }},
                                                 this);
    }
    if (m_options.titleView)
        m_options.titleView->setParent(this);
    for (QWidget *action : std::as_const(m_options.actions))
        action->setParent(this);
    if (m_options.showAiButton) {
        m_ai = new AppBarIconButton(AppPaths::asset(QStringLiteral("icons/sparkles.svg")), QStringLiteral("Abrir Kelvra AI"),
                                    this);
        m_ai->onPressed = [this] { openAiChat(this); };
        // Shown only while the tutor is open to the student, as the rail's entry and the
        // practice card are: a closed tutor has no entry that leads nowhere.
        m_aiAllowed = AiAccess::allowed();
        // Both signals may fire without changing the answer, so the bar is laid out again only
        // when the answer flips. Before the first rebuild() it is enough to store the flag,
        // because rebuild() reads it.
        const auto regate = [this] {
            const bool allowed = AiAccess::allowed();
            if (allowed == m_aiAllowed)
                return;
            m_aiAllowed = allowed;
            if (m_built)
                rebuild();
        };
        connect(&AgeNotifier::instance(), &AgeNotifier::changed, this, regate);
        connect(&GuardianStatusService::instance(), &GuardianStatusService::changed, this, regate);
    }
    if (m_options.desktopTrailing)
        m_options.desktopTrailing->setParent(this);
    if (m_options.bottom)
        m_options.bottom->setParent(this);
    // m_built is still false here, so this just makes the buttons; the first rebuild() shows and
    // places them.
    setDesktopActions(m_options.desktopActions);
    // A first answer for isFeatureBar(); each rebuild() works it out again.
    m_featureBar = wantsFeatureBar();
}

CustomAppBar::~CustomAppBar()
{
    // The shadow is a child of the bar's parent, so it would outlive the bar. The QPointer is null
    // if the parent has already deleted it.
    if (m_shadow)
        delete m_shadow.data();
}

int CustomAppBar::preferredHeight() const
{
    // Depends on whether a feature icon is set and not on the layout in use, so crossing 1024 px
    // does not change the bar's height. A bar with a feature icon and a 48 high bottom view asks
    // for 72 + 48 = 120.
    const int bottom = bottomHeight();
    return bottom + (m_options.featureIcon ? kFeatureHeight : kCompactHeight);
}

int CustomAppBar::bottomHeight() const
{
    if (!m_options.bottom)
        return 0;
    // A widget without a size hint reports -1, which the 0 keeps out of the sum.
    return std::max({m_options.bottom->sizeHint().height(), m_options.bottom->minimumHeight(), 0});
}

QSize CustomAppBar::sizeHint() const
{
    // The width of 0 leaves the width to the expanding size policy.
    return {0, preferredHeight()};
}

bool CustomAppBar::wantsFeatureBar() const
{
    return m_options.featureIcon != 0 && Responsive(this).width() >= kFeatureWidth;
}

int CustomAppBar::toolbarHeight() const
{
    // A page with a feature icon keeps the 72 px band in the compact layout too, in line with
    // preferredHeight().
    if (m_featureBar || m_options.featureIcon)
        return kFeatureHeight;
    const Responsive r(this);
    if (r.isDesktop())
        return kCompactHeight;
    return r.isTablet() ? kTabletToolbar : kDefaultToolbar;
}

void CustomAppBar::setDesktopActions(const QList<DesktopAppBarAction> &actions)
{
    m_options.desktopActions = actions;
    // Buttons are kept where the list keeps its length, so hover and focus survive a
    // busy-state change.
    while (m_desktopButtons.size() > actions.size()) {
        if (QPointer<DesktopFeatureButton> b = m_desktopButtons.takeLast())
            delete b.data();
    }
    for (int i = 0; i < actions.size(); ++i) {
        // A slot whose button was deleted elsewhere holds a null pointer and gets a new button at
        // the same index.
        if (i < m_desktopButtons.size() && m_desktopButtons[i])
            m_desktopButtons[i]->setAction(actions[i]);
        else if (i < m_desktopButtons.size())
            m_desktopButtons[i] = new DesktopFeatureButton(actions[i], this);
        else
            m_desktopButtons << new DesktopFeatureButton(actions[i], this);
    }
    // A child created under a visible parent stays hidden until it is shown, and new labels may
    // need other widths; rebuild() sees to both.
    if (m_built)
        rebuild();
}

void CustomAppBar::defaultBack(QWidget *context)
{
    Router *router = Router::of(context);
    // Without a router there is nothing to pop or go to, so the press is logged and has no other
    // effect.
    if (!router) {
        qCWarning(lcScreens) << "⚠️ CustomAppBar: back pressed on a page that is not on a navigator";
        return;
    }
    popOrGo(*router, kCustomAppBarHome);
}

void CustomAppBar::openAiChat(QWidget *context)
{
    // Watches the context, so the message below is shown only if the widget still exists.
    const QPointer<QWidget> guard(context);
    try {
        Router *router = Router::of(context);
        if (!router)
            throw std::runtime_error("no router for this page");
        fireAndForget(awaitPush(router->push(kAiLocation)), "open AI chat");
    } catch (const std::exception &e) {
        qCWarning(lcScreens) << "❌ CustomAppBar: could not open the AI chat:" << e.what();
        if (guard)
            AppMessage::error(guard, QStringLiteral("Não foi possível abrir o Kelvra AI."));
    }
}

QWidget *CustomAppBar::backButton() const
{
    // The answer follows the layout in use and is null when the page has no such button.
    if (m_featureBar)
        return m_desktopBack;
    return m_back;
}

QWidget *CustomAppBar::aiButton() const
{
    return m_ai;
}

QList<QWidget *> CustomAppBar::desktopActionButtons() const
{
    QList<QWidget *> out;
    for (const auto &b : m_desktopButtons) {
        if (b)
            out << b.data();
    }
    return out;
}

QColor CustomAppBar::resolvedBackground() const
{
    // The page's own function wins and gets the bar, so it can pick a colour by the bar's state.
    if (m_options.background)
        return m_options.background(this);
    return m_featureBar ? ui::color::Surface.color() : ui::color::PageBackground.color();
}

QColor CustomAppBar::resolvedIconColor() const
{
    return m_options.iconColor ? m_options.iconColor(this) : ui::color::TextBody.color();
}

AppBarTitleStyle CustomAppBar::resolvedTitleStyle() const
{
    if (m_options.titleStyle)
        return m_options.titleStyle(this);
    // The feature bar's title has a fixed size of 17, while the compact sizes below go through
    // Responsive's text scaling.
    if (m_featureBar)
        return {{17, ui::FontWeight::Bold, 0.2}, ui::color::TextPrimary};
    const qreal size = Responsive(this).isDesktop() ? kTitleDesktop : kTitleOther;
    return {{Responsive(this).text(size), ui::FontWeight::SemiBold, -0.2}, ui::color::TextPrimary};
}

// Brings the bar in line with the current width and options; it may be called any number of times.
// The order matters: m_featureBar is set first because the title style, the background and
// toolbarHeight() read it, icons and visibility come before the layout that asks for size hints,
// and the shadow follows last, once its visibility is known.
void CustomAppBar::rebuild()
{
    m_built = true;
    m_featureBar = wantsFeatureBar();
    const bool feature = m_featureBar;
    if (m_back)
        m_back->setVisible(!feature && !m_options.leading);
    if (m_options.leading)
        m_options.leading->setVisible(!feature);
    if (m_desktopBack)
        m_desktopBack->setVisible(feature);
    if (m_ai)
        m_ai->setVisible(m_aiAllowed);
    // Desktop actions take the place of the plain action views in the feature bar; without any,
    // the views stay visible there too.
    const bool actionViews = !feature || m_options.desktopActions.isEmpty();
    for (QWidget *action : std::as_const(m_options.actions))
        action->setVisible(actionViews);
    for (const auto &b : std::as_const(m_desktopButtons)) {
        if (b)
            b->setVisible(feature);
    }
    if (m_options.desktopTrailing)
        m_options.desktopTrailing->setVisible(feature);
    // A bottom border replaces the shadow, and without a parent there is no widget to hold it as a
    // sibling.
    const bool shadow = feature && !m_options.bottomBorder && parentWidget();
    if (shadow && !m_shadow)
        m_shadow = new AppBarShadow(parentWidget());
    // As a sibling the shadow does not hide with the bar, so the bar's own visibility has to be
    // checked.
    if (m_shadow)
        m_shadow->setVisible(shadow && isVisible());
    const QColor icon = resolvedIconColor();
    const Responsive r(this);
    if (m_back)
        m_back->setIcon(r.icon(kBackIcon), icon);
    if (m_ai)
        m_ai->setIcon(r.icon(kActionIcon), icon);
    // Made afresh because the style depends on the layout and the window's width; the layout call
    // below gives it its width.
    m_titleBlock = ui::TextBlock(m_options.title, resolvedTitleStyle().text);
    m_titleBlock.setMaxLines(1);
    if (feature)
        layoutFeature();
    else
        layoutCompact();
    if (m_options.bottom) {
        // The bottom view is held to the bar's lower edge across the full width.
        const int h = bottomHeight();
        m_options.bottom->setGeometry(0, height() - h, width(), h);
    }
    followShadow();
    update();
}

/*
    compact:  [leading 48|56] spacing title…                 [actions 2 … ai] margin 6|12
              items centred in the toolbar's height; the bottom view below
*/
void CustomAppBar::layoutCompact()
{
    const Responsive r(this);
    const bool desktop = r.isDesktop();
    const int toolbar = toolbarHeight();
    const int centre = toolbar / 2;
    // The caller's leading view takes precedence over the back chevron.
    QWidget *leading = m_options.leading ? m_options.leading : static_cast<QWidget *>(m_back.data());
    const int leadingWidth = leading ? (desktop ? 56 : 48) : 0;
    if (leading) {
        // Capped to its 48 or 56 px slot and centred there, so the title starts at the same x
        // whatever the button's width.
        const QSize hint = leading->sizeHint().boundedTo(QSize(leadingWidth, toolbar));
        leading->setGeometry((leadingWidth - hint.width()) / 2, centre - hint.height() / 2, hint.width(), hint.height());
    }
    const int spacing = desktop ? 16 : 12;
    // Right edge of the free space, moved leftwards as the trailing items are placed. At 400 px
    // wide, not on desktop, an AI button 40 wide lands at 400 - 6 - 40 = 354. With a leading item
    // and no title padding, the title then runs from 48 + 12 = 60 to 354 - 12 = 342.
    int right = width() - (desktop ? 12 : 6);
    QList<QWidget *> trailing;
    for (QWidget *action : std::as_const(m_options.actions))
        trailing << action;
    if (m_ai && m_aiAllowed)
        trailing << m_ai;
    bool first = true;
    // Placed from the last item to the first, so the list reads left to right on screen with the
    // AI button at the far right.
    for (auto it = trailing.rbegin(); it != trailing.rend(); ++it) {
        QWidget *w = *it;
        const QSize hint = w->sizeHint();
        if (!first)
            right -= kActionSpacing;
        first = false;
        right -= hint.width();
        w->setGeometry(right, centre - hint.height() / 2, hint.width(), hint.height());
    }
    // With no trailing items the outer margin is given back, and only the title's spacing remains
    // on the right.
    if (trailing.isEmpty())
        right = width();
    const QMargins pad = m_options.titlePadding.value_or(desktop ? QMargins(4, 0, 0, 0) : QMargins());
    const int titleLeft = leadingWidth + spacing + pad.left();
    const int titleRight = right - spacing - pad.right();
    // In a narrow bar the items may leave no room, and the width is then held at 0 instead of
    // going negative.
    m_titleRect = QRect(titleLeft, pad.top(), std::max(0, titleRight - titleLeft), toolbar - pad.top() - pad.bottom());
    if (m_options.titleView) {
        const QSize hint = m_options.titleView->sizeHint();
        const int h = std::min(hint.height(), m_titleRect.height());
        // QRect::center() rounds down for an even height, and the + 1 makes up for it: in a 52
        // high bar the centre is 25, so a 20 high view starts at 25 - 10 + 1 = 16, leaving 16
        // above and below.
        m_options.titleView->setGeometry(m_titleRect.left(), m_titleRect.center().y() - h / 2 + 1,
                                         std::min(hint.width(), m_titleRect.width()), h);
    } else {
        m_titleBlock.layout(m_titleRect.width());
    }
}

/*
    feature:  pad [← Voltar] 20 │ 20 [■ icon] 12 Title……… 8 [trailing] 6 [action] 6 [action] 6 [ai] pad
              band 72 high; pad 48 beyond 1200 px, else 28; the bottom view below
*/
void CustomAppBar::layoutFeature()
{
    const int band = kFeatureHeight;
    const int centre = band / 2;
    // Exactly 1200 px still gets the narrow pad of 28.
    const int pad = width() > kFeatureWideFrom ? kFeaturePadWide : kFeaturePad;
    int x = pad;
    if (m_desktopBack) {
        const QSize hint = m_desktopBack->sizeHint();
        m_desktopBack->setGeometry(x, centre - hint.height() / 2, hint.width(), hint.height());
        x += hint.width() + kRuleGap;
        m_ruleX = x;
        x += ui::space::Hairline + kRuleGap;
    } else {
        // Tells paintEvent() to draw no rule, as there is no back button to set apart.
        m_ruleX = -1;
    }
    // 20 for the icon and 8 on each side make a box of 36.
    const int iconBox = int(kFeatureIcon) + 2 * kFeatureIconPad;
    m_featureIconRect = QRect(x, centre - iconBox / 2, iconBox, iconBox);
    x += iconBox + kTitleGap;

    // Right-hand items, laid out from the right edge inwards.
    int right = width() - pad;
    // Places one item against the current right edge, then leaves the gap on its left for the next
    // one. At 1280 px wide the edge starts at 1232; an AI button 40 wide goes to 1192 and leaves
    // 1186, and an action 120 wide then goes to 1066 and leaves 1060.
    const auto place = [&](QWidget *w, int gap) {
        const QSize hint = w->sizeHint();
        right -= hint.width();
        w->setGeometry(right, centre - hint.height() / 2, hint.width(), hint.height());
        right -= gap;
    };
    if (m_ai && m_aiAllowed)
        place(m_ai, kButtonGap);
    if (!m_options.desktopActions.isEmpty()) {
        for (auto it = m_desktopButtons.rbegin(); it != m_desktopButtons.rend(); ++it) {
            if (*it)
                place(*it, kButtonGap);
        }
    } else if (!m_options.actions.isEmpty()) {
        // The action placed last is the leftmost one, and gets the wider gap of 4 towards whatever
        // comes before it.
        for (auto it = m_options.actions.rbegin(); it != m_options.actions.rend(); ++it)
            place(*it, it + 1 == m_options.actions.rend() ? kActionsGap : kActionSpacing);
    }
    if (m_options.desktopTrailing)
        place(m_options.desktopTrailing, kTrailingGap);
    // right already includes the gap after the last item placed, so the title needs no spacing of
    // its own.
    m_titleRect = QRect(x, 0, std::max(0, right - x), band);
    if (m_options.titleView) {
        const QSize hint = m_options.titleView->sizeHint();
        const int w = std::min(hint.width(), m_titleRect.width());
        m_options.titleView->setGeometry(x, centre - hint.height() / 2, w, hint.height());
    } else {
        m_titleBlock.layout(m_titleRect.width());
    }
}

void CustomAppBar::followShadow()
{
    // The bar's geometry is in its parent's coordinates, which the shadow shares as a sibling. A
    // hidden shadow is left alone, so rebuild() has to show it before calling this.
    if (m_shadow && m_shadow->isVisible())
        m_shadow->follow(geometry());
}

void CustomAppBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor background = resolvedBackground();
    p.fillRect(rect(), background);
    if (m_featureBar) {
        // The rule is centred in the band: (72 - 28) / 2 puts it from y 22 to 50.
        if (m_ruleX >= 0)
            p.fillRect(QRectF(m_ruleX, (kFeatureHeight - kRuleHeight) / 2.0, ui::space::Hairline, kRuleHeight),
                       ui::color::Outline.color());
        QPainterPath box;
        box.addRoundedRect(QRectF(m_featureIconRect), ui::radius::Control, ui::radius::Control);
        p.fillPath(box, ui::color::Accent.withAlpha(kFeatureIconFill).color());
        ui::IconGlyph{m_options.featureIcon, kFeatureIcon, m_options.featureIconColor}.paint(p, QRectF(m_featureIconRect));
    }
    if (!m_options.titleView) {
        const AppBarTitleStyle style = resolvedTitleStyle();
        const qreal band = m_featureBar ? kFeatureHeight : toolbarHeight();
        // The feature bar centres the title in the whole band, the compact bar in m_titleRect,
        // where the page's title padding counts.
        const qreal top = m_featureBar ? (band - m_titleBlock.height()) / 2
                                       : m_titleRect.top() + (m_titleRect.height() - m_titleBlock.height()) / 2;
        m_titleBlock.paint(p, QPointF(m_titleRect.left(), top), style.color);
    }
    if (m_featureBar || m_options.bottomBorder)
        p.fillRect(QRectF(0, height() - ui::space::Hairline, width(), ui::space::Hairline), ui::color::Hairline.color());
}

void CustomAppBar::resizeEvent(QResizeEvent *)
{
    rebuild();
}

bool CustomAppBar::event(QEvent *event)
{
    // A child asks for new room through a layout request (a title view that gains a count
    // pill, an action whose label changes): the parts are placed again, nothing rebuilt.
    if (event->type() == QEvent::LayoutRequest && m_built) {
        // Just the positions are renewed: the layout, the visibility and the title's style stay as
        // the last rebuild() left them.
        if (m_featureBar)
            layoutFeature();
        else
            layoutCompact();
        update();
    }
    return QWidget::event(event);
}

void CustomAppBar::moveEvent(QMoveEvent *)
{
    // A sibling does not move along with the bar.
    followShadow();
}

void CustomAppBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The bar may have been moved to another window while hidden, so the watch is renewed before
    // the sizes are worked out.
    watchWindow();
    rebuild();
}

void CustomAppBar::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The shadow would otherwise stay on the page without its bar.
    if (m_shadow)
        m_shadow->hide();
}

void CustomAppBar::watchWindow()
{
    QWidget *w = window();
    if (w == m_watchedWindow)
        return;
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = w;
    // A bar that is its own window needs no filter, because resizeEvent() already sees its size
    // change.
    if (w && w != this)
        w->installEventFilter(this);
}

bool CustomAppBar::eventFilter(QObject *watched, QEvent *event)
{
    // The feature bar and the scaled sizes follow the window's width.
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        rebuild();
    // The resize is only observed; the window still receives it.
    return QWidget::eventFilter(watched, event);
}

} // namespace kelvra

#include "moc_custom_app_bar.cpp"
