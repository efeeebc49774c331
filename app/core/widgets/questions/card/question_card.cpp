/*
 * Shows one question as a column: header, statement, figures, alternatives, then the discursive
 * part. The state to show sits in m_inputs; rebuild() reads the style into m_simple, moves the
 * long-lived views out and has CardChrome replace the body, which buildBody() fills. Selecting and
 * confirming go back to the owner through the input callbacks. showAnswer() and setOnNext() change
 * a live card without a rebuild.
 */
#include "core/widgets/questions/card/question_card.h"
#include "core/widgets/questions/shared/label_colour.h"

#include "core/theme/app_theme.h"
#include "core/user/guardian/ai_access.h"
#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/card/card_rules.h"
#include "core/widgets/questions/card/discursive_note.h"
#include "core/widgets/questions/card/question_confirm_button.h"
#include "core/widgets/questions/card/question_result_banner.h"
#include "core/widgets/questions/discursive/discursive_answer_panel.h"
#include "core/widgets/questions/menu/question_menu_actions.h"
#include "core/widgets/questions/menu/question_menu_button.h"
#include "core/widgets/questions/question/alternative_look.h"
#include "core/widgets/questions/question/ask_ai_button.h"
#include "core/widgets/questions/question/question_alternatives.h"
#include "core/widgets/questions/question/question_header.h"
#include "core/widgets/questions/question/question_images_section.h"
#include "core/widgets/questions/question/question_solution_panel.h"
#include "core/widgets/questions/question/question_statement.h"
#include "core/widgets/questions/question/simple_meta_line.h"
#include "platform/async/async.h"
#include "platform/ui/fonts.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kCardPadSimple = ui::space::Px16;
constexpr int kCardPadBranded = 18;
constexpr int kQuestionCardSectionGap = ui::space::Px16;
constexpr qreal kQuestionCardRadius = ui::radius::Px16;
constexpr qreal kStatementSize = 16;

// The callable is taken by value so that it lives in the coroutine's frame: its captures stay
// valid until the awaited task ends, even if the card that held it is gone.
QCoro::Task<> awaitCardConfirm(std::function<QCoro::Task<>()> confirm)
{
    co_await confirm();
}
} // namespace

QuestionAskAiOnly::QuestionAskAiOnly(std::function<void()> askAi, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new AskAiButton(std::move(askAi), this));
    row->addStretch(1);
}

QuestionCard::QuestionCard(Inputs inputs, QWidget *parent) : QuestionsThemedView(parent), m_inputs(std::move(inputs))
{
    setAccessibleName(QStringLiteral("Questão"));
    // rebuild() casts layout() and adds to it, so the column must exist first; its margins depend
    // on the style and are set there.
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    rebuild();
}

DiscursiveAnswerPanel *QuestionCard::discursivePanel() const
{
    return m_discursive;
}

// False also covers a card not yet confirmed or without a result, so it does not by itself mean a
// wrong answer.
bool QuestionCard::isCorrect() const
{
    return m_inputs.isConfirmed && m_inputs.result && m_inputs.result->isCorrect;
}

// The result names the right alternative by id; the letter comes from that alternative's
// orderIndex, not from its place in the list. An id found in no alternative gives nullopt, as does
// a missing result.
std::optional<QString> QuestionCard::correctLetter() const
{
    if (!m_inputs.result || !m_inputs.result->correctAlternativeId)
        return std::nullopt;
    for (const AlternativeModel &a : m_inputs.question.alternatives)
        if (a.id == *m_inputs.result->correctAlternativeId)
            return alternativeLetter(a.orderIndex);
    return std::nullopt;
}

void QuestionCard::themeChanged()
{
    if (notifier().isSimple() != m_simple)
        rebuild();
    update();
}

void QuestionCard::rebuild()
{
    // Read first: chrome() and buildBody() both go by m_simple for the style, not by the notifier.
    m_simple = notifier().isSimple();
    const CardChrome look = chrome();
    look.applyMargins(static_cast<QVBoxLayout *>(layout()));
    // The trailing view belongs to the card for its whole life; keep it across styles.
    if (m_inputs.trailing)
        m_inputs.trailing->setParent(this);
    // So does the answer panel, with what the student wrote.
    if (m_discursive)
        m_discursive->setParent(this);
    // The old body is deleted inside this call together with its children, so the trailing view
    // and the answer panel have to be moved to the card before it.
    m_body = look.replaceBody(this, m_body, [this](QWidget *body) { buildBody(body); });
    updateGeometry();
}

