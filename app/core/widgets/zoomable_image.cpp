/*
 * Shows a figure in a frame whose height follows from its width, and on a click opens it full
 * screen or retries a failed load. Loading has two stages: resolveAspect() finds the aspect ratio,
 * then requestPicture() loads an image at the decode width the layout asks for. Both report
 * through stateChanged(), which updates spinner, mouse handling and geometry and asks for the
 * picture. Generation counters let late results be recognised and dropped. Size hints, decoding
 * and painting all go through layoutFor(), so they agree on the frame.
 */
#include "core/widgets/zoomable_image.h"

#include "core/widgets/figure_image.h"
#include "core/widgets/figure_provider.h"
#include "core/widgets/full_screen_zoom_image.h"
#include "platform/async/async.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kelvra {

namespace {

using namespace std::chrono_literals;

constexpr char32_t kZoomGlyph = 0xE1B6;       // zoom-in
constexpr char32_t kBrokenGlyph = 0xE1C0;     // image-off
constexpr double kFallbackAspect = 4.0 / 3.0; // while the aspect is unknown
constexpr int kDecodeStep = 64;               // physical pixels
constexpr int kWideWindow = 1024;
constexpr int kMiddleWindow = 600;
constexpr int kCapWide = 320;
constexpr int kCapMiddle = 360;
constexpr int kCapNarrow = 280;

const QString kErrorText = QStringLiteral("A figura não carregou. Clique para tentar de novo.");
const QString kBadgeText = QStringLiteral("Ampliar");

constexpr ui::Rgba kZoomableImageBorder = ui::color::Gold.withAlpha(0.15);
constexpr ui::Rgba kSkeletonFill = ui::color::Hairline.withAlpha(0.35);
constexpr ui::Rgba kErrorFill = ui::color::Hairline;
constexpr ui::Rgba kBadgeIdle = ui::color::Shadow.withAlpha(0.45);
constexpr ui::Rgba kBadgeHover = ui::color::Shadow.withAlpha(0.68);
constexpr qreal kBadgeGlyph = 13;
constexpr ui::TextStyle kBadgeStyle{10, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kErrorStyle{12, ui::FontWeight::Regular};
constexpr qreal kErrorGlyph = ui::space::Px28;
constexpr qreal kZoomableImageSpinnerSize = ui::space::Px20;
constexpr qreal kZoomableImageSpinnerStroke = ui::space::Px2;
constexpr int kSpinnerSweepDegrees = 270;
constexpr auto kSpinPeriod = 900ms;
// QPainter::drawArc() counts angles in sixteenths of a degree.
constexpr int kFullTurnSixteenths = 360 * 16;

} // namespace

ZoomableImage::ZoomableImage(QString url, std::optional<int> maxHeight, bool zoomable, QWidget *parent)
    : QWidget(parent), m_url(std::move(url)), m_maxHeight(maxHeight), m_zoomable(zoomable)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (m_zoomable) {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }
    setAccessibleName(QStringLiteral("Figura"));
    ui::setAccessibleRole(this, m_zoomable ? QAccessible::Button : QAccessible::Graphic);
    // Comes last because it runs stateChanged(), which reads the fields and sets cursor and
    // description.
    resolveAspect();
}

void ZoomableImage::setUrl(QString url)
{
    if (url == m_url)
        return;
    m_url = std::move(url);
    m_aspect.reset();
    m_failed = false;
    m_pictureFailed = false;
    // A decode width is at least 64, so -1 matches none and forces a new request.
    m_pictureWidth = -1;
    // A load still running for the old address now fails its generation check.
    ++m_pictureGeneration;
    resolveAspect();
}

QString ZoomableImage::heroTag() const
{
    // Made on first use and then kept, even across setUrl(). The counter separates two views of
    // the same figure: the first tag made begins with zoom_1_, the next with zoom_2_.
    if (m_heroTag.isEmpty()) {
        static quint64 nextIdentity = 0;
        m_heroTag = QStringLiteral("zoom_%1_%2").arg(++nextIdentity).arg(qHash(m_url));
    }
    return m_heroTag;
}

int ZoomableImage::heightCap(std::optional<int> maxHeight, qreal windowWidth)
{
    // An explicit limit wins. Otherwise a window of 1200 gives 320, one of 800 gives 360 and one
    // of 500 gives 280, so the middle range has the tallest cap.
    if (maxHeight)
        return *maxHeight;
    if (windowWidth >= kWideWindow)
        return kCapWide;
    if (windowWidth >= kMiddleWindow)
        return kCapMiddle;
    return kCapNarrow;
}

