/*
 * Folds a side panel by animating one number, m_open, from 1 (open) to 0 (folded). setExpanded()
 * sets the target, and apply() turns the current value into the widths of the clipping box and of
 * the whole widget, then has the handle redraw its chevron from the same value. The panel itself
 * keeps its full width and is merely cut off by the box. A second, independent widget paints a
 * one-line notice.
 */
#include "features/screens/simulations/widgets/exam/exam_collapsible_panel.h"

#include "features/screens/simulations/widgets/exam/exam_side_panel.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kelvra {

namespace {
constexpr char32_t kFoldChevronGlyph = 0xE06F; // chevron-right
constexpr char32_t kNoticeGlyph = 0xE0F9;
constexpr int kFoldHandleWidth = 22;
constexpr qreal kFoldChevron = 16;
constexpr auto kFoldDuration = ui::duration::Ms300;
constexpr double kNoticeFill = 0.10;
constexpr qreal kNoticeGlyphPx = 16;
constexpr int kNoticeHeight = 40;
constexpr ui::TextStyle kNoticeText{13, ui::FontWeight::Medium};
} // namespace

class ExamCollapsiblePanel::Handle : public ui::Pressable {
public:
    // Keeps a reference to the owner and reads its m_open at paint time, so the chevron turns only
    // if the owner calls update() on the handle, as apply() does.
    explicit Handle(const ExamCollapsiblePanel &owner) : m_owner(owner)
    {
        setObjectName(QStringLiteral("examPanelHandle"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setFixedWidth(kFoldHandleWidth);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), isHovered() ? ui::color::Hairline.color() : ui::color::Surface.color());
        p.fillRect(QRect(0, 0, ui::space::Hairline, height()), ui::color::Hairline.color());
        // Right while expanded, half a turn to the left as it folds.
        const double turn = 1.0 - m_owner.m_open.value();
        // The origin moves to the centre first, so the chevron turns in place: m_open at 1 gives
        // 0°, 0.5 gives 90° and 0 gives 180°.
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(180.0 * turn);
        ui::IconGlyph{kFoldChevronGlyph, kFoldChevron, ui::color::TextBody.color()}.paint(
            p, QRectF(-kFoldChevron / 2, -kFoldChevron / 2, kFoldChevron, kFoldChevron));
    }

private:
    const ExamCollapsiblePanel &m_owner;
};

ExamCollapsiblePanel::ExamCollapsiblePanel(SimulationExamController *controller, std::function<void()> onSubmit,
                                           std::function<void(int)> onJump, QWidget *parent)
    : QWidget(parent), m_handle(new Handle(*this)), m_clip(new QWidget), m_panel(new ExamSidePanel(controller, std::move(onSubmit), std::move(onJump), m_clip))
{
    setObjectName(QStringLiteral("examCollapsiblePanel"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_handle);
    row->addWidget(m_clip);
    m_clip->setObjectName(QStringLiteral("examPanelClip"));
    // A tap does not fold anything by itself; it only reports to onToggle, whose owner has to call
    // setExpanded(). With no onToggle set the tap does nothing.
    m_handle->onPressed = [this] {
        if (onToggle)
            onToggle();
    };
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    apply();
}

void ExamCollapsiblePanel::setExpanded(bool expanded, bool animated)
{
    // A repeated state is dropped only when animated. With animated false it goes on, so a caller
    // can ask for the end state at once even while a fold is running.
    if (expanded == m_expanded && !animated)
        return;
    m_expanded = expanded;
    m_handle->setToolTip(expanded ? QStringLiteral("Recolher painel") : QStringLiteral("Expandir painel"));
    m_handle->setAccessibleName(m_handle->toolTip());
    ui::AnimationOptions options;
    options.easing = QEasingCurve(QEasingCurve::InOutCubic);
    options.animated = animated ? ui::Animated::Yes : ui::Animated::No;
    // apply() is the animation's callback; the direct call after it matches widths and texts to
    // the current value without waiting for a tick.
    m_open.animateTo([this] { apply(); }, expanded ? 1.0 : 0.0, kFoldDuration, options);
    apply();
}

ui::Pressable *ExamCollapsiblePanel::handle() const
{
    return m_handle;
}

int ExamCollapsiblePanel::openWidth() const
{
    return m_clip->width();
}

void ExamCollapsiblePanel::apply()
{
    // Rounded to whole pixels: with the panel's 260 px and m_open at 0.5 the box is 130 px wide
    // and the widget 22 + 130 = 152 px.
    const int w = int(std::lround(ExamSidePanel::kWidth * m_open.value()));
    m_clip->setFixedWidth(w);
    setFixedWidth(kFoldHandleWidth + w);
    // The panel lies in the box without a layout, so its geometry is set by hand, at full width
    // whatever the box shows.
    m_panel->setGeometry(0, 0, ExamSidePanel::kWidth, height());
    m_handle->setToolTip(m_expanded ? QStringLiteral("Recolher painel") : QStringLiteral("Expandir painel"));
    m_handle->setAccessibleName(m_handle->toolTip());
    m_handle->update();
}

void ExamCollapsiblePanel::resizeEvent(QResizeEvent *)
{
    // A new height reaches the panel only through here, since no layout passes it on.
    m_panel->setGeometry(0, 0, ExamSidePanel::kWidth, height());
}

void ExamCollapsiblePanel::refresh()
{
    m_panel->refresh();
}

ExamNarrowGridNotice::ExamNarrowGridNotice(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("examNarrowGridNotice"));
    setAccessibleName(text());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString ExamNarrowGridNotice::text()
{
    return QStringLiteral("Sua tela está estreita para duas colunas. Mostrando uma por vez.");
}

QSize ExamNarrowGridNotice::sizeHint() const
{
    return {ui::space::Px48 * 8, kNoticeHeight};
}

void ExamNarrowGridNotice::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::withAlpha(ui::color::Accent, kNoticeFill));
    const int x = ui::space::GapLarge;
    ui::IconGlyph{kNoticeGlyph, kNoticeGlyphPx, ui::color::AccentLight.color()}.paint(
        p, QRectF(x, (height() - kNoticeGlyphPx) / 2, kNoticeGlyphPx, kNoticeGlyphPx));
    p.setFont(ui::font(kNoticeText));
    p.setPen(ui::color::TextBody.color());
    const QRectF box(x + kNoticeGlyphPx + ui::space::GapSmall, 0, width() - x * 2 - kNoticeGlyphPx, height());
    // Cut to the box's width with an ellipsis, so a narrow column still shows the start of the
    // sentence; the accessible name keeps all of it.
    p.drawText(box, Qt::AlignVCenter | Qt::AlignLeft, QFontMetrics(p.font()).elidedText(text(), Qt::ElideRight, int(box.width())));
}

} // namespace kelvra

#include "moc_exam_collapsible_panel.cpp"
