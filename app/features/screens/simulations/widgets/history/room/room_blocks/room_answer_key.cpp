/*
 * Shows the answer key as a header that, in a wide window, unfolds a grid of small painted cards
 * and, in a narrow one, opens the separate sheet. A press on the header runs activate, which
 * builds the grid on the first opening and animates m_open between 0 and 1. Each step goes through
 * applyOpen, which brings the fade, the clip's height and the chevron in line with that one value.
 * The clip and the chevron keep plain pointers to m_open, so they must be destroyed before it.
 * Cards compute their own height, and the grid uses it both to report its height and to place
 * them.
 */
#include "features/screens/simulations/widgets/history/room/room_blocks/room_answer_key.h"

#include "core/motion/app_motion.h"
#include "features/screens/simulations/widgets/history/room/gabarito_sheet.h"
#include "features/screens/simulations/widgets/history/ui/stats_icon_tile.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"
#include "features/screens/simulations/widgets/history/ui/stats_panel.h"
#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/text_block_view.h"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
// The lengths from here to kKeyCardRadius are for scale 1 and are multiplied by the card's scale.
// heightFor and paintEvent both build on them, so a length added to one has to be added to the
// other or the last lines are cut off.
constexpr double kKeyCardPad = 12;
constexpr double kKeyCardTop = 24;
constexpr double kKeyCardGap = 8;
constexpr double kKeyCardLine = 16;
constexpr double kKeyCardLineGap = 5;
constexpr double kKeyCardBar = 6;
constexpr double kKeyCardLabel = 20;
constexpr double kKeyCardCount = 28;
constexpr double kKeyCardRadius = 12;
constexpr double kKeyCardFill = 0.05;
constexpr double kKeyCardBorder = 0.35;
constexpr double kKeyChipTint = 0.16;
constexpr double kKeyGap = 10;
constexpr int kKeyHeaderTile = 34;

// The expand control: a chevron turning half a turn as the block opens.
class RoomAnswerKeyChevron : public QWidget {
public:
    // The animation is borrowed, not owned, and is read again at each paint. Whoever changes it
    // must call update() on this widget.
    RoomAnswerKeyChevron(char32_t glyph, double size, const ui::ValueAnimation *open)
        : m_glyph(glyph), m_size(size), m_open(open)
    {
        setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
        // Lets a click on the chevron fall through to the header, which handles the press.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The origin moves to the centre first so that the glyph turns about its own middle; half
        // open, at 0.5, it stands at 90 degrees.
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(180.0 * (m_open ? m_open->value() : 0));
        ui::IconGlyph{m_glyph, m_size, stats::TextSecondary.color()}.paint(p, QRectF(-m_size / 2, -m_size / 2, m_size, m_size));
    }

private:
    char32_t m_glyph;
    double m_size;
    const ui::ValueAnimation *m_open;
};

// Holds the grid at its full height and shows the share of it the block is open to,
// from the top.
class RoomAnswerKeyClip : public QWidget {
public:
    RoomAnswerKeyClip(const ui::ValueAnimation *open, int top) : m_open(open), m_top(top)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    // Reparenting leaves a widget hidden, hence the explicit show, which comes after place so that
    // the grid first appears at its proper size.
    void setGrid(QWidget *grid)
    {
        m_grid = grid;
        grid->setParent(this);
        place();
        grid->show();
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        if (!m_grid)
            return 0;
        // The gap above the grid is part of the share, so a closed block takes exactly 0. With a
        // gap of 16 and a grid 400 high, 0.25 open gives 104.
        return int(std::lround(m_open->value() * (m_top + m_grid->heightForWidth(width))));
    }
    [[nodiscard]] QSize sizeHint() const override { return {0, heightForWidth(width())}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        place();
    }

private:
    // The grid gets its full height whatever the clip's own height is, and the clip cuts off what
    // hangs below. The cards therefore keep their places while the block opens or closes.
    void place()
    {
        if (m_grid)
            m_grid->setGeometry(0, m_top, width(), m_grid->heightForWidth(width()));
    }
    const ui::ValueAnimation *m_open;
    int m_top;
    QPointer<QWidget> m_grid;
};

} // namespace

