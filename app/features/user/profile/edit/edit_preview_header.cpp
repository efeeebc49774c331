/*
 * Cross-fades a full preview into a compact bar as the header shrinks with scrolling. Height and
 * both opacities are derived from two stored values, the expanded height and the shrink; each
 * setter stores its value and calls apply, which resizes the header and updates both children. The
 * preview is on loan: setPreview adopts it and takePreview releases it, and the header works
 * without one in between.
 */
#include "features/user/profile/edit/edit_preview_header.h"

#include "features/user/profile/edit/edit_live_preview.h"
#include "features/user/profile/edit/edit_preview_compact_bar.h"
#include "platform/ui/tokens.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr double kPreviewFadeRate = 1.9;
constexpr double kBarFadeFrom = 0.45;
constexpr double kBarFadeSpan = 0.4;
} // namespace

EditPreviewHeaderDelegate::EditPreviewHeaderDelegate(ProfileEditController *controller, const QString &nameText,
                                                     const QString &bioText, EditLivePreview *preview, int expandedHeight,
                                                     QWidget *parent)
    : QWidget(parent), m_expanded(expandedHeight)
{
    setObjectName(QStringLiteral("EditPreviewHeader"));
    // The bar has to exist before setPreview, which raises it and calls apply. The apply at the
    // end covers a null preview, for which setPreview returns early.
    m_bar = new EditPreviewCompactBar(controller, nameText, this);
    m_barFade = new QGraphicsOpacityEffect(m_bar);
    m_bar->setGraphicsEffect(m_barFade);
    setPreview(preview);
    if (m_preview)
        m_preview->setTexts(nameText, bioText);
    apply();
}

double EditPreviewHeaderDelegate::shrinkFraction(int expandedHeight, double shrink)
{
    // The lower limit of 1 prevents a division by zero when the expanded height is at or below the
    // collapsed one. With 266 expanded, a shrink of 100 gives 100 / 200 = 0.5.
    const double range = std::max(1, expandedHeight - kCollapsed);
    return std::clamp(shrink / range, 0.0, 1.0);
}

double EditPreviewHeaderDelegate::previewOpacityAt(double t)
{
    // At t = 0.5 this is 0.05, and it reaches 0 near t = 0.53.
    return std::clamp(1 - kPreviewFadeRate * t, 0.0, 1.0);
}

double EditPreviewHeaderDelegate::barOpacityAt(double t)
{
    // At t = 0.5 this is 0.125, and it is full from t = 0.85, so both children are faintly visible
    // for a short stretch after 0.45.
    return std::clamp((t - kBarFadeFrom) / kBarFadeSpan, 0.0, 1.0);
}

void EditPreviewHeaderDelegate::setPreview(EditLivePreview *preview)
{
    m_preview = preview;
    if (!preview)
        return;
    // Changing the parent hides a widget and puts it on top of its siblings. The apply below shows
    // it again if its opacity is above 0, and raise brings the bar back over it.
    preview->setParent(this);
    preview->setContentsMargins(kInsetH, kInsetTop, kInsetH, 0);
    m_previewFade = new QGraphicsOpacityEffect(preview);
    preview->setGraphicsEffect(m_previewFade);
    m_bar->raise();
    apply();
}

// The preview comes back without parent, effect or margins, and hidden by the change of parent;
// the caller owns it and has to show it. The result is null if there was none or it has been
// destroyed.
EditLivePreview *EditPreviewHeaderDelegate::takePreview()
{
    EditLivePreview *preview = m_preview;
    if (preview) {
        preview->setGraphicsEffect(nullptr); // deletes the effect
        m_previewFade = nullptr;
        preview->setContentsMargins(0, 0, 0, 0);
        preview->setParent(nullptr);
    }
    m_preview = nullptr;
    return preview;
}

void EditPreviewHeaderDelegate::setExpandedHeight(int height)
{
    if (height == m_expanded)
        return;
    m_expanded = height;
    apply();
}

void EditPreviewHeaderDelegate::setShrink(double shrink)
{
    // Overscroll above the top counts as 0. There is no upper limit here, because currentHeight
    // and shrinkFraction limit it themselves.
    const double clamped = std::max(0.0, shrink);
    if (clamped == m_shrink)
        return;
    m_shrink = clamped;
    apply();
}

void EditPreviewHeaderDelegate::setTexts(const QString &nameText, const QString &bioText)
{
    if (m_preview)
        m_preview->setTexts(nameText, bioText);
    m_bar->setNameText(nameText);
}

int EditPreviewHeaderDelegate::currentHeight() const
{
    // With 266 expanded, a shrink of 100.4 gives 166, and anything past 200 stays at 66.
    return std::max(kCollapsed, int(std::lround(m_expanded - m_shrink)));
}

void EditPreviewHeaderDelegate::fade(QWidget *widget, QGraphicsOpacityEffect *effect, double opacity)
{
    // A fully faded child is hidden, so it receives no mouse or keyboard input meant for the other
    // one.
    widget->setVisible(opacity > 0);
    if (!effect)
        return;
    // A full opacity draws straight, without the effect's offscreen picture.
    effect->setEnabled(opacity < 1);
    effect->setOpacity(opacity);
}

void EditPreviewHeaderDelegate::apply()
{
    const int h = currentHeight();
    // The resize can lead back here through resizeEvent; the height matches by then, so the nested
    // pass does not resize again. It also means a height imposed from outside is replaced by the
    // computed one.
    if (height() != h)
        resize(width(), h);
    if (m_preview) {
        m_preview->setGeometry(0, 0, width(), m_expanded);
        fade(m_preview, m_previewFade, previewOpacity());
    }
    m_bar->setGeometry(0, 0, width(), h);
    fade(m_bar, m_barFade, barOpacity());
}

void EditPreviewHeaderDelegate::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    apply();
}

void EditPreviewHeaderDelegate::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The opaque fill keeps the list scrolling underneath from showing through while both children
    // are translucent.
    p.fillRect(rect(), ui::color::PageBackground);
}
} // namespace kelvra

#include "moc_edit_preview_header.cpp"
