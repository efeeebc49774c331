/*
 * Builds the exam's side panel, from the clock down to the hand-in button, and mirrors the
 * controller's state in it. The timer section listens to the controller's remainingChanged signal
 * and repaints itself; the other sections change only when refresh() is called, which reads the
 * controller and passes the values on to the progress bar, the cells, the note and the button.
 * These parts compare new values with old ones, so a refresh without changes costs little. Presses
 * leave through the two callbacks given to the constructor; the panel itself does not alter the
 * exam.
 */
#include "features/screens/simulations/widgets/exam/exam_side_panel.h"

#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "features/screens/simulations/widgets/exam/exam_action_button.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelvra {

namespace {
// Code points from Unicode's private use area: they have a shape only in the icon font, so a
// change of that font means checking each one.
constexpr char32_t kSideTimeGlyph = 0xE1E0;
constexpr char32_t kSideSubmitGlyph = 0xE152;
constexpr char32_t kSideTimeUpGlyph = 0xE193;
constexpr char32_t kSideReviewGlyph = 0xE0D1;
constexpr char32_t kSideShortcutsGlyph = 0xE284;
// Cells repeat every 38 + 6 = 44 px, so five in a row take 5 * 38 + 4 * 6 = 214 px.
constexpr int kSideCell = 38;
constexpr int kSideCellGap = 6;
constexpr qreal kSideCellMark = 9;
// Opacities of the success colour in an answered cell: the fill at rest, the fill under the
// pointer and the edge.
constexpr double kSideAnsweredFill = 0.10;
constexpr double kSideAnsweredHoverFill = 0.18;
constexpr double kSideAnsweredEdge = 0.50;
constexpr double kSideTimeGlyphAlpha = 0.70;
constexpr double kSideCriticalTint = 0.06;
constexpr int kSideBarHeight = 6;
constexpr int kSideDot = 8;
constexpr int kSideLegendSquare = 8;
constexpr qreal kSideLegendEdge = 1.5;
constexpr int kSideLegendGap = 10;
// The two painted sections have fixed heights because their paintEvent() places everything by its
// own sums; a larger font or another line there needs more room here.
constexpr int kSideTimerHeight = 96;
constexpr int kSideProgressHeight = 104;
// The hand-in button grows from 44 to 50 px once every question is answered.
constexpr int kSideButton = 44;
constexpr int kSideButtonStrong = 50;
constexpr qreal kSideCaptionGlyph = 14;
constexpr auto kSideCellEase = std::chrono::milliseconds(120);
// Written as ARGB with an opaque alpha byte, and read with QColor::fromRgba(), which keeps that
// byte.
constexpr QRgb kSideTile = 0xFF1A1A1A;
constexpr ui::TextStyle kSideCaption{11, ui::FontWeight::SemiBold, 1.0};
constexpr ui::TextStyle kSideCount{13, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kSideSmall{11.5, ui::FontWeight::Regular};
constexpr ui::TextStyle kSideCellNumber{12, ui::FontWeight::Bold};
constexpr ui::TextStyle kSideNote{12.5, ui::FontWeight::Medium};
constexpr ui::TextStyle kSideKey{11, ui::FontWeight::SemiBold};

// Monospaced, so the digits stay in place while the time counts down.
QFont sideClockFont()
{
    return ui::monoFont({ui::space::Px32, ui::FontWeight::Bold, 2});
}

// Returned without a parent; the layout it is added to supplies one. Plain text is set because a
// QLabel otherwise guesses whether its text is markup.
QLabel *sideLabel(const QString &text, const ui::TextStyle &style, const QColor &colour)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(ui::font(style));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    return label;
}

QWidget *sideDivider()
{
    auto *line = new QWidget;
    line->setFixedHeight(ui::space::Hairline);
    // A plain QWidget does not paint the palette's Window colour unless this is on, and the line
    // would stay invisible.
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, ui::color::Hairline.color());
    line->setPalette(pal);
    return line;
}