// The scale is read once here and kept, so the lengths in heightFor and paintEvent agree for the
// card's whole life.
RoomAnswerKeyCard::RoomAnswerKeyCard(GabaritoQuestion question, std::optional<MyAnswer> answer, QWidget *parent)
    : QWidget(parent), m_question(std::move(question)), m_answer(std::move(answer)), m_scale(stats::rs(this).space(1))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // For question 7 with key B and a wrong C this reads "Q7 Gab. B Você C"; without chips,
    // trimmed drops the space left after the number.
    setAccessibleName(QStringLiteral("Q%1 %2").arg(m_question.questionOrder).arg(chipTexts().join(QLatin1Char(' '))).trimmed());
}

RoomAnswerKeyCard::Outcome RoomAnswerKeyCard::outcome() const
{
    if (!m_answer)
        return Outcome::none;
    return m_answer->isCorrect ? Outcome::right : Outcome::wrong;
}

// The order matters: paintEvent walks the list backwards from the right edge.
QStringList RoomAnswerKeyCard::chipTexts() const
{
    QStringList out;
    if (m_question.correctLabel)
        out << QStringLiteral("Gab. ") + *m_question.correctLabel;
    // A right answer gets no chip of its own, as it would repeat the key. Outcome::wrong also
    // guarantees that m_answer is set, so reading through it is valid here.
    if (outcome() == Outcome::wrong && m_answer->selectedLabel)
        out << QStringLiteral("Você ") + *m_answer->selectedLabel;
    return out;
}

// An empty distribution still counts as one line, which paintEvent fills with kNobody. At scale 1,
// five alternatives need 24 + 24 + 8 + 80 + 20 = 156.
int RoomAnswerKeyCard::heightFor() const
{
    const double s = m_scale;
    const qsizetype lines = std::max<qsizetype>(1, m_question.distribution.size());
    return int(std::ceil(2 * kKeyCardPad * s + kKeyCardTop * s + kKeyCardGap * s + double(lines) * kKeyCardLine * s +
                         double(lines - 1) * kKeyCardLineGap * s));
}

QSize RoomAnswerKeyCard::sizeHint() const
{
    return {int(RoomAnswerKeyGrid::kCardWidth * m_scale), heightFor()};
}

void RoomAnswerKeyCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = m_scale;
    const Responsive rs = stats::rs(this);
    const Outcome o = outcome();
    const QColor outline = o == Outcome::none ? stats::Grey.color() : o == Outcome::right ? stats::Good.color() : stats::Bad.color();
    // A pen is centred on its path, so without the half-pixel inset the outer half of the border
    // would be cut at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath frame;
    frame.addRoundedRect(box, kKeyCardRadius * s, kKeyCardRadius * s);
    p.fillPath(frame, stats::statsTint(outline, kKeyCardFill));
    p.setPen(QPen(ui::withAlpha(outline, kKeyCardBorder), ui::space::Hairline));
    p.drawPath(frame);

    const double pad = kKeyCardPad * s;
    const double left = box.left() + pad;
    const double right = box.right() - pad;
    const double top = box.top() + pad;
    const double topH = kKeyCardTop * s;
    p.setFont(ui::font(ui::TextStyle{rs.text(14), ui::FontWeight::Bold}));
    p.setPen(ui::color::TextPrimary.color());
    p.drawText(QRectF(left, top, right - left, topH), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Q%1").arg(m_question.questionOrder));

    // Chips from the right end: "Você X" last, "Gab. Y" before it.
    const QFont chipFont = ui::font(ui::TextStyle{rs.text(11), ui::FontWeight::Bold});
    const QFontMetricsF chipMetrics(chipFont);
    const QStringList chips = chipTexts();
    double x = right;
    for (qsizetype i = chips.size() - 1; i >= 0; --i) {
        const QString &text = chips.at(i);
        // The tone is picked from the wording, so the "Gab." prefix here and in chipTexts must
        // change together.
        const QColor tone = text.startsWith(QLatin1String("Gab.")) ? stats::Good.color() : stats::Bad.color();
        const double w = chipMetrics.horizontalAdvance(text) + 14 * s;
        const double h = 20 * s;
        const QRectF chip(x - w, top + (topH - h) / 2, w, h);
        QPainterPath path;
        path.addRoundedRect(chip, h / 2, h / 2);
        p.fillPath(path, stats::statsTint(tone, kKeyChipTint));
        p.setPen(QPen(ui::withAlpha(tone, 0.4), ui::space::Hairline));
        p.drawPath(path);
        p.setFont(chipFont);
        p.setPen(tone);
        p.drawText(chip, Qt::AlignCenter, text);
        x -= w + 6 * s;
    }

    double y = top + topH + kKeyCardGap * s;
    const double lineH = kKeyCardLine * s;
    if (m_question.distribution.isEmpty()) {
        p.setFont(ui::font(ui::TextStyle{rs.text(12), ui::FontWeight::Regular}));
        p.setPen(stats::TextSecondary.color());
        p.drawText(QRectF(left, y, right - left, lineH), Qt::AlignVCenter | Qt::AlignLeft, kNobody);
        return;
    }
    // Shares are taken from all answers to the question, not from the largest count, so the bars
    // of different cards can be compared.
    const qint64 total = m_question.totalAnswers();
    const QFont countFont = ui::font(ui::TextStyle{rs.text(11), ui::FontWeight::Regular});
    for (const GabaritoAlternative &alt : m_question.distribution) {
        p.setFont(ui::font(ui::TextStyle{rs.text(12.5), ui::FontWeight::Bold}));
        p.setPen(alt.isCorrect ? stats::Good.color() : stats::TextTertiary.color());
        p.drawText(QRectF(left, y, kKeyCardLabel * s, lineH), Qt::AlignVCenter | Qt::AlignLeft, alt.label);
        const double barLeft = left + kKeyCardLabel * s;
        // The track is what remains between the label and the count. With 200 inside the padding
        // at scale 1 it is 200 - 20 - 28 - 6 = 146 wide.
        const double barRight = right - kKeyCardCount * s - 6 * s;
        const double barH = kKeyCardBar * s;
        const QRectF track(barLeft, y + (lineH - barH) / 2, std::max(0.0, barRight - barLeft), barH);
        QPainterPath trackPath;
        trackPath.addRoundedRect(track, barH / 2, barH / 2);
        p.fillPath(trackPath, stats::Track.color());
        // A total of 0 gives a share of 0 instead of a division by zero, and the bar is then
        // skipped. A count of 3 in 12 fills a quarter of the track; the min below keeps a larger
        // count from running past its end.
        const double share = total < 1 ? 0 : double(alt.count) / double(total);
        if (share > 0) {
            QPainterPath fillPath;
            fillPath.addRoundedRect(QRectF(track.left(), track.top(), track.width() * std::min(share, 1.0), barH), barH / 2, barH / 2);
            p.fillPath(fillPath, alt.isCorrect ? stats::Good.color() : stats::Grey.color());
        }
        p.setFont(countFont);
        p.setPen(stats::TextSecondary.color());
        p.drawText(QRectF(right - kKeyCardCount * s, y, kKeyCardCount * s, lineH), Qt::AlignVCenter | Qt::AlignRight,
                   QString::number(alt.count));
        y += lineH + kKeyCardLineGap * s;
    }
}

