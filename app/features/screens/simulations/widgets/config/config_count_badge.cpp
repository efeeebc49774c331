/*
 * Shows a tinted strip with a mark or a spinner and a label, all derived from one values struct.
 * setValues stores the struct and pushes colour, mark and text to the child widgets, while
 * paintEvent derives the same colour again from the stored copy for the background. colorFor and
 * iconFor hold the precedence between the flags.
 */
#include "features/screens/simulations/widgets/config/config_count_badge.h"

#include "core/widgets/config_spinner.h"
#include "features/screens/simulations/widgets/config/config_text.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace kelvra {

namespace {
constexpr char32_t kGlyphAlert = 0xE077;    // circle-alert
constexpr char32_t kGlyphWarning = 0xE193;  // triangle-alert
constexpr char32_t kGlyphCheckMark = 0xE06C;
constexpr int kCountBadgeSpinner = 12;
constexpr qreal kCountBadgeIcon = 14;
constexpr qreal kCountBadgeText = 12.5;
constexpr double kCountBadgeFill = 0.1;
constexpr double kCountBadgeBorder = 0.35;
} // namespace

ConfigCountBadge::ConfigCountBadge(QWidget *parent) : QWidget(parent)
{
    // Created without a parent; adding the children to the layout of this widget hands them over
    // to it.
    m_icon = new QLabel;
    m_icon->setFont(ui::iconFont(kCountBadgeIcon));
    m_spinner = new ConfigSpinner(kCountBadgeSpinner, ui::color::Success.color());
    m_spinner->hide();
    m_label = configLabel(QString(), kCountBadgeText, ui::color::Success, ui::FontWeight::SemiBold);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(ui::space::Gap, ui::space::Px10, ui::space::Gap, ui::space::Px10);
    row->setSpacing(ui::space::GapSmall);
    row->addWidget(m_icon);
    row->addWidget(m_spinner);
    row->addWidget(m_label, 1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Runs the default values through the normal path, so the strip starts in a consistent state:
    // green, check mark, empty label.
    setValues(m_values);
}

QColor ConfigCountBadge::colorFor(const ConfigCountBadgeValues &v)
{
    // none outranks insufficient, so with both set the strip is red. counting plays no part, so
    // the spinner takes the colour of the other two flags.
    if (v.none)
        return ui::color::Danger.color();
    if (v.insufficient)
        return ui::color::Warning.color();
    return ui::color::Success.color();
}

char32_t ConfigCountBadge::iconFor(const ConfigCountBadgeValues &v)
{
    // counting outranks the other flags here, unlike in colorFor.
    if (v.counting)
        return 0;
    if (v.none)
        return kGlyphAlert;
    return v.insufficient ? kGlyphWarning : kGlyphCheckMark;
}

bool ConfigCountBadge::spinning() const
{
    return m_values.counting;
}

void ConfigCountBadge::setValues(const ConfigCountBadgeValues &values)
{
    m_values = values;
    const QColor color = colorFor(values);
    const char32_t icon = iconFor(values);
    // The length of 1 is needed because icon is a single code point with no terminator after it.
    m_icon->setText(icon ? QString::fromUcs4(&icon, 1) : QString());
    // Exactly one of mark and spinner is visible, and the layout gives no room to the hidden one.
    m_icon->setVisible(!values.counting);
    m_spinner->setVisible(values.counting);
    m_spinner->setColor(color);
    setConfigLabelColor(m_icon, color);
    setConfigLabelColor(m_label, color);
    m_label->setText(values.label);
    setAccessibleName(values.label);
    update();
}

void ConfigCountBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = colorFor(m_values);
    p.setPen(QPen(ui::withAlpha(color, kCountBadgeBorder), ui::space::Hairline));
    p.setBrush(ui::withAlpha(color, kCountBadgeFill));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Px10, ui::radius::Px10);
}

} // namespace kelvra

#include "moc_config_count_badge.cpp"
