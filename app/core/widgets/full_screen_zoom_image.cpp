/*
 * Shows one picture full screen with pan and zoom, a close button and an optional hint, from the
 * push on the router to the delayed pop. Both constructors go through build(), which makes the
 * children; the one taking an address then loads the picture in a coroutine, while a subclass can
 * call setPicture directly. The close button and a refused back request both lead to closeScreen,
 * which pops the route after a short timer. Coroutines and timers hold the page or router by
 * QPointer and check it before use, as either may be gone by then.
 */
#include "core/widgets/full_screen_zoom_image.h"

#include "core/widgets/app_bar_icon_button.h"
#include "core/widgets/figure_image.h"
#include "platform/async/async.h"
#include "platform/router/modal_route.h"
#include "platform/router/pop_scope.h"
#include "platform/router/router.h"
#include "platform/ui/pan_zoom_view.h"
#include "platform/ui/tokens.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace kelvra {

namespace {

using namespace std::chrono_literals;

constexpr char32_t kFullScreenZoomImageCloseGlyph = 0xE1B2; // x
constexpr qreal kCloseGlyphSize = ui::space::Px28;
constexpr int kFullScreenZoomImageBarHeight = 56;
constexpr int kHintBottom = ui::space::Px40;
constexpr auto kPopDelay = 10ms;
constexpr auto kOverlayFocusDelay = 100ms;
const QString kHintText = QStringLiteral("Arraste para mover • Pinça para zoom");
constexpr ui::Rgba kHintFill = ui::color::Shadow.withAlpha(0.54);
constexpr ui::TextStyle kHintStyle{12, ui::FontWeight::Medium};
constexpr qreal kSpinnerSize = ui::space::Px32;
constexpr qreal kFullScreenZoomImageSpinnerStroke = ui::space::Px3;
// drawArc counts in sixteenths of a degree: 270 * 16 = 4320, three quarters of a circle.
constexpr int kSpinnerSweepSixteenths = 270 * 16;

void dropKeyboardFocus()
{
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
}

// The hint pill: painted text the pointer passes through.
class HintPill : public QWidget {
public:
    explicit HintPill(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAccessibleName(kHintText);
    }
    // The padding around the text comes only from here; paintEvent just centres the text in the
    // rect it has.
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetrics m(ui::font(kHintStyle));
        return {m.horizontalAdvance(kHintText) + 2 * ui::space::GapLarge, m.height() + 2 * ui::space::GapSmall};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(kHintFill));
        // A radius of half the height makes both ends semicircles.
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        p.setPen(QColor(ui::color::TextPrimary));
        p.setFont(ui::font(kHintStyle));
        p.drawText(rect(), Qt::AlignCenter, kHintText);
    }
};

} // namespace

// Delegates first, so the viewer exists before load can reach setPicture.
FullScreenZoomImage::FullScreenZoomImage(QString url, QString heroTag, QWidget *parent)
    : FullScreenZoomImage(std::move(heroTag), Options{}, parent)
{
    load(std::move(url));
}

FullScreenZoomImage::FullScreenZoomImage(QString heroTag, Options options, QWidget *parent)
    : QWidget(parent), m_heroTag(std::move(heroTag)), m_options(options)
{
    build();
}

void FullScreenZoomImage::build()
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Figura ampliada"));
    m_viewer = new ui::PanZoomView(this);
    auto *close = new AppBarIconButton(kFullScreenZoomImageCloseGlyph, QStringLiteral("Fechar"), this);
    close->setIcon(kCloseGlyphSize, ui::color::TextPrimary);
    close->onPressed = [this] { closeScreen(); };
    m_close = close;
    if (m_options.showsHint)
        m_hint = new HintPill(this);
    // With popping refused, a back request arrives as didPop false and becomes a closeScreen; a
    // pop that has already happened is left alone.
    m_popScope = new PopScope(this);
    m_popScope->setCanPop(false);
    connect(m_popScope, &PopScope::popInvoked, this, [this](bool didPop) {
        if (!didPop)
            closeScreen();
    });
}

