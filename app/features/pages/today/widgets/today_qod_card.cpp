/*
 * Builds the question-of-the-day card for the state it is handed: no question, waiting for an
 * answer, sending one, or answered. The constructor derives a mark and a tap callback for each
 * alternative from the stored answer and the answering flag, and the helpers turn them into a
 * lettered, bordered, pressable row. The card keeps no state and checks nothing itself: a tap
 * sends the alternative's id through TodayActions, and the outcome shows when a card is built with
 * the answer.
 */
#include "features/pages/today/widgets/today_qod_card.h"

#include "core/widgets/today_buttons.h"
#include "core/widgets/today_labels.h"
#include "core/widgets/today_panel.h"
#include "core/widgets/today_pressable.h"
#include "core/widgets/questions/question/question_statement.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kQodOpenGlyph = 0xE049; // arrow-right
constexpr int kQodLetterSize = 26;
constexpr qreal kQodLetterText = 12;
constexpr qreal kQodResultText = 14;
constexpr qreal kQodSourceText = 12;

// The state none covers both a question not yet answered and, after the answer, the alternatives
// that were neither picked nor correct.
enum class QodMark { none, right, wrong };

// The alternative's letter in a round badge, coloured by its mark.
class QodLetter : public QWidget {
public:
    QodLetter(QChar letter, QodMark mark) : m_letter(letter), m_mark(mark) { setFixedSize(kQodLetterSize, kQodLetterSize); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink = m_mark == QodMark::right ? ui::color::Success.color()
                           : m_mark == QodMark::wrong ? ui::color::Danger.color()
                                                      : ui::color::TextBody.color();
        p.setPen(QPen(ink, 1.5));
        // Without a mark the badge is an outline alone; a marked one is filled with an 18% tint of
        // its own ink, which leaves the letter in full ink readable on top.
        p.setBrush(m_mark == QodMark::none ? QColor(Qt::transparent) : ui::withAlpha(ink, 0.18));
        // A pen is centred on the path, so 0.75 of its 1.5 width falls outside the ellipse. The
        // inset of 1 on each side, 26 down to 24 across, keeps the stroke within the widget
        // instead of being cut at the edges.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        QFont f = font();
        f.setPixelSize(int(kQodLetterText));
        f.setBold(true);
        p.setFont(f);
        p.drawText(rect(), Qt::AlignCenter, QString(m_letter));
    }

private:
    QChar m_letter;
    QodMark m_mark;
};

// The statement and the alternatives share these options, so the whole question is drawn in one
// style. Images are off here, and the link at the foot of the card opens the question itself.
QuestionStatement::Options qodPreview()
{
    QuestionStatement::Options o;
    o.fontSize = TodayQodCard::kPreviewFontSize;
    o.showImages = false;
    o.isMarkdown = false;
    o.largerInlineMath = false;
    o.plainFormulas = true;
    return o;
}

// The mark colours both the letter's badge and the panel's edge, so they cannot disagree. An empty
// onTap is passed on as it is, and missing text becomes an empty string.
QWidget *qodAlternative(const AlternativeModel &alt, QChar letter, QodMark mark, std::function<void()> onTap)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(10, 8, 12, 8);
    row->setSpacing(ui::space::Gap - 2);
    row->addWidget(new QodLetter(letter, mark), 0, Qt::AlignTop);
    row->addWidget(new QuestionStatement(alt.text.value_or(QString()), qodPreview()), 1);
    const QColor edge = mark == QodMark::right ? ui::color::Success.color()
                        : mark == QodMark::wrong ? ui::color::Danger.color()
                                                 : ui::color::Hairline.color();
    auto *panel = new TodayPanel(box, QMargins(), ui::color::PageBackground.color(), edge);
    auto *press = new TodayPressable(panel, std::move(onTap), ui::radius::Px16, QStringLiteral("Alternativa %1").arg(letter));
    press->setObjectName(QStringLiteral("today-qod-alternative"));
    return press;
}
} // namespace

// An olympiad "ABC" of 2023 with the subject "Física" gives "ABC 2023 · Física". A year of 0 or
// less is left out, giving "ABC · Física". The year depends on the olympiad: without a name it is
// dropped too, and with no subject either the result is empty, which the card takes as no line at
// all.
QString TodayQodCard::sourceLine(const QuestionModel &q)
{
    QStringList parts;
    const QString olympiad = q.olympiadShortName.value_or(q.olympiadName.value_or(QString()));
    if (!olympiad.isEmpty())
        parts << (q.year > 0 ? QStringLiteral("%1 %2").arg(olympiad).arg(q.year) : olympiad);
    if (q.subjectName && !q.subjectName->isEmpty())
        parts << *q.subjectName;
    return parts.join(QStringLiteral(" · "));
}

