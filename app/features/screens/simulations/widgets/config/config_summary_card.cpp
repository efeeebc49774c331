/*
 * Shows either the summary of a room configuration beside a check, or the reason it is blocked
 * beside an alert icon. setConfig makes that choice and updates icon, colour, text and accessible
 * name together. Until its first call the card shows the check with no text.
 */
#include "features/screens/simulations/widgets/config/config_summary_card.h"

#include "features/screens/simulations/models/simulation_room_config.h"
#include "features/screens/simulations/widgets/config/config_text.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace kelvra {

namespace {
constexpr char32_t kGlyphCircleCheck = 0xE226;
constexpr char32_t kGlyphCircleAlert = 0xE077;
constexpr qreal kSummaryText = 13;
constexpr qreal kConfigSummaryIcon = 16;
} // namespace

ConfigSummaryCard::ConfigSummaryCard(QWidget *parent) : QWidget(parent)
{
    auto *icon = new QLabel(QString::fromUcs4(&kGlyphCircleCheck, 1));
    icon->setFont(ui::iconFont(kConfigSummaryIcon));
    setConfigLabelColor(icon, ui::color::Success.color());
    m_icon = icon;
    m_text = configLabel(QString(), kSummaryText, ui::color::TextBody);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(ui::space::PaddingCard, ui::space::Gap, ui::space::PaddingCard, ui::space::Gap);
    row->setSpacing(ui::space::GapSmall + 2);
    // Top alignment keeps the icon beside the first line when the text takes several.
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(m_text, 1);
}

void ConfigSummaryCard::setConfig(const SimulationRoomConfig &config, const std::optional<QString> &blocked)
{
    // Only the presence of a reason counts, not its content: an empty string still blocks and
    // shows an empty line with the alert icon.
    m_blocked = blocked.has_value();
    const char32_t glyph = m_blocked ? kGlyphCircleAlert : kGlyphCircleCheck;
    // The length of 1 is needed because the glyph is a single code point with no terminator after
    // it.
    m_icon->setText(QString::fromUcs4(&glyph, 1));
    setConfigLabelColor(m_icon, m_blocked ? ui::color::Warning.color() : ui::color::Success.color());
    m_text->setText(m_blocked ? *blocked : config.summaryLine());
    // Read back from the label, so the accessible name matches the text shown in both cases.
    setAccessibleName(m_text->text());
}

QString ConfigSummaryCard::text() const
{
    return m_text->text();
}

void ConfigSummaryCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ui::color::Hairline.color(), ui::space::Hairline));
    p.setBrush(ui::color::Surface.color());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Card, ui::radius::Card);
}

} // namespace kelvra

#include "moc_config_summary_card.cpp"