ZoomableImage::Layout ZoomableImage::layoutFor(qreal offeredWidth, qreal windowWidth, qreal devicePixelRatio,
                                               std::optional<double> aspect, std::optional<int> maxHeight)
{
    // Example: 500 offered in a window of 1200, aspect 1.25, pixel ratio 1. The height 400 is
    // capped at 320, the picture is min(500, 320 × 1.25) = 400 wide, and 400 / 64 = 6.25 rounds up
    // to 7 steps, so the decode width is 448. Whole steps keep small resizes from asking for a new
    // image.
    const qreal window = std::max<qreal>(1, windowWidth);
    const qreal a = std::clamp<qreal>(offeredWidth > 0 ? offeredWidth : window, 1, window);
    const double r = aspect && *aspect > 0 ? *aspect : kFallbackAspect;
    // The inner max keeps the upper bound from falling below the lower one when a caller passes a
    // limit of 0; std::clamp requires them in order.
    const qreal h = std::clamp<qreal>(a / r, 1, std::max(1, heightCap(maxHeight, windowWidth)));
    const qreal p = std::min(a, h * r);
    const int decode = int(std::ceil(p * std::max<qreal>(devicePixelRatio, 1) / kDecodeStep)) * kDecodeStep;
    return {QSizeF(a, h), p, decode};
}

qreal ZoomableImage::windowWidth() const
{
    const QWidget *w = window();
    // A view that is its own window goes by its own width.
    return w && w != this ? w->width() : width();
}

ZoomableImage::Layout ZoomableImage::currentLayout() const
{
    return layoutFor(width(), windowWidth(), devicePixelRatioF(), m_aspect, m_maxHeight);
}

int ZoomableImage::heightForWidth(int width) const
{
    // Rounded up so that a fractional frame fits: with no ratio known, a width of 250 gives 187.5
    // and so 188.
    return int(std::ceil(layoutFor(width, windowWidth(), devicePixelRatioF(), m_aspect, m_maxHeight).frame.height()));
}

QSize ZoomableImage::sizeHint() const
{
    const int w = width() > 0 ? width() : int(windowWidth());
    return {w, heightForWidth(w)};
}

void ZoomableImage::resolveAspect()
{
    // Each call outdates the lookups started before it.
    const quint64 generation = ++m_aspectGeneration;
    FigureProvider *provider = FigureProvider::current();
    if (provider) {
        if (const auto known = provider->knownAspect(m_url)) {
            m_aspect = known;
            m_failed = false;
            stateChanged();
            return;
        }
    }
    stateChanged();
    if (!provider) {
        m_failed = true;
        stateChanged();
        return;
    }
    QPointer<ZoomableImage> self(this);
    const QString url = m_url;
    // The lambda captures nothing: it is gone once this function returns, while the coroutine may
    // still be suspended. What the coroutine needs is passed as arguments, which are kept in its
    // own frame.
    auto resolve = [](QPointer<ZoomableImage> view, FigureProvider *source, QString address, quint64 gen) -> QCoro::Task<> {
        const std::optional<double> ratio = co_await source->aspectOf(address);
        // During the wait the view may have been deleted, given another address or told to retry;
        // the result is then dropped.
        if (!view || view->m_aspectGeneration != gen || view->m_url != address)
            co_return;
        view->m_aspect = ratio;
        // No ratio counts as a failure and brings up the error.
        view->m_failed = !ratio;
        view->stateChanged();
    };
    fireAndForget(resolve(self, provider, url, generation), "figure aspect");
}

void ZoomableImage::requestPicture()
{
    // Without a ratio and a width there is no layout to decode for; stateChanged() and
    // resizeEvent() call here again when they change.
    if (m_failed || !m_aspect || width() <= 0)
        return;
    const int decodeWidth = currentLayout().decodeWidth;
    if (decodeWidth == m_pictureWidth)
        return;
    // Must be recorded before the cache is asked: a hit calls stateChanged(), which calls this
    // method again, and the width check above ends that recursion. It also keeps a failed load
    // from repeating at the same width until m_pictureWidth is reset.
    m_pictureWidth = decodeWidth;
    m_pictureFailed = false;
    const FigureImage source(m_url);
    if (auto hit = source.cached(decodeWidth)) {
        m_picture = *hit;
        stateChanged();
        return;
    }
    const quint64 generation = ++m_pictureGeneration;
    auto load = [](QPointer<ZoomableImage> view, FigureImage image, int w, quint64 gen) -> QCoro::Task<> {
        QImage picture;
        bool ok = true;
        try {
            picture = co_await image.load(w);
        } catch (const std::exception &) {
            // A failed load becomes a state of the view that a click can retry, not an exception
            // leaving the coroutine.
            ok = false;
        }
        if (!view || view->m_pictureGeneration != gen)
            co_return;
        if (ok)
            view->m_picture = picture;
        view->m_pictureFailed = !ok;
        view->stateChanged();
    };
    // Named arguments: GCC 12 may destroy a temporary argument of a coroutine twice.
    QPointer<ZoomableImage> self(this);
    fireAndForget(load(self, source, decodeWidth, generation), "figure picture");
}

