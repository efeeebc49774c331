/*
 * Builds the performance area of a profile from a breakdown: verdict cards for the owner, then one
 * card of accuracy bars per dimension, or an empty state when there is no data. The section
 * creates its whole widget tree in its constructor and has no setter, so new data needs a new
 * section. Most text and the bars are painted by hand, from the same fonts and constants that the
 * height calculations use, so a measurement and its painting must change together. Widths come
 * down through resize events, and heights go back up through heightForWidth from card to block to
 * section.
 */
#include "features/user/profile/widgets/analysis/performance_section.h"

#include "core/motion/app_motion.h"
#include "features/user/profile/widgets/profile_card.h"
#include "features/user/profile/widgets/profile_empty_state.h"
#include "features/user/profile/widgets/profile_tappable_card.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kPerfEmptyGlyph = 0xE068;
constexpr char32_t kPerfStrengthGlyph = 0xE191;
constexpr char32_t kPerfWeaknessGlyph = 0xE193;
constexpr char32_t kPerfPracticeArrow = 0xE049;
constexpr ui::Rgba kPerfStrengthColour = ui::color::Success;
constexpr ui::Rgba kPerfWeaknessColour = ui::color::Warning;
constexpr ui::Rgba kPerfSliceGood = ui::color::Success;
constexpr ui::Rgba kPerfSliceFair = ui::color::Gold;
constexpr ui::Rgba kPerfSliceWeak = ui::color::Warning;
constexpr ui::Rgba kPerfSliceBad = ui::color::Danger;
constexpr ui::Rgba kPerfSliceFew = ui::color::TextMuted;
// Inclusive lower bounds in percent, tested against the unrounded accuracy. Exactly 80 counts as
// good, 79.9 as fair, and anything below 40 as bad.
constexpr double kPerfGoodFrom = 80;
constexpr double kPerfFairFrom = 60;
constexpr double kPerfWeakFrom = 40;
constexpr double kPerfVerdictBorderOpacity = 0.25;
constexpr double kPerfBarFillStartOpacity = 0.65;
constexpr int kPerfSectionGap = ui::space::Gap;
constexpr int kPerfBarHeight = ui::space::Px6;
constexpr int kPerfBarGap = ui::space::Px6;
constexpr int kPerfNameGap = ui::space::GapSmall;
constexpr int kPerfCountGap = ui::space::Px6;
constexpr int kPerfBlockTitleGap = ui::space::GapLarge;
constexpr int kPerfBarsApart = ui::space::Gap;
constexpr qreal kPerfToneIcon = 15;
constexpr qreal kPerfArrowIcon = 14;
constexpr int kPerfToneIconGap = ui::space::Px6;
constexpr int kPerfVerdictNameGap = ui::space::GapSmall;
constexpr int kPerfVerdictStatGap = ui::space::GapTight;
constexpr int kPerfVerdictPracticeGap = ui::space::Gap;
constexpr int kPerfPracticeArrowGap = ui::space::GapTight;
constexpr int kPerfVerdictNameLines = 2;

const QString kPerfEmptyOwner = QStringLiteral("Responda algumas questões para ver onde você vai melhor.");
const QString kPerfEmptyVisitor = QStringLiteral("Ainda não há questões suficientes para uma análise.");

