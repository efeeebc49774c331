/*
 * Puts a card widget inside a capture boundary, shows it fitted beside or between its controls and
 * feeds a PNG of it to the action the user picks. The constructor builds the fixed widgets of both
 * layouts and starts the availability check; setAvailable then adds a compact button and a wide
 * tile per usable action. Buttons, tiles, shortcuts and runAction meet in run, which starts work
 * only while m_running is empty. resolveActions and runSteps are static and hold the page through
 * a QPointer, because the page may close while they wait.
 */
#include "core/export/image_export_screen.h"

#include "core/export/capture_boundary.h"
#include "core/export/compact_action_button.h"
#include "core/export/copy_card_action.h"
#include "core/export/export_glyphs.h"
#include "core/export/export_page_bar.h"
#include "core/export/instagram_story_action.h"
#include "core/export/save_card_action.h"
#include "core/export/story_capture_service.h"
#include "core/export/system_share_action.h"
#include "core/export/wide_action_tile.h"
#include "core/export/wide_export_panel.h"
#include "core/widgets/app_bar_icon_button.h"
#include "core/widgets/app_message.h"
#include "platform/async/async.h"
#include "platform/async/clock_delay.h"
#include "platform/router/modal_route.h"
#include "platform/router/router.h"
#include "platform/ui/tokens.h"

#include <QKeyEvent>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>

namespace kelvra {

namespace {
constexpr std::chrono::milliseconds kCaptureWait{120}; // lets the running state paint first
constexpr qreal kStoryPixelRatio = 2.7;
constexpr qreal kStoryCardWidth = 400;
// Follows the ratio, so the PNG stays 1920 px high if the ratio changes. The width does not
// follow: at a ratio of 3 the 400 wide card would give 1200 px.
constexpr qreal kStoryCardHeight = 1920 / kStoryPixelRatio;

constexpr int kCompactBottomBar = 84;
constexpr int kCompactRowMax = 560;
constexpr int kWideMaxWidth = 1180;
constexpr int kWideGap = ui::space::Px40;
constexpr qreal kImageExportScreenCloseGlyph = 22;
constexpr QRgb kBackdropCentre = 0xFF34124A;
constexpr qreal kBackdropStop = 0.85;
constexpr qreal kBackdropCentreX = 0.3;
constexpr qreal kBackdropCentreY = 0.3;
constexpr qreal kBackdropRadius = 0.9; // of the page's larger side

std::vector<std::shared_ptr<CardShareAction>> standardActions(const ImageExportOptions &o)
{
    return {std::make_shared<SaveCardAction>(o.fileBaseName), std::make_shared<CopyCardAction>(),
            std::make_shared<InstagramStoryAction>(), std::make_shared<SystemShareAction>(o.fileBaseName, o.shareText)};
}

ExportActionView viewOf(const std::shared_ptr<CardShareAction> &action)
{
    // Weak, so a control's view does not keep its action alive; once the action is gone the icon
    // is simply not painted.
    std::weak_ptr<CardShareAction> weak = action;
    return {action->label(), action->description(), action->shortcutKey(),
            [weak](QPainter &p, const QRectF &box, const QColor &color) {
                if (auto a = weak.lock())
                    a->paintIcon(p, box, color);
            }};
}
} // namespace

ImageExportScreen::ImageExportScreen(ImageExportOptions options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options))
{
    setFocusPolicy(Qt::StrongFocus);
    // Tells Qt not to clear the page before painting, so paintEvent must cover the whole rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_boundary = std::make_unique<CaptureBoundary>(m_options.card, QSizeF(m_options.cardWidth, m_options.cardHeight));
    // The boundary has the card now; clearing the field leaves no second pointer to it in the
    // options.
    m_options.card = nullptr;
    m_cardArea = new FittedCardArea(m_boundary.get(), m_options.framed, m_options.cardWrapper, this);

    m_compactBar = new ExportPageBar(m_options.title, m_options.subtitle, this);
    connect(m_compactBar, &ExportPageBar::closeRequested, this, &ImageExportScreen::closeScreen);
    m_panel = new WideExportPanel(m_options.title, m_options.subtitle, sizeLine(), this);
    m_wideClose = new AppBarIconButton(glyph::Close, QStringLiteral("Fechar (Esc)"), this);
    m_wideClose->setIcon(kImageExportScreenCloseGlyph, ui::color::TextPrimary);
    m_wideClose->onPressed = [this] { closeScreen(); };

    // Unset and empty differ here: an unset list gives the standard actions, an empty one gives a
    // page with no actions.
    m_actions = m_options.actions ? *m_options.actions : standardActions(m_options);
    // Must stay last. A QCoro task runs at once up to its first real wait, so when the actions
    // answer immediately, setAvailable is called inside this constructor and needs the panel, the
    // bars and the card area to exist.
    fireAndForget(resolveActions(QPointer<ImageExportScreen>(this), m_actions), "export actions availability");
}

