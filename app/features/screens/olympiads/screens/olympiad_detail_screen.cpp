/*
 * Shows one olympiad, picked by its slug, as one of three pages in a stack: a loading ring, an
 * error page or the content. The controller loads and signals changed; onChanged reads its state
 * and picks the page, and rebuildContent makes the desktop or the mobile layout for the current
 * width. The stack is handed to the promo overlay, which resizeEvent keeps as large as the screen.
 * Both layouts and the error page's back button take their callbacks from m_actions, so those are
 * filled in before any page is built.
 */
#include "features/screens/olympiads/screens/olympiad_detail_screen.h"

#include "core/utils/responsive.h"
#include "core/router/home_routes.h"
#include "features/screens/olympiads/controllers/auth_promo_controller.h"
#include "features/screens/olympiads/controllers/olympiad_detail_controller.h"
#include "features/screens/olympiads/screens/olympiad_detail_layouts.h"
#include "features/screens/olympiads/widgets/auth_promo_overlay.h"
#include "features/screens/olympiads/widgets/olympiad_controls.h"
#include "platform/async/async.h"
#include "platform/router/router.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kDetailErrorGlyph = 0xE193;   // triangle-alert
constexpr char32_t kDetailRetryGlyph = 0xE145;   // refresh-cw
constexpr char32_t kDetailErrorBack = 0xE048;    // arrow-left
constexpr int kDetailRing = 36;
constexpr char kListLocation[] = "/olimpiadas";
} // namespace

OlympiadDetailScreen::OlympiadDetailScreen(QString slug, QWidget *parent)
    : OlympiadDetailScreen(std::move(slug), AuthPromoController::signedInNow(), parent)
{
}

OlympiadDetailScreen::OlympiadDetailScreen(QString slug, bool signedIn, QWidget *parent)
    : QWidget(parent), m_ctrl(new OlympiadDetailController(std::move(slug), this))
{
    setObjectName(QStringLiteral("OlympiadDetailScreen"));
    setAccessibleName(QStringLiteral("Olimpíada"));
    // Must come before buildError, which hands m_actions.back to its button; built the other way
    // round, that button would get an empty callback.
    buildActions();
    m_stack = new QStackedWidget;
    m_stack->setAutoFillBackground(true);
    QPalette pal = m_stack->palette();
    pal.setColor(QPalette::Window, ui::color::PageBackground.color());
    m_stack->setPalette(pal);
    m_loading = new QWidget;
    auto *lc = new QVBoxLayout(m_loading);
    lc->addStretch(1);
    lc->addWidget(new OlympiadLoadingRing(kDetailRing), 0, Qt::AlignHCenter);
    lc->addStretch(1);
    m_error = buildError();
    m_stack->addWidget(m_loading);
    m_stack->addWidget(m_error);
    m_overlay = new AuthPromoOverlay(m_stack, signedIn, this);
    // Connected before the load starts, so that a change signalled early in the load is not
    // missed.
    connect(m_ctrl, &OlympiadDetailController::changed, this, &OlympiadDetailScreen::onChanged);
    fireAndForget(m_ctrl->load(), "olympiad load");
}

const QString &OlympiadDetailScreen::slug() const
{
    return m_ctrl->slug();
}

void OlympiadDetailScreen::buildActions()
{
    // The callbacks may be called after the screen is gone; the QPointer is null by then and they
    // do nothing.
    QPointer<OlympiadDetailScreen> self(this);
    m_actions.back = [self] {
        if (self)
            self->handleBack();
    };
    m_actions.openSite = [self] {
        // Looks the olympiad up at the time of the click, so it follows a reload; with no olympiad
        // or no official address the click does nothing.
        if (self && self->m_ctrl->olympiad() && self->m_ctrl->olympiad()->officialUrl)
            OlympiadDetailController::openWebLink(*self->m_ctrl->olympiad()->officialUrl);
    };
    m_actions.openWeb = [] { OlympiadDetailController::openWebLink(OlympiadDetailController::webOrigin()); };
    m_actions.openLink = [](const QString &target) { OlympiadDetailController::openWebLink(target); };
    m_actions.showAll = [self] {
        if (self)
            goFrom(self, QString::fromLatin1(kListLocation));
    };
}

void OlympiadDetailScreen::handleBack()
{
    Router *router = Router::of(this);
    if (!router)
        return;
    // Pops only when this screen lies inside the router's current page, since a pop would
    // otherwise take away some other page. In the remaining cases, such as a page opened straight
    // from its address, it goes to the list.
    if (router->canPop() && router->currentPage() && router->currentPage()->isAncestorOf(this))
        router->pop();
    else
        router->go(QString::fromLatin1(kListLocation));
}

