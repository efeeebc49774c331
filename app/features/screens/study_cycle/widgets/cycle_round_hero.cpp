/*
 * Builds the round's card: a title row with a link, then a panel holding the wheel beside one lane
 * per subject. rebuild() takes everything it needs out of the home data into members, so that
 * resizeEvent() can feed the wheel again for a new width without the data. The wheel gets
 * buildCenter() as a callback and asks it for the centre, either for a focused block or for the
 * round as a whole. That callback reads m_summary and m_builtWidth, so both have to be up to date
 * before the wheel receives its input. Lanes are replaced only when their slices, their grouping
 * or the width class change.
 */
#include "features/screens/study_cycle/widgets/cycle_round_hero.h"

#include "core/theme/app_theme.h"
#include "core/models/parse_hex_color.h"
#include "features/screens/study_cycle/widgets/cycle_round_number.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_glyphs.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "features/screens/study_cycle/widgets/home/cycle_panel.h"
#include "features/screens/study_cycle/widgets/home/cycle_section_title.h"
#include "features/screens/study_cycle/widgets/home/cycle_wheel.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/pressable.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tooltip.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {

// The wheel takes this share of the card's width, held within the limits of its width class. The
// wide limits bite below 425 and above 625, the narrow ones below 300 and above 375.
constexpr double kWheelShare = 0.4;
constexpr double kWideWheelMin = 170;
constexpr double kWideWheelMax = 250;
constexpr double kWheelMin = 120;
constexpr double kWheelMax = 150;
// The done count's size follows the wheel: a wheel of 200 gives 34, while one of 150 would give
// 25.5 and is lifted to 30.
constexpr double kNumberShare = 0.17;
constexpr double kNumberMin = 30;
constexpr double kNumberMax = 46;
// The trophy and the "/total" part are sized from that number, not from the wheel: with a number
// of 34 they come to 30.6 and 17.68.
constexpr double kHeroIconShare = 0.9;
constexpr double kSlashShare = 0.52;
// Above this wheel size the focused block's title gets a larger font and a third line.
constexpr double kTallWheel = 230;
constexpr qreal kLaneTint = 0.2;
constexpr int kLaneGap = 11;

// A text button of the title row ("Como se divide").
class HeroLinkButton : public ui::Pressable {
public:
    HeroLinkButton(const Responsive &r, QString label, std::function<void()> onTap)
        : m_label(std::move(label)), m_font(cyclehome::font(r, 12, ui::FontWeight::SemiBold))
    {
        ui::setAccessibleRole(this, QAccessible::Button);
        onPressed = std::move(onTap);
        // Without a callback the button is disabled, so it can't be pressed to no effect.
        setEnabled(bool(onPressed));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(m_label);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF fm(m_font);
        // The text's width and height are rounded up before the padding is added, so fractional
        // font metrics never clip the label. The padding is the total for both sides, as the text
        // is drawn centred.
        return QSize(int(std::ceil(fm.horizontalAdvance(m_label))) + ui::space::Px8, int(std::ceil(fm.height())) + ui::space::Px4);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(m_font);
        p.setPen(isHovered() ? QColor(cyclehome::White) : QColor(cyclehome::Lilac));
        p.drawText(rect(), Qt::AlignCenter, m_label);
    }

private:
    QString m_label;
    QFont m_font;
};

