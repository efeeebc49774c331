/*
 * Presents the exam's figures, a grid of question cells and a legend in two forms: a sheet inside
 * a modal route and a desktop dialog, both filled by sheetBody(). State flows one way, from the
 * controller's signals into refresh() of the figures and of the grid, which pass on only real
 * changes. Taps flow the other way: a cell or the submit button first closes the form around it,
 * then calls the callback it was given. The cells ease between looks by blending two stored
 * states.
 */
#include "features/screens/simulations/widgets/exam/exam_info_sheet.h"

#include "core/utils/responsive.h"
#include "core/widgets/desktop_dialog.h"
#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "features/screens/simulations/widgets/exam/exam_action_button.h"
#include "features/screens/simulations/widgets/shared/sim_sheet_surface.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kSheetInfoGlyph = 0xE0F9;
constexpr char32_t kSheetSubmitGlyph = 0xE152;
constexpr char32_t kSheetTimeGlyph = 0xE1E0;
constexpr char32_t kSheetAnsweredGlyph = 0xE07C;
constexpr char32_t kSheetBlankGlyph = 0xE076;
constexpr char32_t kSheetReviewGlyph = 0xE0D1;
constexpr char32_t kSheetCodeGlyph = 0xE0EF;
constexpr char32_t kSheetCloseGlyph = 0xE1B2;
constexpr int kSheetDialogWidth = 720;
constexpr qreal kSheetHeaderGlyph = 22;
constexpr int kSheetCardGap = 12;
constexpr int kSheetCardHeight = 76;
constexpr qreal kSheetCardGlyph = 14;
constexpr double kSheetCardEdge = 0.20;
constexpr int kSheetCellGap = 8;
constexpr int kSheetCellWide = 44;
constexpr int kSheetCellNarrow = 40;
constexpr int kSheetCellFrom = 600;
constexpr qreal kSheetCellMark = 10;
constexpr double kSheetCurrentFill = 0.12;
constexpr double kSheetAnsweredFill = 0.10;
constexpr double kSheetAnsweredEdge = 0.50;
constexpr double kSheetHoverFill = 0.06;
constexpr double kSheetHoverEdge = 0.40;
constexpr qreal kSheetCurrentEdge = 2;
constexpr int kSheetLegendGap = 14;
constexpr int kSheetLegendDot = 10;
constexpr qreal kSheetLegendDotEdge = 1.5;
constexpr double kSheetLegendDotFill = 0.25;
constexpr int kSheetSubmitHeight = 48;
constexpr int kInfoSheetHandleWidth = 40;
constexpr int kInfoSheetHandleHeight = 4;
constexpr ui::TextStyle kSheetCardLabel{10.5, ui::FontWeight::SemiBold, 0.8};
constexpr ui::TextStyle kSheetCardValue{20, ui::FontWeight::Bold};
constexpr ui::TextStyle kSheetTitle{18, ui::FontWeight::Bold};
constexpr ui::TextStyle kSheetCaption{12, ui::FontWeight::SemiBold, 1.0};
constexpr ui::TextStyle kSheetLegendText{12, ui::FontWeight::Regular};
constexpr ui::TextStyle kSheetCellNumber{14, ui::FontWeight::Medium};
constexpr ui::TextStyle kSheetCellNumberStrong{14, ui::FontWeight::Bold};
constexpr auto kSheetCellEase = ui::duration::Ms150;
constexpr QRgb kSheetTile = 0xFF1A1A1A;

QFont sheetMonoFont(qreal px)
{
    return ui::monoFont({px, ui::FontWeight::Bold, 1});
}

// Plain text, so a caption is shown as written. The label has no parent yet; the layout it is
// added to adopts it.
QLabel *infoSheetLabel(const QString &text, const ui::TextStyle &style, const QColor &colour)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(ui::font(style));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    return label;
}