// Defined here because the unique_ptr needs the complete CaptureBoundary, which the header only
// declares. Members are destroyed before QWidget deletes its children, so the boundary goes before
// the card area.
ImageExportScreen::~ImageExportScreen() = default;

QCoro::Task<> ImageExportScreen::push(QWidget *context, ImageExportRequest request)
{
    Router *router = context ? Router::of(context) : nullptr;
    if (!router) {
        // The card is taken over even when no page can be opened, so the caller must not use or
        // delete it after the call.
        delete request.card;
        co_return;
    }
    ModalRoute route;
    route.content = new ImageExportScreen(storyOptions(std::move(request)));
    route.name = QStringLiteral("image_export");
    route.barrierColor = ui::color::PageBackground;
    route.placement = ModalRoute::fill();
    const QPointer<Router> target(router);
    QCoro::Task<QVariant> closed = target->pushModal(std::move(route));
    (void)co_await std::move(closed);
}

ImageExportOptions ImageExportScreen::storyOptions(ImageExportRequest request)
{
    // actions and cardWrapper stay unset, so a story page gets the standard actions and no
    // wrapper.
    ImageExportOptions options;
    options.card = request.card;
    options.cardWidth = kStoryCardWidth;
    options.cardHeight = kStoryCardHeight;
    options.pixelRatio = kStoryPixelRatio;
    options.title = request.title;
    options.subtitle = request.subtitle;
    options.fileBaseName = request.fileBaseName;
    options.shareText = request.shareText;
    options.framed = true;
    return options;
}

// Asks the actions one after another, so the result keeps their order and one slow answer delays
// all the controls. The list is passed by value because the coroutine may outlive the page that
// started it.
QCoro::Task<> ImageExportScreen::resolveActions(QPointer<ImageExportScreen> self,
                                                std::vector<std::shared_ptr<CardShareAction>> actions)
{
    std::vector<std::shared_ptr<CardShareAction>> available;
    for (const std::shared_ptr<CardShareAction> &action : actions) {
        bool yes = false;
        try {
            yes = co_await action->isAvailable();
        } catch (...) {
            // An action that cannot tell whether it is available counts as unavailable and does
            // not stop the check of the others.
            yes = false;
        }
        if (yes)
            available.push_back(action);
    }
    if (self)
        self->setAvailable(std::move(available));
}

