/*
 * Builds the narrow column of an open button over a turned label and keeps both in step with the
 * filter count, the available room and the theme. setState() stores its two inputs and the
 * notifier's signal brings none, yet both end in apply(), which works out the whole look from the
 * stored fields.
 */
#include "features/screens/questions/widgets/desktop/rail_strip.h"

#include "core/services/questions/questions_display_notifier.h"
#include "features/screens/questions/widgets/desktop/rail_icon_button.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/ui/quarter_turn_label.h"
#include "platform/ui/tokens.h"

#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kRailStripEnds = ui::space::Px12;
constexpr int kRailStripGap = ui::space::Px14;
constexpr qreal kRailStripLabelPx = 10;
constexpr qreal kRailStripLabelSpacing = 1.6;
} // namespace

RailStrip::RailStrip(const QString &label, char32_t icon, QuestionsDisplayNotifier *display, std::function<void()> toggle, QWidget *parent)
    : QWidget(parent), m_labelText(label), m_display(display ? display : &QuestionsThemeScope::fallback()), m_toggle(std::move(toggle))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, kRailStripEnds, 0, kRailStripEnds);
    column->setSpacing(0);
    // Takes m_display and not the parameter, so the button gets the fallback too when display is
    // null.
    m_open = new RailIconButton(icon, m_display, this);
    column->addWidget(m_open, 0, Qt::AlignHCenter);
    column->addSpacing(kRailStripGap);
    m_label = new ui::QuarterTurnLabel(label.toUpper(), this);
    m_label->setTextFont(ui::font(ui::TextStyle{kRailStripLabelPx, ui::FontWeight::Bold, kRailStripLabelSpacing}));
    // With the height ignored, a long label sets no minimum height for the rail; the stretch of 1
    // gives it whatever the button leaves.
    m_label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    column->addWidget(m_label, 1, Qt::AlignHCenter);
    connect(m_display, &QuestionsDisplayNotifier::changed, this, &RailStrip::apply);
    // Gives the button its first state, no active filters and room to open, before any setState()
    // call.
    apply();
}

void RailStrip::setState(int activeCount, bool cannotFit)
{
    m_activeCount = activeCount;
    m_cannotFit = cannotFit;
    apply();
}

void RailStrip::apply()
{
    const QColor color = m_activeCount >= 1 ? m_display->primaryAccent() : m_display->textSecondary();
    const QString tooltip = m_cannotFit ? m_labelText + QStringLiteral(" não cabe nesta largura de janela") : QStringLiteral("Abrir ") + m_labelText;
    // When the open rail cannot fit, the button gets an empty function in place of m_toggle, and
    // the tooltip gives the reason. The stored toggle stays untouched for a later setState() with
    // room.
    m_open->setState(color, m_cannotFit ? std::function<void()>() : m_toggle, m_activeCount, tooltip);
    m_label->setTextColor(m_display->textTertiary());
}

} // namespace kelvra

#include "moc_rail_strip.cpp"
