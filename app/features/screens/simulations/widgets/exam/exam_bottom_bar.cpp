/*
 * Shows the position in the exam between two buttons that move through the questions, and fades
 * its colours when the theme changes. A press only calls prev() or next() on the controller; the
 * position text and the buttons' active state change when refresh() reads the controller again, so
 * it has to run after each move. The bar blends surface and text between a from and a to colour by
 * one shared progress value and hands the blended text colour to the buttons, which keep their own
 * hover and opacity animations.
 */
#include "features/screens/simulations/widgets/exam/exam_bottom_bar.h"

#include "core/services/questions/questions_display_notifier.h"
#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QMouseEvent>
#include <QPainter>

namespace kelvra {

namespace {
constexpr char32_t kExamNavPrevGlyph = 0xE06E;
constexpr char32_t kExamNavNextGlyph = 0xE06F;
constexpr int kNavBarHeight = 60;
constexpr int kNavButtonHeight = 40;
constexpr qreal kNavGlyph = 18;
constexpr double kNavDisabledOpacity = 0.35;
constexpr double kNavHoverFill = 0.12;
constexpr double kNavHoverBorder = 0.40;
constexpr auto kNavThemeEase = std::chrono::milliseconds(280);
constexpr auto kNavOpacityEase = ui::duration::Ms200;
constexpr ui::TextStyle kExamNavLabel{14, ui::FontWeight::Medium};
constexpr ui::TextStyle kNavPosition{15, ui::FontWeight::Bold};
} // namespace

ExamNavButton::ExamNavButton(char32_t glyph, QString label, bool glyphFirst, QWidget *parent)
    : ui::Pressable(parent), m_glyph(glyph), m_label(std::move(label)), m_glyphFirst(glyphFirst)
{
    setAttribute(Qt::WA_Hover);
    setAccessibleName(m_label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void ExamNavButton::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setEnabled(active);
    // Going inactive under the pointer fades the hover tint out at once, without waiting for a
    // leave event, while the whole button fades to its faint opacity.
    if (!active)
        setHovered(false);
    m_opacity.animateTo([this] { update(); }, active ? 1.0 : kNavDisabledOpacity, kNavOpacityEase);
}

void ExamNavButton::setColors(const QColor &text)
{
    m_text = text;
    update();
}

QSize ExamNavButton::sizeHint() const
{
    const QFontMetrics fm(ui::font(kExamNavLabel));
    return {int(kNavGlyph) + ui::space::GapTight + fm.horizontalAdvance(m_label) + 2 * ui::space::PaddingControl, kNavButtonHeight};
}

void ExamNavButton::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    m_tint.animateTo([this] { update(); }, hovered ? 1.0 : 0.0, ui::duration::Ms150);
}

void ExamNavButton::enterEvent(QEnterEvent *event)
{
    if (m_active)
        setHovered(true);
    ui::Pressable::enterEvent(event);
}

void ExamNavButton::leaveEvent(QEvent *event)
{
    setHovered(false);
    ui::Pressable::leaveEvent(event);
}

void ExamNavButton::mousePressEvent(QMouseEvent *event)
{
    if (m_active)
        ui::Pressable::mousePressEvent(event);
}

void ExamNavButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_active)
        ui::Pressable::mouseReleaseEvent(event);
}

void ExamNavButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_opacity.value());
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double tint = m_tint.value();
    if (tint > 0) {
        // Fill and border scale with the same progress: halfway through the fade, at 0.5, the fill
        // has an alpha of 0.06 and the border 0.20.
        p.setBrush(ui::withAlpha(ui::color::Accent, kNavHoverFill * tint));
        p.setPen(QPen(ui::withAlpha(ui::color::Accent, kNavHoverBorder * tint), ui::space::Hairline));
        p.drawRoundedRect(box, ui::radius::Control, ui::radius::Control);
    }
    const QFont f = ui::font(kExamNavLabel);
    const QFontMetrics fm(f);
    const double content = kNavGlyph + ui::space::GapTight + fm.horizontalAdvance(m_label);
    double x = (width() - content) / 2;
    // The glyph takes either end of the centred block. With a width of 120 and a content of 100
    // the block starts at 10, so a leading glyph sits at 10 and a trailing one at 10 + 100 - 18 =
    // 92, with its label starting at 10.
    const QRectF glyphBox(m_glyphFirst ? x : x + content - kNavGlyph, (height() - kNavGlyph) / 2, kNavGlyph, kNavGlyph);
    ui::IconGlyph{m_glyph, kNavGlyph, m_text}.paint(p, glyphBox);
    if (m_glyphFirst)
        x += kNavGlyph + ui::space::GapTight;
    p.setFont(f);
    p.setPen(m_text);
    p.drawText(QRectF(x, 0, fm.horizontalAdvance(m_label) + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, m_label);
}