void ImageExportScreen::setAvailable(std::vector<std::shared_ptr<CardShareAction>> available)
{
    m_available = std::move(available);
    m_resolved = true;
    QList<WideActionTile *> tiles;
    for (const std::shared_ptr<CardShareAction> &action : m_available) {
        const std::weak_ptr<CardShareAction> weak = action;
        auto *button = new CompactActionButton(viewOf(action), this);
        // The handlers hold the action weakly; m_available is what keeps it alive for them. The
        // button and the tile of an action both lead to run, so it does not matter which layout is
        // showing.
        connect(button, &ExportActionControl::triggered, this, [this, weak] {
            if (auto a = weak.lock())
                run(a);
        });
        m_compactButtons.append(button);
        auto *tile = new WideActionTile(viewOf(action));
        connect(tile, &ExportActionControl::triggered, this, [this, weak] {
            if (auto a = weak.lock())
                run(a);
        });
        tiles.append(tile);
    }
    m_panel->setTiles(std::move(tiles));
    // The new buttons have no geometry yet and the bottom bar now needs room. The null event means
    // "lay out again at the same size" and skips the base class.
    resizeEvent(nullptr);
}

QList<ExportActionControl *> ImageExportScreen::actionControls() const
{
    QList<ExportActionControl *> out;
    if (isWide()) {
        for (WideActionTile *tile : m_panel->tiles())
            out.append(tile);
    } else {
        for (CompactActionButton *button : m_compactButtons)
            out.append(button);
    }
    return out;
}

QString ImageExportScreen::sizeLine() const
{
    // Rounded rather than cut, since 1920 / 2.7 * 2.7 may land a hair below 1920 in floating point
    // and would then read 1919.
    const long w = std::lround(m_options.cardWidth * m_options.pixelRatio);
    const long h = std::lround(m_options.cardHeight * m_options.pixelRatio);
    return QStringLiteral("PNG de ") + QString::number(w) + QStringLiteral(" × ") + QString::number(h) +
           QStringLiteral(" px");
}

void ImageExportScreen::runAction(const QString &label)
{
    for (const std::shared_ptr<CardShareAction> &action : m_available) {
        if (action->label() == label) {
            run(action);
            return;
        }
    }
}

void ImageExportScreen::run(const std::shared_ptr<CardShareAction> &action)
{
    // The single gate for starting a run. A trigger that arrives during a run is dropped, not
    // queued.
    if (m_running || !action || !m_boundary)
        return;
    // Set before the coroutine starts, so that a second trigger is already refused and the
    // controls can paint their running state during the wait before the capture.
    m_running = action->label();
    updateControlStates();
    fireAndForget(runSteps(QPointer<ImageExportScreen>(this), action, QPointer<CaptureBoundary>(m_boundary.get()),
                           m_options.pixelRatio),
                  "export action");
}

// The action comes in by value, so it stays alive until its work ends even if the page and its
// lists are gone. Each wait is followed by a new check of self before the page is touched.
QCoro::Task<> ImageExportScreen::runSteps(QPointer<ImageExportScreen> self, std::shared_ptr<CardShareAction> action,
                                          QPointer<CaptureBoundary> boundary, double pixelRatio)
{
    try {
        co_await delayFor(kCaptureWait);
        std::optional<QByteArray> bytes;
        // If the page or the boundary went away during the delay, bytes stays empty. A closed page
        // then ends the run silently, while a page that is still open reports that no image could
        // be made.
        if (self && boundary)
            bytes = co_await StoryCaptureService::captureBytes(boundary.data(), pixelRatio);
        if (!self)
            co_return;
        if (!bytes) {
            AppMessage::error(self, QStringLiteral("Não foi possível gerar a imagem."));
            self->finishRun();
            co_return;
        }
        const QByteArray png = *bytes;
        const CardShareResult result = co_await action->execute(png);
        // Closing the page does not stop an action that has begun; its result is just not shown.
        if (!self)
            co_return;
        // Three outcomes: success shows its message, a cancelled action shows nothing, and the
        // rest show an error. The fixed texts step in when the action gave none.
        if (result.success) {
            AppMessage::success(self, result.message.value_or(QStringLiteral("Pronto!")), {}, result.action);
        } else if (!result.cancelled) {
            AppMessage::error(self, result.error.value_or(QStringLiteral("Algo deu errado.")));
        }
        self->finishRun();
    } catch (...) {
        // Without this a throwing action would leave m_running set and the page would refuse every
        // later run. The exception still travels on to whoever holds the task.
        if (self)
            self->finishRun();
        throw;
    }
}