// A small square of the legend: its colour at 25 % with a 1.5 px border of it.
class ExamLegendEntry : public QWidget {
public:
    ExamLegendEntry(QString text, QColor colour, bool reviewMark)
        : m_text(std::move(text)), m_colour(std::move(colour)), m_mark(reviewMark)
    {
        setAccessibleName(m_text);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetrics fm(ui::font(kSheetLegendText));
        // The gap after the square, GapSmall less Px2, is the one paintEvent uses for the text's
        // left edge. Both must change together, or the text is cut off or leaves a hole.
        return {kSheetLegendDot + ui::space::GapSmall - ui::space::Px2 + fm.horizontalAdvance(m_text) + 1, fm.height()};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF dot(0, (height() - kSheetLegendDot) / 2.0, kSheetLegendDot, kSheetLegendDot);
        if (m_mark) {
            // The review entry shows the mark the cells carry instead of a square. Its glyph is 12
            // px, so the 10 px box grows by 1 px on each side and keeps its centre.
            ui::IconGlyph{kSheetReviewGlyph, qreal(kSheetLegendDot + 2), m_colour}.paint(p, dot.adjusted(-1, -1, 1, 1));
        } else {
            // A pen draws half its width to each side of the path, so the path moves in by 1.5 / 2
            // = 0.75 px and the border stays inside the 10 px square.
            const qreal half = kSheetLegendDotEdge / 2;
            p.setBrush(ui::withAlpha(m_colour, kSheetLegendDotFill));
            p.setPen(QPen(m_colour, kSheetLegendDotEdge));
            p.drawRoundedRect(dot.adjusted(half, half, -half, -half), ui::radius::Px2, ui::radius::Px2);
        }
        p.setFont(ui::font(kSheetLegendText));
        p.setPen(ui::color::TextBody.color());
        p.drawText(QRectF(kSheetLegendDot + ui::space::GapSmall - ui::space::Px2, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft, m_text);
    }

private:
    QString m_text;
    QColor m_colour;
    bool m_mark;
};

// What both forms show: the figures, the caption, the grid and the legend.
QWidget *sheetBody(SimulationExamController *controller, std::function<void(int)> onJump, const QString &caption,
                   ExamStatsGrid **stats, ExamQuestionGrid **grid)
{
    // Made without a parent; the caller puts it into its scroll area or dialog, while the layout
    // on it adopts the children. Both out pointers are written without a test, so a caller must
    // pass valid addresses, and what they receive lives only as long as the body.
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapLarge);
    *stats = new ExamStatsGrid(controller);
    column->addWidget(*stats);
    column->addWidget(infoSheetLabel(caption, kSheetCaption, ui::color::TextMuted));
    *grid = new ExamQuestionGrid(controller, std::move(onJump));
    column->addWidget(*grid);
    column->addWidget(new ExamGridLegend);
    return body;
}

// Shared so that both forms show the same button; only the height differs. The caller sets
// onPressed and places it.
ExamActionButton *sheetSubmitButton(const QString &label, int height)
{
    ExamActionButton::Look look;
    look.label = label;
    look.glyph = kSheetSubmitGlyph;
    look.fill = ui::color::Accent.color();
    look.height = height;
    auto *button = new ExamActionButton(look);
    button->setObjectName(QStringLiteral("examInfoSubmit"));
    return button;
}
} // namespace

// ---- stats ----------------------------------------------------------------------------

ExamStatsGrid::ExamStatsGrid(SimulationExamController *controller, QWidget *parent) : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("examStatsGrid"));
    if (controller) {
        // One signal serves the running clock, the other the answers and flags. Both lead to the
        // same refresh(), which compares before it repaints, so a signal that alters no figure
        // costs little.
        connect(controller, &SimulationExamController::remainingChanged, this, &ExamStatsGrid::refresh);
        connect(controller, &SimulationExamController::changed, this, &ExamStatsGrid::refresh);
    }
    refresh();
}

