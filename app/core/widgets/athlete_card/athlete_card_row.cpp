/*
 * Builds one line of the card from a fixed icon and label plus a value widget that is thrown away
 * and rebuilt when what it reads changes. Each value setter first compares its kind and text with
 * m_kind and m_reads and returns if both match; otherwise it calls replaceValue, which records the
 * new pair and hands back an empty widget for the setter to fill. The lit state runs apart from
 * this: setLit starts an animation, and paintEvent draws its current value behind the child
 * widgets.
 */
#include "core/widgets/athlete_card/athlete_card_row.h"

#include "core/widgets/athlete_card/athlete_card_look.h"
#include "core/widgets/athlete_card/cross_fade.h"
#include "platform/ui/flow_layout.h"
#include "core/widgets/intensity_bars.h"
#include "platform/ui/icon_glyph_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kRowPadX = 10;
constexpr int kRowPadY = 9;
constexpr int kRowGapAbove = 6;
constexpr qreal kRowCorner = 12;
constexpr qreal kRowIcon = 15;
constexpr int kRowIconGap = 10;
constexpr int kRowLabelWidth = 92;
constexpr double kRowLitFill = 0.16;
constexpr double kRowLitBorder = 0.50;
constexpr auto kRowLight = ui::duration::Ms250;
constexpr std::chrono::milliseconds kRowValueFade{220};
constexpr int kRowChipGap = 5;
constexpr double kRowChipFill = 0.14;
constexpr double kRowChipBorder = 0.45;
constexpr qreal kRowTierIcon = 15;
constexpr qreal kRowIntensitySize = 14;
constexpr int kRowIntensityGap = 8;
constexpr int kRowOverflowDrop = 2;
constexpr ui::TextStyle kRowLabelStyle{12, ui::FontWeight::Medium};
constexpr ui::TextStyle kRowValueStyle{13, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kRowTierStyle{13, ui::FontWeight::Bold};
constexpr ui::TextStyle kRowChipStyle{11, ui::FontWeight::Bold};
constexpr ui::Rgba kRowTierBronze{0xFFCD7F32};
constexpr ui::Rgba kRowTierSilver{0xFFC0C0C0};

// The label starts without a parent; adding it to a layout that is installed on a widget gives it
// one, and with it an owner.
QLabel *rowLabel(const QString &text, const ui::TextStyle &style, const QColor &color)
{
    auto *label = new QLabel(text);
    label->setFont(ui::font(style));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}
} // namespace

AthleteCardRow::AthleteCardRow(char32_t icon, const QString &label, QWidget *parent)
    : QWidget(parent), m_icon(new ui::IconGlyphView(ui::IconGlyph{icon, kRowIcon, athlete_card_look::Muted})),
      m_row(new QHBoxLayout)
{
    auto *outer = new QVBoxLayout(this);
    // The gap to the row above is part of this widget, so paintEvent has to leave the same strip
    // at the top unpainted.
    outer->setContentsMargins(0, kRowGapAbove, 0, 0);
    auto *box = new QWidget;
    outer->addWidget(box);
    box->setLayout(m_row);
    m_row->setContentsMargins(kRowPadX, kRowPadY, kRowPadX, kRowPadY);
    m_row->setSpacing(0);
    m_icon->setFixedSize(int(kRowIcon), int(kRowIcon));
    m_row->addWidget(m_icon, 0, Qt::AlignTop);
    m_row->addSpacing(kRowIconGap);
    QLabel *name = rowLabel(label, kRowLabelStyle, athlete_card_look::Muted);
    // A fixed width lines the values up across rows whatever the label's length: 10 padding + 15
    // icon + 10 gap + 92 label puts the value at x = 127.
    name->setFixedWidth(kRowLabelWidth);
    m_row->addWidget(name, 0, Qt::AlignTop);
    // Gives the row a value widget from the start. m_kind is still None here, so the empty text
    // does not trigger setPending's early return, and no fade is tried on the null m_value.
    setPending(QString());
}

// Swaps the value widget and returns the new one, which has no layout yet and lives until the next
// call. The fade-out has to be requested while the old widget still exists, so it comes before the
// delete. Pending to Text fades, Text to Chips does not, and the first call never does because
// m_kind is None.
QWidget *AthleteCardRow::replaceValue(Kind kind, const QString &reads)
{
    // The value cross-fades when the kind of view changes (placeholder to value and
    // back); a value that only changes its text is replaced as it is.
    const bool fade = m_kind != Kind::None && (m_kind == Kind::Pending) != (kind == Kind::Pending)
                      && CrossFade::fadeOutOver(m_value, kRowValueFade) != nullptr;
    m_kind = kind;
    m_reads = reads;
    // Deleting the widget also takes it out of m_row, so the new one, appended at the end, lands
    // in the same place after the label.
    delete m_value;
    m_value = new QWidget;
    m_row->addWidget(m_value, 1);
    if (fade)
        CrossFade::fadeIn(m_value, kRowValueFade);
    return m_value;
}

void AthleteCardRow::setPending(const QString &text)
{
    if (m_kind == Kind::Pending && m_reads == text)
        return;
    QWidget *box = replaceValue(Kind::Pending, text);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    QLabel *label = rowLabel(text, ui::TextStyle{13, ui::FontWeight::Regular}, athlete_card_look::Muted);
    QFont f = label->font();
    f.setItalic(true);
    label->setFont(f);
    label->setWordWrap(true);
    column->addWidget(label);
}