void FullScreenZoomImage::push(QWidget *context, const QString &url, const QString &heroTag)
{
    dropKeyboardFocus();
    Router *router = context ? Router::of(context) : nullptr;
    // Without a context or a router for it nothing is pushed, though the keyboard focus has
    // already been cleared.
    if (!router)
        return;
    ModalRoute route;
    route.content = new FullScreenZoomImage(url, heroTag);
    route.name = QStringLiteral("figure");
    route.barrierColor = ui::color::Shadow;
    route.barrierDismissible = false;
    route.placement = ModalRoute::fill();
    // The lambda captures nothing: parameters live in the coroutine's own frame, whereas captures
    // would die with the lambda while the task is still suspended.
    auto show = [](QPointer<Router> r, ModalRoute m) -> QCoro::Task<> {
        if (r)
            (void)co_await r->pushModal(std::move(m));
    };
    // Named arguments: GCC 12 may destroy a temporary argument of a coroutine twice.
    QPointer<Router> target(router);
    fireAndForget(show(target, std::move(route)), "figure full screen");
}

void FullScreenZoomImage::load(QString url)
{
    m_loading = true;
    update();
    auto run = [](QPointer<FullScreenZoomImage> page, FigureImage image) -> QCoro::Task<> {
        QImage picture;
        try {
            // An exception becomes a null image, so the lines after it still run and the spinner
            // goes away.
            picture = co_await image.load(0);
        } catch (const std::exception &) {
            picture = QImage();
        }
        // The page may have been closed during the await, so this check must come before any use
        // of its members.
        if (!page)
            co_return;
        page->m_loading = false;
        // A failed load leaves the page black, with its close button.
        page->setPicture(std::move(picture));
    };
    QPointer<FullScreenZoomImage> self(this);
    const FigureImage image(std::move(url));
    fireAndForget(run(self, image), "figure full screen load");
}

void FullScreenZoomImage::setPicture(QImage picture)
{
    m_viewer->setImage(std::move(picture));
    // Repaints the page itself, which is what removes the spinner once m_loading is false.
    update();
}

void FullScreenZoomImage::closeScreen()
{
    // The flag is never reset, so a button press followed by a back request pops one route, not
    // two.
    if (m_closing)
        return;
    m_closing = true;
    dropKeyboardFocus();
    QPointer<FullScreenZoomImage> self(this);
    // Copied now, because the pop may delete the page before the flag is read.
    const bool secondCleanUp = m_options.clearsOverlayFocus;
    QTimer::singleShot(kPopDelay, [self, secondCleanUp] {
        if (!self)
            return;
        if (Router *router = Router::of(self))
            router->pop();
        if (!secondCleanUp)
            return;
        // Runs about 110 ms after closeScreen (10 + 100), and only acts if the page still exists
        // and is visible.
        QTimer::singleShot(kOverlayFocusDelay, [self] {
            if (self && self->isVisible())
                dropKeyboardFocus();
        });
    });
}

void FullScreenZoomImage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_viewer->setGeometry(rect());
    const QSize closeSize = m_close->sizeHint();
    // Centred in the bar's height: a button 40 high sits at y = (56 - 40) / 2 = 8. The viewer
    // covers the whole page, so the button is raised above it.
    m_close->setGeometry(ui::space::Px8, (kFullScreenZoomImageBarHeight - closeSize.height()) / 2, closeSize.width(), closeSize.height());
    m_close->raise();
    if (m_hint) {
        const QSize hint = m_hint->sizeHint();
        m_hint->setGeometry((width() - hint.width()) / 2, height() - kHintBottom - hint.height(), hint.width(), hint.height());
        m_hint->raise();
    }
}

void FullScreenZoomImage::mousePressEvent(QMouseEvent *event)
{
    // Taps on the page do nothing, and do not reach the barrier.
    event->accept();
}

void FullScreenZoomImage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // WA_OpaquePaintEvent promises Qt that every pixel gets painted, so this fill must cover the
    // whole rect and come before the early return.
    p.fillRect(rect(), QColor(ui::color::Shadow));
    if (!m_loading)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(ui::color::TextPrimary), kFullScreenZoomImageSpinnerStroke);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const QRectF box(QPointF(width() - kSpinnerSize, height() - kSpinnerSize) / 2, QSizeF(kSpinnerSize, kSpinnerSize));
    p.drawArc(box, 0, kSpinnerSweepSixteenths);
}

} // namespace kelvra

#include "moc_full_screen_zoom_image.cpp"