QFont sectionFont(qreal px, ui::FontWeight weight, qreal spacing = 0)
{
    QFont f(QString::fromLatin1(ui::FontFamily));
    f.setPixelSize(std::max(1, int(std::lround(px))));
    f.setWeight(QFont::Weight(int(weight)));
    if (spacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return f;
}

// At most maxLines lines of text wrapped at width, the last cut with an ellipsis.
QStringList wrappedLines(const QString &text, const QFont &font, qreal width, int maxLines)
{
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width must be set before textLength is read, because it decides where the line
        // breaks. It is kept at 1 or more for a widget that has no width yet.
        line.setLineWidth(std::max<qreal>(1, width));
        // The last allowed line takes all the remaining text, not just what fits, so that
        // elidedText sees the overflow and adds the ellipsis. With maxLines at 2, the first line
        // wraps normally and the second holds everything after it.
        if (lines.size() == maxLines - 1) {
            const QString rest = text.mid(line.textStart()).trimmed();
            lines << QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// Halves round away from zero, so 82.5 reads 83. Only the text is rounded: 79.6 reads 80% but
// keeps the colour of the band below 80.
QString roundedPercent(double accuracy)
{
    return QString::number(std::lround(accuracy));
}

// The verdict card's inside: tone row, slice name, accuracy line, and the practice row.
class VerdictCardBody : public QWidget {
public:
    VerdictCardBody(const PerformanceSlice &slice, VerdictTone tone, QString practice, QWidget *parent)
        : QWidget(parent), m_slice(slice), m_tone(tone), m_practice(std::move(practice))
    {
        // The body lies over its card, so mouse events have to pass through it to reach the card
        // that handles the tap.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    [[nodiscard]] QColor toneColour() const
    {
        return (m_tone == VerdictTone::strength ? kPerfStrengthColour : kPerfWeaknessColour).color();
    }
    [[nodiscard]] QString toneLabel() const
    {
        return m_tone == VerdictTone::strength ? QStringLiteral("Seu forte") : QStringLiteral("Atenção aqui");
    }
    [[nodiscard]] QString statLine() const
    {
        return roundedPercent(m_slice.accuracyPct) + QStringLiteral("% de acerto em ") +
               QString::number(m_slice.totalAttempts) + QStringLiteral(" questões");
    }

    static QFont toneFont() { return sectionFont(12, ui::FontWeight::Bold, 0.3); }
    static QFont nameFont() { return sectionFont(16, ui::FontWeight::SemiBold); }
    static QFont statFont() { return sectionFont(12, ui::FontWeight::Regular); }
    static QFont practiceFont() { return sectionFont(14, ui::FontWeight::SemiBold); }
    static constexpr qreal kPerfNameLine = 16 * 1.25;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // Adds up the rows in the order paintEvent draws them, and the two must stay in step or the
    // last row is cut off. A name that wraps to two lines adds one more line box of 20 px. One
    // name line is counted even if wrapping yields none.
    [[nodiscard]] int heightForWidth(int width) const override
    {
        const qreal toneRow = std::max(kPerfToneIcon, QFontMetricsF(toneFont()).height());
        const int lines = int(wrappedLines(m_slice.name, nameFont(), width, kPerfVerdictNameLines).size());
        qreal h = toneRow + kPerfVerdictNameGap + std::max(1, lines) * kPerfNameLine + kPerfVerdictStatGap +
                  QFontMetricsF(statFont()).height();
        if (!m_practice.isEmpty())
            h += kPerfVerdictPracticeGap + QFontMetricsF(practiceFont()).height();
        return int(std::ceil(h));
    }
    [[nodiscard]] QSize sizeHint() const override { return {240, heightForWidth(240)}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor tone = toneColour();
        const qreal w = width();
        const QFontMetricsF toneMetrics(toneFont());
        const qreal toneRow = std::max(kPerfToneIcon, toneMetrics.height());
        ui::IconGlyph{m_tone == VerdictTone::strength ? kPerfStrengthGlyph : kPerfWeaknessGlyph, kPerfToneIcon, tone}.paint(
            p, QRectF(0, (toneRow - kPerfToneIcon) / 2, kPerfToneIcon, kPerfToneIcon));
        p.setFont(toneFont());
        p.setPen(tone);
        p.drawText(QRectF(kPerfToneIcon + kPerfToneIconGap, 0, w - kPerfToneIcon - kPerfToneIconGap, toneRow), Qt::AlignLeft | Qt::AlignVCenter,
                   toneLabel());
        qreal y = toneRow + kPerfVerdictNameGap;
        p.setFont(nameFont());
        p.setPen(ui::color::TextPrimary.color());
        for (const QString &line : wrappedLines(m_slice.name, nameFont(), w, kPerfVerdictNameLines)) {
            p.drawText(QRectF(0, y, w, kPerfNameLine), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += kPerfNameLine;
        }
        y += kPerfVerdictStatGap;
        const QFontMetricsF statMetrics(statFont());
        p.setFont(statFont());
        p.setPen(ui::color::TextBody.color());
        p.drawText(QRectF(0, y, w, statMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   statMetrics.elidedText(statLine(), Qt::ElideRight, w));
        y += statMetrics.height();
        // No practice text means no action, so text and arrow are both left out, and
        // heightForWidth reserves nothing for them.
        if (m_practice.isEmpty())
            return;
        y += kPerfVerdictPracticeGap;
        const QFontMetricsF practiceMetrics(practiceFont());
        // The arrow's space is taken off before the text is cut, so the arrow can follow the shown
        // text directly and still stay inside the width. After a short text it sits next to the
        // words, not at the right edge.
        const qreal room = w - kPerfPracticeArrowGap - kPerfArrowIcon;
        const QString shown = practiceMetrics.elidedText(m_practice, Qt::ElideRight, room);
        const qreal textW = practiceMetrics.horizontalAdvance(shown);
        p.setFont(practiceFont());
        p.setPen(tone);
        p.drawText(QRectF(0, y, textW + 1, practiceMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
        ui::IconGlyph{kPerfPracticeArrow, kPerfArrowIcon, tone}.paint(
            p, QRectF(textW + kPerfPracticeArrowGap, y + (practiceMetrics.height() - kPerfArrowIcon) / 2, kPerfArrowIcon, kPerfArrowIcon));
    }

private:
    PerformanceSlice m_slice;
    VerdictTone m_tone;
    QString m_practice;
};

// A titled card of one group's bars.
class DimensionBlockBody : public QWidget {
public:
    // The bars are children of this body and are also appended to the caller's list, which only
    // borrows them. The title is no widget: the layout begins with an empty strip for it, and
    // paintEvent draws the text there.
    DimensionBlockBody(const PerformanceDimension &dimension, double textScale, QList<PerformanceSliceBar *> &bars,
                       QWidget *parent)
        : QWidget(parent)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_title = dimension.title;
        const QFontMetricsF metrics(sectionFont(14 * textScale, ui::FontWeight::SemiBold));
        m_titleHeight = int(std::ceil(metrics.height()));
        m_titleFont = sectionFont(14 * textScale, ui::FontWeight::SemiBold);
        column->addSpacing(m_titleHeight + kPerfBlockTitleGap);
        QList<PerformanceSlice> slices = dimension.slices;
        // Highest accuracy first. The stable sort keeps slices with equal accuracy in the order
        // the breakdown gave them.
        std::stable_sort(slices.begin(), slices.end(),
                         [](const PerformanceSlice &a, const PerformanceSlice &b) { return a.accuracyPct > b.accuracyPct; });
        for (qsizetype i = 0; i < slices.size(); ++i) {
            if (i > 0)
                column->addSpacing(kPerfBarsApart);
            auto *bar = new PerformanceSliceBar(slices[i], textScale, this);
            column->addWidget(bar);
            bars << bar;
        }
        setAccessibleName(m_title);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(m_titleFont);
        p.setPen(ui::color::TextBody.color());
        p.drawText(QRectF(0, 0, width(), m_titleHeight), Qt::AlignLeft | Qt::AlignVCenter, m_title);
    }

private:
    QString m_title;
    QFont m_titleFont;
    int m_titleHeight = 0;
};
} // namespace

// Few attempts are tested first, so 2 right out of 2 is muted and not shown as good. The other
// tests run from the highest bound down and rely on the earlier ones having failed: 65 misses 80,
// passes 60 and gets the fair colour.
QColor sliceBarColor(const PerformanceSlice &slice)
{
    if (!slice.isSignificant())
        return kPerfSliceFew.color();
    if (slice.accuracyPct >= kPerfGoodFrom)
        return kPerfSliceGood.color();
    if (slice.accuracyPct >= kPerfFairFrom)
        return kPerfSliceFair.color();
    if (slice.accuracyPct >= kPerfWeakFrom)
        return kPerfSliceWeak.color();
    return kPerfSliceBad.color();
}

double sliceBarFraction(const PerformanceSlice &slice)
{
    // Proportional whatever the attempts, so 100 % and 50 % never look alike; few attempts
    // show in grey (sliceBarColor).
    const double f = slice.accuracyPct / 100.0;
    // A NaN would pass through std::clamp unchanged and reach the painter as a width, so
    // non-finite values become an empty bar. Finite ones are held to the track: 82 gives 0.82 and
    // 120 gives 1.
    return std::isfinite(f) ? std::clamp(f, 0.0, 1.0) : 0.0;
}

// The height is fixed here from the scaled fonts, so another text scale needs a new bar. A scale
// of zero, below zero or NaN falls back to 1.
PerformanceSliceBar::PerformanceSliceBar(PerformanceSlice slice, double textScale, QWidget *parent)
    : QWidget(parent), m_slice(std::move(slice)), m_scale(textScale > 0 ? textScale : 1)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(std::ceil(rowHeight())) + kPerfBarGap + kPerfBarHeight);
    m_shownName = m_slice.name;
    setAccessibleName(m_slice.name);
    ui::AnimationOptions options;
    options.easing = QEasingCurve(QEasingCurve::OutQuart);
    // Runs from 0 to the slice's fraction. The callback only requests a repaint, and paintEvent
    // then reads the current value through drawnFraction.
    m_grow.start([this] { update(); }, 0, sliceBarFraction(m_slice), AppMotion::duration(kGrow), options);
}

QString PerformanceSliceBar::accuracyText() const
{
    return roundedPercent(m_slice.accuracyPct) + QLatin1Char('%');
}

QString PerformanceSliceBar::countText() const
{
    return m_slice.isSignificant() ? QStringLiteral("(%1)").arg(m_slice.totalAttempts) : QStringLiteral("(poucas questões)");
}

// The taller of the bold and medium fonts sets the row, so that the percentage and the name share
// one vertical centre.
double PerformanceSliceBar::rowHeight() const
{
    return std::max(QFontMetricsF(sectionFont(14 * m_scale, ui::FontWeight::Bold)).height(),
                    QFontMetricsF(sectionFont(14 * m_scale, ui::FontWeight::Medium)).height());
}

QSize PerformanceSliceBar::sizeHint() const
{
    return {240, height()};
}

QSize PerformanceSliceBar::minimumSizeHint() const
{
    return {0, height()};
}

void PerformanceSliceBar::resizeEvent(QResizeEvent *)
{
    fitName();
}

// The name gets what the percentage, the count and the gaps leave over, since those are never
// shortened. The full name is tried first, then the short name, and the full name is cut only when
// there is no short one. The short name is elided too, as it may not fit either. paintEvent
// computes the same room again, so fonts and gaps must match there.
void PerformanceSliceBar::fitName()
{
    const QFont nameFont = sectionFont(14 * m_scale, ui::FontWeight::Medium);
    const qreal pct = QFontMetricsF(sectionFont(14 * m_scale, ui::FontWeight::Bold)).horizontalAdvance(accuracyText());
    const qreal count = QFontMetricsF(sectionFont(12 * m_scale, ui::FontWeight::Regular)).horizontalAdvance(countText());
    const qreal room = std::max<qreal>(0, width() - kPerfNameGap - pct - kPerfCountGap - count);
    const QFontMetricsF metrics(nameFont);
    if (metrics.horizontalAdvance(m_slice.name) <= room)
        m_shownName = m_slice.name;
    else if (m_slice.olympiadShortName && !m_slice.olympiadShortName->isEmpty())
        m_shownName = metrics.elidedText(*m_slice.olympiadShortName, Qt::ElideRight, room);
    else
        m_shownName = metrics.elidedText(m_slice.name, Qt::ElideRight, room);
}

void PerformanceSliceBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = barColor();
    const qreal row = rowHeight();
    const QFont pctFont = sectionFont(14 * m_scale, ui::FontWeight::Bold);
    const QFont countFont = sectionFont(12 * m_scale, ui::FontWeight::Regular);
    const qreal countW = QFontMetricsF(countFont).horizontalAdvance(countText());
    const qreal pctW = QFontMetricsF(pctFont).horizontalAdvance(accuracyText());
    const qreal w = width();
    p.setFont(countFont);
    p.setPen(ui::color::TextMuted.color());
    p.drawText(QRectF(w - countW, 0, countW + 1, row), Qt::AlignRight | Qt::AlignVCenter, countText());
    p.setFont(pctFont);
    p.setPen(colour);
    p.drawText(QRectF(w - countW - kPerfCountGap - pctW, 0, pctW + 1, row), Qt::AlignRight | Qt::AlignVCenter, accuracyText());
    p.setFont(sectionFont(14 * m_scale, ui::FontWeight::Medium));
    p.setPen(ui::color::TextPrimary.color());
    p.drawText(QRectF(0, 0, std::max<qreal>(0, w - countW - kPerfCountGap - pctW - kPerfNameGap), row), Qt::AlignLeft | Qt::AlignVCenter,
               m_shownName);

    // The rounded path fills the track and then clips the bar, which is a plain rectangle. At 50%
    // the left end is therefore rounded and the right end straight, while at 100% both follow the
    // track.
    const QRectF track(0, row + kPerfBarGap, w, kPerfBarHeight);
    QPainterPath clip;
    clip.addRoundedRect(track, kPerfBarHeight / 2.0, kPerfBarHeight / 2.0);
    p.setPen(Qt::NoPen);
    p.fillPath(clip, ui::color::Hairline.color());
    const double fraction = drawnFraction();
    if (fraction > 0) {
        p.setClipPath(clip);
        const QRectF fill(track.left(), track.top(), track.width() * fraction, track.height());
        // The gradient spans the filled part and not the track, so the full colour is reached at
        // the bar's end whatever its length.
        QLinearGradient g(fill.topLeft(), fill.topRight());
        g.setColorAt(0, ui::withAlpha(colour, kPerfBarFillStartOpacity));
        g.setColorAt(1, colour);
        p.fillRect(fill, g);
    }
}

PerformanceVerdictCard::PerformanceVerdictCard(PerformanceSlice slice, VerdictTone tone,
                                               std::function<void(const PerformanceSlice &)> practice, QWidget *parent)
    : QWidget(parent), m_slice(std::move(slice)), m_tone(tone)
{
    // A strength card stays plain even when given a callback, and a weakness card needs a callable
    // one to get the practice row.
    m_tappable = tone == VerdictTone::weakness && bool(practice);
    auto *body = new VerdictCardBody(m_slice, tone, m_tappable ? practiceText() : QString(), nullptr);
    const QColor toneColour = body->toneColour();
    if (m_tappable) {
        // The slice is captured by value, so the action does not depend on this widget's members.
        // The card and tap() share the one function, so both run the same action.
        const PerformanceSlice copy = m_slice;
        m_onTap = [practice, copy] { practice(copy); };
        m_card = new ProfileTappableCard(body, m_onTap, toneColour, this);
    } else {
        m_card = new ProfileCard(body, std::nullopt, ui::withAlpha(toneColour, kPerfVerdictBorderOpacity), this);
    }
    setAccessibleName(body->toneLabel() + QStringLiteral(": ") + m_slice.name);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString PerformanceVerdictCard::practiceText() const
{
    if (m_tone != VerdictTone::weakness)
        return {};
    const QString name = m_slice.olympiadShortName && !m_slice.olympiadShortName->isEmpty() ? *m_slice.olympiadShortName
                                                                                            : m_slice.name;
    return QStringLiteral("Revise ") + name;
}

void PerformanceVerdictCard::tap()
{
    if (m_onTap)
        m_onTap();
}

int PerformanceVerdictCard::heightForWidth(int width) const
{
    return m_card->heightForWidth(width);
}

QSize PerformanceVerdictCard::sizeHint() const
{
    return m_card->sizeHint();
}

// There is no layout here, so the inner card gets its size only from this handler. It fills the
// widget exactly, which is why heightForWidth can pass on the card's height unchanged.
void PerformanceVerdictCard::resizeEvent(QResizeEvent *)
{
    m_card->setGeometry(rect());
}

PerformanceVerdictBlock::PerformanceVerdictBlock(const QList<PerformanceVerdictCard *> &cards, QWidget *parent)
    : QWidget(parent), m_cards(cards)
{
    // The section creates the cards without a parent. Adopting them makes this block their owner
    // and the origin of the coordinates used in resizeEvent.
    for (PerformanceVerdictCard *card : m_cards)
        card->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int PerformanceVerdictBlock::heightForWidth(int width) const
{
    if (m_cards.isEmpty())
        return 0;
    // An odd pixel goes to the right card: with the 12 px gap, 421 px leaves 409, split into 204
    // and 205. Each card is measured at its own width and the taller one sets the height. Indexing
    // both is valid because sideBySideAt requires exactly two.
    if (sideBySideAt(width)) {
        const int half = (width - kPerfSectionGap) / 2;
        return std::max(m_cards[0]->heightForWidth(half), m_cards[1]->heightForWidth(width - kPerfSectionGap - half));
    }
    int h = 0;
    for (qsizetype i = 0; i < m_cards.size(); ++i)
        h += (i > 0 ? kPerfSectionGap : 0) + m_cards[i]->heightForWidth(width);
    return h;
}

QSize PerformanceVerdictBlock::sizeHint() const
{
    return {kSideBySideFrom, heightForWidth(kSideBySideFrom)};
}

// Repeats the split used in heightForWidth and must stay equal to it, or the cards no longer fit
// the height asked for. Side by side, both get the taller height. Stacked cards of 100 and 90 px
// start at 0 and 112 and need 202 in all.
void PerformanceVerdictBlock::resizeEvent(QResizeEvent *)
{
    const int w = width();
    if (sideBySideAt(w)) {
        const int half = (w - kPerfSectionGap) / 2;
        const int h = heightForWidth(w);
        m_cards[0]->setGeometry(0, 0, half, h);
        m_cards[1]->setGeometry(half + kPerfSectionGap, 0, w - kPerfSectionGap - half, h);
        return;
    }
    int y = 0;
    for (PerformanceVerdictCard *card : m_cards) {
        const int h = card->heightForWidth(w);
        card->setGeometry(0, y, w, h);
        y += h + kPerfSectionGap;
    }
}

PerformanceSection::PerformanceSection(PerformanceSectionParams params, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const PerformanceBreakdown &b = params.breakdown;
    // Without data the work ends here: the verdict pointer stays null, and the title and bar lists
    // stay empty.
    if (!b.hasAnyData()) {
        m_empty = true;
        column->addWidget(new ProfileEmptyState(kPerfEmptyGlyph, params.isOwner ? kPerfEmptyOwner : kPerfEmptyVisitor, params.accent, this));
        return;
    }
    // Strongest and weakest are each optional, so there can be two cards, one or none. With none,
    // no block is created and no gap is added.
    if (params.isOwner) {
        QList<PerformanceVerdictCard *> cards;
        if (const auto strongest = b.strongest())
            cards << new PerformanceVerdictCard(*strongest, VerdictTone::strength, {}, nullptr);
        if (const auto weakest = b.weakest())
            cards << new PerformanceVerdictCard(*weakest, VerdictTone::weakness, params.onPractice, nullptr);
        if (!cards.isEmpty()) {
            m_verdicts = new PerformanceVerdictBlock(cards, this);
            column->addWidget(m_verdicts);
            column->addSpacing(kPerfSectionGap);
        }
    }
    for (const PerformanceDimension &dimension : b.displayDimensions()) {
        m_titles << dimension.title;
        // The body appends its bars to m_bars while it is being constructed, so the list follows
        // the display order, with the bars of one dimension kept together.
        auto *body = new DimensionBlockBody(dimension, params.textScale, m_bars, nullptr);
        column->addWidget(new ProfileCard(body, std::nullopt, std::nullopt, this));
        column->addSpacing(kPerfSectionGap);
    }
}

int PerformanceSection::heightForWidth(int width) const
{
    return layout()->heightForWidth(width);
}

} // namespace kelvra

#include "moc_performance_section.cpp"
