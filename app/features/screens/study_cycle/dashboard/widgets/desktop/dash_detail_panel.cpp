/*
 * Slides a detail panel in from the right over a dimmed parent and back out. setDetail drives it:
 * it swaps the scrolled content and, when the open state flips, animates one linear openness value
 * from which both the dim strength and the eased panel position are worked out. The close button
 * and a press on the dim just call the owner's callback, so the panel leaves once the owner passes
 * an empty detail. An event filter keeps the layer at its parent's size.
 */
#include "features/screens/study_cycle/dashboard/widgets/desktop/dash_detail_panel.h"

#include "core/motion/app_motion.h"
#include "features/screens/study_cycle/dashboard/widgets/shared/dash_detail_body.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QEasingCurve>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kDpCloseIcon = 0xE1B2; // x
constexpr int kDpCloseSize = 34;
constexpr int kDpPad = 20;

// The panel's close control: grey, white on a rounded fill while hovered (160 ms).
class DpCloseButton : public QWidget {
public:
    explicit DpCloseButton(std::function<void()> onTap, QWidget *parent) : QWidget(parent), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("dashDetailClose"));
        setAccessibleName(QStringLiteral("Fechar"));
        setCursor(Qt::PointingHandCursor);
        setFixedSize(kDpCloseSize, kDpCloseSize);
    }
    [[nodiscard]] bool hovered() const { return m_hovered; }

protected:
    void enterEvent(QEnterEvent *) override { setHovered(true); }
    void leaveEvent(QEvent *) override { setHovered(false); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The pressed button keeps receiving the mouse until release, so the position test lets a
        // user cancel by dragging off it before letting go.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double h = m_hover.value();
        if (h > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(ui::withAlpha(ui::color::Hairline, h));
            p.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        const QColor icon = QColor::fromRgbF(ui::lerp(ui::color::TextMuted.color().redF(), 1, h),
                                             ui::lerp(ui::color::TextMuted.color().greenF(), 1, h),
                                             ui::lerp(ui::color::TextMuted.color().blueF(), 1, h));
        ui::IconGlyph{kDpCloseIcon, 18, icon}.paint(p, QRectF(rect()));
    }

private:
    void setHovered(bool on)
    {
        // The flag flips at once while m_hover takes the full duration, so hovered() can be true
        // before the fill is visible.
        m_hovered = on;
        m_hover.animateTo([this] { update(); }, on ? 1 : 0, ui::duration::Ms160);
    }
    std::function<void()> m_onTap;
    bool m_hovered = false;
    ui::ValueAnimation m_hover{0};
};

// The sliding surface: dark, a hairline on its left and a shadow cast to the left.
class DpSurface : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), ui::color::Surface.color());
        p.fillRect(QRect(0, 0, 1, height()), ui::color::Outline.color());
    }
};
} // namespace

DashDetailPanel::DashDetailPanel(std::function<void()> onClose, QWidget *parent) : QWidget(parent), m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("dashDetailPanel"));
    setAttribute(Qt::WA_NoSystemBackground);
    m_panel = new DpSurface(this);
    m_panel->setObjectName(QStringLiteral("dashDetailSurface"));
    m_panel->setAccessibleName(QStringLiteral("Detalhe"));
    m_close = new DpCloseButton([this] { close(); }, m_panel);
    m_scroll = new QScrollArea(m_panel);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A style sheet without a selector also reaches the scroll area's descendants, so the holder
    // and body let the surface colour through.
    m_scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    hide();
}

void DashDetailPanel::close()
{
    if (m_onClose)
        m_onClose();
}

bool DashDetailPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Qt does not resize a plain child with its parent, so the layer copies the new size here. The
    // event is passed on so the parent still handles it.
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void DashDetailPanel::setDetail(std::optional<DashDetail> detail)
{
    // Must be read before m_detail is overwritten, since the comparison below decides whether to
    // animate.
    const bool wasOpen = m_detail.has_value();
    m_detail = std::move(detail);
    // The old body dies with its holder below, either through setWidget, which deletes the
    // previous widget, or through the explicit delete after takeWidget. Clearing the pointer first
    // keeps body() from returning a dead widget.
    m_body = nullptr;
    if (m_detail) {
        auto *holder = new QWidget;
        auto *col = new QVBoxLayout(holder);
        col->setContentsMargins(kDpPad, 0, kDpPad, kDpPad);
        m_body = new DashDetailBody(*m_detail);
        col->addWidget(m_body);
        col->addStretch(1);
        m_scroll->setWidget(holder);
    } else {
        delete m_scroll->takeWidget();
    }
    // One detail replacing another leaves the slide alone, even halfway through; so does an empty
    // detail on a closed panel.
    if (m_detail.has_value() == wasOpen)
        return;
    if (m_detail) {
        show();
        raise();
    }
    const auto d = AppMotion::duration(std::chrono::milliseconds(kSlideMs));
    // Linear here because panelRect applies the easing itself; a curve in both places would ease
    // the slide twice and bend the dim's fade.
    ui::AnimationOptions o{QEasingCurve::Linear};
    // The detail is tested when the animation ends, so the same callback serves both directions
    // and hides the layer just after a slide out.
    o.onFinished = [this] {
        if (!m_detail)
            hide();
    };
    m_open.animateTo([this] { changed(); }, m_detail ? 1 : 0, d, o);
}

void DashDetailPanel::changed()
{
    m_panel->setGeometry(panelRect());
    update();
}

QRect DashDetailPanel::panelRect() const
{
    // At openness 0.5 OutCubic gives 0.875, so in a layer 1000 wide x is 1000 - 297.5, rounded to
    // 703. At 0 the panel sits just past the right edge.
    const double eased = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(m_open.value());
    const int x = int(std::round(width() - kWidth * eased));
    return QRect(x, 0, kWidth, height());
}

void DashDetailPanel::resizeEvent(QResizeEvent *)
{
    m_panel->setGeometry(panelRect());
    m_close->move(kWidth - kDpCloseSize - 12, 12);
    // The content starts at 12 + 34 + 4 = 50 and takes height() - 50, so it ends at the bottom
    // edge; a layer shorter than that gets height 0 and not a negative one.
    m_scroll->setGeometry(0, 12 + kDpCloseSize + 4, kWidth, std::max(0, height() - kDpCloseSize - 16));
}

void DashDetailPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::color::Shadow.withAlpha(kDim * m_open.value()).color());
    // The panel's shadow, cast to the left.
    const QRect pr = panelRect();
    QLinearGradient g(pr.left() - 16, 0, pr.left(), 0);
    g.setColorAt(0, Qt::transparent);
    g.setColorAt(1, ui::color::Shadow.withAlpha(0.35 * m_open.value()).color());
    p.fillRect(QRect(pr.left() - 16, 0, 16, height()), g);
}

void DashDetailPanel::mousePressEvent(QMouseEvent *event)
{
    // Presses that the surface and its children ignore travel up to this layer, so the position
    // has to be tested or a click inside the panel would close it.
    if (!panelRect().contains(event->position().toPoint()))
        close();
}

} // namespace kelvra

#include "moc_dash_detail_panel.cpp"