// XP is shown for a wrong answer as well, as credit for the attempt, so the amount comes from the
// answer and is not assumed to be zero.
QString TodayQodCard::resultLine(const TodayQodAnswer &a)
{
    if (a.correct)
        return QStringLiteral("Acertou! +%1 XP").arg(a.xpEarned);
    return QStringLiteral("Não foi dessa vez. +%1 XP pela tentativa.").arg(a.xpEarned);
}

TodayQodCard::TodayQodCard(const TodayQuestion &qod, bool answering, const std::optional<QString> &error, const TodayActions &actions,
                           QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("today-qod"));
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(ui::space::Gap);
    col->addWidget(new TodayEyebrow(QStringLiteral("Questão do dia"), ui::color::Gold.color()));
    if (!qod.question) {
        col->addWidget(new ui::TextBlockView(QStringLiteral("Ainda não há uma questão para hoje. Que tal explorar o banco?"),
                                             {kQodResultText, ui::FontWeight::Medium}, ui::color::TextBody.color()));
        col->addWidget(new TodayGhostButton(QStringLiteral("Abrir o banco"), kQodOpenGlyph,
                                            [open = actions.openRoute] { open(QStringLiteral("/questions")); }),
                       0, Qt::AlignLeft);
    } else {
        const QuestionModel &q = *qod.question;
        if (const QString source = sourceLine(q); !source.isEmpty())
            col->addWidget(new ui::TextBlockView(source, {kQodSourceText, ui::FontWeight::SemiBold}, ui::color::TextMuted.color()));
        auto *statement = new QuestionStatement(q.statement.value_or(QString()), qodPreview());
        statement->setObjectName(QStringLiteral("today-qod-statement"));
        col->addWidget(statement);
        const std::optional<TodayQodAnswer> &answer = qod.answer;
        for (qsizetype i = 0; i < q.alternatives.size(); ++i) {
            const AlternativeModel &alt = q.alternatives.at(i);
            QodMark mark = QodMark::none;
            // The correct id is tested first because a right answer matches both ids. With B
            // correct and D picked, B is marked right and D wrong; with B picked, B is marked
            // right and nothing is wrong.
            if (answer && alt.id == answer->correctAlternativeId)
                mark = QodMark::right;
            else if (answer && alt.id == answer->alternativeId)
                mark = QodMark::wrong;
            // The callback stays empty once an answer exists or while one is being sent, so a
            // second tap cannot submit again. The id is copied, since the alternative belongs to
            // the question passed in by reference.
            std::function<void()> tap;
            if (!answer && !answering)
                tap = [answerIt = actions.answer, id = alt.id] { answerIt(id); };
            // Letters follow the position in the list, not the alternative's id: index 0 gives A
            // and index 4 gives E.
            col->addWidget(qodAlternative(alt, QChar(u'A' + int(i)), mark, std::move(tap)));
        }
        if (answering)
            col->addWidget(new ui::TextBlockView(QStringLiteral("Enviando sua resposta…"), {kQodSourceText, ui::FontWeight::Medium},
                                                 ui::color::TextMuted.color()));
        // The error is independent of the answer. After a failed sending, with no answer stored
        // and answering false again, the alternatives above have their callbacks back and the
        // student can retry.
        if (error)
            col->addWidget(new ui::TextBlockView(*error, {kQodSourceText, ui::FontWeight::Medium}, ui::color::Danger.color()));
        if (answer) {
            // A wrong answer's result uses the ordinary text colour, leaving red to the picked
            // alternative and to errors.
            auto *result = new ui::TextBlockView(resultLine(*answer), {kQodResultText, ui::FontWeight::Bold},
                                                 answer->correct ? ui::color::Success.color() : ui::color::TextBody.color());
            result->setObjectName(QStringLiteral("today-qod-result"));
            col->addWidget(result);
            col->addWidget(new ui::TextBlockView(QStringLiteral("Volte amanhã para uma nova questão."), {kQodSourceText, ui::FontWeight::Regular},
                                                 ui::color::TextMuted.color()));
        }
        // This link is added in each state that has a question, answered or not, and carries the
        // question's id in its route.
        col->addWidget(new TodaySectionLabel(QString(), QStringLiteral("Abrir no banco"),
                                             [open = actions.openRoute, id = q.id] { open(QStringLiteral("/questions/") + id); }));
    }
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new TodayPanel(body, QMargins(18, 18, 18, 16), std::nullopt, std::nullopt, ui::color::Gold.color()));
}

} // namespace kelvra

#include "moc_today_qod_card.cpp"
