/*
 * Builds the sign-in page with both of its layouts at once and moves a single AuthCard between
 * them as the width crosses the breakpoint. The card reports user actions through AuthCardActions,
 * and the controller's changed() signal reaches onControllerChanged(), which fades the body out
 * and in again when the mode differs from the last one seen. resizeEvent() sizes the backdrop and
 * lets arrange() pick the layout. The constructor has to run arrange() once itself, because that
 * call gives the card its parent and hides the unused layout.
 */
#include "features/user/auth/auth_page.h"

#include "core/app/service_addresses.h"
#include "core/platform/keyboard_dismiss_handler.h"
#include "core/utils/open_url.h"
#include "core/utils/responsive.h"
#include "features/user/auth/auth_controller.h"
#include "features/user/auth/widgets/auth_card.h"
#include "features/user/auth/widgets/auth_logo_section.h"
#include "features/user/auth/widgets/auth_text_field.h"
#include "features/user/auth/widgets/forgot_password_bottom_sheet.h"
#include "core/widgets/animated_gradient_background.h"
#include "platform/async/async.h"
#include "platform/router/router.h"
#include "platform/ui/entrance_effect.h"
#include "platform/ui/tokens.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelvra {

namespace {

constexpr auto kPageLoop = std::chrono::milliseconds(14000);
constexpr auto kPageModeFade = std::chrono::milliseconds(280);
constexpr int kPageDividerHeight = 450;
constexpr int kPageDividerWidth = 1;
constexpr qreal kPageLogoScaleFrom = 0.95;
constexpr int kPageNarrowGap = ui::space::Px24;

// The thin gold line between the logo and the card, fading out at both ends.
class GoldRule : public QWidget {
public:
    // The Px24 on each side is empty room, so the widget brings its own gaps between logo and
    // card; paintEvent() fills only the middle strip.
    GoldRule() { setFixedSize(kPageDividerWidth + 2 * ui::space::Px24, kPageDividerHeight); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        QColor gold = ui::color::Gold.color();
        // Copied from gold so that the ends differ from the middle in opacity only: alpha runs
        // from 0 to 0.5 at half height and back to 0.
        QColor clear = gold;
        clear.setAlpha(0);
        gold.setAlphaF(0.5);
        g.setColorAt(0, clear);
        g.setColorAt(0.5, gold);
        g.setColorAt(1, clear);
        p.fillRect(QRectF((width() - kPageDividerWidth) / 2.0, 0, kPageDividerWidth, height()), g);
    }
};

// Holds the card at its width cap, centred.
class CardSlot : public QWidget {
public:
    // Both slots are handed the same card in turn. setParent() hides a widget, so without show()
    // the card would vanish after each move.
    void setCard(AuthCard *card)
    {
        m_card = card;
        card->setParent(this);
        card->show();
        relayout();
    }
    // Makes the surrounding layouts ask heightForWidth(), so the slot's height follows the width
    // the card really gets.
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int w) const override
    {
        if (!m_card)
            return 0;
        // The card is measured at its capped width, not the slot's: with a cap of 400 and a slot
        // of 600, the height is the one for 400.
        const int cw = std::min(w, m_card->maxWidth());
        return m_card->hasHeightForWidth() ? m_card->heightForWidth(cw) : m_card->sizeHint().height();
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        if (!m_card)
            return {};
        // The card's own hint is the lower bound, so a slot that has no real width yet does not
        // measure the card at a sliver.
        const int w = std::min(m_card->maxWidth(), std::max(width(), m_card->sizeHint().width()));
        return {w, heightForWidth(w)};
    }
    // The width may shrink to Px48, but the full height is demanded, so a short window makes the
    // narrow column scroll instead of squashing the card.
    [[nodiscard]] QSize minimumSizeHint() const override { return {ui::space::Px48, sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent *) override { relayout(); }

private:
    void relayout()
    {
        // The slot that gave the card away still points to it; the parent check keeps that slot
        // from moving a card that now sits in the other one.
        if (!m_card || m_card->parentWidget() != this)
            return;
        const int w = std::min(width(), m_card->maxWidth());
        const int h = heightForWidth(width());
        // With a cap of 400 in a slot of 600 the card starts at x = 100. A card taller than the
        // slot starts at 0 rather than above the top edge.
        m_card->setGeometry((width() - w) / 2, std::max(0, (height() - h) / 2), w, h);
        // sizeHint() depends on the current width, so the parent layout is told to ask again.
        updateGeometry();
    }
    QPointer<AuthCard> m_card;
};

} // namespace

