/*
 * Shows a medal key as a coloured icon with a Portuguese tooltip. The constructor fixes the size
 * and texts, and paintEvent() looks up the colour from the stored key.
 */
#include "features/screens/simulations/widgets/shared/sim_medal_badge.h"

#include "platform/ui/icon_glyph.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr char32_t kGlyphMedal = 0xE36F;
}

SimMedalBadge::SimMedalBadge(std::optional<QString> medal, int iconSize, QWidget *parent) : QWidget(parent), m_medal(std::move(medal))
{
    // Only an absent medal collapses the badge. An empty string still counts as a medal and is
    // drawn in grey.
    if (!m_medal) {
        setFixedSize(0, 0);
        return;
    }
    setFixedSize(iconSize, iconSize);
    // Qt's tooltip closes on a click on it.
    setToolTip(tooltipFor(*m_medal));
    // The icon is the only thing painted, so assistive tools need the name in words.
    setAccessibleName(tooltipFor(*m_medal));
}

// Keys are compared exactly, case included: "Gold" gives grey.
QColor SimMedalBadge::colorFor(const QString &medal)
{
    if (medal == QLatin1String("gold"))
        return QColor(0xFFECC855);
    if (medal == QLatin1String("silver"))
        return QColor(0xFFC0C0C0);
    if (medal == QLatin1String("bronze"))
        return QColor(0xFFCD7F32);
    return QColor(0xFF808080);
}

QString SimMedalBadge::tooltipFor(const QString &medal)
{
    QString label;
    if (medal == QLatin1String("gold"))
        label = QStringLiteral("Ouro");
    else if (medal == QLatin1String("silver"))
        label = QStringLiteral("Prata");
    else if (medal == QLatin1String("bronze"))
        label = QStringLiteral("Bronze");
    return QStringLiteral("Medalha de ") + label.toLower();
}

void SimMedalBadge::paintEvent(QPaintEvent *)
{
    // The optional must not be dereferenced when empty, and a widget of zero size can still be
    // asked to paint.
    if (!m_medal)
        return;
    QPainter p(this);
    ui::IconGlyph{kGlyphMedal, qreal(width()), colorFor(*m_medal)}.paint(p, QRectF(rect()));
}

} // namespace kelvra

#include "moc_sim_medal_badge.cpp"