// A caption with a glyph before it.
class SideCaption : public QWidget {
public:
    // The text is only painted, so the accessible name is what a screen reader gets. The other
    // painted widgets here do the same.
    SideCaption(char32_t glyph, QString text) : m_glyph(glyph), m_text(std::move(text)) { setAccessibleName(m_text); }
    [[nodiscard]] QSize sizeHint() const override
    {
        // Uses the same glyph size and gap as paintEvent(), where the text starts 2 px further
        // left, which leaves 2 px spare at the right.
        return {QFontMetrics(ui::font(kSideCaption)).horizontalAdvance(m_text) + int(kSideCaptionGlyph) + ui::space::GapSmall, int(kSideCaptionGlyph) + 2};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        ui::IconGlyph{m_glyph, kSideCaptionGlyph, ui::color::TextMuted.color()}.paint(p, QRectF(0, 1, kSideCaptionGlyph, kSideCaptionGlyph));
        p.setFont(ui::font(kSideCaption));
        p.setPen(ui::color::TextMuted.color());
        p.drawText(QRectF(kSideCaptionGlyph + ui::space::GapSmall - 2, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft, m_text);
    }

private:
    char32_t m_glyph;
    QString m_text;
};

// A legend entry of the grid: an 8 px outlined square (or the review mark) and its text.
class SideLegendEntry : public QWidget {
public:
    // mark chooses the review glyph in place of the outlined square.
    SideLegendEntry(QString text, QColor colour, bool mark) : m_text(std::move(text)), m_colour(std::move(colour)), m_mark(mark)
    {
        setAccessibleName(m_text);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetrics fm(ui::font(kSideSmall));
        // The text offset must equal the one in paintEvent(), or the end of the text is cut off;
        // one more pixel is left spare after it.
        return {kSideLegendSquare + ui::space::GapTight + 1 + fm.horizontalAdvance(m_text) + 1, fm.height()};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The 1.5 px pen is centred on the path, so a path from 0.75 that is 8 - 1.5 = 6.5 px wide
        // gives an outer edge from 0 to 8.
        const QRectF square(0.75, (height() - kSideLegendSquare) / 2.0, kSideLegendSquare - 1.5, kSideLegendSquare - 1.5);
        if (m_mark) {
            // Widens the 6.5 px path by 1.75 px on each side to 10 px, the size of the glyph,
            // around the same centre as the square.
            ui::IconGlyph{kSideReviewGlyph, qreal(kSideLegendSquare + 2), m_colour}.paint(p, square.adjusted(-1.75, -1.75, 1.75, 1.75));
        } else {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(m_colour, kSideLegendEdge));
            p.drawRect(square);
        }
        p.setFont(ui::font(kSideSmall));
        p.setPen(ui::color::TextMuted.color());
        p.drawText(QRectF(kSideLegendSquare + ui::space::GapTight + 1, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft, m_text);
    }

private:
    QString m_text;
    QColor m_colour;
    bool m_mark;
};

// A key cap and what it does.
class SideShortcut : public QWidget {
public:
    SideShortcut(QString key, QString meaning) : m_key(std::move(key)), m_meaning(std::move(meaning))
    {
        // Key and meaning are read together, for example "R revisar".
        setAccessibleName(m_key + u' ' + m_meaning);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetrics k(ui::font(kSideKey));
        const QFontMetrics m(ui::font(kSideSmall));
        return {capWidth() + ui::space::GapTight + m.horizontalAdvance(m_meaning) + 1, k.height() + ui::space::GapTight * 2};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Moved in by half a pixel, so that a one-pixel outline stays inside the widget and on
        // whole pixels.
        const QRectF cap(0.5, 0.5, capWidth() - 1, height() - 1);
        p.setBrush(ui::color::Hairline.color());
        p.setPen(QPen(ui::color::Outline.color(), ui::space::Hairline));
        p.drawRoundedRect(cap, ui::radius::Px4, ui::radius::Px4);
        p.setFont(ui::font(kSideKey));
        p.setPen(ui::color::TextPrimary.color());
        p.drawText(cap, Qt::AlignCenter, m_key);
        p.setFont(ui::font(kSideSmall));
        p.setPen(ui::color::TextMuted.color());
        p.drawText(QRectF(capWidth() + ui::space::GapTight, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft, m_meaning);
    }

private:
    // Shared by sizeHint() and paintEvent(), so the meaning starts exactly where the measured cap
    // ends.
    [[nodiscard]] int capWidth() const { return QFontMetrics(ui::font(kSideKey)).horizontalAdvance(m_key) + 2 * ui::space::GapSmall - 2; }
    QString m_key;
    QString m_meaning;
};
} // namespace

// ---- the two sections that paint ------------------------------------------------------

class ExamSidePanel::TimerSection : public QWidget {
public:
    explicit TimerSection(SimulationExamController *controller) : m_controller(controller)
    {
        setObjectName(QStringLiteral("examSideTimer"));
        setFixedHeight(kSideTimerHeight);
        if (controller)
            connect(controller, &SimulationExamController::remainingChanged, this, [this] {
                setAccessibleName(text());
                update();
            });
        // Sets the name for the time before the first signal arrives.
        setAccessibleName(text());
    }
    // Once the controller is gone the section shows an empty text, and remaining() falls back to
    // 0.
    [[nodiscard]] QString text() const { return m_controller ? m_controller->timerLabel() : QString(); }
    [[nodiscard]] qint64 remaining() const { return m_controller ? m_controller->remaining() : 0; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const qint64 r = remaining();
        const QColor colour = ExamSidePanel::timeColor(r);
        // The limit itself counts as critical. timeTinted() repeats this test, so the two must
        // change together.
        if (r <= SimulationExamController::kCriticalSeconds)
            p.fillRect(rect(), ui::withAlpha(ui::color::Danger, kSideCriticalTint));
        // The same sum as the constructor's pad, which keeps the painted sections in line with the
        // laid-out ones below them.
        const int pad = ui::space::PaddingCard + ui::space::Px2;
        ui::IconGlyph{kSideTimeGlyph, kSideCaptionGlyph, ui::withAlpha(colour, kSideTimeGlyphAlpha)}.paint(
            p, QRectF(pad, pad, kSideCaptionGlyph, kSideCaptionGlyph));
        p.setFont(ui::font(kSideCaption));
        p.setPen(ui::color::TextMuted.color());
        p.drawText(QRectF(pad + kSideCaptionGlyph + ui::space::GapSmall - 2, pad - 1, width(), kSideCaptionGlyph + 2),
                   Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("TEMPO RESTANTE"));
        p.setFont(sideClockFont());
        p.setPen(colour);
        p.drawText(QRectF(pad, pad + kSideCaptionGlyph + ui::space::GapSmall, width() - 2 * pad, ui::space::Px48), Qt::AlignVCenter | Qt::AlignLeft,
                   text());
    }

private:
    QPointer<SimulationExamController> m_controller;
};

class ExamSidePanel::ProgressSection : public QWidget {
public:
    ProgressSection() { setFixedHeight(kSideProgressHeight); }
    // Both values start at -1, which no real count equals, so even a first call with 0 and 0 is
    // taken as a change.
    void set(int answered, int total)
    {
        if (answered == m_answered && total == m_total)
            return;
        m_answered = answered;
        m_total = total;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int pad = ui::space::PaddingCard + ui::space::Px2;
        const qreal w = width() - 2 * pad;
        p.setFont(ui::font(kSideCaption));
        p.setPen(ui::color::TextMuted.color());
        const QRectF header(pad, pad, w, ui::space::Px20);
        p.drawText(header, Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("PROGRESSO"));
        p.setFont(ui::font(kSideCount));
        p.setPen(ui::color::Accent.color());
        p.drawText(header, Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("%1/%2").arg(m_answered).arg(m_total));
        const QRectF track(pad, header.bottom() + ui::space::GapSmall + 2, w, kSideBarHeight);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color::Hairline.color());
        p.drawRoundedRect(track, kSideBarHeight / 2.0, kSideBarHeight / 2.0);
        // An exam without questions gives an empty bar instead of a division by zero.
        const double share = m_total > 0 ? std::clamp(double(m_answered) / m_total, 0.0, 1.0) : 0.0;
        if (share > 0) {
            p.setBrush(ui::color::Accent.color());
            // The bar is never narrower than it is high, so that its round ends fit: 1 of 180
            // answered on a 260 px track would be about 1.4 px and is drawn 6 px wide.
            p.drawRoundedRect(QRectF(track.left(), track.top(), std::max<qreal>(kSideBarHeight, track.width() * share), kSideBarHeight),
                              kSideBarHeight / 2.0, kSideBarHeight / 2.0);
        }
        const QRectF counts(pad, track.bottom() + ui::space::Gap, w, ui::space::Px20);
        p.setFont(ui::font(kSideSmall));
        // Leaves the painter without a pen, so the text colour has to be set again after each dot
        // or the text would not be drawn.
        const auto dot = [&p](qreal x, qreal cy, const QColor &c) {
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(QRectF(x, cy - kSideDot / 2.0, kSideDot, kSideDot));
        };
        const QString left = ExamSidePanel::answeredLabel(m_answered);
        // Taken by subtraction, so the two labels add up to the total: 12 of 45 answered leaves 33
        // pending.
        const QString right = ExamSidePanel::pendingLabel(m_total - m_answered);
        dot(counts.left(), counts.center().y(), ui::color::Success.color());
        p.setPen(ui::color::TextBody.color());
        p.drawText(counts.adjusted(kSideDot + ui::space::GapTight + 2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, left);
        // The right label is aligned to the right edge, so its width is measured, in the font
        // already set on the painter, to place the dot just before it.
        const qreal rightWidth = QFontMetrics(p.font()).horizontalAdvance(right);
        dot(counts.right() - rightWidth - kSideDot - ui::space::GapTight - 2, counts.center().y(), ui::color::Warning.color());
        p.setPen(ui::color::TextBody.color());
        p.drawText(counts, Qt::AlignVCenter | Qt::AlignRight, right);
    }

private:
    int m_answered = -1;
    int m_total = -1;
};

// ---- cells ----------------------------------------------------------------------------

ExamSideQuestionCell::ExamSideQuestionCell(int index, QWidget *parent) : ui::Pressable(parent), m_index(index)
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // A click on a cell must not take the keyboard focus away from the exam's keys.
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kSideCell, kSideCell);
    // The index counts from 0 and the number shown from 1, here and in paintEvent().
    setAccessibleName(QStringLiteral("Questão %1").arg(index + 1));
    // With both ends of the blend equal, the first paint shows the resting colours whatever the
    // animation's value is.
    m_from = m_to = lookOf(false, false);
}