RoomAnswerKeyGrid::RoomAnswerKeyGrid(const QList<GabaritoQuestion> &questions, const QList<MyAnswer> &answers, QWidget *parent)
    : QWidget(parent), m_gap(kKeyGap * stats::rs(this).space(1))
{
    // Inserting an existing number replaces its entry, so the later of two answers wins. The
    // pointers lead into the caller's list and are used only within this constructor; each card
    // receives a copy.
    QHash<qint64, const MyAnswer *> byNumber;
    for (const MyAnswer &a : answers)
        byNumber.insert(a.questionOrder, &a);
    m_cards.reserve(questions.size());
    for (const GabaritoQuestion &q : questions) {
        // An unknown number yields a null pointer, and the card is then built without an answer.
        const MyAnswer *a = byNumber.value(q.questionOrder);
        m_cards.append(new RoomAnswerKeyCard(q, a ? std::optional<MyAnswer>(*a) : std::nullopt, this));
    }
}

// n cards need n widths and n - 1 gaps, so adding one gap to the width makes the division exact.
// If cards were 200 wide and 10 apart, 620 would give 630 / 210 = 3, subject to kMaxColumns. The
// lower limit of 1 matters too: with 0 columns the row loops would never advance and resizeEvent
// would divide by zero.
int RoomAnswerKeyGrid::columnsFor(double width, double gap)
{
    const int cols = int(std::floor((width + gap) / (kCardWidth + gap)));
    return std::clamp(cols, 1, kMaxColumns);
}

// Each row is as tall as its tallest card, with a gap before every row but the first: rows of 156
// and 120 with a gap of 10 give 286. resizeEvent repeats this row arithmetic, so the two must stay
// in step.
int RoomAnswerKeyGrid::heightForWidth(int width) const
{
    const int cols = columnsFor(width, m_gap);
    double h = 0;
    for (qsizetype i = 0; i < m_cards.size(); i += cols) {
        int rowH = 0;
        for (int c = 0; c < cols && i + c < m_cards.size(); ++c)
            rowH = std::max(rowH, m_cards.at(i + c)->heightFor());
        h += rowH + (i == 0 ? 0 : m_gap);
    }
    return int(std::ceil(h));
}

QSize RoomAnswerKeyGrid::sizeHint() const
{
    return {kCardWidth * 2, heightForWidth(kCardWidth * 2)};
}

void RoomAnswerKeyGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int cols = columnsFor(width(), m_gap);
    const double cardW = (width() - (cols - 1) * m_gap) / cols;
    double y = 0;
    for (qsizetype i = 0; i < m_cards.size(); i += cols) {
        int rowH = 0;
        for (int c = 0; c < cols && i + c < m_cards.size(); ++c) {
            RoomAnswerKeyCard *card = m_cards.at(i + c);
            const int x = int(std::lround(c * (cardW + m_gap)));
            // Both edges are rounded rather than the width, so rounding errors don't add up across
            // a row. At 501 wide with three columns and a gap of 10, the cards are 160, 161 and
            // 160 wide and the last one ends exactly at 501.
            const int x2 = int(std::lround(c * (cardW + m_gap) + cardW));
            card->setGeometry(x, int(std::lround(y)), x2 - x, card->heightFor());
            rowH = std::max(rowH, card->heightFor());
        }
        y += rowH + m_gap;
    }
}

