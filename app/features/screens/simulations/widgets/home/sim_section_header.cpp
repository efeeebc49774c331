/*
 * Lays out a section's heading as one row: the icon, a column with title, count and subtitle, then
 * the trailing widget and the action link. The optional parts are built only when the spec carries
 * them, and the column takes the spare width, which pushes whatever follows it to the right end.
 * The count pill is a private widget that measures its text once and keeps that size.
 */
#include "features/screens/simulations/widgets/home/sim_section_header.h"

#include "features/screens/simulations/widgets/home/sim_home_palette.h"
#include "features/screens/simulations/widgets/home/sim_kit_font.h"
#include "features/screens/simulations/widgets/home/sim_line_text.h"
#include "features/screens/simulations/widgets/home/sim_link_button.h"
#include "platform/ui/icon_glyph_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {

constexpr qreal kSimHeaderTitle = 16;
constexpr qreal kSimHeaderSubtitle = 12;
constexpr qreal kSimHeaderIcon = 20;
constexpr qreal kSimCountText = 11;

// The pill beside the title: the count in tertiary text on the count pill colour.
class SimCountPill : public QWidget {
public:
    // The count cannot change after construction, because the fixed size is measured from its text
    // here.
    SimCountPill(const Responsive &r, int count, QWidget *parent) : QWidget(parent), m_text(QString::number(count))
    {
        // The font must be set before the metrics below are taken, or the pill would be sized for
        // another font.
        setFont(simKitFont(r, kSimCountText, ui::FontWeight::Bold));
        m_padH = r.space(ui::space::Px8);
        m_padV = r.space(ui::space::Px2);
        setAccessibleName(m_text);
        const QFontMetricsF fm(font());
        // Rounding up keeps the text from being cut: 7.2 px of text with 8 px on either side needs
        // 23.2 px and gets 24.
        setFixedSize(int(std::ceil(fm.horizontalAdvance(m_text) + 2 * m_padH)), int(std::ceil(fm.height() + 2 * m_padV)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(simhome::CountPill.color());
        // Half the height as the radius turns the ends into half circles.
        const qreal radius = height() / 2.0;
        p.drawRoundedRect(QRectF(rect()), radius, radius);
        p.setFont(font());
        p.setPen(simhome::TextTertiary.color());
        p.drawText(QRectF(rect()), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    qreal m_padH = 0;
    qreal m_padV = 0;
};

} // namespace

// The spec is taken by value, so its callback can be moved into the link without touching the
// caller's copy.
SimSectionHeader::SimSectionHeader(const Responsive &r, SimSectionHeaderSpec spec, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(std::lround(r.space(ui::space::Gap))));
    auto *icon = new ui::IconGlyphView(ui::IconGlyph::of(spec.icon, r.icon(kSimHeaderIcon), spec.color), this);
    row->addWidget(icon, 0, Qt::AlignVCenter);

    auto *column = new QVBoxLayout;
    column->setSpacing(int(std::lround(r.space(ui::space::GapText))));
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(int(std::lround(r.space(ui::space::GapSmall))));
    m_title = new SimLineText(spec.title, simKitFont(r, kSimHeaderTitle, ui::FontWeight::Bold), ui::color::TextPrimary, this);
    titleRow->addWidget(m_title, 0);
    // A missing count and a count of zero or less both leave the title without a pill.
    if (spec.count && *spec.count > 0) {
        m_count = new SimCountPill(r, *spec.count, this);
        titleRow->addWidget(m_count, 0, Qt::AlignVCenter);
    }
    // The stretch takes up the rest of the title row, keeping the pill right beside the title.
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    if (spec.subtitle) {
        m_subtitle = new SimLineText(*spec.subtitle, simKitFont(r, kSimHeaderSubtitle, ui::FontWeight::Regular), simhome::TextSecondary, this);
        column->addWidget(m_subtitle);
    }
    row->addLayout(column, 1);

    if (spec.trailing) {
        // The header becomes the parent of the caller's widget and so deletes it along with
        // itself.
        spec.trailing->setParent(this);
        row->addWidget(spec.trailing, 0, Qt::AlignVCenter);
    }
    // The link needs both a label and a callback; with only one of them it is left out. It comes
    // after the trailing widget when both are present.
    if (spec.actionLabel && spec.onAction) {
        m_link = new SimLinkButton(r, *spec.actionLabel, std::move(spec.onAction), simhome::LinkPurple, this);
        row->addWidget(m_link, 0, Qt::AlignVCenter);
    }
    setAccessibleName(spec.title);
}

} // namespace kelvra

#include "moc_sim_section_header.cpp"