QColor ExamStatsGrid::timeColor(qint64 remaining)
{
    // Same inclusive limits and same order as the clock chip: the smaller one first, or the red
    // could not be reached. Above both limits the figure takes the accent colour.
    if (remaining <= SimulationExamController::kCriticalSeconds)
        return ui::color::Danger.color();
    if (remaining <= SimulationExamController::kUrgentSeconds)
        return ui::color::Warning.color();
    return ui::color::Accent.color();
}

QList<ExamStatFigure> ExamStatsGrid::figures(const SimulationExamController &c)
{
    // Time, answered and blank are present in each case; the review count and the room code join
    // only when there is something to show. The list therefore has three to five entries, and its
    // length decides the widget's height. A blank count of 0 turns grey, as nothing is left to
    // warn about.
    QList<ExamStatFigure> out{
        {kSheetTimeGlyph, QStringLiteral("Tempo Restante"), c.timerLabel(), timeColor(c.remaining()), true},
        {kSheetAnsweredGlyph, QStringLiteral("Respondidas"), QStringLiteral("%1 / %2").arg(c.answered()).arg(c.total()),
         ui::color::Success.color(), false},
        {kSheetBlankGlyph, QStringLiteral("Em branco"), QString::number(c.pending()),
         c.pending() == 0 ? ui::color::TextMuted.color() : ui::color::Warning.color(), false}};
    if (c.flaggedCount() > 0)
        out << ExamStatFigure{kSheetReviewGlyph, QStringLiteral("Para revisar"), QString::number(c.flaggedCount()),
                              ui::color::Warning.color(), false};
    // The code may be absent as well as empty; the first test has to come before the dereference.
    if (c.code() && !c.code()->isEmpty())
        out << ExamStatFigure{kSheetCodeGlyph, QStringLiteral("Código da Sala"), *c.code(), ui::color::Gold.color(), true};
    return out;
}

void ExamStatsGrid::refresh()
{
    if (!m_controller)
        return;
    QList<ExamStatFigure> next = figures(*m_controller);
    // The whole list is compared, colours included, so a clock that passes a limit repaints as
    // surely as a changed number.
    if (next == m_figures)
        return;
    // Must be worked out before the move below replaces the old list. Only the number of cards
    // affects the height, so a tick that merely changes the time repaints without a new layout
    // pass.
    const bool rows = next.size() != m_figures.size();
    m_figures = std::move(next);
    QStringList names;
    for (const ExamStatFigure &f : std::as_const(m_figures))
        names << f.label + QStringLiteral(": ") + f.value;
    setAccessibleName(names.join(QStringLiteral("; ")));
    if (rows)
        updateGeometry();
    update();
}

int ExamStatsGrid::heightForWidth(int) const
{
    // Two cards a row, rounded up: 3 figures need (3 + 1) / 2 = 2 rows, 2 × 76 + 12 = 164 px; 5
    // need 3 rows, 3 × 76 + 2 × 12 = 252 px. The width does not matter, and std::max keeps an
    // empty list at 0 instead of a negative gap.
    const int rows = int((m_figures.size() + 1) / 2);
    return rows * kSheetCardHeight + std::max(0, rows - 1) * kSheetCardGap;
}

QSize ExamStatsGrid::sizeHint() const
{
    return {kSheetDialogWidth / 2, heightForWidth(kSheetDialogWidth / 2)};
}

void ExamStatsGrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal cardWidth = (width() - kSheetCardGap) / 2.0;
    const QFont labelFont = ui::font(kSheetCardLabel);
    const QFontMetrics labelMetrics(labelFont);
    for (int i = 0; i < m_figures.size(); ++i) {
        const ExamStatFigure &f = m_figures.at(i);
        // The remainder gives the column and the quotient the row: card 3 lies in the right column
        // with its top at 76 + 12 = 88 px. With an odd count the last card stands alone on the
        // left.
        const QRectF card((i % 2) * (cardWidth + kSheetCardGap), (i / 2) * (kSheetCardHeight + kSheetCardGap), cardWidth, kSheetCardHeight);
        p.setBrush(QColor::fromRgba(kSheetTile));
        p.setPen(QPen(ui::withAlpha(f.color, kSheetCardEdge), ui::space::Hairline));
        p.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Card, ui::radius::Card);
        const QRectF inner = card.adjusted(ui::space::PaddingControl, ui::space::PaddingControl, -ui::space::PaddingControl,
                                           -ui::space::PaddingControl);
        ui::IconGlyph{f.glyph, kSheetCardGlyph, f.color}.paint(p, QRectF(inner.left(), inner.top(), kSheetCardGlyph, kSheetCardGlyph));
        p.setFont(labelFont);
        p.setPen(ui::color::TextMuted.color());
        const qreal labelX = inner.left() + kSheetCardGlyph + ui::space::GapSmall - ui::space::Px2;
        // The label is cut with an ellipsis where the card ends; it is measured in capitals, as it
        // is drawn, because they are wider.
        p.drawText(QRectF(labelX, inner.top(), inner.right() - labelX, kSheetCardGlyph), Qt::AlignVCenter | Qt::AlignLeft,
                   labelMetrics.elidedText(f.label.toUpper(), Qt::ElideRight, int(inner.right() - labelX)));
        p.setFont(f.monospace ? sheetMonoFont(kSheetCardValue.px) : ui::font(kSheetCardValue));
        p.setPen(f.color);
        p.drawText(QRectF(inner.left(), inner.top() + kSheetCardGlyph, inner.width(), inner.height() - kSheetCardGlyph),
                   Qt::AlignVCenter | Qt::AlignLeft, f.value);
    }
}

// ---- question cells -------------------------------------------------------------------

ExamSheetQuestionCell::ExamSheetQuestionCell(int index, int side, QWidget *parent) : ui::Pressable(parent), m_index(index), m_side(side)
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(side, side);
    setAccessibleName(QStringLiteral("Questão %1").arg(index + 1));
    // Both ends of the blend start out equal, so the first paint shows the resting look whatever
    // value m_change holds.
    m_from = m_to = look();
}

ExamCellLook ExamSheetQuestionCell::lookOf(bool current, bool answered, bool hovered)
{
    // The order is the precedence: the current question is gold even when answered, and an
    // answered one stays green under the pointer, so the hover tint appears on blank cells only.
    if (current)
        return {ui::withAlpha(ui::color::Gold, kSheetCurrentFill), ui::color::Gold.color(), kSheetCurrentEdge, ui::color::Gold.color()};
    if (answered)
        return {ui::withAlpha(ui::color::Success, kSheetAnsweredFill), ui::withAlpha(ui::color::Success, kSheetAnsweredEdge), 1,
                ui::color::Success.color()};
    if (hovered)
        return {ui::withAlpha(ui::color::Accent, kSheetHoverFill), ui::withAlpha(ui::color::Accent, kSheetHoverEdge), 1,
                ui::color::TextBody.color()};
    return {QColor::fromRgba(kSheetTile), ui::color::Outline.color(), 1, ui::color::TextMuted.color()};
}

void ExamSheetQuestionCell::setState(bool answered, bool flagged, bool current)
{
    // The grid calls this for each cell at each change of the controller. Without the early return
    // all the cells would restart their ease whenever a single answer changed.
    if (answered == m_answered && flagged == m_flagged && current == m_current)
        return;
    m_answered = answered;
    m_flagged = flagged;
    m_current = current;
    ease();
}

void ExamSheetQuestionCell::hoveredChanged()
{
    ease();
}

void ExamSheetQuestionCell::ease()
{
    // Freezes what is on screen as the new starting point, so a change that comes in mid-ease does
    // not jump. With the border halfway from 1 to 2 px the next ease starts at 1.5 px. The order
    // matters: t is read before start() sets it going from 0 again, and m_from is computed before
    // m_to is overwritten.
    const double t = m_change.value();
    const auto mix = [t](const QColor &a, const QColor &b) { return ui::blend(a, b, t); };
    m_from = {mix(m_from.fill, m_to.fill), mix(m_from.border, m_to.border), m_from.borderWidth + (m_to.borderWidth - m_from.borderWidth) * t,
              mix(m_from.number, m_to.number)};
    m_to = look();
    m_change.start([this] { update(); }, 0, 1, kSheetCellEase);
}

void ExamSheetQuestionCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = m_change.value();
    // The border's width is blended too, and the inset of half of it follows, so a border growing
    // from 1 to 2 px thickens inwards and is not clipped at the widget's edge.
    const qreal edge = m_from.borderWidth + (m_to.borderWidth - m_from.borderWidth) * t;
    const qreal half = edge / 2;
    p.setBrush(ui::blend(m_from.fill, m_to.fill, t));
    p.setPen(QPen(ui::blend(m_from.border, m_to.border, t), edge));
    p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), ui::radius::Control, ui::radius::Control);
    // Weight and review mark follow the state at once; only the colours and the border ease.
    p.setFont(ui::font(m_current || m_answered ? kSheetCellNumberStrong : kSheetCellNumber));
    p.setPen(ui::blend(m_from.number, m_to.number, t));
    p.drawText(rect(), Qt::AlignCenter, QString::number(m_index + 1));
    // Drawn last, over whatever look the cell has, since a flag can go with a current, answered or
    // blank question. That is why the flag is no argument of lookOf().
    if (m_flagged)
        ui::IconGlyph{kSheetReviewGlyph, kSheetCellMark, ui::color::Warning.color()}.paint(
            p, QRectF(width() - kSheetCellMark - ui::space::Px2, ui::space::Px2, kSheetCellMark, kSheetCellMark));
}

// ---- the grid and the legend -----------------------------------------------------------

ExamQuestionGrid::ExamQuestionGrid(SimulationExamController *controller, std::function<void(int)> onJump, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("examQuestionGrid"));
    auto *flow = new ui::FlowLayout(kSheetCellGap, this);
    flow->setContentsMargins(0, 0, 0, 0);
    // Chosen once, here: from 600 px on the cells are 44 px wide, below that 40. A later change of
    // the window's width wraps the cells anew but does not resize them.
    const int side = Responsive(this).width() >= kSheetCellFrom ? kSheetCellWide : kSheetCellNarrow;
    // The number of cells is also fixed here; refresh() only restyles those that exist. Without a
    // controller the grid stays empty.
    const int n = controller ? controller->total() : 0;
    for (int i = 0; i < n; ++i) {
        auto *cell = new ExamSheetQuestionCell(i, side, this);
        // Index and callback are captured by value, so each cell keeps its own copy and does not
        // refer to the loop or to the constructor's parameter.
        cell->onPressed = [onJump, i] {
            if (onJump)
                onJump(i);
        };
        flow->addWidget(cell);
        m_cells << cell;
    }
    if (controller)
        connect(controller, &SimulationExamController::changed, this, &ExamQuestionGrid::refresh);
    // No signal has arrived yet, so the first state is fetched by hand.
    refresh();
}

void ExamQuestionGrid::refresh()
{
    if (!m_controller)
        return;
    for (ExamSheetQuestionCell *cell : std::as_const(m_cells)) {
        const int i = cell->index();
        cell->setState(m_controller->isIndexAnswered(i), m_controller->isIndexFlagged(i), i == m_controller->currentIndex());
    }
}

ExamGridLegend::ExamGridLegend(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("examGridLegend"));
    auto *flow = new ui::FlowLayout(kSheetLegendGap, this);
    flow->setContentsMargins(0, 0, 0, 0);
    // Colours match those of ExamSheetQuestionCell::lookOf() and have to be changed with them. The
    // review entry asks for the glyph, as a flag is a mark on a cell and not a colour of it.
    flow->addWidget(new ExamLegendEntry(QStringLiteral("Atual"), ui::color::Gold.color(), false));
    flow->addWidget(new ExamLegendEntry(QStringLiteral("Respondida"), ui::color::Success.color(), false));
    flow->addWidget(new ExamLegendEntry(QStringLiteral("Em branco"), ui::color::TextMuted.color(), false));
    flow->addWidget(new ExamLegendEntry(QStringLiteral("Revisar"), ui::color::Warning.color(), true));
}

