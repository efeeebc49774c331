/*
 * Shows one question's detail, as a desktop dialog or a bottom sheet. openQuestionDetail picks the
 * question and the form. Both forms take their facts from detailCommonFacts and their colour and
 * wording from mySimOutcomeOf, and differ in where the outcome and subject stand. The dialog is
 * made by a builder inside a coroutine; the sheet is a widget that paints its own card and closes
 * itself through its modal route.
 */
#include "features/screens/simulations/widgets/history/my_sim/my_sim_blocks/my_sim_question_detail.h"

#include "core/utils/tag_label.h"
#include "core/widgets/desktop_dialog.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"
#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "platform/async/async.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/pressable.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/text_block_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kMySimDetailAnswerGlyph = 0xE120;
constexpr char32_t kMySimDetailKeyGlyph = 0xE07C;
constexpr char32_t kMySimDetailTimeGlyph = 0xE1E0;
constexpr char32_t kMySimDetailRoomTimeGlyph = 0xE1A4;
constexpr char32_t kMySimDetailRoomPctGlyph = 0xE132;
constexpr char32_t kMySimDetailDifficultyGlyph = 0xE1BF;
constexpr char32_t kMySimDetailGlobalGlyph = 0xE0E8;
// Opacities applied to the outcome's colour: the fill of the number's square, then the card's
// border.
constexpr double kMySimDetailTint = 0.18;
constexpr double kMySimDetailBorder = 0.55;
// Space between the sheet's edge and its painted card. The constructor's margins and paintEvent
// both use it and must stay in step, or the content drifts off the card.
constexpr int kMySimDetailInset = 12;
constexpr int kMySimDetailNumberSide = 36;

QString detailGlobalLabel(const MySimQuestion &q)
{
    return q.communityRated ? QStringLiteral("Acerto geral") : QStringLiteral("Acerto estimado");
}

// Needs globalPct to be set, which the caller checks. 64 reads "64%" when rated by the community
// and "≈64%" when it is an estimate.
QString detailGlobalValue(const MySimQuestion &q)
{
    return (q.communityRated ? QString() : QStringLiteral("≈")) + QStringLiteral("%1%").arg(*q.globalPct);
}

QString detailDifficultyWord(int d)
{
    return stats::difficultyWord(stats::difficultyBand(double(d)));
}

// The facts both forms share, in order; the difficulty's closing part differs.
QList<MySimFact> detailCommonFacts(const MySimQuestion &q, bool withGroup, const QString &outOfTen)
{
    // A fact without data is left out rather than shown empty, so the number of lines or tiles
    // varies.
    QList<MySimFact> out;
    if (q.selectedLabel)
        out << MySimFact{kMySimDetailAnswerGlyph, QStringLiteral("Sua resposta"), *q.selectedLabel};
    if (q.correctLabel)
        out << MySimFact{kMySimDetailKeyGlyph, QStringLiteral("Gabarito"), *q.correctLabel};
    // Zero seconds counts as no time and gives no fact, for the student here and for the room
    // below.
    if (q.seconds > 0)
        out << MySimFact{kMySimDetailTimeGlyph, QStringLiteral("Seu tempo"), QStringLiteral("%1s").arg(q.seconds)};
    if (q.roomSeconds && *q.roomSeconds > 0)
        out << MySimFact{kMySimDetailRoomTimeGlyph, QStringLiteral("Tempo médio da sala"), QStringLiteral("%1s").arg(*q.roomSeconds)};
    // Tests for presence only, so a room where nobody was right still shows 0%.
    if (q.roomPct)
        out << MySimFact{kMySimDetailRoomPctGlyph, QStringLiteral("Acerto na sala"), QStringLiteral("%1%").arg(*q.roomPct)};
    // The dialog leaves this out because its subtitle names the subject. The zero icon does no
    // harm, as the sheet, which does ask for it, draws no icons.
    if (withGroup && q.group)
        out << MySimFact{0, QStringLiteral("Assunto"), tagLabel(*q.group)};
    // A difficulty of 7 ends in "(7/10)" in the dialog and "(7 de 10)" in the sheet, after the
    // word for its band.
    if (q.difficulty)
        out << MySimFact{kMySimDetailDifficultyGlyph, QStringLiteral("Dificuldade"),
                         QStringLiteral("%1 (%2%3)").arg(detailDifficultyWord(*q.difficulty)).arg(*q.difficulty).arg(outOfTen)};
    if (q.globalPct)
        out << MySimFact{kMySimDetailGlobalGlyph, detailGlobalLabel(q), detailGlobalValue(q)};
    return out;
}