AuthPage::AuthPage(AuthMode mode, QWidget *parent)
    : QWidget(parent), m_controller(new AuthController(mode, this)), m_lastMode(mode)
{
    setObjectName(QStringLiteral("AuthPage"));
    m_body = new QWidget;
    m_body->setAttribute(Qt::WA_NoSystemBackground);
    auto *bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);

    // Wide: logo | rule | card, in a row at most 1200 wide.
    m_wideRow = new QWidget(m_body);
    auto *row = new QHBoxLayout(m_wideRow);
    row->setContentsMargins(ui::space::Px32, ui::space::Px32, ui::space::Px32, ui::space::Px32);
    m_largeLogo = new AuthLogoSection(AuthLogoSection::Form::Large, m_wideRow);
    m_wideCardSlot = new CardSlot;
    row->addWidget(m_largeLogo, 1, Qt::AlignVCenter);
    row->addWidget(new GoldRule, 0, Qt::AlignVCenter);
    row->addWidget(m_wideCardSlot, 1, Qt::AlignVCenter);

    // Narrow: compact logo over the card, scrolling.
    m_narrow = new QScrollArea(m_body);
    m_narrow->setFrameShape(QFrame::NoFrame);
    m_narrow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_narrow->setWidgetResizable(true);
    m_narrow->setAutoFillBackground(false);
    m_narrow->viewport()->setAutoFillBackground(false);
    m_narrowColumn = new QWidget;
    auto *column = new QVBoxLayout(m_narrowColumn);
    m_compactLogo = new AuthLogoSection(AuthLogoSection::Form::Compact, m_narrowColumn);
    m_narrowCardSlot = new CardSlot;
    // This stretch and the one at the end centre the column when there is height to spare and
    // shrink to nothing when the content has to scroll.
    column->addStretch();
    column->addWidget(m_compactLogo, 0, Qt::AlignHCenter);
    column->addSpacing(kPageNarrowGap);
    column->addWidget(m_narrowCardSlot);
    column->addStretch();
    m_narrow->setWidget(m_narrowColumn);
    // Must come after setWidget(), which switches the widget's background fill on; the fill would
    // cover the moving backdrop.
    m_narrowColumn->setAutoFillBackground(false);

    bodyLayout->addWidget(m_wideRow);
    bodyLayout->addWidget(m_narrow);

    const QPointer<AuthPage> self(this);
    // The actions are built before m_card is assigned. That works because the lambdas read the
    // member through this when they run, not when they are made.
    AuthCardActions actions{
        .switchMode = [this] { m_controller->toggleMode(); },
        .forgotPassword = [this] { fireAndForget(ForgotPasswordBottomSheet::show(this, m_card->emailField()->text()), "recovery sheet"); },
        .guardian = [this] {
            if (Router *router = Router::of(this))
                router->go(QStringLiteral("/responsavel"));
        },
        .openPage = [this](const QString &path) { openSitePage(path); },
    };
    m_card = new AuthCard(m_controller, false, std::move(actions));
    connect(m_controller, &AuthController::changed, this, &AuthPage::onControllerChanged);

    auto *dismiss = new KeyboardDismissHandler(m_body);
    m_background = new AnimatedGradientBackground(dismiss, kPageLoop, {}, this);
    // Narrow is only the starting state; the first resizeEvent() corrects it when the page is
    // wider than the breakpoint.
    arrange(false);
    playFadeIn();
}