void QuestionCard::buildBody(QWidget *body)
{
    const Inputs &in = m_inputs;
    const QuestionModel &q = in.question;
    QuestionsDisplayNotifier &n = notifier();
    auto *column = new QVBoxLayout(body);
    const int pad = m_simple ? kCardPadSimple : kCardPadBranded;
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(kQuestionCardSectionGap);

    // 1. The header row.
    auto *headerRow = new QHBoxLayout;
    headerRow->setSpacing(ui::space::Px8);
    if (m_simple)
        headerRow->addWidget(new SimpleMetaLine(q, body), 1, Qt::AlignVCenter);
    else
        headerRow->addWidget(new QuestionHeader(q, body), 1, Qt::AlignTop);
    if (in.trailing) {
        in.trailing->setParent(body);
        headerRow->addWidget(in.trailing, 0, Qt::AlignTop);
    }
    if (!in.hideMenu)
        headerRow->addWidget(new QuestionMenuButton(q, in.selectedAlternativeId, in.isConfirmed, in.result, body), 0,
                             Qt::AlignTop);
    column->addLayout(headerRow);
    if (!m_simple)
        column->addWidget(new CardSectionDivider(body));

    // 2. The statement, numbered when the question has a number.
    if (q.statement && !q.statement->isEmpty()) {
        QuestionStatement::Options options;
        options.fontSize = kStatementSize;
        options.showImages = true;
        options.isMarkdown = q.markdownContent;
        options.largerInlineMath = false;
        auto *statement = new QuestionStatement(*q.statement, options, body);
        if (q.questionNumber) {
            auto *row = new QHBoxLayout;
            row->setSpacing(ui::space::Px8);
            auto *number = new QLabel(QString::number(*q.questionNumber) + QStringLiteral("."), body);
            number->setFont(ui::font(ui::TextStyle{n.scaledFont(kStatementSize), ui::FontWeight::Bold}));
            setLabelColour(number, QColor(AppPalette::purple));
            row->addWidget(number, 0, Qt::AlignTop);
            row->addWidget(statement, 1);
            column->addLayout(row);
        } else {
            column->addWidget(statement);
        }
    }

    // 3. Figures.
    if (!q.questionAssets.isEmpty())
        column->addWidget(new QuestionImagesSection(q.questionAssets, body));

    // 4. Alternatives with the confirm button or the verdict.
    if (q.isObjective() && !q.alternatives.isEmpty()) {
        if (!m_simple)
            column->addWidget(new CardSectionDivider(body));
        // The confirm callback could run after the card is deleted, so it holds a QPointer instead
        // of this.
        const QPointer<QuestionCard> self(this);
        m_alternatives = alternativesView(body);
        column->addWidget(m_alternatives);
        // Exam mode shows neither confirm button nor banner: the alternatives stand alone until
        // the card is confirmed, and then only the solution area, if there is one, is added.
        if (in.examMode) {
            if (in.isConfirmed)
                if (QWidget *area = solutionArea(body))
                    column->addWidget(area);
        } else if (in.isConfirmed) {
            std::optional<qint64> xp;
            if (in.result)
                xp = in.result->xpEarned;
            m_banner = new QuestionResultBanner(isCorrect(), correctLetter(), xp, in.onNext, body);
            column->addWidget(m_banner);
            if (QWidget *area = solutionArea(body))
                column->addWidget(area);
        } else {
            // The callback does not wait for the owner's confirm; it ends as soon as
            // handleConfirm() returns.
            column->addWidget(new QuestionConfirmButton(in.selectedAlternativeId.has_value(), in.isLoading,
                                                        [self]() -> QCoro::Task<> {
                                                            if (self)
                                                                self->handleConfirm();
                                                            co_return;
                                                        },
                                                        body));
        }
    }

    // 5. The discursive part: the answer panel, or the note in exam mode.
    if (q.questionType == QLatin1String("discursive") && !in.examMode) {
        if (!m_discursive)
            m_discursive = new DiscursiveAnswerPanel(q, body);
        m_discursive->setParent(body);
        column->addWidget(m_discursive);
    } else if (q.isDiscursive() && in.examMode) {
        column->addWidget(new DiscursiveNote(body));
    }
}