QSize ExamSideQuestionCell::sizeHint() const
{
    return {kSideCell, kSideCell};
}

// Answered comes before hovered: the pointer only lifts an answered cell's fill from 0.10 to 0.18.
// The review flag is not part of the look, as it is a mark painted on top.
ExamCellLook ExamSideQuestionCell::lookOf(bool answered, bool hovered)
{
    if (answered)
        return {ui::withAlpha(ui::color::Success, hovered ? kSideAnsweredHoverFill : kSideAnsweredFill),
                ui::withAlpha(ui::color::Success, kSideAnsweredEdge), 1, ui::color::Success.color()};
    if (hovered)
        return {ui::color::Hairline.color(), ui::color::TextMuted.color(), 1, ui::color::TextMuted.color()};
    return {QColor::fromRgba(kSideTile), ui::color::Outline.color(), 1, ui::color::TextMuted.color()};
}

// A change of the flag alone also goes through ease(). The colours then run to the same look, but
// its updates are what repaint the cell with or without the mark.
void ExamSideQuestionCell::setState(bool answered, bool flagged)
{
    if (answered == m_answered && flagged == m_flagged)
        return;
    m_answered = answered;
    m_flagged = flagged;
    ease();
}

void ExamSideQuestionCell::hoveredChanged()
{
    ease();
}

