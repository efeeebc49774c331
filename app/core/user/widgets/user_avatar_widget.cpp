/*
 * Shows a user's avatar by swapping one content child between initials, placeholder and portrait,
 * with an optional ring painted behind it and a camera badge on top. A configuration comes from
 * the parameters or from an asynchronous lookup; the source turns it into a request, which an
 * AvatarSvgView loads. Changes of state end in rebuildContent, which picks the child from
 * m_failed, m_shown and m_loading and keeps the present one if it still fits. A lookup number
 * guards against late answers.
 */
#include "core/user/widgets/user_avatar_widget.h"

#include "core/user/widgets/avatar_fallbacks.h"
#include "core/user/widgets/avatar_svg_view.h"
#include "core/user/widgets/avatar_view_source.h"
#include "platform/async/async.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/shadow_painter.h"

#include <QMouseEvent>
#include <QPainter>

namespace kelvra {

using namespace avatar_look;

namespace {

constexpr char32_t kCameraGlyph = 0xE064;
constexpr double kBadgeScale = 0.32;
constexpr double kBadgeIconScale = 0.16;
constexpr qreal kBadgeLine = 2;
constexpr double kBadgeShadowOpacity = 0.5;
constexpr qreal kBadgeShadowBlur = 6;

// The widget is larger than its disc by a margin on each side, since a child cannot paint its
// shadow outside its own rectangle. Mouse events pass through, so a click on the badge counts as a
// click on the avatar.
class EditBadge : public QWidget {
public:
    EditBadge(int side, int iconPx, QWidget *parent) : QWidget(parent), m_iconPx(iconPx)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_margin = int(std::ceil(kBadgeShadowBlur));
        // For an avatar of 40 the disc is 13 wide and the margin 6, which makes the widget 25.
        setFixedSize(side + 2 * m_margin, side + 2 * m_margin);
    }
    [[nodiscard]] int margin() const { return m_margin; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF disc = QRectF(rect()).adjusted(m_margin, m_margin, -m_margin, -m_margin);
        ui::paintShadow(p, disc, disc.width() / 2,
                        ui::ShadowSpec{ui::Rgba{kBadge}.withAlpha(kBadgeShadowOpacity), 0, 0, kBadgeShadowBlur, 0});
        p.setPen(QPen(QColor::fromRgba(kBadgeLine), kBadgeLine));
        p.setBrush(QColor::fromRgba(kBadge));
        // A pen is centred on its outline, so the disc shrinks by half the line width to keep the
        // line inside.
        p.drawEllipse(disc.adjusted(kBadgeLine / 2, kBadgeLine / 2, -kBadgeLine / 2, -kBadgeLine / 2));
        ui::IconGlyph{kCameraGlyph, qreal(m_iconPx), QColor(Qt::white)}.paint(p, disc);
    }

private:
    int m_iconPx;
    int m_margin = 0;
};

// Runs detached from the widget, which may be gone when the answer comes; hence the guarded
// pointer. Without a configFor function it delivers an empty object, which still counts as a
// configuration and leads to a portrait request.
QCoro::Task<> lookUpInto(QPointer<UserAvatarWidget> view, QString userId, std::function<void(UserAvatarWidget *, Json)> deliver)
{
    const auto &source = AvatarViewSource::current();
    Json config = Json::object();
    if (source.configFor) {
        auto asking = source.configFor(userId);
        config = co_await std::move(asking);
    }
    if (view)
        deliver(view.data(), std::move(config));
}

} // namespace

int UserAvatarParams::frameSide() const
{
    // The ring adds to the outer size only on an avatar without a tap handler: size 40 with a ring
    // of 3 takes 46, while a tappable one stays at 40 and its ring eats into the content.
    return (showRing && !onTap) ? qRound(size + 2 * ringWidth) : size;
}

int UserAvatarParams::contentSide() const
{
    qreal inset = 0;
    // A ring colour needs a second band. In a frame of 46 with ring width 3 the content is 34 wide
    // with a colour and 40 without one.
    if (showRing)
        inset += ringWidth * (ringColor ? 2 : 1);
    // At least 1, so that a wide ring on a small avatar never yields an empty or negative size.
    return qMax(1, qRound(frameSide() - 2 * inset));
}

