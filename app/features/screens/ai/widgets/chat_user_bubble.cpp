/*
 * Lays out one sent message as up to three right-aligned groups: picture thumbnails, question
 * chips and a text bubble. A single routine does both jobs: height queries run it without moving
 * anything, and a resize runs it again to set the geometry, so the two agree. A pressed thumbnail
 * drops the keyboard focus, waits a short delay on the given timer source, and then pushes a
 * full-screen route on the router it finds at that moment.
 */
#include "features/screens/ai/widgets/chat_user_bubble.h"

#include "core/widgets/full_screen_zoom_image_bytes.h"
#include "features/screens/ai/widgets/chat_attachments.h"
#include "platform/async/async.h"
#include "platform/async/timer_source.h"
#include "platform/router/page_transition.h"
#include "platform/router/router.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/tokens.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kUserThumbRadius = ui::radius::Card;
const ui::TextStyle kUserBubbleText{16, ui::FontWeight::Regular, 0, 1.5};
constexpr int kUserBubblePadH = ui::space::Px16;
constexpr int kUserBubblePadV = ui::space::Px12;
constexpr qreal kUserBubbleRadius = 18;
constexpr qreal kUserBubbleTightCorner = ui::radius::Px4;
// QColor::darker(135) divides the colour's HSV value by 1.35; 100 would leave it unchanged.
constexpr int kUserBubbleDarker = 135; // the gradient's far end, QColor::darker's factor
// The full-screen page grows from a little under its size while it fades in (no hero
// flight between the two pictures).
constexpr qreal kUserZoomFromScale = 0.92;
constexpr auto kUserZoomIn = ui::duration::Ms200;
constexpr auto kUserZoomOut = ui::duration::Ms150;

// A rectangle with one corner less rounded (the top right).
QPainterPath userBubblePath(const QRectF &r)
{
    // The radius is held to half the height, so a bubble 30 px high gets 15 instead of 18 and the
    // two left arcs meet without overlapping.
    const qreal big = std::min(kUserBubbleRadius, r.height() / 2);
    const qreal small = std::min(kUserBubbleTightCorner, big);
    QPainterPath path;
    path.moveTo(r.left() + big, r.top());
    path.lineTo(r.right() - small, r.top());
    // Qt counts angles counter-clockwise from three o'clock, so 90 with a sweep of -90 runs
    // clockwise from the top to the right side. The other arcs turn the same way.
    path.arcTo(QRectF(r.right() - 2 * small, r.top(), 2 * small, 2 * small), 90, -90);
    path.lineTo(r.right(), r.bottom() - big);
    path.arcTo(QRectF(r.right() - 2 * big, r.bottom() - 2 * big, 2 * big, 2 * big), 0, -90);
    path.lineTo(r.left() + big, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * big, 2 * big, 2 * big), 270, -90);
    path.lineTo(r.left(), r.top() + big);
    path.arcTo(QRectF(r.left(), r.top(), 2 * big, 2 * big), 180, -90);
    path.closeSubpath();
    return path;
}

// Rows of items of the given widths, each row at most maxWidth wide; returns the rows'
// item counts.
QList<int> userWrapRows(const QList<int> &widths, int maxWidth, int gap)
{
    QList<int> rows;
    int inRow = 0;
    int used = 0;
    for (int w : widths) {
        // The first item of a row is taken even when wider than maxWidth, so no row is empty.
        // Widths 90, 90, 90 with maxWidth 200 and gap 6 use 90, then 186; the third would need
        // 282, so the rows are 2 and 1.
        const int need = inRow == 0 ? w : used + gap + w;
        if (inRow > 0 && need > maxWidth) {
            rows << inRow;
            inRow = 0;
            used = 0;
        }
        used = inRow == 0 ? w : used + gap + w;
        ++inRow;
    }
    if (inRow > 0)
        rows << inRow;
    return rows;
}