// Starts from the colours on screen at this moment, so a change of mind does not jump: an answered
// cell left halfway through its hover starts back from a fill of about 0.14. The order matters,
// since the new m_from needs the old m_to and the value from before the restart.
void ExamSideQuestionCell::ease()
{
    const double t = m_change.value();
    m_from = {ui::blend(m_from.fill, m_to.fill, t), ui::blend(m_from.border, m_to.border, t), 1, ui::blend(m_from.number, m_to.number, t)};
    m_to = lookOf(m_answered, isHovered());
    m_change.start([this] { update(); }, 0, 1, kSideCellEase);
}

void ExamSideQuestionCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = m_change.value();
    // The same blend as in ease(), which relies on it to know what is on screen.
    p.setBrush(ui::blend(m_from.fill, m_to.fill, t));
    p.setPen(QPen(ui::blend(m_from.border, m_to.border, t), ui::space::Hairline));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Control, ui::radius::Control);
    p.setFont(ui::font(kSideCellNumber));
    p.setPen(ui::blend(m_from.number, m_to.number, t));
    p.drawText(rect(), Qt::AlignCenter, QString::number(m_index + 1));
    // Painted last, so the mark lies over the cell's edge in the top right corner.
    if (m_flagged)
        ui::IconGlyph{kSideReviewGlyph, kSideCellMark, ui::color::Warning.color()}.paint(
            p, QRectF(width() - kSideCellMark - ui::space::Px2, ui::space::Px2, kSideCellMark, kSideCellMark));
}