UserAvatarWidget::UserAvatarWidget(UserAvatarParams params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setAttribute(Qt::WA_NoSystemBackground);
    setFixedSize(m_params.frameSide(), m_params.frameSide());
    setAccessibleName(m_params.name);
    if (m_params.onTap)
        setCursor(Qt::PointingHandCursor);
    if (m_params.avatarConfig)
        m_shown = m_params.avatarConfig;
    else
        lookUp();
    // Comes after lookUp, which sets m_loading, so a pending lookup shows the placeholder rather
    // than the initials first. If the answer was delivered at once, this call finds matching
    // content and keeps it.
    rebuildContent();
}

void UserAvatarWidget::setParams(UserAvatarParams params)
{
    // These comparisons need the old parameters, so they must come before the move into m_params.
    const bool configChanged = params.avatarConfig != m_params.avatarConfig;
    const bool userChanged = params.userId != m_params.userId;
    const bool badgeChanged = params.showEditBadge != m_params.showEditBadge || params.size != m_params.size;
    m_params = std::move(params);
    setFixedSize(m_params.frameSide(), m_params.frameSide());
    setAccessibleName(m_params.name);
    if (m_params.onTap)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    if (configChanged) {
        m_shown = m_params.avatarConfig;
        m_failed = false;
        m_loading = false;
        ++m_lookup; // an answer still on its way is no longer wanted
    } else if (userChanged) {
        m_shown.reset();
        m_failed = false;
        // lookUp returns early while m_loading is set, so without this reset a lookup running for
        // the previous user would block the one for the new user.
        m_loading = false;
        ++m_lookup;
        if (!m_params.avatarConfig)
            lookUp();
    }
    // The badge takes its size in its constructor and cannot be resized, so it is dropped here;
    // rebuildContent makes a new one if it is still wanted.
    if (badgeChanged && m_badge) {
        m_badge->deleteLater();
        m_badge = nullptr;
    }
    rebuildContent();
    update();
}

void UserAvatarWidget::setUser(const QString &userId, const QString &name)
{
    // Works on a copy of the current parameters, so ring, badge and tap handler stay as they were.
    UserAvatarParams next = m_params;
    next.userId = userId;
    next.name = name;
    setParams(std::move(next));
}

void UserAvatarWidget::lookUp()
{
    if (m_loading)
        return;
    m_loading = true;
    // The number is captured by the callback. If lookup 1 is still running when the user changes,
    // m_lookup moves on, and the late answer is dropped before it can touch the new user's state.
    const quint64 lookup = ++m_lookup;
    auto deliver = [lookup](UserAvatarWidget *view, Json config) {
        if (lookup != view->m_lookup)
            return;
        view->m_loading = false;
        view->m_shown = std::move(config);
        view->rebuildContent();
        view->update();
    };
    fireAndForget(lookUpInto(QPointer<UserAvatarWidget>(this), m_params.userId, deliver), "avatar config lookup");
}

UserAvatarWidget::Shows UserAvatarWidget::shows() const
{
    return m_contentKind;
}

AvatarSvgView *UserAvatarWidget::portraitView() const
{
    // The cast holds because rebuildContent sets m_contentKind together with the child it creates,
    // and only the Portrait case creates an AvatarSvgView.
    return m_contentKind == Shows::Portrait ? static_cast<AvatarSvgView *>(m_content.data()) : nullptr;
}

QRect UserAvatarWidget::contentRect() const
{
    const int side = m_params.contentSide();
    // Centres the content: a frame of 46 with content of 34 gives an offset of 6.
    const int offset = (width() - side) / 2;
    return {offset, offset, side, side};
}

