/*
 * Shows the answer key of a simulation, as a dialog where DesktopDialog::applies and as a bottom
 * sheet otherwise. Both forms wrap a GabaritoCardGrid, which pairs every question with the user's
 * answer, creates a card for each and places the cards itself instead of using a layout. A card
 * works out its lines once, at construction, and paints everything by hand. Heights are computed
 * separately from painting and placing, so a change to a measure or a gap must be made in
 * heightForWidth and in the matching paintEvent or resizeEvent together.
 */
#include "features/screens/simulations/widgets/history/room/gabarito_sheet.h"

#include "core/widgets/desktop_dialog.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"
#include "features/screens/simulations/widgets/history/ui/stats_pill.h"
#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "features/screens/simulations/widgets/shared/sim_sheet_surface.h"
#include "platform/async/async.h"
#include "platform/ui/bouncing_scroll.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/pressable.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/text_block_view.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPointer>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kGabaritoGlyph = 0xE1D0; // list with checks
constexpr char32_t kGabaritoCloseGlyph = 0xE1B2;
constexpr int kGabaritoDialogWidth = 1040;
constexpr int kGabaritoDialogHeight = 820;
constexpr int kGabaritoDialogInset = 20;
constexpr double kGabaritoSheetHeight = 0.85;
// The lengths from here to kGabCardRadius are unscaled and get multiplied by the card's m_scale
// where they are used; the alphas and tints after them are plain opacities.
constexpr double kGabCardPad = 14;
constexpr double kGabCardTile = 30;
constexpr double kGabCardHeaderGap = 10;
constexpr double kGabCardLine = 20;
constexpr double kGabCardLineGap = 4;
constexpr double kGabCardLabelWidth = 24;
constexpr double kGabCardPercentWidth = 42;
constexpr double kGabCardCountWidth = 30;
constexpr double kGabCardBar = 8;
constexpr double kGabCardRadius = 12;
constexpr double kGabCardBorderAlpha = 0.4;
constexpr double kGabCardTileTint = 0.12;
constexpr double kGabCardChipTint = 0.16;
constexpr double kGabPillFill = 0.12;
constexpr double kGabPillBorder = 0.35;

// Fills the bar of an alternative that is neither the right one nor the user's choice.
const ui::Rgba kGabaritoFaintBar = ui::color::TextMuted.withAlpha(0.45);
} // namespace

std::optional<MyAnswer> gabaritoAnswerFor(const QList<MyAnswer> &answers, qint64 questionOrder)
{
    // The scan goes on to the end, so the last entry of a repeated question wins, as it does in
    // the hash that GabaritoCardGrid builds.
    std::optional<MyAnswer> found;
    for (const MyAnswer &a : answers)
        if (a.questionOrder == questionOrder)
            found = a;
    return found;
}

std::optional<QString> gabaritoScoreText(const QList<GabaritoQuestion> &questions, const QList<MyAnswer> &answers)
{
    // The score is out of the answers given, not out of the whole key: 12 answers with 9 right on
    // a key of 20 read "Você acertou 9 de 12". The clamp stops the second figure from exceeding
    // the number of questions, and no answers means no text.
    const qsizetype answered = std::clamp<qsizetype>(answers.size(), 0, questions.size());
    if (answered == 0)
        return std::nullopt;
    const auto correct = std::count_if(answers.begin(), answers.end(), [](const MyAnswer &a) { return a.isCorrect; });
    return QStringLiteral("Você acertou %1 de %2").arg(correct).arg(answered);
}

// Each share is rounded by itself, so the lines of a card need not add up to 100: three
// alternatives with one answer each show 33, 33 and 33. A total below 1 gives 0 and avoids the
// division.
int GabaritoCard::percentOf(qint64 count, qint64 total)
{
    if (total < 1)
        return 0;
    return int(stats::roundHalfAway(double(count) * 100.0 / double(total)));
}