// Places widgets in right-aligned wrapped rows from y; returns the height taken.
template <typename W>
int placeUserWrap(const QList<W *> &items, int width, int maxWidth, int y, bool apply)
{
    QList<int> widths;
    int rowHeight = 0;
    for (W *w : items) {
        widths << w->sizeHint().width();
        rowHeight = std::max(rowHeight, w->sizeHint().height());
    }
    const QList<int> rows = userWrapRows(widths, maxWidth, AiUserBubble::kGap);
    int index = 0;
    int top = y;
    for (int count : rows) {
        int rowWidth = 0;
        for (int i = 0; i < count; ++i)
            rowWidth += widths[index + i] + (i > 0 ? AiUserBubble::kGap : 0);
        // Two items of 90 in a width of 300 take 186 with their gap, start at 114 and 210, and end
        // at 300.
        int x = width - rowWidth;
        for (int i = 0; i < count; ++i, ++index) {
            W *w = items[index];
            if (apply)
                w->setGeometry(x, top, widths[index], w->sizeHint().height());
            x += widths[index] + AiUserBubble::kGap;
        }
        top += rowHeight + AiUserBubble::kGap;
    }
    // The loop adds a gap after each row, the last included, so one is taken off: two rows of 90
    // give 186.
    return rows.isEmpty() ? 0 : top - y - AiUserBubble::kGap;
}

} // namespace

QString aiMessageImageTag(const QByteArray &bytes)
{
    // The number is the address of the byte data, not a hash of it. Copies of a QByteArray share
    // their data until one is changed, so they give the same tag.
    return QStringLiteral("msg_img_%1").arg(quintptr(bytes.constData()));
}

// m_tag is made from the bytes already moved into m_bytes, so m_bytes has to stay declared before
// it.
AiMessageImageThumb::AiMessageImageThumb(QByteArray bytes, TimerSource &timers, QWidget *parent)
    : ui::Pressable(parent), m_bytes(std::move(bytes)), m_tag(aiMessageImageTag(m_bytes)), m_timers(timers)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::Graphic);
    setAccessibleName(QStringLiteral("Imagem enviada"));
    const QImage image = QImage::fromData(m_bytes);
    if (!image.isNull()) {
        const qreal dpr = 2;
        const QSize target(int(kSide * dpr), int(kSide * dpr));
        // The picture is scaled to cover 180 x 180 pixels, shown as 90 x 90 by the ratio of 2, and
        // cropped around its centre: a 400 x 200 image becomes 360 x 180 and the crop starts at x
        // 90. Bytes that do not decode leave m_picture null, and paintEvent fills the square with
        // a plain colour.
        const QImage cover = image.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        m_picture = QPixmap::fromImage(cover.copy((cover.width() - target.width()) / 2,
                                                  (cover.height() - target.height()) / 2, target.width(), target.height()));
        m_picture.setDevicePixelRatio(dpr);
    }
    onPressed = [this] { openFullScreen(); };
}

// Defined here because the header only forward-declares ScheduledCall, and unique_ptr needs the
// complete type to delete it.
AiMessageImageThumb::~AiMessageImageThumb() = default;

void AiMessageImageThumb::openFullScreen()
{
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    // The pending call belongs to the thumbnail: gone with it, it never fires.
    m_pending = m_timers.singleShot(kOpenDelay, [this] {
        Router *router = Router::of(this);
        if (!router)
            return;
        ModalRoute route;
        route.content = new FullScreenZoomImageBytes(m_bytes, m_tag);
        route.name = QStringLiteral("figure");
        route.barrierColor = ui::color::Shadow;
        route.barrierDismissible = false;
        route.placement = ModalRoute::fill();
        route.transition = std::make_shared<ScaleTransition>(kUserZoomFromScale, true, kUserZoomIn, kUserZoomOut,
                                                             QEasingCurve::OutCubic);
        // The lambda captures nothing: parameters are kept in the coroutine's frame, while
        // captures would die with the lambda object when the coroutine may still be suspended. The
        // QPointer reads null if the router has been destroyed.
        auto show = [](QPointer<Router> r, ModalRoute m) -> QCoro::Task<> {
            if (r)
                (void)co_await r->pushModal(std::move(m));
        };
        // Named arguments: GCC 12 may destroy a temporary argument of a coroutine twice.
        QPointer<Router> target(router);
        fireAndForget(show(target, std::move(route)), "message picture full screen");
    });
}

void AiMessageImageThumb::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), kUserThumbRadius, kUserThumbRadius);
    p.setClipPath(clip);
    if (m_picture.isNull())
        p.fillRect(rect(), ui::color::Hairline);
    else
        p.drawPixmap(rect(), m_picture);
}