// One subject's lane: name and count over a rounded bar.
class HeroLane : public QWidget {
public:
    // The lane copies its slice and works out its fixed height here; it has no setter, so new
    // figures mean a new lane. The compact form only shrinks the fonts and the bar.
    HeroLane(const Responsive &r, const CycleSubjectSlice &slice, bool compact, bool multiGroup)
        : m_slice(slice), m_nameFont(cyclehome::font(r, compact ? 11.5 : 12.5, ui::FontWeight::Medium)),
          m_countFont(cyclehome::font(r, compact ? 11 : 12, ui::FontWeight::SemiBold)), m_bar(compact ? 4 : 5),
          m_gap(ui::space::Px5)
    {
        ui::setAccessibleRole(this, QAccessible::StaticText);
        // The group is named only when the round spans several groups; with one group it would
        // repeat on every lane.
        const QString tip = multiGroup ? QString(slice.subjectName + QStringLiteral(" · ") + slice.groupLabel) : slice.subjectName;
        ui::Tooltip::attach(this, tip);
        setAccessibleName(slice.subjectName + QLatin1Char(' ') + countText());
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The height is exactly what paintEvent() uses: the name's line, the gap and the bar,
        // rounded up so the bar's lower edge is not cut.
        setFixedHeight(int(std::ceil(QFontMetricsF(m_nameFont).height() + m_gap + m_bar)));
    }

    [[nodiscard]] QString countText() const { return QString::number(m_slice.done) + QLatin1Char('/') + QString::number(m_slice.total); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QFontMetricsF nameMetrics(m_nameFont);
        const QFontMetricsF countMetrics(m_countFont);
        const qreal lineH = nameMetrics.height();
        const QString count = countText();
        const qreal countW = countMetrics.horizontalAdvance(count);
        // A subject with no blocks is never full, so "0/0" stays grey instead of turning green.
        const bool full = m_slice.total > 0 && m_slice.done == m_slice.total;
        p.setFont(m_countFont);
        p.setPen(full ? QColor(cyclehome::Green) : QColor(cyclehome::GreyDim));
        p.drawText(QRectF(width() - countW, 0, countW, lineH), Qt::AlignRight | Qt::AlignVCenter, count);
        p.setFont(m_nameFont);
        p.setPen(QColor(cyclehome::White));
        // The count is measured first and keeps its full width; the name gets what is left and is
        // elided. On a very narrow lane the room stops at 0 instead of going negative.
        const qreal nameRoom = std::max<qreal>(0, width() - countW - ui::space::Px8);
        p.drawText(QRectF(0, 0, nameRoom, lineH), Qt::AlignLeft | Qt::AlignVCenter,
                   nameMetrics.elidedText(m_slice.subjectName, Qt::ElideRight, nameRoom));
        const QColor color = m_slice.color.color();
        const QRectF bar(0, lineH + m_gap, width(), m_bar);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::blend(cyclehome::BarTrack, color, kLaneTint));
        p.drawRoundedRect(bar, m_bar / 2, m_bar / 2);
        // A total of 0 gives an empty bar instead of a division by zero, and more done than total
        // stops at a full bar.
        const double value = m_slice.total > 0 ? std::clamp(double(m_slice.done) / m_slice.total, 0.0, 1.0) : 0.0;
        if (value > 0) {
            p.setBrush(color);
            // The fill is never narrower than the bar is high, so its rounded ends stay whole: 1
            // of 100 on a 200-wide lane would be 2 wide and is drawn 5 wide, or 4 in the compact
            // form.
            p.drawRoundedRect(QRectF(bar.left(), bar.top(), std::max<qreal>(m_bar, bar.width() * value), m_bar), m_bar / 2, m_bar / 2);
        }
    }

private:
    CycleSubjectSlice m_slice;
    QFont m_nameFont;
    QFont m_countFont;
    qreal m_bar;
    qreal m_gap;
};

QWidget *heroCentred(QWidget *w)
{
    // Only text views have an alignment to set; any other widget passes through unchanged.
    // Returning the argument lets the call wrap a widget right inside addWidget().
    if (auto *text = dynamic_cast<ui::TextBlockView *>(w))
        text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return w;
}

} // namespace