// ---- the panel ------------------------------------------------------------------------

ExamSidePanel::ExamSidePanel(SimulationExamController *controller, std::function<void()> onSubmit, std::function<void(int)> onJump,
                             QWidget *parent)
    : QWidget(parent), m_controller(controller), m_onSubmit(std::move(onSubmit)), m_timer(new TimerSection(controller)),
      m_progress(new ProgressSection)
{
    setObjectName(QStringLiteral("examSidePanel"));
    setFixedWidth(kWidth);
    auto *column = new QVBoxLayout(this);
    // The left margin keeps the sections off the edge line that paintEvent() draws there.
    column->setContentsMargins(ui::space::Hairline, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_timer);
    column->addWidget(sideDivider());
    column->addWidget(m_progress);
    column->addWidget(sideDivider());

    const int pad = ui::space::PaddingCard + ui::space::Px2;
    auto *gridBox = new QWidget;
    auto *gridColumn = new QVBoxLayout(gridBox);
    gridColumn->setContentsMargins(pad, pad, pad, pad);
    gridColumn->setSpacing(ui::space::Gap);
    gridColumn->addWidget(sideLabel(QStringLiteral("QUESTÕES"), kSideCaption, ui::color::TextMuted));
    auto *cellsBox = new QWidget;
    cellsBox->setObjectName(QStringLiteral("examSideCells"));
    auto *flow = new ui::FlowLayout(kSideCellGap, cellsBox);
    flow->setContentsMargins(0, 0, 0, 0);
    // The cells are made once, for the total at this moment; refresh() changes their state but
    // adds or removes none. Without a controller the grid stays empty.
    const int n = controller ? controller->total() : 0;
    for (int i = 0; i < n; ++i) {
        auto *cell = new ExamSideQuestionCell(i, cellsBox);
        // Each cell keeps its own copy of the callback and its index, which is why the panel has
        // no member for it, unlike onSubmit.
        cell->onPressed = [onJump, i] {
            if (onJump)
                onJump(i);
        };
        flow->addWidget(cell);
        m_cells << cell;
    }
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("examSideScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Ties the cells' box to the viewport's width, so the flow layout wraps the cells to fit and
    // only vertical scrolling is left.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(cellsBox);
    // Must come after setWidget(), which turns the automatic background on for the widget it is
    // given; left on, it would cover the panel's own surface colour.
    scroll->viewport()->setAutoFillBackground(false);
    cellsBox->setAutoFillBackground(false);
    // The scroll area takes the spare height and gives way first when the panel is short; the
    // legend and the shortcuts keep their size.
    gridColumn->addWidget(scroll, 1);

    auto *legend = new QWidget;
    auto *legendFlow = new ui::FlowLayout(kSideLegendGap, legend);
    legendFlow->setContentsMargins(0, 0, 0, 0);
    // The colours repeat those of the cells: the success edge when answered, the outline edge when
    // pending and the warning mark for review. A change in lookOf() or the cell's mark belongs
    // here too.
    legendFlow->addWidget(new SideLegendEntry(QStringLiteral("Respondida"), ui::color::Success.color(), false));
    legendFlow->addWidget(new SideLegendEntry(QStringLiteral("Pendente"), ui::color::Outline.color(), false));
    legendFlow->addWidget(new SideLegendEntry(QStringLiteral("Revisar"), ui::color::Warning.color(), true));
    gridColumn->addWidget(legend);

    gridColumn->addWidget(new SideCaption(kSideShortcutsGlyph, QStringLiteral("ATALHOS")));
    auto *keys = new QWidget;
    keys->setObjectName(QStringLiteral("examSideShortcuts"));
    auto *keysFlow = new ui::FlowLayout(ui::space::GapSmall, keys);
    keysFlow->setContentsMargins(0, 0, 0, 0);
    // Only a description of the keys; nothing is bound here, so the list has to be kept in step
    // with the code that handles them.
    const QList<std::pair<QString, QString>> shortcuts{{QStringLiteral("A\u2013E"), QStringLiteral("marcar")},
                                                       {QStringLiteral("\u232B"), QStringLiteral("desmarcar")},
                                                       {QStringLiteral("\u2190 \u2192"), QStringLiteral("navegar")},
                                                       {QStringLiteral("R"), QStringLiteral("revisar")},
                                                       {QStringLiteral("X + letra"), QStringLiteral("riscar")}};
    for (const auto &[key, meaning] : shortcuts)
        keysFlow->addWidget(new SideShortcut(key, meaning));
    gridColumn->addWidget(keys);
    column->addWidget(gridBox, 1);
    column->addWidget(sideDivider());

    auto *actions = new QWidget;
    auto *actionsColumn = new QVBoxLayout(actions);
    actionsColumn->setContentsMargins(pad, pad, pad, pad);
    actionsColumn->setSpacing(ui::space::GapSmall);
    // The text never changes; refresh() only shows or hides the label.
    m_note = sideLabel(QStringLiteral("Tudo respondido. Pode entregar."), kSideNote, ui::color::Success);
    m_note->setObjectName(QStringLiteral("examSideAllAnswered"));
    m_note->setAlignment(Qt::AlignCenter);
    actionsColumn->addWidget(m_note);
    // Made with an empty label; the label, colour and height come from the refresh() at the end of
    // the constructor.
    m_submit = new ExamActionButton({});
    m_submit->setObjectName(QStringLiteral("examSideSubmit"));
    m_submit->onPressed = [this] {
        if (m_onSubmit)
            m_onSubmit();
    };
    actionsColumn->addWidget(m_submit);
    column->addWidget(actions);
    // Has to be last, as it writes to the cells, the note and the button, which must all exist by
    // then.
    refresh();
}

// Tests the smaller limit first, and both limits are inclusive: at exactly kCriticalSeconds the
// colour is already the danger one.
QColor ExamSidePanel::timeColor(qint64 remaining)
{
    if (remaining <= SimulationExamController::kCriticalSeconds)
        return ui::color::Danger.color();
    if (remaining <= SimulationExamController::kUrgentSeconds)
        return ui::color::Warning.color();
    return ui::color::TextPrimary.color();
}

// Only 1 takes the singular, so zero reads "0 Respondidas".
QString ExamSidePanel::answeredLabel(int count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" Respondida") : QStringLiteral(" Respondidas"));
}

