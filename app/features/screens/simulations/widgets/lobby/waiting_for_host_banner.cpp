/*
 * Lays out a spinner and a text label in one row and paints a tinted rounded box behind them. The
 * children draw themselves once the layout has placed them; paintEvent supplies only the
 * background and outline, both taken from one violet at two opacities.
 */
#include "features/screens/simulations/widgets/lobby/waiting_for_host_banner.h"

#include "core/widgets/config_spinner.h"
#include "features/screens/simulations/widgets/config/config_text.h"
#include "features/screens/simulations/widgets/lobby/lobby_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace kelvra {

namespace {
constexpr int kHostBannerSpinner = 18;
constexpr qreal kHostBannerText = 14;
constexpr double kHostBannerFill = 0.08;
constexpr double kHostBannerBorder = 0.35;
} // namespace

WaitingForHostBanner::WaitingForHostBanner(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WaitingForHostBanner"));
    setAccessibleName(QString::fromUtf8(kText));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(ui::space::GapLarge, ui::space::GapLarge, ui::space::GapLarge, ui::space::GapLarge);
    row->setSpacing(ui::space::Gap);
    row->addWidget(new ConfigSpinner(kHostBannerSpinner, lobby::kViolet.color()));
    // The stretch factor of 1 hands the spare width to the label, so the spinner keeps its place
    // at the left.
    row->addWidget(configLabel(QString::fromUtf8(kText), kHostBannerText, ui::color::AccentLight, ui::FontWeight::SemiBold), 1);
}

void WaitingForHostBanner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(ui::withAlpha(lobby::kViolet.color(), kHostBannerFill));
    p.setPen(QPen(ui::withAlpha(lobby::kViolet.color(), kHostBannerBorder), ui::space::Hairline));
    // Without the half-pixel inset the outline would be centred on the widget's edge and its outer
    // half clipped.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Card, ui::radius::Card);
}

} // namespace kelvra

#include "moc_waiting_for_host_banner.cpp"