QString CycleRoundHero::intentWord(BlockIntent intent)
{
    // There is no default case, so a compiler that checks enum switches can point out an intent
    // added later. A value outside the enum falls through to "Teoria".
    switch (intent) {
    case BlockIntent::teoria: return QStringLiteral("Teoria");
    case BlockIntent::questoes: return QStringLiteral("Questões");
    case BlockIntent::revisao: return QStringLiteral("Revisão");
    case BlockIntent::correcao: return QStringLiteral("Correção");
    case BlockIntent::resumo: return QStringLiteral("Resumo");
    case BlockIntent::simulado: return QStringLiteral("Simulado");
    }
    return QStringLiteral("Teoria");
}

double CycleRoundHero::wheelSizeFor(int width)
{
    // The width class picks the limits, so the size can jump where the class changes. A wide card
    // of 500 gets a wheel of 200, a narrow one of 350 gets 140.
    return wideAt(width) ? std::clamp(kWheelShare * width, kWideWheelMin, kWideWheelMax)
                         : std::clamp(kWheelShare * width, kWheelMin, kWheelMax);
}

CycleRoundHero::CycleRoundHero(const Responsive &r, const CycleHomeData &data, std::function<void()> onOpenDistribution,
                               QWidget *parent)
    : QWidget(parent), m_r(r), m_onOpenDistribution(std::move(onOpenDistribution))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The button's lambda reads m_onOpenDistribution at the moment of the tap, so setData() can
    // swap the callback without rebuilding the title row.
    auto *link = new HeroLinkButton(m_r, QStringLiteral("Como se divide"), [this] {
        if (m_onOpenDistribution)
            m_onOpenDistribution();
    });
    m_title = new CycleSectionTitle(m_r, cyclehome::glyph::Target, QStringLiteral("SUA RODADA"), std::nullopt, link);
    column->addWidget(m_title);
    auto *body = new QWidget;
    m_row = new QHBoxLayout(body);
    m_row->setContentsMargins(0, 0, 0, 0);
    // The lanes' column is not put into the row yet; the first rebuild() adds the wheel and then
    // the lanes, which fixes their order from left to right.
    m_lanes = new QWidget;
    m_laneLayout = new QVBoxLayout(m_lanes);
    m_laneLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new CyclePanel(body));
    // This comes last because rebuild() fills m_row and m_laneLayout, which have to exist by then.
    rebuild(data);
}

void CycleRoundHero::setData(const CycleHomeData &data, std::function<void()> onOpenDistribution)
{
    m_onOpenDistribution = std::move(onOpenDistribution);
    rebuild(data);
}

void CycleRoundHero::rebuild(const CycleHomeData &data)
{
    // Set before the wheel gets its input, since buildCenter() takes the round's number and counts
    // from here.
    m_summary = Summary{cycleRoundNumber(data), data.doneCount(), data.totalCount(), data.roundComplete()};
    QList<CycleSubjectSlice> slices = data.slices();
    const bool multiGroup = data.multiGroup();
    // Compared before m_slices is overwritten below, or the new slices would be compared with
    // themselves. The grouping counts too, because it changes the lanes' tooltips even when the
    // slices are equal.
    const bool lanesSame = m_builtLanes && slices == m_slices && multiGroup == m_multiGroup;
    m_slices = std::move(slices);
    m_multiGroup = multiGroup;
    m_blocks = data.wheelBlocks();
    m_colors = data.subjectColors();
    const std::optional<CycleNow> now = data.now();
    // Only the current block's id is kept, so no reference into the data has to outlive this call;
    // without a current block the wheel gets none.
    m_nowId = now ? std::optional(now->block.id) : std::nullopt;
    const int w = width() > 0 ? width() : int(m_r.width());
    m_wide = wideAt(w);
    // Remembered so that resizeEvent() can skip a resize to this same width, and so that
    // buildCenter() sizes its texts for the wheel built here.
    m_builtWidth = w;
    CycleWheelInput input{m_blocks, m_colors, wheelSizeFor(w), m_nowId, [this](const StudyBlock *b) { return buildCenter(b); }, 0};
    // The wheel is created once and afterwards only given new input, so it keeps its place in the
    // row.
    if (!m_wheel) {
        m_wheel = new CycleWheel(std::move(input));
        m_row->addWidget(m_wheel, 0, Qt::AlignVCenter);
        m_row->addWidget(m_lanes, 1, Qt::AlignVCenter);
    } else {
        m_wheel->setInput(std::move(input));
    }
    m_row->setSpacing(m_wide ? ui::space::Px24 : ui::space::Px14);
    // The lanes stay while their slices and width class stay.
    if (!lanesSame || m_lanesWide != m_wide)
        rebuildLanes();
}