// A fact tile of the dialog: grey icon and label on one line, the value under it.
QWidget *detailFactTile(const MySimFact &f, const Responsive &rs)
{
    auto *tile = new QWidget;
    auto *col = new QVBoxLayout(tile);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(int(rs.space(ui::space::Px4)));
    auto *head = new QHBoxLayout;
    head->setSpacing(int(rs.space(ui::space::Px6)));
    head->addWidget(new ui::IconGlyphView(ui::IconGlyph{f.icon, rs.icon(14), stats::Grey.color()}), 0, Qt::AlignVCenter);
    head->addWidget(new ui::TextBlockView(f.label, {rs.text(12), ui::FontWeight::Medium}, stats::Grey.color(), 1), 1);
    col->addLayout(head);
    col->addWidget(new ui::TextBlockView(f.value, {rs.text(15), ui::FontWeight::Bold}, ui::color::TextPrimary.color(), 1));
    // Joins both texts into one name, such as "Gabarito: C", so label and value are read together.
    tile->setAccessibleName(f.label + QStringLiteral(": ") + f.value);
    return tile;
}

// Both parameters are taken by value because a coroutine can outlive its caller's variables. The
// guarded pointer turns null if the context is destroyed, and then nothing opens.
QCoro::Task<> detailDialogTask(QPointer<QWidget> context, std::function<QWidget *()> builder)
{
    if (!context)
        co_return;
    QCoro::Task<QVariant> closed = DesktopDialog::show(context, std::move(builder));
    (void)co_await std::move(closed);
}

} // namespace

// Tests answered before correct, so a blank question is "Em branco" whatever its correct flag
// says.
MySimOutcome mySimOutcomeOf(const MySimQuestion &q)
{
    if (!q.answered)
        return {stats::Grey.color(), QStringLiteral("Em branco"), 0xE4B0};
    if (q.correct)
        return {stats::Good.color(), QStringLiteral("Você acertou"), 0xE07C};
    return {stats::Bad.color(), QStringLiteral("Você errou"), 0xE084};
}

QString mySimQuestionTitle(const MySimQuestion &q)
{
    return q.group ? tagLabel(*q.group) : QStringLiteral("Questão %1").arg(q.number);
}

// The sheet has no subtitle, so the outcome leads the list as a fact of its own.
QList<MySimFact> QuestionDetailSheet::factsFor(const MySimQuestion &q)
{
    QList<MySimFact> out{MySimFact{0, QStringLiteral("Resultado"), mySimOutcomeOf(q).text}};
    out << detailCommonFacts(q, true, QStringLiteral(" de 10"));
    return out;
}

QuestionDetailSheet::QuestionDetailSheet(const MySimQuestion &q, QWidget *parent)
    : QWidget(parent), m_facts(factsFor(q)), m_color(mySimOutcomeOf(q).color)
{
    setObjectName(QStringLiteral("QuestionDetailSheet"));
    // Keeps the strip around the card and its rounded corners see-through; paintEvent fills only
    // the card.
    setAttribute(Qt::WA_TranslucentBackground);
    const Responsive rs = stats::rs(this);
    const int inset = int(rs.space(kMySimDetailInset));
    const int pad = int(rs.space(ui::space::GapLarge));
    auto *outer = new QVBoxLayout(this);
    // The inset reaches the card's edge and the pad keeps the content away from it.
    outer->setContentsMargins(inset + pad, inset + pad, inset + pad, inset + pad);
    outer->setSpacing(int(rs.space(ui::space::Gap)));
    auto *top = new QHBoxLayout;
    top->setSpacing(int(rs.space(ui::space::Gap)));
    // The number centred on its square (painted in paintEvent).
    auto *number = new QWidget;
    // paintEvent finds the square by this name; under another name the number would lose its
    // tinted background.
    number->setObjectName(QStringLiteral("number"));
    number->setFixedSize(int(rs.space(kMySimDetailNumberSide)), int(rs.space(kMySimDetailNumberSide)));
    auto *numberBox = new QVBoxLayout(number);
    numberBox->setContentsMargins(0, 0, 0, 0);
    auto *numberText = new ui::TextBlockView(QString::number(q.number), {rs.text(15), ui::FontWeight::ExtraBold}, m_color, 1);
    numberText->setAlignment(Qt::AlignCenter);
    numberBox->addWidget(numberText, 0, Qt::AlignCenter);
    top->addWidget(number, 0, Qt::AlignVCenter);
    top->addWidget(new ui::TextBlockView(mySimQuestionTitle(q), {rs.text(16), ui::FontWeight::Bold}, ui::color::TextPrimary.color(), 2), 1);
    auto *close = new ui::Pressable;
    auto *closeBox = new QHBoxLayout(close);
    closeBox->setContentsMargins(4, 4, 4, 4);
    closeBox->addWidget(new ui::IconGlyphView(ui::IconGlyph{kCloseGlyph, rs.icon(20), stats::Grey.color()}));
    close->setCursor(Qt::PointingHandCursor);
    close->setAccessibleName(QStringLiteral("Fechar"));
    // The route is looked up at the press because the sheet is built before it is shown and has
    // none yet. Without a route the press does nothing.
    close->onPressed = [this] {
        if (ui::ModalRoute *route = ui::ModalRoute::of(this))
            route->close();
    };
    top->addWidget(close, 0, Qt::AlignVCenter);
    outer->addLayout(top);
    for (const MySimFact &f : m_facts) {
        auto *line = new QWidget;
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new ui::TextBlockView(f.label, {rs.text(13), ui::FontWeight::Medium}, stats::TextTertiary.color(), 1), 1);
        row->addWidget(new ui::TextBlockView(f.value, {rs.text(13), ui::FontWeight::Bold}, ui::color::TextPrimary.color(), 1), 0,
                       Qt::AlignRight | Qt::AlignVCenter);
        line->setAccessibleName(f.label + QStringLiteral(": ") + f.value);
        outer->addWidget(line);
    }
    setAccessibleName(QStringLiteral("Questão %1").arg(q.number));
}

