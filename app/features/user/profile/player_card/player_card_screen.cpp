/*
 * Shows the player card page as one of three views: a spinner, an error with a retry, or the image
 * export page of the finished card. The controller holds the loading state; every change it
 * signals runs follow(), which picks the view and swaps the body through setBody(). While loading
 * or failed, the body sits under a bar with a close button. Once data is there, the bar is hidden
 * and the export page takes the whole area for good.
 */
#include "features/user/profile/player_card/player_card_screen.h"

#include "core/services/pdf/models/pdf_web_address.h"
#include "core/widgets/app_bar_icon_button.h"
#include "core/widgets/achievements/achievement_screen_parts.h"
#include "features/user/profile/player_card/card_pack_entry.h"
#include "core/widgets/player_card/player_card_widget.h"
#include "platform/async/async.h"
#include "platform/router/modal_route.h"
#include "platform/router/router.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kelvra {

namespace {
constexpr char32_t kCardCloseGlyph = 0xE1B2; // x
constexpr int kCardBarHeight = 56;
constexpr QRgb kCardErrorRed = 0xFFEF5350;
} // namespace

// Without a context or a router the task ends at once and nothing is shown. The context serves
// only to find the router before the wait, so that widget may go away while the page is open.
QCoro::Task<> PlayerCardScreen::push(QWidget *context)
{
    Router *router = context ? Router::of(context) : nullptr;
    if (!router)
        co_return;
    ModalRoute route;
    route.content = new PlayerCardScreen;
    route.name = QStringLiteral("player_card");
    route.barrierColor = ui::color::PageBackground;
    route.placement = ModalRoute::fill();
    const QPointer<Router> target(router);
    QCoro::Task<QVariant> closed = target->pushModal(std::move(route));
    (void)co_await std::move(closed);
}

PlayerCardScreen::PlayerCardScreen(QWidget *parent) : PlayerCardScreen(PlayerCardController::Sources::defaults(), parent) {}

PlayerCardScreen::PlayerCardScreen(PlayerCardController::Sources sources, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PlayerCardScreen"));
    m_controller = new PlayerCardController(std::move(sources), this);
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(ui::space::Px8, 0, ui::space::Px8, 0);
    auto *closeButton = new AppBarIconButton(kCardCloseGlyph, QStringLiteral("Fechar"), bar);
    closeButton->onPressed = [this] { close(); };
    row->addWidget(closeButton);
    row->addStretch();
    m_bar = bar;
    // Connected before load() starts, so no change is missed. The follow() after it builds the
    // first body and needs m_bar set, because setBody() lays the page out at once.
    connect(m_controller, &PlayerCardController::changed, this, [this] { follow(); });
    follow();
    fireAndForget(m_controller->load(), "PlayerCardController.load");
}

ImageExportOptions PlayerCardScreen::exportOptions(const PlayerCardData &data, const QString &webOrigin)
{
    ImageExportOptions o;
    // The card is made without a parent, so taking it over is up to whoever receives the options.
    o.card = new PlayerCardWidget(data, webOrigin);
    o.cardWidth = PlayerCardWidget::kSize.width();
    o.cardHeight = PlayerCardWidget::kSize.height();
    o.pixelRatio = 3;
    o.title = QStringLiteral("Sua Carta Kelvra");
    o.subtitle = QStringLiteral("Seu progresso em uma imagem. Leve pra onde quiser.");
    o.fileBaseName = QStringLiteral("carta");
    o.shareText = QStringLiteral("Minha carta Kelvra 🔥");
    o.framed = false;
    o.cardWrapper = &CardPackEntry::wrap;
    return o;
}

void PlayerCardScreen::follow()
{
    if (m_view == View::ready)
        return; // the card is built once
    if (m_controller->isLoading()) {
        // m_view already starts as loading, so the test for a missing body is what builds the
        // first spinner; later signals during the same load keep it running.
        if (m_view != View::loading || !m_body) {
            m_view = View::loading;
            m_errorText.clear();
            auto *spinner = new QWidget;
            auto *box = new QHBoxLayout(spinner);
            box->addWidget(new AchievementSpinner, 0, Qt::AlignCenter);
            setBody(spinner);
        }
        return;
    }
    if (m_controller->data()) {
        // Set before setBody(), whose layout pass reads m_view to give the export page the full
        // area instead of the space under the bar.
        m_view = View::ready;
        m_errorText.clear();
        m_bar->hide();
        m_export = new ImageExportScreen(exportOptions(*m_controller->data(), PdfWebAddress::fromBuild().httpsUrl));
        setBody(m_export);
        m_export->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_view = View::failed;
    m_errorText = m_controller->error().value_or(QString::fromUtf8(kUnknownError));
    // The retry holds the controller weakly, so a press after its deletion does nothing.
    QPointer<PlayerCardController> controller = m_controller;
    setBody(achievementErrorView(m_errorText, QColor::fromRgba(kCardErrorRed), [controller] {
        if (controller)
            fireAndForget(controller->load(), "PlayerCardController.load");
    }));
}

void PlayerCardScreen::setBody(QWidget *body)
{
    // Deletion is deferred because the old body may be the error view whose retry press is still
    // running: load() can signal a change that leads back here.
    if (m_body)
        m_body->deleteLater();
    m_body = body;
    body->setParent(this);
    // setParent() hides a widget, so it has to be shown explicitly.
    body->show();
    resizeEvent(nullptr);
}

void PlayerCardScreen::close()
{
    if (Router *router = Router::of(this))
        router->pop();
}

void PlayerCardScreen::resizeEvent(QResizeEvent *event)
{
    // setBody() passes null to lay out without a real resize, and the base class must not receive
    // that.
    if (event)
        QWidget::resizeEvent(event);
    if (m_view == View::ready) {
        if (m_body)
            m_body->setGeometry(rect());
        return;
    }
    m_bar->setGeometry(0, 0, width(), kCardBarHeight);
    // A page lower than the bar gives the body a height of 0, not a negative one.
    if (m_body)
        m_body->setGeometry(0, kCardBarHeight, width(), std::max(0, height() - kCardBarHeight));
}

void PlayerCardScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::color::PageBackground);
}

} // namespace kelvra

#include "moc_player_card_screen.cpp"
