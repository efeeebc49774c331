/*
 * Paints a push button from its own fields in one of four looks, instead of leaving it to the
 * widget style. Setters store the new state and ask for a repaint, and paintEvent turns look,
 * enabled state, hover strength and loading into colours and positions. The hover and spinner
 * animations only call update(); paintEvent reads their current value. Loading also disables the
 * button, so the painting tells a busy button from a plainly disabled one through m_loading.
 */
#include "features/user/auth/widgets/auth_button.h"

#include "core/app/app_fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QSvgRenderer>

namespace kelvra {

namespace {
constexpr int kButtonMinHeight = 48;
constexpr int kButtonTextHeight = 32;
constexpr qreal kAuthButtonSpinner = 20;
constexpr qreal kButtonSpinnerPen = 2.2;
constexpr int kButtonSpinnerSpanDeg = 270;
constexpr auto kButtonSpinPeriod = std::chrono::milliseconds(900);
constexpr ui::Rgba kButtonTeal{0xFF26A69A};
constexpr ui::Rgba kButtonGoogleText{0xFF1F1F1F};
constexpr ui::Rgba kButtonGoogleBorder{0xFFDADCE0};
constexpr qreal kButtonIconPx = 20;
} // namespace

// The base class gets its copy of the label first, since bases are initialised before members, and
// only then is the parameter moved into m_label. The body must therefore read m_label, as label
// may be empty by then.
AuthButton::AuthButton(Look look, QString label, QWidget *parent)
    : QPushButton(label, parent), m_look(look), m_label(std::move(label))
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setAccessibleName(m_label);
    if (look == Look::Text)
        m_fontPx = 13;
}

// Painting and sizeHint use m_label; the text handed to QPushButton only keeps the base class in
// step.
void AuthButton::setLabel(const QString &label)
{
    m_label = label;
    setText(label);
    setAccessibleName(label);
    updateGeometry();
    update();
}

void AuthButton::setLeadingImage(const QString &svgPath, qreal size)
{
    m_imagePath = svgPath;
    m_imageSize = size;
    update();
}

void AuthButton::setLoading(bool loading, const QString &loadingLabel)
{
    // Stored before the early return, so a second call while already loading can change the text
    // beside the spinner; the running spin repaints it.
    m_loadingLabel = loadingLabel;
    if (m_loading == loading)
        return;
    m_loading = loading;
    setEnabled(!loading);
    // One linear turn from 0 to 1 repeats without a visible jump, since 0 and 1 are the same
    // angle.
    if (loading)
        m_spin.start([this] { update(); }, 0, 1, kButtonSpinPeriod, {.easing = QEasingCurve::Linear, .loop = true});
    else
        m_spin.stop();
    update();
}

QFont AuthButton::labelFont() const
{
    QFont f{QString::fromLatin1(kAppFontFamily)};
    f.setPixelSize(int(m_fontPx));
    f.setWeight(QFont::DemiBold);
    return f;
}

QSize AuthButton::sizeHint() const
{
    const QFontMetricsF fm(labelFont());
    const qreal w = fm.horizontalAdvance(m_label) + (m_look == Look::Text ? ui::space::Px8 : ui::space::Px48);
    return {int(w + (m_glyph || !m_imagePath.isEmpty() ? kButtonIconPx + ui::space::Gap : 0)),
            m_look == Look::Text ? kButtonTextHeight : kButtonMinHeight};
}

QSize AuthButton::minimumSizeHint() const
{
    // Lets a layout squeeze the button below the width of its label, while the height stays that
    // of sizeHint.
    return {ui::space::Px48, sizeHint().height()};
}

void AuthButton::enterEvent(QEnterEvent *event)
{
    m_hover.animateTo([this] { update(); }, 1, ui::duration::Ms200, {.easing = QEasingCurve::OutQuad});
    QPushButton::enterEvent(event);
}

void AuthButton::leaveEvent(QEvent *event)
{
    m_hover.animateTo([this] { update(); }, 0, ui::duration::Ms200, {.easing = QEasingCurve::OutQuad});
    QPushButton::leaveEvent(event);
}

void AuthButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by 1 px so the outline stays inside the widget: the widest border pen, 1.5, reaches
    // 0.75 px beyond the path.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const bool enabled = isEnabled();
    const double hover = enabled ? m_hover.value() : 0;
    QColor ink;
    switch (m_look) {
    case Look::Primary:
        p.setPen(Qt::NoPen);
        // A loading button is disabled too but keeps its full colour; only one that is disabled
        // without loading fades.
        p.setBrush(enabled || m_loading ? ui::blend(ui::color::Accent, ui::color::AccentLight, 0.3 * hover)
                                        : ui::withAlpha(ui::color::Accent, 0.5));
        p.drawRoundedRect(box, ui::radius::Px12, ui::radius::Px12);
        ink = ui::color::TextPrimary;
        break;
    case Look::Google:
        if (hover > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(ui::withAlpha(ui::color::Shadow, 0.35 * hover));
            p.drawRoundedRect(box.translated(0, 2), ui::radius::Px12, ui::radius::Px12);
        }
        p.setPen(QPen(ui::blend(kButtonGoogleBorder, ui::color::TextMuted, hover), 1));
        p.setBrush(enabled || m_loading ? QColor(Qt::white) : QColor(0xFFE0E0E0));
        p.drawRoundedRect(box, ui::radius::Px12, ui::radius::Px12);
        ink = kButtonGoogleText;
        break;
    case Look::Outlined:
        p.setPen(QPen(enabled ? kButtonTeal.color() : ui::color::TextMuted.color(), 1.5));
        p.setBrush(ui::withAlpha(kButtonTeal, 0.10 * hover));
        p.drawRoundedRect(box, ui::radius::Px12, ui::radius::Px12);
        ink = enabled ? kButtonTeal.color() : ui::color::TextMuted.color();
        break;
    case Look::Text:
        ink = enabled ? ui::color::Gold.color() : ui::color::TextMuted.color();
        break;
    }
    if (m_loading) {
        const QString text = m_loadingLabel;
        const QFontMetricsF fm(labelFont());
        // Ring and text are centred as one group. Without text the ring sits alone at the centre;
        // with a 60 px text and a gap of 8 the group is 88 px wide and the ring starts 44 px left
        // of the centre.
        const qreal textW = text.isEmpty() ? 0 : fm.horizontalAdvance(text) + ui::space::Gap;
        const QRectF ring(box.center().x() - (kAuthButtonSpinner + textW) / 2, box.center().y() - kAuthButtonSpinner / 2, kAuthButtonSpinner, kAuthButtonSpinner);
        p.setPen(QPen(ink, kButtonSpinnerPen, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // QPainter angles count in sixteenths of a degree and grow anticlockwise, so the minus
        // sign turns the ring clockwise: a spin value of 0.25 gives -1440, a quarter turn.
        p.drawArc(ring, int(-m_spin.value() * 360 * 16), kButtonSpinnerSpanDeg * 16);
        if (!text.isEmpty()) {
            p.setFont(labelFont());
            p.drawText(QRectF(ring.right() + ui::space::Gap, box.top(), textW, box.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
        }
        return;
    }
    p.setFont(labelFont());
    const QFontMetricsF fm(labelFont());
    const bool hasImage = !m_imagePath.isEmpty() || m_glyph;
    const qreal imageW = hasImage ? (m_imageSize > 0 ? m_imageSize : kButtonIconPx) : 0;
    const qreal total = fm.horizontalAdvance(m_label) + (hasImage ? imageW + ui::space::Gap : 0);
    // Icon and label form one block: flush right in the Text look, centred in the others.
    qreal x = m_look == Look::Text ? box.right() - total : box.center().x() - total / 2;
    if (hasImage) {
        const QRectF icon(x, box.center().y() - imageW / 2, imageW, imageW);
        if (!m_imagePath.isEmpty()) {
            QSvgRenderer svg(m_imagePath);
            svg.render(&p, icon);
        } else {
            ui::IconGlyph{m_glyph, imageW, ink}.paint(p, icon);
        }
        x += imageW + ui::space::Gap;
    }
    p.setPen(ink);
    p.drawText(QRectF(x, box.top(), box.right() - x + 1, box.height()), Qt::AlignVCenter | Qt::AlignLeft, m_label);
}

} // namespace kelvra

#include "moc_auth_button.cpp"