// ---- the two forms ---------------------------------------------------------------------

ExamInfoSheet::ExamInfoSheet(SimulationExamController *controller, std::function<void(int)> onJump, std::function<void()> onSubmit,
                             QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("examInfoSheet"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(ui::space::PaddingPanel, ui::space::GapSmall, ui::space::PaddingPanel, ui::space::PaddingPanel);
    column->setSpacing(ui::space::GapLarge);
    column->addSpacing(kInfoSheetHandleHeight + ui::space::GapSmall); // the drag handle, painted

    auto *header = new QHBoxLayout;
    header->setSpacing(ui::space::Gap);
    header->addWidget(new ui::IconGlyphView(ui::IconGlyph{kSheetInfoGlyph, kSheetHeaderGlyph, ui::color::Accent.color()}));
    header->addWidget(infoSheetLabel(QStringLiteral("Detalhes da prova"), kSheetTitle, ui::color::TextPrimary), 1);
    auto *close = new ExamActionButton({.label = QString(), .glyph = kSheetCloseGlyph, .fill = QColor(), .text = ui::color::TextBody.color(),
                                        .height = ui::space::Px40});
    close->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    close->setFixedWidth(ui::space::Px40);
    close->setAccessibleName(QStringLiteral("Fechar"));
    close->onPressed = [this] {
        // Looked up when tapped, because the sheet is not yet inside a route while it is being
        // constructed. Outside a route the button does nothing.
        if (ui::ModalRoute *route = ui::ModalRoute::of(this))
            route->close();
    };
    m_close = close;
    header->addWidget(close);
    column->addLayout(header);

    const QPointer<ExamInfoSheet> self(this);
    // Closes the sheet before it jumps, so the question appears uncovered. The guarded pointer
    // turns null once the sheet is destroyed, which a captured this would not tell.
    auto jump = [self, onJump](int index) {
        if (self)
            if (ui::ModalRoute *route = ui::ModalRoute::of(self))
                route->close();
        if (onJump)
            onJump(index);
    };
    ExamStatsGrid *stats = nullptr;
    ExamQuestionGrid *grid = nullptr;
    QWidget *body = sheetBody(controller, jump, QStringLiteral("QUESTÕES"), &stats, &grid);
    m_stats = stats;
    m_grid = grid;
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("examInfoScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the body take the viewport's width, so the cells wrap to it and only vertical scrolling
    // is needed.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(body);
    // Both backgrounds are switched off so that the surface painted by the sheet shows through.
    // The body's comes after setWidget(), which turns its auto fill on.
    scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    // An empty callback leaves out the divider and the button altogether. The test is made here
    // once, so the lambda below can call onSubmit without another.
    if (onSubmit) {
        auto *divider = new QWidget;
        divider->setFixedHeight(ui::space::Hairline);
        divider->setAutoFillBackground(true);
        QPalette pal = divider->palette();
        pal.setColor(QPalette::Window, ui::color::Hairline.color());
        divider->setPalette(pal);
        column->addWidget(divider);
        m_submit = sheetSubmitButton(QStringLiteral("Finalizar simulado"), kSheetSubmitHeight);
        m_submit->onPressed = [self, onSubmit] {
            // Closed first, so what the hand-in shows lies over the exam.
            if (self)
                if (ui::ModalRoute *route = ui::ModalRoute::of(self))
                    route->close();
            onSubmit();
        };
        column->addWidget(m_submit);
    }
}

int ExamInfoSheet::heightForWidth(int width) const
{
    const QMargins m = layout()->contentsMargins();
    const int inner = width - m.left() - m.right();
    // Adds up by hand what the constructor stacks: margins, the strip for the handle, the header
    // row and the gaps. A row or spacing changed there must be changed here as well, or the sheet
    // gets the wrong height.
    int h = m.top() + m.bottom() + kInfoSheetHandleHeight + ui::space::GapSmall + ui::space::Px40 + 2 * ui::space::GapLarge;
    // Asks the body and not the scroll area, whose own hint does not stand for the full content.
    // heightForWidth() gives -1 for a widget whose height does not depend on its width; the size
    // hint then steps in.
    if (auto *scroll = findChild<QScrollArea *>(QStringLiteral("examInfoScroll")))
        if (QWidget *body = scroll->widget())
            h += body->heightForWidth(inner) > 0 ? body->heightForWidth(inner) : body->sizeHint().height();
    if (m_submit)
        h += 2 * ui::space::GapLarge + ui::space::Hairline + kSheetSubmitHeight;
    return h;
}

void ExamInfoSheet::paintEvent(QPaintEvent *)
{
    // Comes before the painter below is opened, because a widget can have only one active painter
    // at a time; the handle then lies on top of the surface.
    paintSimSheetSurface(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::color::Outline.color());
    p.drawRoundedRect(QRectF((width() - kInfoSheetHandleWidth) / 2.0, ui::space::GapSmall + ui::space::Px2, kInfoSheetHandleWidth, kInfoSheetHandleHeight),
                      ui::radius::Handle, ui::radius::Handle);
}

DesktopDialog *ExamInfoSheet::dialog(SimulationExamController *controller, std::function<void(int)> onJump, std::function<void()> onSubmit)
{
    ExamStatsGrid *stats = nullptr;
    ExamQuestionGrid *grid = nullptr;
    // The jump action is needed to build the body, yet has to close the dialog that holds this
    // body. The shared holder solves it: the lambdas copy the shared pointer now, and the body is
    // put in once it exists. The QPointer inside turns null if the body is destroyed, so a late
    // tap does not touch it.
    auto holder = std::make_shared<QPointer<QWidget>>();
    auto jump = [holder, onJump](int index) {
        // The body stands for the dialog in close(), as the dialog itself is created only at the
        // end.
        if (*holder)
            DesktopDialog::close(*holder);
        if (onJump)
            onJump(index);
    };
    QWidget *body = sheetBody(controller, jump, QStringLiteral("Questões"), &stats, &grid);
    body->setObjectName(QStringLiteral("examInfoDialogBody"));
    *holder = body;
    DesktopDialogOptions options;
    options.icon = kSheetInfoGlyph;
    options.accent = ui::color::Accent.color();
    options.title = QStringLiteral("Detalhes da prova");
    options.maxWidth = kSheetDialogWidth;
    options.body = body;
    ExamActionButton::Look back;
    back.label = QStringLiteral("Voltar à prova");
    back.text = ui::color::TextBody.color();
    auto *backButton = new ExamActionButton(back);
    backButton->setObjectName(QStringLiteral("examInfoBack"));
    backButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    backButton->onPressed = [holder] {
        if (*holder)
            DesktopDialog::close(*holder);
    };
    options.actions << backButton;
    if (onSubmit) {
        ExamActionButton *submit = sheetSubmitButton(QStringLiteral("Finalizar simulado"), ui::space::Px40 + ui::space::Px4);
        submit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Same order as in the sheet: close first, then hand in, so that whatever onSubmit opens
        // does not end up with this dialog around it.
        submit->onPressed = [holder, onSubmit] {
            if (*holder)
                DesktopDialog::close(*holder);
            onSubmit();
        };
        options.actions << submit;
    }
    auto *d = new DesktopDialog(std::move(options));
    d->setObjectName(QStringLiteral("examInfoDialog"));
    return d;
}

} // namespace kelvra

#include "moc_exam_info_sheet.cpp"