AiUserTextBubble::AiUserTextBubble(const QString &text, QWidget *parent) : QWidget(parent), m_block(text, kUserBubbleText)
{
    ui::setAccessibleRole(this, QAccessible::StaticText);
    setAccessibleName(text);
}

int AiUserTextBubble::widthFor(int maxWidth) const
{
    const int inner = std::max(1, maxWidth - 2 * kUserBubblePadH);
    m_block.layout(inner);
    // Short text shrinks the bubble: with a padding of 16 and maxWidth 300 the text is laid out in
    // 268, and a natural width of 100.3 gives 101 + 32 = 133. Rounding down could leave too little
    // room and break the line.
    return std::min(maxWidth, int(std::ceil(m_block.naturalWidth())) + 2 * kUserBubblePadH);
}

int AiUserTextBubble::heightForWidth(int width) const
{
    return int(std::ceil(m_block.layout(std::max(1, width - 2 * kUserBubblePadH)))) + 2 * kUserBubblePadV;
}

QSize AiUserTextBubble::sizeHint() const
{
    const int w = width() > 0 ? width() : 320;
    return {w, heightForWidth(w)};
}

void AiUserTextBubble::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    QLinearGradient fill(r.topLeft(), r.bottomRight());
    const QColor purple = ui::color::Accent;
    fill.setColorAt(0, purple);
    fill.setColorAt(1, purple.darker(kUserBubbleDarker));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(userBubblePath(r));
    // Laid out again because the measuring methods share m_block and may have left it at another
    // width.
    m_block.layout(std::max(1, width() - 2 * kUserBubblePadH));
    m_block.paint(p, QPointF(kUserBubblePadH, kUserBubblePadV), ui::color::TextPrimary);
}

AiUserBubble::AiUserBubble(const ChatMessage &message, TimerSource &timers, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AiUserBubble"));
    setAccessibleName(QStringLiteral("Sua mensagem"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (const QByteArray &bytes : message.images)
        m_thumbs << new AiMessageImageThumb(bytes, timers, this);
    for (const AiQuestionAttachment &q : message.questionAttachments)
        m_chips << new QuestionAttachmentChip(q, {}, this);
    // Text of nothing but white space gets no bubble and m_text stays null, which place checks
    // for; other text is passed untrimmed.
    if (!message.content.trimmed().isEmpty())
        m_text = new AiUserTextBubble(message.content, this);
}

int AiUserBubble::maxContentWidth(int width) const
{
    const QWidget *w = window();
    // The share is taken of the window and then held to the bubble's own width: width 360 in a
    // window of 400 gives 328. A bubble that is itself the window uses its own width.
    const int screen = w && w != this ? w->width() : width;
    return std::max(1, std::min(width, int(screen * kMaxWidthShare)));
}

// A gap is added only when a later group follows, so the height ends at the last piece: one row of
// pictures of 90 above a text of 48 gives 90 + 6 + 48 = 144.
int AiUserBubble::place(int width, bool apply) const
{
    const int maxWidth = maxContentWidth(width);
    int y = 0;
    if (!m_thumbs.isEmpty()) {
        y += placeUserWrap(m_thumbs, width, maxWidth, y, apply);
        if (m_text || !m_chips.isEmpty())
            y += kGap;
    }
    if (!m_chips.isEmpty()) {
        y += placeUserWrap(m_chips, width, maxWidth, y, apply);
        if (m_text)
            y += kGap;
    }
    if (m_text) {
        const int w = m_text->widthFor(maxWidth);
        const int h = m_text->heightForWidth(w);
        if (apply)
            m_text->setGeometry(width - w, y, w, h);
        y += h;
    }
    return y;
}

int AiUserBubble::heightForWidth(int width) const
{
    return place(width, false);
}

QSize AiUserBubble::sizeHint() const
{
    const int w = width() > 0 ? width() : 360;
    return {w, heightForWidth(w)};
}

void AiUserBubble::resizeEvent(QResizeEvent *)
{
    // The only call that moves the pieces; the height queries pass false.
    place(width(), true);
}

} // namespace kelvra

#include "moc_chat_user_bubble.cpp"