QString ExamSidePanel::pendingLabel(int count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" Pendente") : QStringLiteral(" Pendentes"));
}

// To be called after a change in answers, flags or phase, since nothing here listens for them. The
// clock is not touched, as it follows its own signal.
void ExamSidePanel::refresh()
{
    if (!m_controller)
        return;
    const SimulationExamController &c = *m_controller;
    m_progress->set(c.answered(), c.total());
    m_share = c.total() > 0 ? std::clamp(double(c.answered()) / c.total(), 0.0, 1.0) : 0.0;
    // setState() returns at once for an unchanged cell, so going through the whole grid starts an
    // animation only where something changed.
    for (ExamSideQuestionCell *cell : std::as_const(m_cells))
        cell->setState(c.isIndexAnswered(cell->index()), c.isIndexFlagged(cell->index()));

    const SimulationExamPhase phase = c.phase();
    // Without the test of the total, an empty exam would count as fully answered, because 0 equals
    // 0.
    const bool allAnswered = c.total() > 0 && c.answered() == c.total();
    m_note->setVisible(allAnswered && phase == SimulationExamPhase::inProgress);
    ExamActionButton::Look look;
    // A failed hand-in may be tried again from phase error.
    look.enabled = phase == SimulationExamPhase::inProgress || phase == SimulationExamPhase::timeUp || phase == SimulationExamPhase::error;
    // Time running out decides the label, the glyph and the colour even if everything is answered;
    // the emphasis and the height below still follow allAnswered.
    if (phase == SimulationExamPhase::timeUp) {
        look.label = QStringLiteral("Tempo esgotado!");
        look.glyph = kSideTimeUpGlyph;
        look.fill = ui::color::Warning.color();
    } else {
        look.label = QStringLiteral("Finalizar simulado");
        look.glyph = kSideSubmitGlyph;
        look.fill = allAnswered ? ui::color::Success.color() : ui::color::Accent.color();
    }
    look.emphasised = allAnswered;
    look.height = allAnswered ? kSideButtonStrong : kSideButton;
    // Sets the look only when it differs. The height is not compared because it depends on
    // allAnswered alone, as emphasised does, so the two change together.
    const ExamActionButton::Look &was = m_submit->look();
    if (was.label != look.label || was.fill != look.fill || was.enabled != look.enabled || was.emphasised != look.emphasised || was.glyph != look.glyph)
        m_submit->setLook(look);
}