QWidget *OlympiadDetailScreen::buildError()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("olympiad-error"));
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(16, 16, 16, 16);
    auto *back = new OlympiadSquareButton(kDetailErrorBack, 38, QStringLiteral("Voltar"), m_actions.back);
    back->setObjectName(QStringLiteral("olympiad-back"));
    col->addWidget(back, 0, Qt::AlignLeft);
    col->addStretch(1);
    auto *glyph = new ui::IconGlyphView(ui::IconGlyph{kDetailErrorGlyph, 40, ui::color::Danger.color()});
    glyph->setFixedSize(48, 48);
    col->addWidget(glyph, 0, Qt::AlignHCenter);
    // Starts empty; onChanged puts in the controller's message and finds this view by its object
    // name, so the name must stay the same in both places.
    auto *text = new ui::TextBlockView({}, {14, ui::FontWeight::Medium}, ui::color::TextBody.color());
    text->setAlignment(Qt::AlignHCenter);
    text->setObjectName(QStringLiteral("olympiad-error-text"));
    col->addWidget(text);
    auto *retry = new QPushButton(ui::IconGlyph{kDetailRetryGlyph, 16, ui::color::TextPrimary.color()}.icon(),
                                  QStringLiteral("Tentar novamente"));
    retry->setObjectName(QStringLiteral("olympiad-retry"));
    retry->setCursor(Qt::PointingHandCursor);
    retry->setStyleSheet(QStringLiteral("QPushButton { background: #8B45A3; color: white; border: none; border-radius: 12px;"
                                        " padding: 10px 18px; font-family: Poppins; font-size: 14px; font-weight: 600; }"
                                        "QPushButton:hover { background: #9B55B3; }"));
    connect(retry, &QPushButton::clicked, this, [this] { fireAndForget(m_ctrl->load(), "olympiad retry"); });
    col->addWidget(retry, 0, Qt::AlignHCenter);
    col->addStretch(2);
    return page;
}

// Reads the page now on top of the stack; what is neither the ring nor the error page counts as
// content, and m_contentDesktop tells which layout it is.
QString OlympiadDetailScreen::state() const
{
    QWidget *w = m_stack->currentWidget();
    if (w == m_loading)
        return QStringLiteral("loading");
    if (w == m_error)
        return QStringLiteral("error");
    return m_contentDesktop == 1 ? QStringLiteral("desktop") : QStringLiteral("mobile");
}

void OlympiadDetailScreen::onChanged()
{
    if (m_ctrl->isLoading()) {
        m_stack->setCurrentWidget(m_loading);
    } else if (m_ctrl->error()) {
        m_error->findChild<ui::TextBlockView *>(QStringLiteral("olympiad-error-text"))->setText(*m_ctrl->error());
        m_stack->setCurrentWidget(m_error);
    } else {
        // No layout has the value -1, so rebuildContent cannot take its early return and the new
        // data is shown even when the width is unchanged.
        m_contentDesktop = -1;
        rebuildContent();
    }
}

void OlympiadDetailScreen::rebuildContent()
{
    if (!m_ctrl->olympiad())
        return;
    const int desktop = r(this).width() >= kDesktopWidth ? 1 : 0;
    // A resize makes a new page only when it crosses kDesktopWidth: widths of 1100 and 1300 both
    // give 1 and keep the page, while 900 gives 0 and replaces it.
    if (desktop == m_contentDesktop && m_content)
        return;
    m_contentDesktop = desktop;
    // Made inside the stack, so that their sizing reads this window's width.
    QWidget *next = desktop ? static_cast<QWidget *>(new OlympiadDetailDesktop(*m_ctrl->olympiad(), m_actions, m_stack))
                            : static_cast<QWidget *>(new OlympiadDetailMobile(*m_ctrl->olympiad(), m_actions, m_stack));
    m_stack->addWidget(next);
    m_stack->setCurrentWidget(next);
    // The old page goes only after the new one is current; deleting the current page first would
    // make the stack switch to another page in between.
    delete m_content;
    m_content = next;
}

void OlympiadDetailScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_overlay->setGeometry(rect());
    // Before the first content there is nothing to swap; onChanged picks the layout when the data
    // comes.
    if (m_content)
        rebuildContent();
}

} // namespace kelvra

#include "moc_olympiad_detail_screen.cpp"
