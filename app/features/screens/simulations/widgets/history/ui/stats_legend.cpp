/*
 * Provides the small static pieces that accompany the charts. Each one reads the responsive scale
 * while it is constructed and fixes its sizes then, so a later change of scale doesn't reach an
 * existing widget. The legend entry delegates its dot to a private mark widget, while the empty
 * state paints its own dashed frame behind its child widgets.
 */
#include "features/screens/simulations/widgets/history/ui/stats_legend.h"

#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kLegendDot = 9;
constexpr double kLegendEmptyFill = 0.025;

// Needs no Q_OBJECT, since it declares no signals, slots or properties and only overrides a
// virtual method.
class StatsLegendMark : public QWidget {
public:
    StatsLegendMark(QColor color, bool hollow, int side) : m_color(std::move(color)), m_hollow(hollow) { setFixedSize(side, side); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The 1.6 px pen is centred on the ellipse's edge and reaches 0.8 px outwards; the inset
        // of 1 px keeps the ring from being cut off at the widget's border.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        // Exactly one of pen and brush is active: a hollow mark is an outline without fill, a
        // solid one a fill without outline.
        p.setPen(m_hollow ? QPen(m_color, 1.6) : Qt::NoPen);
        p.setBrush(m_hollow ? QBrush(Qt::NoBrush) : QBrush(m_color));
        p.drawEllipse(box);
    }

private:
    QColor m_color;
    bool m_hollow;
};
} // namespace

StatsLegendDot::StatsLegendDot(QColor color, const QString &label, bool hollow, QWidget *parent) : QWidget(parent)
{
    const Responsive rs = stats::rs(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::Px6);
    row->addWidget(new StatsLegendMark(std::move(color), hollow, int(rs.space(kLegendDot))), 0, Qt::AlignVCenter);
    row->addWidget(new ui::TextBlockView(label, {rs.text(11), ui::FontWeight::Medium}, stats::TextTertiary, 1));
    // Maximum lets the entry shrink but not grow beyond its size hint, so the spare width of a row
    // isn't spread inside single entries.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(label);
}

StatsLegendRow::StatsLegendRow(const QList<QWidget *> &items, QWidget *parent) : QWidget(parent)
{
    auto *flow = new ui::FlowLayout(int(stats::rs(this).space(ui::space::GapLarge)), this);
    flow->setContentsMargins(0, 0, 0, 0);
    // Items are added in list order, which is also the order in which they flow and wrap.
    for (QWidget *item : items)
        flow->addWidget(item);
}

StatsInlineEmpty::StatsInlineEmpty(const QString &message, char32_t icon, QWidget *parent) : QWidget(parent), m_message(message)
{
    const Responsive rs = stats::rs(this);
    auto *col = new QVBoxLayout(this);
    const int pad = int(rs.space(ui::space::GapSection));
    col->setContentsMargins(pad, pad, pad, pad);
    col->setSpacing(ui::space::GapSmall);
    col->addWidget(new ui::IconGlyphView(ui::IconGlyph{icon, rs.icon(26), stats::TextSecondary}), 0, Qt::AlignHCenter);
    auto *text = new ui::TextBlockView(message, {rs.text(12.5), ui::FontWeight::Regular}, stats::TextSecondary);
    text->setAlignment(Qt::AlignHCenter);
    col->addWidget(text);
    setAccessibleName(message);
}

void StatsInlineEmpty::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(stats::BorderQuiet), ui::space::Hairline, Qt::DashLine));
    p.setBrush(ui::withAlpha(ui::color::TextPrimary, kLegendEmptyFill));
    // The half-pixel inset puts the centre of the thin outline on pixel centres and inside the
    // widget; on the bare rectangle, the outer half of the stroke would be clipped.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Card, ui::radius::Card);
}

StatsGap::StatsGap(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(int(stats::rs(this).space(kHeight)));
}

} // namespace kelvra

#include "moc_stats_legend.cpp"