void ImageExportScreen::finishRun()
{
    // The label is copied before the reset because the signal carries it. The controls are idle
    // before the signal goes out, so a slot may start the next run directly.
    const QString label = m_running.value_or(QString());
    m_running.reset();
    updateControlStates();
    Q_EMIT runFinished(label);
}

void ImageExportScreen::runShortcut(QChar key)
{
    for (const std::shared_ptr<CardShareAction> &action : m_available) {
        if (action->shortcutKey() == key) {
            run(action);
            return;
        }
    }
}

void ImageExportScreen::updateControlStates()
{
    const auto apply = [this](ExportActionControl *control) {
        // The label serves as the identity of an action: two actions with the same label would
        // both show as running. During a run the other controls show Waiting.
        if (!m_running)
            control->setState(ExportActionState::Idle);
        else
            control->setState(control->view().label == *m_running ? ExportActionState::Running
                                                                  : ExportActionState::Waiting);
    };
    // Both sets are updated, not just the visible one, so the states are right if the window
    // crosses the 700 px limit during a run.
    for (CompactActionButton *button : m_compactButtons)
        apply(button);
    for (WideActionTile *tile : m_panel->tiles())
        apply(tile);
}

void ImageExportScreen::closeScreen()
{
    // Sent even when no router is found, so an owner that placed the page some other way can still
    // react.
    Q_EMIT closeRequested();
    if (Router *router = Router::of(this))
        router->pop();
}

void ImageExportScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The shortcuts arrive through keyPressEvent, which needs the keyboard focus on the page.
    setFocus(Qt::OtherFocusReason);
}