// Chooses the content and replaces the child only when its kind or key changed, so a repeated call
// neither restarts the spinner nor reloads a portrait. The order of the tests matters: a failure
// outranks a held configuration, which would otherwise request the same portrait again.
void UserAvatarWidget::rebuildContent()
{
    Shows kind = Shows::Initials;
    QString key = m_params.name;
    QUrl request;
    if (m_failed) {
        kind = Shows::Initials;
    } else if (m_shown) {
        kind = Shows::Portrait;
        const auto &source = AvatarViewSource::current();
        request = source.requestFor ? source.requestFor(*m_shown, m_params.userId) : QUrl();
        // The key is the request, not the configuration, so two configurations with the same
        // request keep the same view.
        key = request.toString(QUrl::FullyEncoded);
    } else if (m_loading) {
        kind = Shows::Placeholder;
        // The placeholder does not depend on the name, so a new name alone leaves it turning.
        key.clear();
    }
    const int side = m_params.contentSide();
    // The children have a fixed size, so a changed side has to give a new key and a new child.
    key += QStringLiteral("|%1").arg(side);
    if (m_content && kind == m_contentKind && key == m_contentKey) {
        m_content->move(contentRect().topLeft());
        return;
    }
    if (m_content) {
        // Deletion is deferred, so hiding keeps the old child from showing along with its
        // replacement.
        m_content->hide();
        m_content->deleteLater();
    }
    m_contentKind = kind;
    m_contentKey = key;
    switch (kind) {
    case Shows::Initials:
        m_content = new InitialsAvatar(m_params.name, side, this);
        break;
    case Shows::Placeholder:
        m_content = new PlaceholderAvatar(side, this);
        break;
    case Shows::Portrait: {
        QPointer<UserAvatarWidget> self(this);
        AvatarSvgViewOptions options;
        options.size = side;
        options.circle = true;
        options.placeholder = [](int s, QWidget *parent) { return new PlaceholderAvatar(s, parent); };
        options.onFailed = [self] {
            if (!self || self->m_failed)
                return;
            // Set at once, while the swap waits in the event queue. If setParams clears it before
            // then, the queued rebuild simply follows the state it finds.
            self->m_failed = true;
            // Not from inside the view's own callback: the view is replaced.
            QMetaObject::invokeMethod(self.data(), [self] {
                if (self) {
                    self->rebuildContent();
                    self->update();
                }
            }, Qt::QueuedConnection);
        };
        auto *view = new AvatarSvgView(request, options, this);
        // Lets the tap reach mouseReleaseEvent of this widget.
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_content = view;
        break;
    }
    }
    m_content->move(contentRect().topLeft());
    // A child created after its parent became visible stays hidden until it is shown explicitly.
    m_content->show();
    if (m_params.showEditBadge) {
        if (!m_badge) {
            const int badgeSide = qRound(m_params.size * kBadgeScale);
            auto *badge = new EditBadge(badgeSide, qRound(m_params.size * kBadgeIconScale), this);
            m_badge = badge;
            // Lower right corner of the frame; the shadow may reach past it.
            const int corner = width() - badgeSide;
            // Subtracting the margin puts the disc itself, not its shadow, into the corner: with a
            // frame of 40 and a badge of 13 the widget moves to 21 and the disc starts at 27.
            badge->move(corner - badge->margin(), corner - badge->margin());
        }
        m_badge->show();
        // New content is created later than an existing badge and would stack above it.
        m_badge->raise();
    }
}

QSize UserAvatarWidget::sizeHint() const
{
    return {m_params.frameSide(), m_params.frameSide()};
}

void UserAvatarWidget::resizeEvent(QResizeEvent *)
{
    if (m_content)
        m_content->move(contentRect().topLeft());
}

void UserAvatarWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that was pressed even when the pointer has left it, so
    // the position check lets a user cancel by dragging away.
    if (m_params.onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        // Called through a copy, because the handler may call setParams and so replace the stored
        // function while it runs. No member is used after the call.
        const auto tap = m_params.onTap;
        tap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

/*
      ╭─ring colour─╮   outer circle: purple gradient band (ring on)
      │ ╭─portrait─╮ │   inside: solid line of the ring colour, then the portrait,
      │ ╰──────────╯ │   placeholder or initials clipped to the circle that remains
      ╰─────────────╯   camera badge at the lower right (child widget on top)
*/
void UserAvatarWidget::paintEvent(QPaintEvent *)
{
    if (!m_params.showRing)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    // Fills the whole frame, not just a band; the content is a child and is painted over the
    // middle afterwards.
    paintAvatarGradientDisc(p, box);
    if (m_params.ringColor) {
        const qreal w = m_params.ringWidth;
        p.setPen(QPen(*m_params.ringColor, w));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(box.adjusted(w / 2, w / 2, -w / 2, -w / 2));
    }
}

} // namespace kelvra

#include "moc_user_avatar_widget.cpp"