AuthPage::~AuthPage() = default;

void AuthPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The page has no layout of its own, so the backdrop has to be fitted by hand.
    m_background->setGeometry(rect());
    arrange(width() > kWideBreakpoint);
}

void AuthPage::arrange(bool wide)
{
    // Runs on every resize but acts only when the layout changes. m_arranged lets the first call
    // through: m_wide starts as false, so arrange(false) would otherwise return with the card
    // still without a parent.
    if (m_arranged && wide == m_wide)
        return;
    m_arranged = true;
    m_wide = wide;
    m_card->setWide(wide);
    // The members are plain QWidget pointers because CardSlot is local to this source; the cast
    // holds as long as the constructor puts nothing but CardSlot objects in them.
    static_cast<CardSlot *>(wide ? m_wideCardSlot : m_narrowCardSlot)->setCard(m_card);
    m_wideRow->setVisible(wide);
    m_narrow->setVisible(!wide);
    if (wide)
        m_wideRow->setMaximumWidth(kWideRowMaxWidth);
    const int margin = int(Responsive(this).space(ui::space::Px16));
    m_narrowColumn->layout()->setContentsMargins(margin, margin, margin, margin);
    static_cast<QVBoxLayout *>(m_body->layout())->setAlignment(m_wideRow, Qt::AlignHCenter);
}

void AuthPage::mousePressEvent(QMouseEvent *event)
{
    // A press that no child took ends text entry, but only for a focused widget inside this page;
    // focus elsewhere is left alone.
    if (QWidget *focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
    QWidget::mousePressEvent(event);
}

void AuthPage::playFadeIn()
{
    // Has to be read before play(), after which the body may already carry an effect. Only the
    // first run connects the logo scaling, so repeated mode switches do not stack handlers.
    const bool first = ui::EntranceEffect::of(m_body) == nullptr;
    ui::EntranceEffect *fade = ui::EntranceEffect::play(m_body, {.duration = kPageModeFade, .curve = QEasingCurve::InOutQuad, .fadeFrom = 0});
    if (!first || !fade)
        return;
    // The logo grows back to its size with the same animation, both ways.
    const QPointer<AuthLogoSection> large(m_largeLogo), compact(m_compactLogo);
    connect(fade, &ui::EntranceEffect::progressChanged, this, [large, compact](qreal progress) {
        // Progress 0 gives 0.95, 0.5 gives 0.975 and 1 gives full size.
        const qreal scale = kPageLogoScaleFrom + (1 - kPageLogoScaleFrom) * progress;
        if (large)
            large->setScale(scale);
        if (compact)
            compact->setScale(scale);
    });
}

void AuthPage::onControllerChanged()
{
    // The signal does not say what changed, so the mode is compared with the last one seen;
    // anything else must not start a fade.
    if (m_controller->mode() == m_lastMode)
        return;
    m_lastMode = m_controller->mode();
    ui::EntranceEffect *fade = ui::EntranceEffect::of(m_body);
    if (!fade) {
        playFadeIn();
        return;
    }
    const QPointer<AuthPage> self(this);
    // The connection removes itself after firing once. A lasting one would add another fade-in for
    // each earlier mode switch.
    connect(fade, &ui::EntranceEffect::exited, this, [self] {
        if (self && self->isVisible())
            self->playFadeIn();
    }, Qt::SingleShotConnection);
    fade->reverse();
}

void AuthPage::openSitePage(const QString &path)
{
    QUrl site = ServiceAddresses::fromBuild().webSiteUrl;
    // A base path of /app/ becomes /app, so appending /help gives /app/help without a doubled
    // slash.
    QString base = site.toString(QUrl::StripTrailingSlash);
    try {
        openURL(base + path);
    } catch (const OpenUrlError &) {
        // The notice stays as it is: nothing to tell beyond the browser not opening.
    }
}

} // namespace kelvra

#include "moc_auth_page.cpp"