void ImageExportScreen::keyPressEvent(QKeyEvent *event)
{
    // The shortcuts belong to the wide layout; in the compact one each key goes to the base class.
    if (!isWide()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Tests just the Ctrl bit, so Ctrl+Shift+S saves as well, whereas Escape closes only with no
    // modifier held.
    const bool command = event->modifiers() & Qt::ControlModifier;
    if (event->key() == Qt::Key_Escape && !event->modifiers()) {
        closeScreen();
        return;
    }
    if (command && event->key() == Qt::Key_S) {
        runShortcut(QLatin1Char('S'));
        return;
    }
    if (command && event->key() == Qt::Key_C) {
        runShortcut(QLatin1Char('C'));
        return;
    }
    QWidget::keyPressEvent(event);
}

void ImageExportScreen::resizeEvent(QResizeEvent *event)
{
    if (event)
        QWidget::resizeEvent(event);
    if (isWide())
        layoutWide();
    else
        layoutCompact();
    // Needed for the call from setAvailable, where no resize makes Qt repaint and the bottom bar
    // has just appeared.
    update();
}

//  ┌ bar: [x] title / subtitle ───────────┐
//  │                                      │
//  │              card area               │
//  │                                      │
//  ├──────────────────────────────────────┤
//  │  [save]  [copy]  [story]  [share]    │  at most 560 wide, centred
//  └──────────────────────────────────────┘
void ImageExportScreen::layoutCompact()
{
    m_panel->hide();
    m_wideClose->hide();
    m_compactBar->show();
    const int barHeight = m_compactBar->sizeHint().height();
    m_compactBar->setGeometry(0, 0, width(), barHeight);
    // With no buttons the card gets the height of the bar too. paintEvent uses the same condition
    // for the bar's background, so the two must change together.
    const int bottom = m_compactButtons.isEmpty() ? 0 : kCompactBottomBar;
    const int pad = ui::space::GapLarge;
    m_cardArea->setGeometry(pad, barHeight + pad, std::max(0, width() - 2 * pad),
                            std::max(0, height() - barHeight - bottom - 2 * pad));
    const int rowWidth = std::min(width() - 2 * ui::space::GapSmall, kCompactRowMax);
    const int rowLeft = (width() - rowWidth) / 2;
    const int count = int(m_compactButtons.size());
    for (int i = 0; i < count; ++i) {
        // Both edges come from the whole row width, so rounding leaves no gap or overlap. Three
        // buttons in 560 px get the edges 0, 186, 373 and 560, thus widths of 186, 187 and 187.
        const int left = rowLeft + rowWidth * i / count;
        const int right = rowLeft + rowWidth * (i + 1) / count;
        m_compactButtons[i]->setGeometry(left, height() - bottom + ui::space::GapSmall, right - left,
                                         bottom - 2 * ui::space::GapSmall);
        m_compactButtons[i]->show();
    }
}

//  ┌──────────────────────────────────────────────── [x] ┐
//  │    ┌──────────────┐  40  ┌ panel 340 ────────┐      │
//  │    │  card area   │      │ title, subtitle    │      │
//  │    │              │      │ tiles, size line   │      │
//  │    └──────────────┘      └────────────────────┘      │
//  └──────────────────────── at most 1180 wide, centred ──┘
void ImageExportScreen::layoutWide()
{
    m_compactBar->hide();
    for (CompactActionButton *button : m_compactButtons)
        button->hide();
    m_panel->show();
    m_wideClose->show();
    const int outer = ui::space::Px40;
    // On a 1400 px page the content is 1180 wide and starts at 110; the card area takes 1180 - 40
    // - 340 = 800 and the panel starts at 950. At 700 px the content is 620 and the card area 240.
    const int contentWidth = std::min(width() - 2 * outer, kWideMaxWidth);
    const int left = (width() - contentWidth) / 2;
    const int areaWidth = std::max(0, contentWidth - kWideGap - WideExportPanel::kWidth);
    m_cardArea->setGeometry(left, outer, areaWidth, std::max(0, height() - 2 * outer));
    // The panel takes the height its content needs, but no more than the page has between its
    // margins.
    const int panelHeight = std::min(m_panel->heightForWidth(WideExportPanel::kWidth), height() - 2 * outer);
    m_panel->setGeometry(left + areaWidth + kWideGap, (height() - panelHeight) / 2, WideExportPanel::kWidth,
                         panelHeight);
    const QSize close = m_wideClose->sizeHint();
    m_wideClose->setGeometry(width() - ui::space::GapLarge - close.width(), ui::space::GapLarge, close.width(),
                             close.height());
    // Keeps the button above its siblings, so a panel that reaches into the corner cannot cover
    // it.
    m_wideClose->raise();
}

void ImageExportScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(ui::color::PageBackground));
    if (isWide()) {
        // On a 1400 × 900 page the centre is (420, 270) and the radius 1260. The colour has faded
        // into the page background at 85 % of that, 1071 px, which is before the far corner at
        // about 1165 px.
        const QPointF centre(width() * kBackdropCentreX, height() * kBackdropCentreY);
        QRadialGradient backdrop(centre, std::max(width(), height()) * kBackdropRadius);
        backdrop.setColorAt(0, QColor::fromRgba(kBackdropCentre));
        backdrop.setColorAt(kBackdropStop, QColor(ui::color::PageBackground));
        backdrop.setColorAt(1, QColor(ui::color::PageBackground));
        p.fillRect(rect(), backdrop);
        return;
    }
    if (!m_compactButtons.isEmpty()) {
        const QRectF bar(0, height() - kCompactBottomBar, width(), kCompactBottomBar);
        p.fillRect(bar, QColor(ui::color::Surface));
        p.fillRect(QRectF(0, bar.top(), width(), ui::space::Hairline), QColor(ui::color::Hairline));
    }
}

} // namespace kelvra

#include "moc_image_export_screen.cpp"
