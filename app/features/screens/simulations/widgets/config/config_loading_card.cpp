/*
 * Builds two placeholders around the same spinner: one paints its own card and adds a caption, the
 * other is a bare ring with vertical margins. Both are laid out once in their constructors, take
 * no data and set an accessible name that says in words what the ring shows.
 */
#include "features/screens/simulations/widgets/config/config_loading_card.h"

#include "core/widgets/config_spinner.h"
#include "features/screens/simulations/widgets/config/config_text.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace kelvra {

namespace {
constexpr int kConfigLoadingRing = 20;
constexpr qreal kConfigLoadingText = 13;
} // namespace

ConfigLoadingCard::ConfigLoadingCard(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(ui::space::PaddingCard, ui::space::Px20, ui::space::PaddingCard, ui::space::Px20);
    row->setSpacing(ui::space::Gap);
    // This stretch and the one after the text share the spare width, which keeps ring and text
    // together in the middle.
    row->addStretch();
    row->addWidget(new ConfigSpinner(kConfigLoadingRing, ui::color::Accent.color()));
    row->addWidget(configLabel(QStringLiteral("Carregando dados..."), kConfigLoadingText, ui::color::TextBody));
    row->addStretch();
    setAccessibleName(QStringLiteral("Carregando dados..."));
}

void ConfigLoadingCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ui::color::Hairline.color(), ui::space::Hairline));
    p.setBrush(ui::color::Surface.color());
    // A stroke is centred on its path, so the half-pixel inset keeps a line of up to 1 px inside
    // the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Dialog, ui::radius::Dialog);
}

ConfigLoadingIndicator::ConfigLoadingIndicator(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, ui::space::Px20, 0, ui::space::Px20);
    row->addWidget(new ConfigSpinner(kConfigLoadingRing, ui::color::Accent.color()), 0, Qt::AlignCenter);
    setAccessibleName(QStringLiteral("Carregando"));
}

} // namespace kelvra

#include "moc_config_loading_card.cpp"