void QuestionCard::setOnNext(std::function<void()> onNext)
{
    // Kept for banners built later as well; a banner already on screen gets the new callback
    // directly, so no rebuild is needed.
    m_inputs.onNext = std::move(onNext);
    if (m_banner)
        m_banner->setOnNext(m_inputs.onNext);
}

QuestionAlternatives *QuestionCard::alternativesView(QWidget *parent)
{
    const Inputs &in = m_inputs;
    const QuestionModel &q = in.question;
    QuestionAlternatives::Inputs alt;
    alt.alternatives = q.alternatives;
    alt.selectedAlternativeId = in.selectedAlternativeId;
    const QPointer<QuestionCard> self(this);
    alt.onSelect = [self](const QString &id) {
        // State is read through self at tap time, not captured, so a tap after confirming does
        // nothing.
        if (!self || self->m_inputs.isConfirmed || !self->m_inputs.onSelectAlternative)
            return;
        // The owner rebuilds the card, so the callback must not capture its state.
        const auto select = self->m_inputs.onSelectAlternative;
        // Calls the local copy: the owner may destroy this card, and m_inputs with it, before the
        // call returns.
        select(id);
    };
    if (in.result)
        alt.correctAlternativeId = in.result->correctAlternativeId;
    alt.isConfirmed = in.isConfirmed;
    alt.isMarkdown = q.markdownContent;
    alt.eliminatedIds = in.eliminatedIds;
    alt.onToggleEliminate = in.onToggleEliminate;
    return new QuestionAlternatives(alt, parent);
}

// Changes the choice in place, in exam mode only: elsewhere the confirm button was built from the
// old selection and would fall out of step. False means nothing was changed and the caller has to
// update the card another way.
bool QuestionCard::showAnswer(const std::optional<QString> &selected, const QSet<QString> &eliminated)
{
    if (!m_inputs.examMode || m_inputs.isConfirmed || !m_alternatives)
        return false;
    // Stored as well, so a rebuild after a style switch shows the same answer.
    m_inputs.selectedAlternativeId = selected;
    m_inputs.eliminatedIds = eliminated;
    m_alternatives->showAnswer(selected, eliminated);
    return true;
}

// Gives the solution panel if the result has a solution, a lone ask button if it has none but AI
// is allowed, and null otherwise or when the result is missing or unsuccessful.
QWidget *QuestionCard::solutionArea(QWidget *parent)
{
    const Inputs &in = m_inputs;
    if (!in.result || !in.result->success)
        return nullptr;
    std::function<void()> askAi;
    // If AI is not allowed, askAi stays empty, and a solution panel is handed the empty function.
    if (AiAccess::allowed()) {
        const QPointer<QuestionCard> self(this);
        const QuestionModel q = in.question;
        askAi = [self, q] {
            if (self)
                QuestionMenuActions::askAi(self, q);
        };
    }
    if (in.result->hasSolution())
        return new QuestionSolutionPanel(*in.result->solution, !in.result->isCorrect, askAi, parent);
    if (askAi)
        return new QuestionAskAiOnly(askAi, parent);
    return nullptr;
}

void QuestionCard::handleConfirm()
{
    // A tap with nothing selected, on a confirmed card or without a handler ends here with no
    // effect.
    if (!m_inputs.selectedAlternativeId || m_inputs.isConfirmed || !m_inputs.onConfirm)
        return;
    // Not awaited; the coroutine works on its own copy of onConfirm, so m_inputs may change
    // meanwhile.
    fireAndForget(awaitCardConfirm(m_inputs.onConfirm), "confirm question");
}

CardChrome QuestionCard::chrome() const
{
    // Uses the style of the last rebuild, so the painted frame matches the margins and body in
    // place even if the notifier has already switched.
    return {.simple = m_simple, .brandedMarginH = kBrandedMarginH, .brandedMarginV = kBrandedMarginV, .radius = kQuestionCardRadius};
}

void QuestionCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QuestionModel &q = m_inputs.question;
    // The accent goes by short name, then full name; with neither set, an empty string is passed,
    // not the fallback of olympiadDisplayName().
    chrome().paint(p, rect(), notifier(),
                   AppTheme::olympiadAccent(q.olympiadShortName.value_or(q.olympiadName.value_or(QString()))));
}

} // namespace kelvra

#include "moc_question_card.cpp"