void CycleRoundHero::rebuildLanes()
{
    // Filled while their column is hidden and shown once: each lane shown into a shown
    // column would lay the whole home out again.
    const bool shown = !m_lanes->isHidden();
    m_lanes->hide();
    // takeAt() hands over the layout item but does not delete the widget in it, so both are
    // deleted here; otherwise the old lanes would remain as children of the column.
    while (QLayoutItem *item = m_laneLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const bool compact = !m_wide;
    m_laneLayout->setSpacing(compact ? ui::space::Px8 : kLaneGap);
    for (const CycleSubjectSlice &slice : m_slices) {
        auto *lane = new HeroLane(m_r, slice, compact, m_multiGroup);
        m_laneLayout->addWidget(lane);
        lane->show();
    }
    m_builtLanes = true;
    // Records the width class these lanes were built for; rebuild() compares it with the current
    // one to decide whether they can stay.
    m_lanesWide = m_wide;
    if (shown)
        m_lanes->show();
}

void CycleRoundHero::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The wheel, the texts and the lanes depend on the width alone, so a change of height needs no
    // work.
    if (width() == m_builtWidth)
        return;
    const bool wide = wideAt(width());
    // Stored before setInput(), because buildCenter() derives its sizes from it when the wheel
    // asks for a centre.
    m_builtWidth = width();
    CycleWheelInput input{m_blocks, m_colors, wheelSizeFor(width()), m_nowId, [this](const StudyBlock *b) { return buildCenter(b); }, 0};
    m_wheel->setInput(std::move(input));
    // The lanes stretch by themselves within a width class; only crossing it changes their fonts,
    // bar height and spacing. m_wide is set first because rebuildLanes() reads it.
    if (wide != m_wide) {
        m_wide = wide;
        m_row->setSpacing(m_wide ? ui::space::Px24 : ui::space::Px14);
        rebuildLanes();
    }
    // This runs inside the parent layout's pass, which drops the invalidations made during
    // it: the new height (a larger wheel, other lanes) is announced once the pass is over,
    // or the column keeps the old one and squeezes the cards below.
    QMetaObject::invokeMethod(this, &QWidget::updateGeometry, Qt::QueuedConnection);
}

