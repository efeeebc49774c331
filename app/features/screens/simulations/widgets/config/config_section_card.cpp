/*
 * Frames a content widget under a header of icon, title and divider. The layout holds empty
 * placeholder widgets for the icon box and the divider; paintEvent reads their geometry and draws
 * both on the card itself, so the layout decides where they go and the card how they look. setLook
 * therefore only has to swap the stored icon and accent and ask for a repaint.
 */
#include "features/screens/simulations/widgets/config/config_section_card.h"

#include "core/utils/responsive.h"
#include "features/screens/simulations/widgets/config/config_text.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kConfigSectionIconBox = 28;
constexpr qreal kConfigSectionIcon = 15;
constexpr double kConfigSectionIconFill = 0.15;
constexpr qreal kConfigSectionTitle = 12;
constexpr qreal kConfigSectionTitleSpacing = 1;
constexpr int kConfigSectionPad = ui::space::Px16;
} // namespace

ConfigSectionCard::ConfigSectionCard(const QString &title, char32_t icon, std::optional<QColor> accent, QWidget *content,
                                     QWidget *parent)
    : QWidget(parent), m_accent(accent.value_or(ui::color::Accent.color())), m_icon(icon), m_content(content)
{
    const Responsive scale(this);
    const int pad = int(std::lround(scale.space(kConfigSectionPad)));
    m_iconBox = new QWidget;
    m_iconBox->setFixedSize(kConfigSectionIconBox, kConfigSectionIconBox);
    m_iconBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *titleLabel = new QLabel(title);
    // Plain text keeps a title with characters such as < from being read as markup.
    titleLabel->setTextFormat(Qt::PlainText);
    QFont font = ui::font(ui::TextStyle{kConfigSectionTitle, ui::FontWeight::SemiBold, kConfigSectionTitleSpacing});
    titleLabel->setFont(font);
    setConfigLabelColor(titleLabel, ui::color::TextBody.color());
    auto *header = new QHBoxLayout;
    header->setContentsMargins(pad, int(std::lround(scale.space(ui::space::Gap))), pad, int(std::lround(scale.space(ui::space::Gap))));
    header->setSpacing(ui::space::Gap - 2);
    header->addWidget(m_iconBox);
    header->addWidget(titleLabel, 1);
    m_divider = new QWidget;
    m_divider->setFixedHeight(ui::space::Hairline);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(pad, pad, pad, pad);
    body->addWidget(content);
    // This layout is installed on the card, so adding the header and the body to it below makes
    // the icon box, the title, the divider and the content children of the card, which then
    // deletes them with itself.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(header);
    column->addWidget(m_divider);
    column->addLayout(body);
    // A card taller than its content (a grid row) keeps its header tight at the top.
    column->addStretch(1);
    setAccessibleName(title);
}

void ConfigSectionCard::setLook(char32_t icon, std::optional<QColor> accent)
{
    // A missing accent is turned into the default colour before the comparison, so passing none
    // and passing that same colour count as the same look and cause no repaint.
    const QColor next = accent.value_or(ui::color::Accent.color());
    if (icon == m_icon && next == m_accent)
        return;
    m_icon = icon;
    m_accent = next;
    update();
}

void ConfigSectionCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ui::color::Hairline.color(), ui::space::Hairline));
    p.setBrush(ui::color::Surface.color());
    // A stroke is centred on its path, so on the bare rectangle half of it would fall outside the
    // widget and be cut off. The half pixel inset keeps a 1 px border whole.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Card, ui::radius::Card);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::color::Hairline.color());
    // The geometry of a child is already in the card's coordinates, so it needs no mapping. The
    // card paints before its children, and the placeholders paint nothing over this.
    p.drawRect(m_divider->geometry());
    const QRectF iconBox(m_iconBox->geometry());
    p.setBrush(ui::withAlpha(m_accent, kConfigSectionIconFill));
    p.drawRoundedRect(iconBox, ui::radius::Control, ui::radius::Control);
    ui::IconGlyph{m_icon, kConfigSectionIcon, m_accent}.paint(p, iconBox);
}

} // namespace kelvra

#include "moc_config_section_card.cpp"