QList<GabaritoLine> GabaritoCard::linesFor(const GabaritoQuestion &question, const std::optional<MyAnswer> &answer)
{
    const qint64 total = question.totalAnswers();
    QList<GabaritoLine> out;
    out.reserve(question.distribution.size());
    for (const GabaritoAlternative &alt : question.distribution) {
        GabaritoLine line;
        line.label = alt.label;
        line.count = alt.count;
        line.percent = percentOf(alt.count, total);
        line.correct = alt.isCorrect;
        // An answer without a selected label marks no line. The labels are compared exactly, so a
        // difference in case or spacing would leave the choice unmarked.
        line.chosen = answer && answer->selectedLabel && *answer->selectedLabel == alt.label;
        out.append(std::move(line));
    }
    return out;
}

// The lines are computed from the members because the parameters have been moved from. This relies
// on m_question and m_answer being declared before m_lines. The scale is read once, so
// heightForWidth and paintEvent share one factor.
GabaritoCard::GabaritoCard(GabaritoQuestion question, std::optional<MyAnswer> answer, QWidget *parent)
    : QWidget(parent), m_question(std::move(question)), m_answer(std::move(answer)), m_lines(linesFor(m_question, m_answer)),
      m_scale(stats::rs(this).space(1))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The card paints its text itself, so assistive tools have nothing but this name to read. A
    // wrong answer D to question 4 with key B gives "Questão 4 · gabarito B · Resp: D".
    QString name = QStringLiteral("Questão %1 · gabarito %2").arg(m_question.questionOrder).arg(m_question.correctLabel.value_or(QStringLiteral("?")));
    if (m_answer)
        name += QStringLiteral(" · ") + resultText();
    setAccessibleName(name);
}

GabaritoCard::Outcome GabaritoCard::outcome() const
{
    // No answer is a state of its own, not a wrong one: it keeps the quiet border and paints no
    // result text.
    if (!m_answer)
        return Outcome::none;
    return m_answer->isCorrect ? Outcome::right : Outcome::wrong;
}

QString GabaritoCard::resultText() const
{
    if (!m_answer)
        return QString();
    if (m_answer->isCorrect)
        return QStringLiteral("Você acertou");
    // An answer that is not correct and has no label reads "Resp: ?".
    return QStringLiteral("Resp: ") + m_answer->selectedLabel.value_or(QStringLiteral("?"));
}

QString GabaritoCard::timeText() const
{
    // An empty text tells paintEvent to leave out the time and its icon, which gives the result
    // text the full width.
    if (!m_answer || m_answer->timeSpentSeconds <= 0)
        return QString();
    return QStringLiteral("%1s").arg(m_answer->timeSpentSeconds);
}

// The width is ignored because nothing in the card wraps. At scale 1, five alternatives need 28 +
// 30 for padding and header, 10 for the gap, 5 × 20 for the lines and 4 × 4 between them: 184.
// With no lines it is 58, and the test also keeps the count of gaps from going to -1.
int GabaritoCard::heightForWidth(int) const
{
    const double s = m_scale;
    double h = 2 * kGabCardPad * s + kGabCardTile * s;
    if (!m_lines.isEmpty())
        h += kGabCardHeaderGap * s + double(m_lines.size()) * kGabCardLine * s + double(m_lines.size() - 1) * kGabCardLineGap * s;
    return int(std::ceil(h));
}

QSize GabaritoCard::sizeHint() const
{
    return {int(320 * m_scale), heightForWidth(320)};
}

void GabaritoCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = m_scale;
    const Responsive rs = stats::rs(this);
    // Half a pixel inwards on each side, so that the stroke centred on this outline is not cut off
    // at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath frame;
    frame.addRoundedRect(box, kGabCardRadius * s, kGabCardRadius * s);
    p.fillPath(frame, stats::Surface.color());
    const Outcome o = outcome();
    const QColor border = o == Outcome::none ? stats::BorderQuiet.color()
                                             : ui::withAlpha(o == Outcome::right ? stats::Good : stats::Bad, kGabCardBorderAlpha);
    p.setPen(QPen(border, ui::space::Hairline));
    p.drawPath(frame);

    const double pad = kGabCardPad * s;
    const double left = box.left() + pad;
    const double right = box.right() - pad;
    // x moves right through the header as each piece is painted, while left stays put for the
    // answer lines below.
    double x = left;
    const double top = box.top() + pad;
    const double tile = kGabCardTile * s;
    const QRectF tileBox(x, top, tile, tile);
    QPainterPath tilePath;
    tilePath.addRoundedRect(tileBox, ui::radius::Control * s, ui::radius::Control * s);
    p.fillPath(tilePath, ui::withAlpha(stats::Purple, kGabCardTileTint));
    p.setPen(stats::Purple.color());
    p.setFont(ui::font(ui::TextStyle{rs.text(13), ui::FontWeight::Bold}));
    p.drawText(tileBox, Qt::AlignCenter, QString::number(m_question.questionOrder));
    x += tile + ui::space::Gap * s * 0.75;

    // The time first, at the right end, so the texts before it know where to stop.
    double limit = right;
    const QString time = timeText();
    if (!time.isEmpty()) {
        const QFont f = ui::font(ui::TextStyle{rs.text(11.5), ui::FontWeight::Medium});
        const double w = QFontMetricsF(f).horizontalAdvance(time);
        p.setFont(f);
        p.setPen(stats::TextSecondary.color());
        p.drawText(QRectF(right - w, top, w, tile), Qt::AlignVCenter | Qt::AlignRight, time);
        const double icon = rs.icon(12);
        ui::IconGlyph{kTimeGlyph, icon, stats::TextSecondary.color()}.paint(p, QRectF(right - w - icon - 4 * s, top + (tile - icon) / 2, icon, icon));
        // The icon starts 4 × s before the time text, so 12 × s leaves 8 × s of free space between
        // the result text and the icon.
        limit = right - w - icon - 12 * s;
    }

    const QFont caption = ui::font(ui::TextStyle{rs.text(12.5), ui::FontWeight::Regular});
    const QString key = QStringLiteral("Gabarito: ");
    p.setFont(caption);
    p.setPen(stats::TextSecondary.color());
    const double keyW = QFontMetricsF(caption).horizontalAdvance(key);
    p.drawText(QRectF(x, top, keyW, tile), Qt::AlignVCenter | Qt::AlignLeft, key);
    x += keyW;
    const QFont chipFont = ui::font(ui::TextStyle{rs.text(12.5), ui::FontWeight::Bold});
    const QString label = m_question.correctLabel.value_or(QStringLiteral("?"));
    // The label is centred in the chip, so the extra 16 × s becomes 8 × s of padding on either
    // side.
    const double chipW = QFontMetricsF(chipFont).horizontalAdvance(label) + 16 * s;
    const double chipH = 22 * s;
    const QRectF chip(x, top + (tile - chipH) / 2, chipW, chipH);
    QPainterPath chipPath;
    chipPath.addRoundedRect(chip, chipH / 2, chipH / 2);
    p.fillPath(chipPath, ui::withAlpha(stats::Good, kGabCardChipTint));
    p.setFont(chipFont);
    p.setPen(stats::Good.color());
    p.drawText(chip, Qt::AlignCenter, label);
    x += chipW + 10 * s;

    // On a card so narrow that the key has already reached the time, the result is left out
    // instead of painted over it; the border still shows the outcome.
    if (m_answer && x < limit) {
        const QColor tone = o == Outcome::right ? stats::Good.color() : stats::Bad.color();
        const double icon = rs.icon(14);
        ui::IconGlyph{o == Outcome::right ? kRightGlyph : kWrongGlyph, icon, tone}.paint(p, QRectF(x, top + (tile - icon) / 2, icon, icon));
        x += icon + 5 * s;
        const QFont f = ui::font(ui::TextStyle{rs.text(12.5), ui::FontWeight::SemiBold});
        p.setFont(f);
        p.setPen(tone);
        // x has moved past the icon since the test above and may now lie beyond limit, so the
        // width is held at 0 before the text is shortened to fit.
        const QRectF textBox(x, top, std::max(0.0, limit - x), tile);
        p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, QFontMetricsF(f).elidedText(resultText(), Qt::ElideRight, textBox.width()));
    }

    // This start and the step at the end of the loop add up to the height that heightForWidth
    // reports; changing one side alone would clip the last line or leave empty space.
    double y = top + tile + kGabCardHeaderGap * s;
    const double lineH = kGabCardLine * s;
    const QFont countFont = ui::font(ui::TextStyle{rs.text(10.5), ui::FontWeight::Regular});
    const QFont pctFont = ui::font(ui::TextStyle{rs.text(12), ui::FontWeight::SemiBold});
    for (const GabaritoLine &line : m_lines) {
        // Being correct is tested before being chosen, so a right choice looks like the right
        // answer, and the error colour marks a choice that was wrong. The bar below follows the
        // same order.
        const QColor labelColor = line.correct ? stats::Good.color() : line.chosen ? stats::Bad.color() : stats::TextTertiary.color();
        p.setFont(ui::font(ui::TextStyle{rs.text(13), line.correct || line.chosen ? ui::FontWeight::Bold : ui::FontWeight::Regular}));
        p.setPen(labelColor);
        p.drawText(QRectF(left, y, kGabCardLabelWidth * s, lineH), Qt::AlignVCenter | Qt::AlignLeft, line.label);
        // The columns are set from the right and the bar takes what remains. At scale 1 and a
        // width of 320, the content runs from 14.5 to 305.5, the count starts at 275.5, the
        // percentage at 233.5, and the bar spans 38.5 to 225.5.
        const double countLeft = right - kGabCardCountWidth * s;
        const double pctLeft = countLeft - kGabCardPercentWidth * s;
        const double barLeft = left + kGabCardLabelWidth * s;
        const double barRight = pctLeft - 8 * s;
        const double barH = kGabCardBar * s;
        const QRectF track(barLeft, y + (lineH - barH) / 2, std::max(0.0, barRight - barLeft), barH);
        QPainterPath trackPath;
        trackPath.addRoundedRect(track, barH / 2, barH / 2);
        p.fillPath(trackPath, stats::Track.color());
        // Goes by the rounded share, so 1 answer of 300 shows an empty track and 0% while the
        // count beside it still reads 1.
        if (line.percent > 0) {
            const QRectF fill(track.left(), track.top(), track.width() * line.percent / 100.0, barH);
            QPainterPath fillPath;
            fillPath.addRoundedRect(fill, barH / 2, barH / 2);
            p.fillPath(fillPath, line.correct ? stats::Good.color() : line.chosen ? stats::Bad.color() : kGabaritoFaintBar.color());
        }
        p.setFont(pctFont);
        p.setPen(line.correct ? stats::Good.color() : stats::TextSecondary.color());
        p.drawText(QRectF(pctLeft, y, kGabCardPercentWidth * s, lineH), Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("%1%").arg(line.percent));
        p.setFont(countFont);
        p.setPen(stats::TextSecondary.color());
        p.drawText(QRectF(countLeft, y, kGabCardCountWidth * s, lineH), Qt::AlignVCenter | Qt::AlignRight, QString::number(line.count));
        y += lineH + kGabCardLineGap * s;
    }
}

