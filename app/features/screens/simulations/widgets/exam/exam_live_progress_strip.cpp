/*
 * Turns each classmate's live progress into a pill-shaped chip and lays the chips out in a row
 * that scrolls sideways. Each changed() of the progress object leads to rebuild(), which reduces
 * the members to plain facts, drops the old widgets and creates new ones from those facts. A chip
 * is never updated in place: it copies its facts, fixes its size from them once and paints from
 * that copy. The fact list also decides the strip's height and visibility, so it has to be filled
 * before either is set.
 */
#include "features/screens/simulations/widgets/exam/exam_live_progress_strip.h"

#include "features/screens/simulations/widgets/exam/exam_live_progress.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QRegularExpression>

namespace kelvra {

namespace {
constexpr char32_t kStripPeopleGlyph = 0xE1A4;
constexpr char32_t kStripFinishedGlyph = 0xE06C;
constexpr qreal kStripPeopleSize = 14;
constexpr qreal kStripFinishedSize = 12;
constexpr int kStripChipHeight = 26;
constexpr int kStripChipGap = 8;
constexpr QSizeF kStripBar{28, 4};
constexpr double kStripChipFill = 0.16;
constexpr double kStripChipEdge = 0.45;
constexpr ui::TextStyle kStripName{12, ui::FontWeight::SemiBold};
constexpr qreal kStripCountPx = 11;

// Digits all as wide: Qt 6.4 has no switch for tabular figures, so counts use the
// monospace face.
QFont countFontStrip()
{
    return ui::monoFont({qreal(kStripCountPx)});
}

// naturalSize() and paintEvent() add up the same run of padding, name, gap, then tick or bar and
// count. A width changed in one must be changed in the other, or the count is cut off at the right
// edge.
class StripMemberChip : public QWidget {
public:
    StripMemberChip(ExamMemberChipFacts facts, QWidget *parent) : QWidget(parent), m_facts(std::move(facts))
    {
        setAccessibleName(m_facts.accessibleName);
        setFixedSize(naturalSize());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor tone = m_facts.finished ? ui::color::Success.color() : ui::color::Accent.color();
        p.setBrush(ui::withAlpha(tone, kStripChipFill));
        p.setPen(QPen(ui::withAlpha(tone, kStripChipEdge), ui::space::Hairline));
        // The pen is centred on the path, so the half-pixel inset keeps the outline from being
        // clipped: 26 px of height give a 25 px box with 12.5 px ends.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        double x = ui::space::PaddingControl;
        const QFont name = ui::font(kStripName);
        p.setFont(name);
        p.setPen(ui::color::TextPrimary.color());
        // Metrics come back as whole pixels; the extra pixel in the text box below keeps rounding
        // from clipping the last letter.
        const int nameW = QFontMetrics(name).horizontalAdvance(m_facts.firstName);
        p.drawText(QRectF(x, 0, nameW + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, m_facts.firstName);
        x += nameW + ui::space::GapSmall;
        if (m_facts.finished) {
            ui::IconGlyph{kStripFinishedGlyph, kStripFinishedSize, ui::color::Success}.paint(
                p, QRectF(x, (height() - kStripFinishedSize) / 2, kStripFinishedSize, kStripFinishedSize));
            // A finished member carries no fraction or count, so the tick ends the chip.
            return;
        }
        const QRectF track(x, (height() - kStripBar.height()) / 2, kStripBar.width(), kStripBar.height());
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color::Hairline.color());
        p.drawRoundedRect(track, ui::radius::Handle, ui::radius::Handle);
        p.setBrush(tone);
        p.drawRoundedRect(QRectF(track.topLeft(), QSizeF(track.width() * m_facts.fraction, track.height())), ui::radius::Handle,
                          ui::radius::Handle);
        x += kStripBar.width() + ui::space::GapSmall - 2;
        p.setFont(countFontStrip());
        p.setPen(ui::color::TextBody.color());
        p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, m_facts.count);
    }

private:
    QSize naturalSize() const
    {
        int w = 2 * ui::space::PaddingControl + QFontMetrics(ui::font(kStripName)).horizontalAdvance(m_facts.firstName) + ui::space::GapSmall;
        w += m_facts.finished ? int(kStripFinishedSize) : int(kStripBar.width()) + ui::space::GapSmall + QFontMetrics(countFontStrip()).horizontalAdvance(m_facts.count);
        return {w, kStripChipHeight};
    }

    ExamMemberChipFacts m_facts;
};

} // namespace

// Reduces a member to what a chip paints and reads aloud. A finished member returns early, leaving
// fraction at 0 and count empty.
ExamMemberChipFacts ExamMemberChipFacts::of(const LiveMemberProgress &member, int questionCount)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    ExamMemberChipFacts f;
    // Splitting on runs of blanks turns "  Ana  Souza" into "Ana"; value(0) yields an empty string
    // for a blank name, where indexing an empty list would be invalid.
    f.firstName = member.name.trimmed().split(blanks, Qt::SkipEmptyParts).value(0);
    f.finished = member.finished;
    if (f.finished) {
        f.accessibleName = f.firstName + QStringLiteral(" entregou a prova");
        return f;
    }
    // A question count below 1 would divide by zero, so it gives an empty bar. 3 of 10 gives 0.3,
    // which fills 8.4 of the bar's 28 px.
    f.fraction = questionCount < 1 ? 0.0 : std::clamp(double(member.answered) / questionCount, 0.0, 1.0);
    f.count = QStringLiteral("%1/%2").arg(member.answered).arg(questionCount);
    f.accessibleName = QStringLiteral("%1 marcou %2 de %3").arg(f.firstName).arg(member.answered).arg(questionCount);
    return f;
}

ExamLiveProgressStrip::ExamLiveProgressStrip(ExamLiveProgress *progress, int questionCount, QWidget *parent)
    : ui::HorizontalScrollRow(parent), m_progress(progress), m_questionCount(questionCount)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setViewportMargins(ui::space::Gap, 0, ui::space::Gap, 0);
    if (m_progress)
        connect(m_progress, &ExamLiveProgress::changed, this, &ExamLiveProgressStrip::rebuild);
    // changed() only announces later lists, so members already present are picked up here.
    rebuild();
}

QSize ExamLiveProgressStrip::sizeHint() const
{
    return {ui::space::Px48, m_chips.isEmpty() ? 0 : kHeight};
}

// Without a progress object, or with the student as the only member, the fact list stays empty and
// the strip collapses.
void ExamLiveProgressStrip::rebuild()
{
    m_chips.clear();
    if (m_progress) {
        for (const LiveMemberProgress &m : m_progress->members())
            if (!m.isMe)
                m_chips << ExamMemberChipFacts::of(m, m_questionCount);
    }
    clearItems();
    if (!m_chips.isEmpty()) {
        addItem(new ui::IconGlyphView(ui::IconGlyph{kStripPeopleGlyph, kStripPeopleSize, ui::color::TextMuted}), kStripChipGap);
        for (const ExamMemberChipFacts &facts : std::as_const(m_chips))
            addItem(new StripMemberChip(facts, nullptr), kStripChipGap);
    }
    // Nobody else: no space at all.
    setFixedHeight(m_chips.isEmpty() ? 0 : kHeight);
    setVisible(!m_chips.isEmpty());
    // sizeHint() depends on the fact list, so the parent layout has to be told to ask again.
    updateGeometry();
}

} // namespace kelvra

#include "moc_exam_live_progress_strip.cpp"
