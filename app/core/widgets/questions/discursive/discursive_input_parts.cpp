/*
 * Paints the controls on the writing side of the panel by hand with QPainter, so each of them
 * gives its own size and sets the accessible name a screen reader needs. Nothing here decides what
 * a press means: it leaves through the onPressed hook of ui::Pressable. The thumbnail and the
 * count chip are fixed at construction, so a changed image list needs new ones. The round buttons
 * change in place through setLook, which sets the flags their painting reads.
 */
#include "core/widgets/questions/discursive/discursive_input_parts.h"

#include "core/theme/app_theme.h"
#include "core/widgets/questions/card/box_shadow_paint.h"
#include "core/widgets/questions/discursive/discursive_look.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <cmath>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace kelvra {

namespace {
constexpr int kIdleHeight = 52;
constexpr qreal kIdleRadius = 14;
constexpr qreal kIdleIcon = 20;
constexpr qreal kIdleLabel = 15;
constexpr int kRemoveSide = 20;
constexpr qreal kRemoveIcon = 12;
constexpr qreal kThumbRadius = 10;
constexpr qreal kImageChipText = 11;
constexpr int kImageChipHeight = 22;
constexpr qreal kRoundIcon = 18;
constexpr qreal kAttachDisabledOpacity = 0.3;
constexpr qreal kSendFaint = 0.18;
constexpr qreal kSendFaintIcon = 0.5;

// Runs left to right only, since both ends sit on the top edge. The idle button and the enabled
// send button share it.
QLinearGradient discursiveBrandGradient(const QRectF &box)
{
    QLinearGradient fill(box.topLeft(), box.topRight());
    fill.setColorAt(0, QColor(AppPalette::purple));
    fill.setColorAt(1, QColor(AppPalette::lightPurple));
    return fill;
}

// The remove corner of a thumbnail.
class DiscursiveThumbRemove : public ui::Pressable {
public:
    // position counts from 0 and the spoken name from 1, so the first image gives "Remover imagem
    // 1".
    DiscursiveThumbRemove(int position, QWidget *parent) : ui::Pressable(parent)
    {
        ui::setAccessibleRole(this, QAccessible::Button);
        setAccessibleName(QStringLiteral("Remover imagem %1").arg(position + 1));
        setCursor(Qt::PointingHandCursor);
        setFixedSize(kRemoveSide, kRemoveSide);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::withAlpha(QColor(Qt::black), 0.7));
        p.drawEllipse(QRectF(rect()));
        ui::IconGlyph{discursive::glyph::Remove, kRemoveIcon, QColor(discursive::Text)}.paint(p, QRectF(rect()));
    }
};
} // namespace

DiscursiveIdleButton::DiscursiveIdleButton(QWidget *parent) : ui::Pressable(parent)
{
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(QStringLiteral("Responder questão"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize DiscursiveIdleButton::sizeHint() const
{
    // The widget is taller than the button it shows, because it cannot paint outside itself and
    // the glow needs room. With a glow reaching 10 above and 14 below, the height is 52 + 24 = 76.
    // The width hint is 0 since the expanding policy takes the width on offer.
    const QMarginsF glow = boxShadowReach(AppTheme::glowPurple());
    return {0, kIdleHeight + int(std::ceil(glow.top() + glow.bottom()))};
}

void DiscursiveIdleButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QMarginsF glow = boxShadowReach(AppTheme::glowPurple());
    // Takes off the same margins that sizeHint added, which leaves the 52 high button. The sides
    // are not inset, so the button spans the full width and any sideways glow is cut at the
    // widget's edge.
    const QRectF box = QRectF(rect()).marginsRemoved(QMarginsF(0, glow.top(), 0, glow.bottom()));
    paintBoxShadows(p, box, kIdleRadius, AppTheme::glowPurple());
    p.setPen(Qt::NoPen);
    p.setBrush(discursiveBrandGradient(box));
    p.drawRoundedRect(box, kIdleRadius, kIdleRadius);
    // The label is the accessible name itself, so the seen and the spoken text cannot drift apart.
    const QString text = accessibleName();
    const QFont f = ui::font(ui::TextStyle{kIdleLabel, ui::FontWeight::SemiBold});
    const qreal textWidth = QFontMetricsF(f).horizontalAdvance(text);
    // Icon, gap and text are centred as one group: with a text 120 wide and a gap of 8 the group
    // is 148 wide and starts 74 left of the centre.
    const qreal x = box.center().x() - (kIdleIcon + ui::space::Px8 + textWidth) / 2;
    const QColor ink(discursive::Text);
    ui::IconGlyph{discursive::glyph::Answer, kIdleIcon, ink}.paint(
        p, QRectF(x, box.center().y() - kIdleIcon / 2, kIdleIcon, kIdleIcon));
    p.setFont(f);
    p.setPen(ink);
    p.drawText(QRectF(x + kIdleIcon + ui::space::Px8, box.top(), textWidth + 1, box.height()), Qt::AlignLeft | Qt::AlignVCenter,
               text);
}

DiscursiveImageThumb::DiscursiveImageThumb(const QByteArray &bytes, int position, std::function<void()> onRemove,
                                           QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Imagem %1").arg(position + 1));
    setFixedSize(kSide, kSide);
    const QImage image = QImage::fromData(bytes);
    // Bytes that do not decode leave m_picture null, and paintEvent then fills the square with a
    // flat colour. The remove button is added either way.
    if (!image.isNull()) {
        const qreal dpr = devicePixelRatioF();
        const int side = int(std::ceil(kSide * dpr));
        // Scales until the shorter side fills the square in device pixels, then cuts out the
        // middle. At a pixel ratio of 2 the side is 128, so a 600×300 photo becomes 256×128 and is
        // copied from x = 64.
        const QImage filled = image.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        m_picture = QPixmap::fromImage(filled.copy((filled.width() - side) / 2, (filled.height() - side) / 2, side, side));
        m_picture.setDevicePixelRatio(dpr);
    }
    auto *remove = new DiscursiveThumbRemove(position, this);
    remove->move(kSide - kRemoveSide - ui::space::Px2, ui::space::Px2);
    // The panel rebuilds the row, which deletes this thumbnail: not inside its handler.
    // onRemove guards itself against a panel that is gone.
    remove->onPressed = [onRemove = std::move(onRemove)] { QTimer::singleShot(0, onRemove); };
}

QSize DiscursiveImageThumb::sizeHint() const
{
    return {kSide, kSide};
}

void DiscursiveImageThumb::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), kThumbRadius, kThumbRadius);
    p.setClipPath(clip);
    if (m_picture.isNull())
        p.fillRect(rect(), QColor(discursive::SurfaceRaised));
    else
        p.drawPixmap(rect(), m_picture);
    // The clip rounds the picture's corners. It goes off before the border is drawn, or it would
    // cut into the outline's antialiased edge.
    p.setClipping(false);
    p.setPen(QPen(QColor(discursive::Border), ui::space::Hairline));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kThumbRadius, kThumbRadius);
}

