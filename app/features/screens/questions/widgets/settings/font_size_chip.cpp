/*
 * Builds one radio-style choice of question font size that paints itself and reports taps through
 * a callback. A tap only runs the callback handed in; the selected mark moves when the owner calls
 * setSelected, which starts an animation of m_level between 0 and 1. Painting blends border, fill,
 * text colours and line width by that level, and glow() scales its alpha by it, so one number
 * keeps the chip and the glow behind it in step.
 */
#include "features/screens/questions/widgets/settings/font_size_chip.h"

#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/fonts.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>

namespace kelvra {

namespace {
constexpr QRgb kFontPurple = 0xFF8B45A3;
constexpr auto kFontChange = std::chrono::milliseconds(180);
constexpr qreal kFontSampleBase = 10;
constexpr qreal kFontSampleStep = 3;
constexpr qreal kFontCaption = 11;
constexpr qreal kFontCaptionOnPurple = 0.85;
constexpr qreal kFontLine = 1.5;
constexpr int kFontChipHeight = 64;
constexpr qreal kFontGlowAlpha = 0.30;
constexpr qreal kFontGlowBlur = 8;
constexpr qreal kFontGlowDrop = 2;
} // namespace

FontSizeChip::FontSizeChip(QuestionsFontSize size, bool selected, std::function<void()> onTap, QWidget *parent)
    : ui::Pressable(parent), m_size(size), m_selected(selected), m_level(selected ? 1 : 0)
{
    ui::setAccessibleRole(this, QAccessible::RadioButton);
    ui::setAccessibleChecked(this, selected);
    // The "Aa" and the caption are painted rather than held in labels, so the accessible name has
    // to be set by hand.
    setAccessibleName(caption(size));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kFontChipHeight);
    onPressed = std::move(onTap);
}

qreal FontSizeChip::sampleSize(QuestionsFontSize size)
{
    // The cast uses the enumerator's numeric value, so reordering QuestionsFontSize would change
    // the samples: value 2 gives 10 + 3 × 2 = 16.
    return kFontSampleBase + kFontSampleStep * int(size);
}

QString FontSizeChip::caption(QuestionsFontSize size)
{
    switch (size) {
    case QuestionsFontSize::small: return QStringLiteral("Pequena");
    case QuestionsFontSize::medium: return QStringLiteral("Normal");
    case QuestionsFontSize::large: return QStringLiteral("Grande");
    }
    // Reached only for a value outside the three enumerators; the caption is then empty.
    return {};
}

void FontSizeChip::setSelected(bool selected)
{
    // Returning early lets SettingsContent::sync call this on all chips at once: the unchanged
    // ones start no animation.
    if (selected == m_selected)
        return;
    m_selected = selected;
    ui::setAccessibleChecked(this, selected);
    // The glow is painted by an ancestor and reaches past the chip's box, so update() alone would
    // leave stale glow around it; touch repaints that wider area at the same step.
    m_level.animateTo(
        [this] {
            update();
            SettingsGlowHost::touch(this);
        },
        selected ? 1 : 0, kFontChange);
}

std::optional<ui::ShadowSpec> FontSizeChip::glow() const
{
    // At level 0 the host gets no shadow and skips the chip; halfway through the change the alpha
    // is 0.30 × 0.5 = 0.15.
    if (m_level.value() <= 0)
        return std::nullopt;
    return ui::ShadowSpec{ui::Rgba{kFontPurple}.withAlpha(kFontGlowAlpha * m_level.value()), 0, kFontGlowDrop, kFontGlowBlur};
}

QSize FontSizeChip::sizeHint() const
{
    return {96, kFontChipHeight};
}

void FontSizeChip::paintEvent(QPaintEvent *)
{
    const QuestionsDisplayNotifier &n = QuestionsThemeScope::of(this);
    const double t = m_level.value();
    const QColor purple(kFontPurple);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline grows from 1 to 1.5, and the rectangle is inset by half of it so the stroke
    // stays inside the widget: at t = 0.5 the line is 1.25 and the inset 0.625.
    const qreal line = 1 + (kFontLine - 1) * t;
    p.setPen(QPen(ui::blend(n.borderDefault(), purple, t), line));
    p.setBrush(ui::blend(n.surfaceLight(), purple, t));
    p.drawRoundedRect(QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2), ui::radius::Card, ui::radius::Card);
    const QFont sample = ui::font(ui::TextStyle{sampleSize(m_size), ui::FontWeight::Bold});
    const QFont cap = ui::font(ui::TextStyle{kFontCaption});
    const qreal sh = QFontMetricsF(sample).height();
    const qreal ch = QFontMetricsF(cap).height();
    // Sample, gap and caption are centred as one block, so a larger sample pushes the caption down
    // and its own top up.
    const qreal top = (height() - sh - ui::space::Px4 - ch) / 2;
    p.setFont(sample);
    p.setPen(ui::blend(n.textSecondary(), QColor(Qt::white), t));
    p.drawText(QRectF(0, top, width(), sh), Qt::AlignCenter, QStringLiteral("Aa"));
    p.setFont(cap);
    p.setPen(ui::blend(n.textTertiary(), ui::withAlpha(Qt::white, kFontCaptionOnPurple), t));
    p.drawText(QRectF(0, top + sh + ui::space::Px4, width(), ch), Qt::AlignCenter, caption(m_size));
}

} // namespace kelvra

#include "moc_font_size_chip.cpp"