RoomAnswerKey::RoomAnswerKey(const QList<GabaritoQuestion> &questions, const QList<MyAnswer> &answers, QWidget *parent)
    : QWidget(parent), m_questions(questions), m_answers(answers)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    // Without questions the block stays hidden, and no header, clip or chevron is created.
    if (questions.isEmpty()) {
        hide();
        return;
    }
    const Responsive rs = stats::rs(this);
    // Decided once, at construction: it settles whether a press unfolds the block or opens the
    // sheet, and whether a clip exists at all.
    m_wide = rs.isDesktop();
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    m_header = new ui::Pressable;
    auto *row = new QHBoxLayout(m_header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(rs.space(ui::space::Gap)));
    row->addWidget(new StatsIconTile(kHeaderGlyph, stats::Gold.color(), int(rs.space(kKeyHeaderTile))), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(ui::space::GapText);
    texts->addWidget(new ui::TextBlockView(QStringLiteral("Gabarito da prova"), {rs.text(15), ui::FontWeight::Bold}, ui::color::TextPrimary, 1));
    texts->addWidget(new ui::TextBlockView(QStringLiteral("%1 questões · o que cada um marcou").arg(questions.size()),
                                           {rs.text(12), ui::FontWeight::Regular}, stats::TextSecondary, 1));
    row->addLayout(texts, 1);
    m_chevron = new RoomAnswerKeyChevron(m_wide ? kExpandGlyph : kSheetGlyph, rs.icon(20), &m_open);
    row->addWidget(m_chevron, 0, Qt::AlignVCenter);
    m_header->setCursor(Qt::PointingHandCursor);
    m_header->setFocusPolicy(Qt::TabFocus);
    m_header->setAccessibleName(QStringLiteral("Gabarito da prova"));
    m_header->onPressed = [this] { activate(); };
    col->addWidget(m_header);

    if (m_wide) {
        auto *clip = new RoomAnswerKeyClip(&m_open, int(rs.space(ui::space::GapLarge)));
        m_clip = clip;
        m_fade = new QGraphicsOpacityEffect(clip);
        m_fade->setOpacity(0);
        clip->setGraphicsEffect(m_fade);
        // A hidden widget takes no room in the layout, so the closed panel ends at its header.
        clip->hide();
        col->addWidget(clip);
    }
    box->addWidget(new StatsPanel(body, std::nullopt, stats::Gold.color()));
    setAccessibleName(QStringLiteral("Gabarito da prova"));
}

// Members are destroyed before the QWidget base deletes its children, so the children are deleted
// here while m_open still exists. Only direct children are listed, because deeper ones go with
// their parents and would otherwise be deleted twice.
RoomAnswerKey::~RoomAnswerKey()
{
    // The chevron and the clip read m_open: they go before it.
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

void RoomAnswerKey::activate()
{
    // The sheet route leaves m_expanded and m_open untouched, so the chevron doesn't turn.
    if (!m_wide) {
        showGabaritoSheet(this, m_questions, m_answers);
        return;
    }
    m_expanded = !m_expanded;
    // The grid is built on the first opening and kept, so later toggles only animate it. The cast
    // below holds because the constructor puts nothing but a RoomAnswerKeyClip in m_clip.
    if (m_expanded && !m_grid) {
        m_grid = new RoomAnswerKeyGrid(m_questions, m_answers);
        static_cast<RoomAnswerKeyClip *>(m_clip.data())->setGrid(m_grid);
    }
    // Shown before the animation in both directions, since a hidden clip would have no visible
    // height to grow or shrink.
    if (m_clip)
        m_clip->show();
    ui::AnimationOptions options;
    options.easing = QEasingCurve::InOutCubic;
    // Checks the state at the moment of finishing, so a clip that has been opened again is not
    // hidden.
    options.onFinished = [this] {
        if (!m_expanded && m_clip)
            m_clip->hide();
    };
    m_open.animateTo([this] { applyOpen(); }, m_expanded ? 1 : 0, AppMotion::duration(kToggle), options);
}

// Runs on each animation step. The fade and the clip exist only in the wide form, hence the
// checks. The chevron merely needs repainting, but the clip's height changes, so the layouts must
// be told to ask for it again, both inside the panel and around this widget.
void RoomAnswerKey::applyOpen()
{
    if (m_fade)
        m_fade->setOpacity(m_open.value());
    if (m_clip)
        m_clip->updateGeometry();
    if (m_chevron)
        m_chevron->update();
    updateGeometry();
}

} // namespace kelvra

#include "moc_room_answer_key.cpp"