void AthleteCardRow::setText(const QString &text)
{
    if (m_kind == Kind::Text && m_reads == text)
        return;
    QWidget *box = replaceValue(Kind::Text, text);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    QLabel *label = rowLabel(text, kRowValueStyle, ui::color::TextPrimary);
    label->setWordWrap(true);
    // At most two lines.
    label->setMaximumHeight(2 * label->fontMetrics().lineSpacing());
    column->addWidget(label);
}

// Shows at most kMaxChips chips and counts the rest: seven chips give five labels and "+2", five
// give no counter. An empty list leaves an empty value of kind Chips, not a placeholder.
void AthleteCardRow::setChips(const QList<AthleteCardChip> &chips)
{
    QStringList labels;
    for (int i = 0; i < chips.size() && i < kMaxChips; ++i)
        labels << chips[i].label;
    const int over = int(chips.size()) - kMaxChips;
    if (over > 0)
        labels << QStringLiteral("+%1").arg(over);
    const QString reads = labels.join(QLatin1Char(' '));
    if (m_kind == Kind::Chips && m_reads == reads)
        return;
    QWidget *box = replaceValue(Kind::Chips, reads);
    auto *flow = new ui::FlowLayout(kRowChipGap, box);
    for (int i = 0; i < chips.size() && i < kMaxChips; ++i) {
        const AthleteCardChip &chip = chips[i];
        QLabel *label = rowLabel(chip.label, kRowChipStyle, chip.color);
        // The colours are written with their alpha (#AARRGGBB); the default form of QColor::name()
        // would drop it and make the fill and border opaque.
        label->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid %2; border-radius: 6px; padding: 2px 7px; }")
                                 .arg(ui::withAlpha(chip.color, kRowChipFill).name(QColor::HexArgb),
                                      ui::withAlpha(chip.color, kRowChipBorder).name(QColor::HexArgb)));
        flow->addWidget(label);
    }
    if (over > 0) {
        QLabel *more = rowLabel(QStringLiteral("+%1").arg(over), kRowChipStyle, athlete_card_look::Body);
        more->setContentsMargins(0, kRowOverflowDrop, 0, 0);
        flow->addWidget(more);
    }
}

// Keys are matched exactly; any other key, an empty one included, gets the light purple.
QColor AthleteCardRow::tierColorOf(const QString &key)
{
    if (key == QLatin1String("self"))
        return kRowTierBronze;
    if (key == QLatin1String("base"))
        return kRowTierSilver;
    if (key == QLatin1String("advanced"))
        return athlete_card_look::Gold;
    return athlete_card_look::PurpleLight;
}

void AthleteCardRow::setTier(const OnboardingOption &option)
{
    if (m_kind == Kind::Tier && m_reads == option.shortLabel)
        return;
    // Stays set when another kind of value replaces the tier, so tierColor() tells the last tier
    // shown, not necessarily the current value.
    m_tierColor = tierColorOf(option.key);
    QWidget *box = replaceValue(Kind::Tier, option.shortLabel);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::Px6);
    auto *icon = new ui::IconGlyphView(ui::IconGlyph{option.icon, kRowTierIcon, m_tierColor});
    icon->setFixedSize(int(kRowTierIcon), int(kRowTierIcon));
    row->addWidget(icon);
    row->addWidget(rowLabel(option.shortLabel, kRowTierStyle, m_tierColor));
    // Takes up the spare width so that the icon and its text stay together at the left.
    row->addStretch(1);
}

void AthleteCardRow::setIntensity(const OnboardingOption &option)
{
    if (m_kind == Kind::Intensity && m_reads == option.shortLabel)
        return;
    QWidget *box = replaceValue(Kind::Intensity, option.shortLabel);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kRowIntensityGap);
    row->addWidget(new IntensityBars(OnboardingOptions::intensityOf(option.key), kRowIntensitySize));
    row->addWidget(rowLabel(option.shortLabel, kRowValueStyle, ui::color::TextPrimary));
    row->addStretch(1);
}

// m_lit and the icon's colour change at once, while the tint follows through m_light, which
// repaints the row as it moves. isLit() therefore already tells the new state during the fade.
void AthleteCardRow::setLit(bool lit)
{
    if (lit == m_lit)
        return;
    m_lit = lit;
    m_icon->setColor(lit ? QColor(athlete_card_look::PurpleLight) : QColor(athlete_card_look::Muted));
    m_light.animateTo([this] { update(); }, lit ? 1 : 0, kRowLight);
}

void AthleteCardRow::paintEvent(QPaintEvent *)
{
    const double t = m_light.value();
    if (t <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Matches the inner box below the top gap. The half pixels centre the 1 px border on whole
    // pixels so it stays sharp: in a row 40 high, the outline runs from y = 6.5 to 39.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, kRowGapAbove + 0.5, -0.5, -0.5);
    p.setPen(QPen(ui::withAlpha(athlete_card_look::Purple, kRowLitBorder * t), 1));
    p.setBrush(ui::withAlpha(athlete_card_look::Purple, kRowLitFill * t));
    p.drawRoundedRect(box, kRowCorner, kRowCorner);
}

} // namespace kelvra

#include "moc_athlete_card_row.cpp"