// Runs before the children paint, so the card and the number's square lie under the texts.
void QuestionDetailSheet::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Responsive rs = stats::rs(this);
    const double inset = rs.space(kMySimDetailInset);
    const QRectF card = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPainterPath path;
    path.addRoundedRect(card, ui::radius::Card, ui::radius::Card);
    p.fillPath(path, stats::Surface.color());
    p.setPen(QPen(ui::withAlpha(m_color, kMySimDetailBorder), ui::space::Hairline * 1.5));
    p.drawPath(path);
    // The square is a direct child of the sheet, so its geometry is already in the coordinates of
    // this painter.
    if (auto *number = findChild<QWidget *>(QStringLiteral("number"))) {
        QPainterPath box;
        box.addRoundedRect(QRectF(number->geometry()), ui::radius::Control, ui::radius::Control);
        p.fillPath(box, stats::statsTint(m_color, kMySimDetailTint));
    }
}

QList<MySimFact> QuestionDetailDialog::factsFor(const MySimQuestion &q)
{
    return detailCommonFacts(q, false, QStringLiteral("/10"));
}

// A wrong answer with a subject labelled Geometria reads "Você errou · Geometria"; without a
// subject just the outcome remains.
QString QuestionDetailDialog::subtitleFor(const MySimQuestion &q)
{
    QString out = mySimOutcomeOf(q).text;
    if (q.group)
        out += QStringLiteral(" · ") + tagLabel(*q.group);
    return out;
}

// Makes the dialog without showing it; DesktopDialog::show gets it through the builder.
QWidget *QuestionDetailDialog::build(const MySimQuestion &q)
{
    const MySimOutcome outcome = mySimOutcomeOf(q);
    auto *body = new QWidget;
    const Responsive rs = stats::rs(body);
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(int(rs.space(ui::space::GapLarge)));
    grid->setVerticalSpacing(int(rs.space(ui::space::GapLarge)));
    const QList<MySimFact> facts = factsFor(q);
    // Fills row by row: the quotient is the row and the remainder the column, so fact number
    // kColumns, counted from 0, starts the second row.
    for (int i = 0; i < facts.size(); ++i)
        grid->addWidget(detailFactTile(facts.at(i), rs), i / kColumns, i % kColumns);
    // Equal stretch keeps the columns the same width, even when too few facts fill a row.
    for (int c = 0; c < kColumns; ++c)
        grid->setColumnStretch(c, 1);
    DesktopDialogOptions o;
    o.icon = outcome.icon;
    o.accent = outcome.color;
    o.title = QStringLiteral("Questão %1").arg(q.number);
    o.subtitle = subtitleFor(q);
    o.body = body;
    o.maxWidth = kMaxWidth;
    o.scrollable = true;
    auto *dialog = new DesktopDialog(o);
    dialog->setObjectName(QStringLiteral("QuestionDetailDialog"));
    return dialog;
}

// An unknown number falls back to the first question, so the result is empty only for an empty
// list.
std::optional<MySimQuestion> mySimQuestionFor(const QList<MySimQuestion> &questions, int number)
{
    for (const MySimQuestion &q : questions)
        if (q.number == number)
            return q;
    if (questions.isEmpty())
        return std::nullopt;
    return questions.first();
}

// Does nothing without a context or without questions.
void openQuestionDetail(QWidget *context, const QList<MySimQuestion> &questions, int number)
{
    const std::optional<MySimQuestion> q = mySimQuestionFor(questions, number);
    if (!context || !q)
        return;
    if (DesktopDialog::applies(context)) {
        // The builder captures its own copy, as it may run after this function has returned and q
        // is gone.
        const MySimQuestion question = *q;
        std::function<QWidget *()> builder = [question] { return QuestionDetailDialog::build(question); };
        fireAndForget(detailDialogTask(context, std::move(builder)), "question detail dialog");
        return;
    }
    ui::SheetOptions options;
    options.barrierLabel = QStringLiteral("Questão %1").arg(q->number);
    // Created without a parent and handed to the route, which puts it on show over the context.
    auto *sheet = new QuestionDetailSheet(*q);
    ui::SheetRoute::show(context, sheet, options);
}

} // namespace kelvra

#include "moc_my_sim_question_detail.cpp"