void ZoomableImage::stateChanged()
{
    // Worked out from the fields on each call, so callers set those first and then call here.
    const bool loading = !m_failed && !m_pictureFailed && (!m_aspect || m_picture.isNull());
    // A spinner already turning is left alone, or it would jump back to its start on each state
    // change.
    if (loading && !m_spin.animating()) {
        ui::AnimationOptions turning;
        turning.easing = QEasingCurve::Linear;
        turning.loop = true;
        m_spin.start([this] { update(); }, 0, 1, kSpinPeriod, turning);
    }
    else if (!loading && m_spin.animating())
        m_spin.stop();
    // A figure that is not zoomable lets taps through to what lies around it, except while
    // it shows the error: then the tap is its own, and retries.
    const bool broken = m_failed || m_pictureFailed;
    setAttribute(Qt::WA_TransparentForMouseEvents, !m_zoomable && !broken);
    if (!m_zoomable)
        setCursor(broken ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setAccessibleDescription(broken ? kErrorText
                                                         : (loading ? QStringLiteral("Carregando figura")
                                                                    : (m_zoomable ? QStringLiteral("Clique para ampliar") : QString())));
    // A new ratio changes heightForWidth(), so the layout has to ask again.
    updateGeometry();
    requestPicture();
    update();
}

void ZoomableImage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new width may need another decode step; within the same step the call returns without
    // loading.
    requestPicture();
}

void ZoomableImage::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Another parent can mean another window, whose width decides the height cap.
    if (event->type() == QEvent::ParentChange)
        updateGeometry();
}

void ZoomableImage::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
    m_badge.animateTo([this] { update(); }, 1, ui::duration::Ms160, {.easing = QEasingCurve::OutCubic});
}

void ZoomableImage::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    m_badge.animateTo([this] { update(); }, 0, ui::duration::Ms160, {.easing = QEasingCurve::OutCubic});
}

void ZoomableImage::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press makes Qt deliver the release here too; a press left unaccepted goes on
    // to the parent.
    event->setAccepted((m_zoomable || m_failed || m_pictureFailed) && event->button() == Qt::LeftButton);
}

void ZoomableImage::mouseReleaseEvent(QMouseEvent *event)
{
    if (!(m_zoomable || m_failed || m_pictureFailed) || event->button() != Qt::LeftButton
        || !rect().contains(event->position().toPoint()))
        return QWidget::mouseReleaseEvent(event);
    event->accept();
    openOrRetry();
}

void ZoomableImage::openOrRetry()
{
    // The ratio is retried first, since no picture is requested without it. A click that retries
    // doesn't open the zoom.
    if (m_failed) {
        m_failed = false;
        resolveAspect();
        return;
    }
    if (m_pictureFailed) {
        m_pictureFailed = false;
        m_pictureWidth = -1;
        stateChanged();
        return;
    }
    if (m_zoomable)
        FullScreenZoomImage::push(this, m_url, heroTag());
}

void ZoomableImage::openFullScreen(QWidget *context, const QString &url)
{
    // No view supplies a tag here, so the address alone forms it: the same address gives the same
    // tag.
    FullScreenZoomImage::push(context, url, QStringLiteral("zoom_open_%1").arg(qHash(url)));
}

void ZoomableImage::paintSkeleton(QPainter &p, const QRectF &frame) const
{
    p.fillRect(frame, kSkeletonFill);
    const QRectF spinner(frame.center() - QPointF(kZoomableImageSpinnerSize, kZoomableImageSpinnerSize) / 2, QSizeF(kZoomableImageSpinnerSize, kZoomableImageSpinnerSize));
    QPen pen(QColor(ui::color::Accent), kZoomableImageSpinnerStroke);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // Qt counts angles counter-clockwise, so the minus turns the arc clockwise: at value 0.25 it
    // starts at -1440, a quarter turn. The sweep of 270 degrees leaves a quarter open.
    p.drawArc(spinner, -int(m_spin.value() * kFullTurnSixteenths), kSpinnerSweepDegrees * 16);
}