ExamBottomBar::ExamBottomBar(SimulationExamController *controller, QWidget *parent)
    : QuestionsThemedView(parent), m_controller(controller),
      m_prev(new ExamNavButton(kExamNavPrevGlyph, QStringLiteral("Anterior"), true, this)),
      m_next(new ExamNavButton(kExamNavNextGlyph, QStringLiteral("Próxima"), false, this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The controller is tested at press time, so a press without one does nothing.
    m_prev->onPressed = [this] {
        if (m_controller)
            m_controller->prev();
    };
    m_next->onPressed = [this] {
        if (m_controller)
            m_controller->next();
    };
    // Equal from and to colours make the blend give the same result at any progress, so the first
    // paint is right before a theme fade has run.
    m_toSurface = m_fromSurface = notifier().cardBackground();
    m_toText = m_fromText = notifier().textPrimary();
    m_prev->setColors(m_toText);
    m_next->setColors(m_toText);
    refresh();
}

void ExamBottomBar::refresh()
{
    // Without a controller the bar keeps its last position text and button states.
    if (!m_controller)
        return;
    // The controller's index starts at 0, so the first question turns the previous button off, and
    // with 20 questions it reads "1 / 20".
    m_prev->setActive(m_controller->currentIndex() > 0);
    m_next->setActive(m_controller->canGoNext());
    const QString position = QStringLiteral("%1 / %2").arg(m_controller->currentIndex() + 1).arg(m_controller->total());
    if (position != m_position) {
        m_position = position;
        update();
    }
}

QSize ExamBottomBar::sizeHint() const
{
    return {ui::space::Px48 * 6, kNavBarHeight};
}

void ExamBottomBar::themeChanged()
{
    const double t = m_theme.value();
    // The colours now on screen become the new starting point, so a theme change in the middle of
    // a fade goes on without a jump. At a progress of 0.5 the fade restarts from the halfway
    // colour. This must come before the to colours are overwritten and before start() takes the
    // progress back to 0.
    m_fromSurface = ui::blend(m_fromSurface, m_toSurface, t);
    m_fromText = ui::blend(m_fromText, m_toText, t);
    m_toSurface = notifier().cardBackground();
    m_toText = notifier().textPrimary();
    m_theme.start(
        [this] {
            // One callback drives bar and buttons, so their text colours stay in step.
            const QColor text = ui::blend(m_fromText, m_toText, m_theme.value());
            m_prev->setColors(text);
            m_next->setColors(text);
            update();
        },
        0, 1, kNavThemeEase);
}

void ExamBottomBar::resizeEvent(QResizeEvent *)
{
    placeButtons();
}

void ExamBottomBar::placeButtons()
{
    // The buttons are placed by hand, with no layout, so this has to run on each resize. In a bar
    // 60 high the 40 high buttons start at 10.
    const int y = (height() - kNavButtonHeight) / 2;
    const QSize prev = m_prev->sizeHint();
    const QSize next = m_next->sizeHint();
    m_prev->setGeometry(ui::space::GapSmall, y, prev.width(), kNavButtonHeight);
    m_next->setGeometry(width() - ui::space::GapSmall - next.width(), y, next.width(), kNavButtonHeight);
}

void ExamBottomBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const double t = m_theme.value();
    p.fillRect(rect(), ui::blend(m_fromSurface, m_toSurface, t));
    // The top line takes the theme's border colour directly, so it switches at once while surface
    // and text fade.
    p.fillRect(QRect(0, 0, width(), ui::space::Hairline), notifier().borderSubtle());
    p.setFont(ui::font(kNavPosition));
    p.setPen(ui::blend(m_fromText, m_toText, t));
    p.drawText(rect(), Qt::AlignCenter, m_position);
}

} // namespace kelvra

#include "moc_exam_bottom_bar.cpp"