QString ExamSidePanel::timeText() const
{
    return m_timer->text();
}

// Goes through the same function and the same value as the timer's paintEvent(), so it matches the
// colour painted.
QColor ExamSidePanel::shownTimeColor() const
{
    return timeColor(m_timer->remaining());
}

bool ExamSidePanel::timeTinted() const
{
    return m_timer->remaining() <= SimulationExamController::kCriticalSeconds;
}

// Asks the controller directly, so between a change and the next refresh() it can be ahead of the
// numbers painted in the progress section. counts() does the same.
QString ExamSidePanel::progressText() const
{
    return m_controller ? QStringLiteral("%1/%2").arg(m_controller->answered()).arg(m_controller->total()) : QString();
}

QStringList ExamSidePanel::counts() const
{
    if (!m_controller)
        return {};
    return {answeredLabel(m_controller->answered()), pendingLabel(m_controller->pending())};
}

QSize ExamSidePanel::sizeHint() const
{
    // The width is fixed; only the height comes from the layout.
    return {kWidth, QWidget::sizeHint().height()};
}

void ExamSidePanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The surface goes first and the edge line over it, in the strip that the layout's left margin
    // keeps free.
    p.fillRect(rect(), ui::color::Surface.color());
    p.fillRect(QRect(0, 0, ui::space::Hairline, height()), ui::color::Hairline.color());
}

} // namespace kelvra

#include "moc_exam_side_panel.cpp"