GabaritoCardGrid::GabaritoCardGrid(const QList<GabaritoQuestion> &questions, const QList<MyAnswer> &answers, bool allowTwoColumns,
                                   QWidget *parent)
    : QWidget(parent), m_allowTwo(allowTwoColumns)
{
    // The pointers refer to the caller's list and are used in this constructor alone; each card
    // receives its own copy of the answer. insert() replaces an earlier entry, so the last answer
    // to a question counts.
    QHash<qint64, const MyAnswer *> byNumber;
    for (const MyAnswer &a : answers)
        byNumber.insert(a.questionOrder, &a);
    m_cards.reserve(questions.size());
    for (const GabaritoQuestion &q : questions) {
        const MyAnswer *a = byNumber.value(q.questionOrder);
        // The grid is the parent of the cards and deletes them with itself; m_cards merely refers
        // to them in display order.
        m_cards.append(new GabaritoCard(q, a ? std::optional<MyAnswer>(*a) : std::nullopt, this));
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

int GabaritoCardGrid::columnsFor(int width, bool allowTwoColumns)
{
    // Both conditions are needed: the sheet passes false and stays at one column at any width.
    return allowTwoColumns && width >= kTwoColumnsFrom ? 2 : 1;
}

int GabaritoCardGrid::rowCount() const
{
    const int cols = columns();
    // Rounds up so that a partly filled last row counts: 7 cards in 2 columns give (7 + 1) / 2 =
    // 4.
    return int((m_cards.size() + cols - 1) / cols);
}

// Repeats the arithmetic of resizeEvent without moving anything: same columns, same card width,
// each row as tall as its tallest card. The gap is added before every row but the first, so none
// trails after the last. An empty grid has height 0.
int GabaritoCardGrid::heightForWidth(int width) const
{
    const int cols = columnsFor(width, m_allowTwo);
    const int cardW = (width - (cols - 1) * kGap) / cols;
    int h = 0;
    for (qsizetype i = 0; i < m_cards.size(); i += cols) {
        int rowH = 0;
        for (int c = 0; c < cols && i + c < m_cards.size(); ++c)
            rowH = std::max(rowH, m_cards.at(i + c)->heightForWidth(cardW));
        h += rowH + (i == 0 ? 0 : kGap);
    }
    return h;
}

QSize GabaritoCardGrid::sizeHint() const
{
    // The preferred width is the threshold itself when two columns are allowed, so the hint
    // already describes the two-column form.
    const int w = m_allowTwo ? kTwoColumnsFrom : 360;
    return {w, heightForWidth(w)};
}

// No layout manages the cards, so this is where they get their geometry.
void GabaritoCardGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int cols = columns();
    const int cardW = (width() - (cols - 1) * kGap) / cols;
    int y = 0;
    for (qsizetype i = 0; i < m_cards.size(); i += cols) {
        // The row's height is needed in full before the next row can be placed, hence a first pass
        // that measures and a second that places.
        int rowH = 0;
        for (int c = 0; c < cols && i + c < m_cards.size(); ++c)
            rowH = std::max(rowH, m_cards.at(i + c)->heightForWidth(cardW));
        for (int c = 0; c < cols && i + c < m_cards.size(); ++c)
            m_cards.at(i + c)->setGeometry(c * (cardW + kGap), y, cardW, m_cards.at(i + c)->heightForWidth(cardW));
        y += rowH + kGap;
    }
}

namespace {

// The narrow form: handle, "Gabarito" with its close control, a divider and the cards
// in one scrolling column, at most 85 % of the window's height.
class GabaritoSheetView : public QWidget {
public:
    GabaritoSheetView(const QList<GabaritoQuestion> &questions, const QList<MyAnswer> &answers)
    {
        const Responsive rs = stats::rs(this);
        // Kept as a member because heightForWidth must subtract the same side margins that the
        // head and the holder use here.
        m_pad = int(rs.space(ui::space::GapLarge));
        auto *col = new QVBoxLayout(this);
        col->setContentsMargins(0, int(rs.space(ui::space::Px10)), 0, 0);
        col->setSpacing(0);
        m_head = new QWidget;
        auto *headCol = new QVBoxLayout(m_head);
        headCol->setContentsMargins(m_pad, 0, m_pad, 0);
        headCol->setSpacing(int(rs.space(ui::space::Gap)));
        auto *handle = new QWidget;
        handle->setFixedSize(int(rs.space(40)), int(rs.space(ui::space::Px4)));
        // The handle and the divider are plain widgets that draw nothing; paintEvent finds them by
        // these names and fills their area. A renamed one would keep its space but vanish from
        // view.
        handle->setObjectName(QStringLiteral("handle"));
        headCol->addWidget(handle, 0, Qt::AlignHCenter);
        auto *row = new QHBoxLayout;
        row->setSpacing(int(rs.space(ui::space::GapSmall)));
        row->addWidget(new ui::IconGlyphView(ui::IconGlyph{kGabaritoGlyph, rs.icon(20), stats::Gold.color()}), 0, Qt::AlignVCenter);
        row->addWidget(new ui::TextBlockView(QStringLiteral("Gabarito"), {rs.text(18), ui::FontWeight::ExtraBold}, ui::color::TextPrimary, 1), 1);
        auto *close = new ui::Pressable;
        auto *closeBox = new QHBoxLayout(close);
        closeBox->setContentsMargins(4, 4, 4, 4);
        closeBox->addWidget(new ui::IconGlyphView(ui::IconGlyph{kGabaritoCloseGlyph, rs.icon(20), stats::TextTertiary.color()}));
        close->setCursor(Qt::PointingHandCursor);
        close->setAccessibleName(QStringLiteral("Fechar"));
        // The route is looked up at the press, because the view is built before it is handed to
        // SheetRoute::show. Outside a route the press does nothing.
        close->onPressed = [this] {
            if (ui::ModalRoute *route = ui::ModalRoute::of(this))
                route->close();
        };
        row->addWidget(close, 0, Qt::AlignVCenter);
        headCol->addLayout(row);
        auto *divider = new QWidget;
        divider->setFixedHeight(ui::space::Hairline);
        divider->setObjectName(QStringLiteral("divider"));
        headCol->addWidget(divider);
        col->addWidget(m_head);

        m_grid = new GabaritoCardGrid(questions, answers, false);
        auto *holder = new QWidget;
        auto *holderBox = new QVBoxLayout(holder);
        holderBox->setContentsMargins(m_pad, int(rs.space(ui::space::Gap)), m_pad, m_pad);
        holderBox->addWidget(m_grid);
        m_scroll = new QScrollArea;
        m_scroll->setFrameShape(QFrame::NoFrame);
        // Lets the holder follow the viewport's width, so the cards are laid out anew on a resize;
        // with the horizontal bar off, content that is too wide could not be reached.
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setWidget(holder);
        m_scroll->viewport()->setAutoFillBackground(false);
        // Must come after setWidget, which turns this property on for the widget it receives. With
        // it on, the holder would cover the surface that paintEvent draws behind the cards.
        holder->setAutoFillBackground(false);
        ui::useKitScrollBars(m_scroll);
        ui::enableBouncingScroll(m_scroll);
        col->addWidget(m_scroll, 1);
        setAccessibleName(QStringLiteral("Gabarito"));
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // Height the sheet needs to show all cards without scrolling: top margin, head, the holder's
    // top gap, the grid and the bottom padding. The grid is asked for the width less both side
    // margins. When the route gives less, the scroll area takes up the difference.
    [[nodiscard]] int heightForWidth(int width) const override
    {
        // heightForWidth gives -1 for a widget whose height does not depend on its width, so the
        // size hint stands in for it.
        const int head = m_head->heightForWidth(width) > 0 ? m_head->heightForWidth(width) : m_head->sizeHint().height();
        return layout()->contentsMargins().top() + head + int(stats::rs(this).space(ui::space::Gap)) + m_grid->heightForWidth(width - 2 * m_pad) + m_pad;
    }
    [[nodiscard]] QSize sizeHint() const override { return {390, heightForWidth(390)}; }
    [[nodiscard]] GabaritoCardGrid *grid() const { return m_grid; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        paintSimSheetSurface(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A parent paints before its children, and these two leave their area untouched, so the
        // shapes drawn here stay visible. The surface has to be painted first or it would cover
        // them.
        for (const char *name : {"handle", "divider"})
            if (auto *w = findChild<QWidget *>(QString::fromLatin1(name))) {
                // The handle and the divider sit inside m_head, so their positions have to be
                // mapped into this widget's coordinates.
                const QRectF r(w->mapTo(this, QPoint(0, 0)), w->size());
                QPainterPath path;
                path.addRoundedRect(r, r.height() / 2, r.height() / 2);
                p.fillPath(path, ui::color::Outline.color());
            }
    }

private:
    QWidget *m_head = nullptr;
    GabaritoCardGrid *m_grid = nullptr;
    QScrollArea *m_scroll = nullptr;
    int m_pad = 16;
};

QWidget *gabaritoScorePill(const QString &text)
{
    auto *pill = new StatsPill(ui::withAlpha(stats::Good, kGabPillFill), ui::withAlpha(stats::Good, kGabPillBorder), 12, 6);
    const Responsive rs = stats::rs(pill);
    pill->addView(new ui::TextBlockView(text, {rs.text(13), ui::FontWeight::Bold}, stats::Good.color(), 1));
    pill->setAccessibleName(text);
    return pill;
}

// A coroutine's parameters are taken by value so that its frame keeps them across the suspension;
// a reference could outlive what it refers to. The QPointer turns null if the context widget is
// destroyed, which the first test catches.
QCoro::Task<> gabaritoDialogTask(QPointer<QWidget> context, std::function<QWidget *()> builder)
{
    if (!context)
        co_return;
    // The value the dialog returns is of no interest here and is discarded.
    QCoro::Task<QVariant> closed = DesktopDialog::show(context, std::move(builder));
    (void)co_await std::move(closed);
}

} // namespace

// Returns without waiting for the key to be closed. A null context shows nothing.
void showGabaritoSheet(QWidget *context, const QList<GabaritoQuestion> &questions, const QList<MyAnswer> &answers)
{
    if (!context)
        return;
    if (DesktopDialog::applies(context)) {
        // The builder holds its own copies of both lists, so it does not depend on the caller's
        // lists still existing when it runs. QList shares its data between copies, which keeps
        // this cheap.
        std::function<QWidget *()> builder = [questions, answers] {
            DesktopDialogOptions o;
            o.icon = kGabaritoGlyph;
            o.accent = stats::Gold.color();
            o.title = QStringLiteral("Gabarito");
            o.subtitle = QStringLiteral("%1 questões").arg(questions.size());
            // Without any answer there is no score text, and the header stays without a pill.
            if (const std::optional<QString> score = gabaritoScoreText(questions, answers))
                o.headerTrailing = gabaritoScorePill(*score);
            // The dialog allows two columns, but the grid still falls back to one when its width
            // is below the threshold.
            o.body = new GabaritoCardGrid(questions, answers, true);
            o.maxWidth = kGabaritoDialogWidth;
            o.maxHeight = kGabaritoDialogHeight;
            o.scrollable = true;
            o.bodyPadding = QMargins(kGabaritoDialogInset, kGabaritoDialogInset, kGabaritoDialogInset, kGabaritoDialogInset);
            auto *dialog = new DesktopDialog(o);
            dialog->setObjectName(QStringLiteral("GabaritoDialog"));
            return dialog;
        };
        fireAndForget(gabaritoDialogTask(context, std::move(builder)), "answer key dialog");
        return;
    }
    ui::SheetOptions options;
    options.maxHeightFraction = kGabaritoSheetHeight;
    options.barrierLabel = QStringLiteral("Gabarito");
    // Built without a parent and handed over to the route. Its constructor copies what the cards
    // need, so the lists are not referred to afterwards.
    auto *sheet = new GabaritoSheetView(questions, answers);
    sheet->setObjectName(QStringLiteral("GabaritoSheet"));
    ui::SheetRoute::show(context, sheet, options);
}

} // namespace kelvra

#include "moc_gabarito_sheet.cpp"