void ZoomableImage::paintError(QPainter &p, const QRectF &frame) const
{
    p.fillRect(frame, kErrorFill);
    const QFont f = ui::font(kErrorStyle);
    const QRectF textBox = frame.adjusted(ui::space::PaddingControl, 0, -ui::space::PaddingControl, 0);
    // Measured with the flags and width used for drawing, so the lines wrap alike; glyph, gap and
    // text are then centred as one block.
    const QRectF measured = QFontMetricsF(f).boundingRect(textBox, Qt::AlignHCenter | Qt::TextWordWrap, kErrorText);
    const qreal block = kErrorGlyph + ui::space::GapSmall + measured.height();
    const qreal top = frame.center().y() - block / 2;
    ui::IconGlyph{kBrokenGlyph, kErrorGlyph, ui::color::TextMuted}.paint(
        p, QRectF(frame.center().x() - kErrorGlyph / 2, top, kErrorGlyph, kErrorGlyph));
    p.setFont(f);
    p.setPen(QColor(ui::color::TextMuted));
    p.drawText(QRectF(textBox.left(), top + kErrorGlyph + ui::space::GapSmall, textBox.width(), measured.height()),
               Qt::AlignHCenter | Qt::TextWordWrap, kErrorText);
}

void ZoomableImage::paintBadge(QPainter &p, const QRectF &frame) const
{
    const qreal t = m_badge.value();
    const QFont f = ui::font(kBadgeStyle);
    const qreal textWidth = QFontMetricsF(f).horizontalAdvance(kBadgeText);
    const qreal pad = ui::space::Px6;
    const qreal height = kBadgeGlyph + 2 * pad;
    // At t = 0 the width equals the height and the pill is a circle around the glyph. Towards 1 it
    // grows by the gap and the text, to the left, as its right edge stays fixed.
    const qreal width = height + t * (ui::space::GapTight + textWidth);
    const QRectF pill(frame.right() - ui::space::Px8 - width, frame.bottom() - ui::space::Px8 - height, width, height);
    QColor fill = QColor(kBadgeIdle);
    fill.setAlphaF(ui::lerp(kBadgeIdle.color().alphaF(), kBadgeHover.color().alphaF(), t));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(pill, height / 2, height / 2);
    ui::IconGlyph{kZoomGlyph, kBadgeGlyph, ui::color::TextPrimary}.paint(p, QRectF(pill.left() + pad, pill.top() + pad, kBadgeGlyph, kBadgeGlyph));
    if (t > 0) {
        p.save();
        // While the pill is still narrower than its label, the clip keeps the text inside it.
        p.setClipRect(pill);
        QColor text(ui::color::TextPrimary);
        text.setAlphaF(t);
        p.setPen(text);
        p.setFont(f);
        p.drawText(QRectF(pill.left() + pad + kBadgeGlyph + ui::space::GapTight, pill.top(), textWidth, height), Qt::AlignVCenter | Qt::AlignLeft,
                   kBadgeText);
        p.restore();
    }
}

void ZoomableImage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Layout layout = currentLayout();
    const QRectF frame(QPointF(0, 0), layout.frame);
    QPainterPath clip;
    clip.addRoundedRect(frame, ui::radius::Card, ui::radius::Card);
    p.save();
    p.setClipPath(clip);
    // Failure is tested first, because a picture from an earlier load may still be held.
    if (m_failed || m_pictureFailed) {
        paintError(p, frame);
    } else if (!m_aspect || m_picture.isNull()) {
        paintSkeleton(p, frame);
    } else {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // In a 500 × 320 frame a picture of ratio 1.25 is drawn 400 × 320, leaving 50 free on each
        // side.
        const QSizeF shown = QSizeF(m_picture.size()).scaled(frame.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(frame.center() - QPointF(shown.width(), shown.height()) / 2, shown), m_picture);
    }
    if (m_zoomable && !m_failed)
        paintBadge(p, frame);
    p.restore();
    p.setPen(QPen(QColor(kZoomableImageBorder), ui::space::Hairline));
    p.setBrush(Qt::NoBrush);
    // Inset by half the line, so that the border stays within the frame.
    const qreal half = qreal(ui::space::Hairline) / 2;
    p.drawRoundedRect(frame.adjusted(half, half, -half, -half), ui::radius::Card, ui::radius::Card);
}

} // namespace kelvra

#include "moc_zoomable_image.cpp"