QWidget *CycleRoundHero::buildCenter(const StudyBlock *focused) const
{
    // Recomputed from the width of the last build, so the texts match the size that was passed to
    // the wheel. The box is returned without a parent, so the caller has to take ownership of it.
    const double wheel = wheelSizeFor(m_builtWidth > 0 ? m_builtWidth : int(m_r.width()));
    const double number = std::clamp(kNumberShare * wheel, kNumberMin, kNumberMax);
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Px2);
    // This stretch and the one at the end share the free height, which keeps the content centred
    // vertically whatever the number of lines.
    column->addStretch(1);
    if (focused) {
        const StudyBlock &b = *focused;
        const QColor groupColor = AppTheme::readableOnDark(parseHexColor(b.groupColor).color());
        // The display order counts from 0, so the first block reads "BLOCO 1".
        column->addWidget(heroCentred(cycleText(m_r, QStringLiteral("BLOCO ") + QString::number(b.displayOrder + 1), 10,
                                            ui::FontWeight::ExtraBold, groupColor, 1, 1)));
        // A block with an implicit topic shows its subject as the title, and the smaller subject
        // line below is then left out so the name does not appear twice.
        column->addWidget(heroCentred(cycleText(m_r, b.topicImplicit ? b.subjectName : b.topicName, wheel > kTallWheel ? 15 : 13,
                                            ui::FontWeight::Bold, cyclehome::White, wheel > kTallWheel ? 3 : 2)));
        if (!b.topicImplicit)
            column->addWidget(heroCentred(cycleText(m_r, b.subjectName, 11, ui::FontWeight::Regular, cyclehome::Grey, 1)));
        QString status;
        // A finished block says whether the timer was used. A pending one with time on it shows
        // progress, such as "20 de 50 min"; everything else shows the plan, such as "50 min ·
        // Teoria".
        if (b.status == BlockStatus::done)
            status = b.doneWithTimer() ? QStringLiteral("Feito com cronômetro") : QStringLiteral("Feito");
        else if (b.status == BlockStatus::pending && b.actualSeconds > 0)
            status = QString::number(b.actualMinutes()) + QStringLiteral(" de ") + QString::number(b.plannedMinutes())
                   + QStringLiteral(" min");
        else
            status = QString::number(b.plannedMinutes()) + QStringLiteral(" min · ") + intentWord(b.intent);
        column->addWidget(heroCentred(cycleText(m_r, status, 11, ui::FontWeight::SemiBold,
                                            b.status == BlockStatus::done ? cyclehome::Green : cyclehome::GreyDim, 1)));
    } else if (m_summary.complete) {
        const qreal icon = kHeroIconShare * number;
        auto *glyph = new ui::IconGlyphView(ui::IconGlyph{cyclehome::glyph::Trophy, icon, cyclehome::Gold});
        // The glyph's box is rounded up to whole pixels: a size of 30.6 gets a box of 31, so its
        // edge is not cut.
        glyph->setFixedSize(int(std::ceil(icon)), int(std::ceil(icon)));
        column->addWidget(glyph, 0, Qt::AlignHCenter);
        column->addWidget(heroCentred(cycleText(m_r, QStringLiteral("Rodada fechada"), 13, ui::FontWeight::Bold, cyclehome::Gold, 2)));
    } else {
        // A missing round number, or one below 1, leaves the caption as plain "RODADA"; the
        // emptiness test comes first so the value is read only when there is one.
        const QString caption = !m_summary.round || *m_summary.round < 1 ? QStringLiteral("RODADA")
                                                                         : QString(QStringLiteral("RODADA ") + QString::number(*m_summary.round));
        column->addWidget(heroCentred(cycleText(m_r, caption, 10, ui::FontWeight::Bold, cyclehome::GreyDim, 1, 1.2)));
        auto *counts = new QWidget;
        auto *line = new QHBoxLayout(counts);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        line->addStretch(1);
        // Both figures are aligned to the bottom, so the smaller "/total" sits low beside the
        // large count instead of floating at mid-height.
        line->addWidget(cycleText(m_r, QString::number(m_summary.done), number, ui::FontWeight::ExtraBold, cyclehome::White, 1),
                        0, Qt::AlignBottom);
        line->addWidget(cycleText(m_r, QStringLiteral("/") + QString::number(m_summary.total), kSlashShare * number,
                                  ui::FontWeight::Bold, cyclehome::GreyDim, 1),
                        0, Qt::AlignBottom);
        line->addStretch(1);
        column->addWidget(counts);
        // The wording follows the total, not the done count: "1/1" reads "bloco feito", while
        // "1/8" reads "blocos feitos".
        column->addWidget(heroCentred(cycleText(m_r, m_summary.total == 1 ? QStringLiteral("bloco feito") : QStringLiteral("blocos feitos"),
                                            11, ui::FontWeight::Regular, cyclehome::GreyDim, 1)));
    }
    column->addStretch(1);
    return box;
}

} // namespace kelvra

#include "moc_cycle_round_hero.cpp"