// The plural follows the maximum, not the count: 1 of 4 reads "1/4 imagens".
QString DiscursiveImageCountChip::textFor(int count, int maximum)
{
    // "imagem" + "ns" would read "imagemns": the plural replaces the final "m".
    return QStringLiteral("%1/%2 ").arg(count).arg(maximum) + (maximum >= 2 ? QStringLiteral("imagens") : QStringLiteral("imagem"));
}

DiscursiveImageCountChip::DiscursiveImageCountChip(int count, int maximum, QWidget *parent)
    : QWidget(parent), m_text(textFor(count, maximum))
{
    setAccessibleName(m_text);
    ui::setAccessibleRole(this, QAccessible::StaticText);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize DiscursiveImageCountChip::sizeHint() const
{
    const QFont f = ui::font(ui::TextStyle{kImageChipText, ui::FontWeight::Medium});
    return {int(std::ceil(QFontMetricsF(f).horizontalAdvance(m_text))) + 2 * ui::space::Px10, kImageChipHeight};
}

void DiscursiveImageCountChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor tint(discursive::LightPurple);
    p.setPen(QPen(ui::withAlpha(tint, discursive::TintBorder), ui::space::Hairline));
    p.setBrush(ui::withAlpha(tint, discursive::TintFill));
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    p.setFont(ui::font(ui::TextStyle{kImageChipText, ui::FontWeight::Medium}));
    p.setPen(tint);
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

DiscursiveRoundButton::DiscursiveRoundButton(Kind kind, QWidget *parent) : ui::Pressable(parent), m_kind(kind)
{
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(kind == Kind::Attach ? QStringLiteral("Anexar imagens") : QStringLiteral("Enviar resposta"));
    setFixedSize(kSide, kSide);
    // Gives a new button a defined look before its owner first calls setLook: enabled, and for
    // attach the grey of no images.
    setLook(true, false);
}

// paintEvent reads m_active only for the attach tint; the send button picks between its two looks
// by isEnabled(). The update() call is needed because a change of active alone would not repaint
// the widget.
void DiscursiveRoundButton::setLook(bool enabled, bool active)
{
    m_active = active;
    setEnabled(enabled);
    setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

QSize DiscursiveRoundButton::sizeHint() const
{
    return {kSide, kSide};
}

void DiscursiveRoundButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_kind == Kind::Attach) {
        // The opacity applies to everything painted after it, so the 0.12 fill ends up at about
        // 0.036 and the icon at 0.3.
        if (!isEnabled())
            p.setOpacity(kAttachDisabledOpacity);
        const QColor ink = m_active ? QColor(discursive::LightPurple) : QColor(discursive::TextBody);
        p.setPen(QPen(ui::withAlpha(ink, discursive::TintBorder), ui::space::Hairline));
        p.setBrush(ui::withAlpha(ink, discursive::TintFill));
        p.drawEllipse(box);
        ui::IconGlyph{discursive::glyph::Attach, kRoundIcon, ink}.paint(p, box);
        return;
    }
    p.setPen(Qt::NoPen);
    if (isEnabled()) {
        p.setBrush(discursiveBrandGradient(box));
        p.drawEllipse(box);
        ui::IconGlyph{discursive::glyph::Send, kRoundIcon, QColor(discursive::Text)}.paint(p, box);
        return;
    }
    p.setBrush(ui::withAlpha(QColor(discursive::Purple), kSendFaint));
    p.drawEllipse(box);
    ui::IconGlyph{discursive::glyph::Send, kRoundIcon, ui::withAlpha(QColor(discursive::Text), kSendFaintIcon)}.paint(p, box);
}

} // namespace kelvra

#include "moc_discursive_input_parts.cpp"
