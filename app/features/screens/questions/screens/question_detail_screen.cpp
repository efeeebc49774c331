/*
 * Shows one question fetched by its id and follows the controller that loads it. Each change
 * signal runs rebuild(), which reads the controller's state, picks the spinner, the not-found page
 * or the card, and puts it below the bar. Taps on the card go to the controller and come back as a
 * change that brings a new card, so the screen keeps no answer state of its own.
 */
#include "features/screens/questions/screens/question_detail_screen.h"

#include "core/widgets/app_message.h"
#include "core/widgets/custom_app_bar.h"
#include "features/screens/questions/repository/questions_repository.h"
#include "features/screens/questions/screens/question_detail_parts.h"
#include "core/services/questions/question_completion_service.h"
#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/attach/question_attachment.h"
#include "core/widgets/questions/card/question_card.h"
#include "features/screens/questions/widgets/shared/questions_spinner.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/async/async.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

QuestionDetailScreen::QuestionDetailScreen(QString id, std::unique_ptr<QuestionsRepository> repository,
                                           AnswerCompletionSteps *steps, QWidget *parent)
    : QWidget(parent), m_ctrl(std::make_unique<QuestionDetailController>(std::move(id), std::move(repository))),
      m_steps(steps)
{
    setObjectName(QStringLiteral("QuestionDetailScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    connect(m_ctrl.get(), &DetailAnswerFlow::changed, this, [this] { rebuild(); });
    connect(m_ctrl.get(), &DetailAnswerFlow::failed, this, [this](const QString &message) { AppMessage::error(this, message); });
    // The hook runs on its own and may finish after the screen has closed, so it gets a QPointer,
    // not a plain pointer.
    connect(m_ctrl.get(), &DetailAnswerFlow::accepted, this, [this](const std::optional<Json> &streak) {
        fireAndForget(QuestionCompletionService::handleAnswerCompleted(QPointer<QWidget>(this), streak, m_steps),
                      "question detail answer completed");
    });
    // The signals are connected and a first view is built before load() starts, so a change
    // reported during the call already finds a bar and a body to replace.
    rebuild();
    fireAndForget(m_ctrl->load(), "load question detail");
}

QuestionDetailScreen::~QuestionDetailScreen() = default;

QString QuestionDetailScreen::title() const
{
    if (!m_ctrl->question())
        return QStringLiteral("Banco de Questões");
    return olympiadDisplayName(*m_ctrl->question());
}

void QuestionDetailScreen::goToFeed()
{
    leaveQuestionDetail(this, QStringLiteral("/questions"));
}

void QuestionDetailScreen::rebuildBar()
{
    const QString wanted = title();
    // rebuild() runs on each change, for instance when an alternative is picked; without this test
    // the bar would be replaced each time although its title is the same.
    if (m_bar && wanted == m_barTitle)
        return;
    m_barTitle = wanted;
    CustomAppBarOptions options;
    options.title = wanted;
    options.showBack = true;
    options.showAiButton = true;
    auto *bar = new CustomAppBar(std::move(options), this);
    swapDetailBar(static_cast<QVBoxLayout *>(layout()), m_bar, bar);
    m_bar = bar;
}

void QuestionDetailScreen::rebuild()
{
    rebuildBar();
    const QuestionDetailController &c = *m_ctrl;
    // The callbacks below may run after the screen is gone, so they test this pointer. The plain
    // controller pointer is good exactly as long as the screen, which owns it.
    const QPointer<QuestionDetailScreen> self(this);
    const auto goToFeed = [self] {
        if (self)
            self->goToFeed();
    };
    QWidget *body = nullptr;
    if (c.isLoading()) {
        body = new QuestionsSpinner(this);
    } else if (c.isNotFound() || !c.question()) {
        body = new QuestionDetailNotFound(goToFeed, this);
    } else {
        QuestionCard::Inputs in;
        in.question = *c.question();
        in.selectedAlternativeId = c.selected();
        in.isConfirmed = c.isConfirmed();
        in.isLoading = c.isSubmitting();
        in.result = c.result();
        QuestionDetailController *ctrl = m_ctrl.get();
        in.onSelectAlternative = [self, ctrl](const QString &id) {
            if (self)
                ctrl->select(id);
        };
        in.onConfirm = [self, ctrl]() -> QCoro::Task<> {
            if (self)
                co_await ctrl->confirm();
        };
        auto *card = new QuestionCard(std::move(in));
        // With a card already there, only the card is exchanged and the method returns early.
        // Going on to the body swap would create a new scroll area and lose the reader's position.
        if (m_card) {
            replaceDetailCard(m_card, card);
            m_card = card;
            return;
        }
        m_card = card;
        body = questionDetailBody(card, new QuestionDetailFeedBanner(QStringLiteral("Explorar mais questões"), goToFeed),
                                  this);
    }
    swapDetailBody(static_cast<QVBoxLayout *>(layout()), m_body, body);
    m_body = body;
}

void QuestionDetailScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The scroll area's viewport and holder do not fill their background, so this colour is what
    // shows around the card.
    p.fillRect(rect(), QuestionsThemeScope::fallback().scaffoldBackground());
}

} // namespace kelvra

#include "moc_question_detail_screen.cpp"
