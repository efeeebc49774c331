/*
 * Lays out a round portrait with a pill button under it and paints a halo, a glow and a ring
 * behind the portrait. The avatar view and the button are child widgets placed by resizeEvent,
 * which also stores the two rectangles paintEvent draws from. New portraits come in through
 * setRequest, and a tap on the button goes out through onRandomize. The portrait's size is fixed
 * at construction; a wider panel only centres it.
 */
#include "features/user/avatar/widgets/avatar_preview_panel.h"

#include "core/user/widgets/avatar_fallbacks.h"
#include "core/user/widgets/avatar_svg_view.h"
#include "features/user/avatar/widgets/avatar_editor_look.h"
#include "features/user/avatar/widgets/avatar_pill_button.h"

#include <QPainter>
#include <QRadialGradient>

namespace kelvra {

namespace {
constexpr double kHaloOpacity = 0.22;
constexpr double kGlowOpacity = 0.35;
constexpr qreal kGlowWidth = 10;
} // namespace

AvatarPreviewPanel::AvatarPreviewPanel(int avatarSize, QUrl request, QWidget *parent)
    : QWidget(parent), m_size(avatarSize)
{
    AvatarSvgViewOptions options;
    options.size = avatarSize;
    options.keepPrevious = true;
    options.circle = true;
    options.placeholder = [](int size, QWidget *host) -> QWidget * { return new PlaceholderAvatar(size, host); };
    m_avatar = new AvatarSvgView(std::move(request), std::move(options), this);
    m_avatar->setAccessibleName(QStringLiteral("Prévia do avatar"));
    m_randomize = new AvatarPillButton(QStringLiteral("Aleatório"), avatar_editor::look::kShuffleGlyph, this);
    // onRandomize is looked up at tap time, so the owner can set it after construction.
    m_randomize->onTap = [this] {
        if (onRandomize)
            onRandomize();
    };
}

void AvatarPreviewPanel::setRequest(const QUrl &request)
{
    m_avatar->setRequest(request);
}

//        ( halo, S + 24 )
//        (  ((avatar S))  )   3 px accent ring, soft glow
//        ↕ 16
//        [ ⤨ Aleatório ]
QSize AvatarPreviewPanel::sizeHint() const
{
    const int halo = m_size + avatar_editor::look::kHaloExtra;
    const int button = m_randomize->sizeHint().height();
    // Only the upper half of the halo's extra counts towards the height, because the gap to the
    // button is measured from the portrait and not from the halo. For a portrait of 160: 184 - 12
    // + 16 + 36 = 224.
    return {halo, halo - avatar_editor::look::kHaloExtra / 2 + ui::space::GapLarge + button};
}

void AvatarPreviewPanel::resizeEvent(QResizeEvent *)
{
    namespace look = avatar_editor::look;
    const qreal halo = m_size + look::kHaloExtra;
    m_halo = QRectF((width() - halo) / 2, 0, halo, halo);
    // Half the extra on top puts the portrait in the halo's middle. For a portrait of 160 the
    // circle runs from 12 to 172, the button starts at 172 + 16 = 188 and ends at 224, the height
    // sizeHint asks for.
    m_circle = QRectF((width() - m_size) / 2.0, look::kHaloExtra / 2.0, m_size, m_size);
    m_avatar->setGeometry(m_circle.toRect());
    const QSize button = m_randomize->sizeHint();
    m_randomize->setGeometry((width() - button.width()) / 2, int(m_circle.bottom()) + ui::space::GapLarge, button.width(),
                             button.height());
}

void AvatarPreviewPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Painted from back to front, and the avatar, being a child widget, comes on top of it all.
    // The gradient reaches zero opacity at the halo's rim, so no hard edge shows.
    QRadialGradient halo(m_halo.center(), m_halo.width() / 2);
    halo.setColorAt(0, ui::withAlpha(ui::color::Accent, kHaloOpacity));
    halo.setColorAt(1, ui::withAlpha(ui::color::Accent, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(m_halo);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ui::withAlpha(ui::color::Accent, kGlowOpacity), kGlowWidth));
    // A pen is centred on its path. With a ring of 3 and a portrait radius R, the glow's path lies
    // at R + 3 and its 10 px stroke covers R - 2 to R + 8: the inner part disappears under the
    // ring and portrait, the rest shows outside.
    p.drawEllipse(m_circle.adjusted(-avatar_editor::look::kPreviewRing, -avatar_editor::look::kPreviewRing,
                                    avatar_editor::look::kPreviewRing, avatar_editor::look::kPreviewRing));
    p.setPen(QPen(ui::color::Accent.color(), avatar_editor::look::kPreviewRing));
    // Moving the path out by half the ring's width puts the ring's inner edge on the portrait's
    // edge instead of over the picture.
    const qreal half = avatar_editor::look::kPreviewRing / 2;
    p.drawEllipse(m_circle.adjusted(-half, -half, half, half));
}

} // namespace kelvra

#include "moc_avatar_preview_panel.cpp"
