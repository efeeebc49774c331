/*
 * Shows one question by mirroring a controller's state in widgets. The constructor sets up the
 * notifier, the theme scope and an empty column, builds a first view and then starts the load;
 * each change the controller signals leads back to rebuild, which picks the spinner, the not-found
 * view or the card. Choices and confirmations flow the other way, from the card's callbacks into
 * the controller.
 */
#include "features/screens/questions/screens/enem_detail_screen.h"

#include "core/utils/responsive.h"
#include "core/widgets/app_message.h"
#include "core/widgets/custom_app_bar.h"
#include "features/screens/questions/repository/enem_repository.h"
#include "features/screens/questions/screens/question_detail_parts.h"
#include "core/services/questions/question_completion_service.h"
#include "core/services/questions/questions_display_notifier.h"
#include "features/screens/questions/widgets/enem/enem_question_card.h"
#include "features/screens/questions/widgets/shared/questions_spinner.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/async/async.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kEnemBarTitleDesktop = 18;
constexpr qreal kEnemBarTitleOther = 17;
constexpr qreal kEnemBarTitleSpacing = -0.2;
} // namespace

EnemDetailScreen::EnemDetailScreen(std::optional<qint64> id, std::unique_ptr<EnemRepository> repository, AnswerCompletionSteps *steps,
                                   QWidget *parent)
    : QWidget(parent), m_notifier(std::make_unique<QuestionsDisplayNotifier>()),
      m_ctrl(std::make_unique<EnemDetailController>(id, std::move(repository))), m_steps(steps)
{
    setObjectName(QStringLiteral("EnemDetailScreen"));
    m_notifier->load();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scope = new QuestionsThemeScope(m_notifier.get(), this);
    outer->addWidget(m_scope);
    m_content = new QWidget;
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_scope->setChild(m_content);
    // Connected only once m_content and its layout exist, because rebuildBar uses both. The
    // rebuild is forced since a display change leaves the title as it was, and rebuildBar would
    // otherwise return early.
    connect(m_notifier.get(), &QuestionsDisplayNotifier::changed, this, [this] {
        rebuildBar(true);
        update();
    });
    connect(m_ctrl.get(), &DetailAnswerFlow::changed, this, [this] { rebuild(); });
    connect(m_ctrl.get(), &DetailAnswerFlow::failed, this, [this](const QString &message) { AppMessage::error(this, message); });
    connect(m_ctrl.get(), &DetailAnswerFlow::accepted, this, [this](const std::optional<Json> &streak) {
        // The task may still be running when the screen is closed, so it gets a guarded pointer
        // instead of a plain one.
        fireAndForget(QuestionCompletionService::handleAnswerCompleted(QPointer<QWidget>(this), streak, m_steps),
                      "ENEM detail answer completed");
    });
    // Builds the bar and a body before loading starts, so the screen is not empty while it waits
    // for the first change.
    rebuild();
    fireAndForget(m_ctrl->load(), "load ENEM question detail");
}

// Members are destroyed after this body but before QWidget deletes the children, so without the
// explicit delete the scope would outlive its notifier.
EnemDetailScreen::~EnemDetailScreen()
{
    // The views go before the notifier they listen to.
    delete m_scope;
    m_scope = nullptr;
}

QString EnemDetailScreen::title() const
{
    if (!m_ctrl->question())
        return QStringLiteral("Banco ENEM");
    return QStringLiteral("ENEM %1").arg(m_ctrl->question()->year);
}

void EnemDetailScreen::goToFeed()
{
    leaveQuestionDetail(this, QStringLiteral("/enem"));
}

void EnemDetailScreen::rebuildBar(bool force)
{
    const QString wanted = title();
    // rebuild also runs for changes that leave the title alone, such as a new choice of letter.
    // The bar is then kept; it is replaced when "Banco ENEM" becomes "ENEM 2021", for example.
    if (m_bar && wanted == m_barTitle && !force)
        return;
    m_barTitle = wanted;
    QuestionsDisplayNotifier *n = m_notifier.get();
    CustomAppBarOptions options;
    options.title = wanted;
    options.showBack = true;
    options.showAiButton = true;
    options.background = [n](const QWidget *) { return n->cardBackground(); };
    options.iconColor = [n](const QWidget *) { return n->textPrimary(); };
    // The size is worked out from the widget passed in at each call, so it can follow a change
    // between desktop and smaller layouts.
    options.titleStyle = [n](const QWidget *w) {
        const Responsive r(w);
        const qreal size = r.isDesktop() ? kEnemBarTitleDesktop : kEnemBarTitleOther;
        return AppBarTitleStyle{{r.text(size), ui::FontWeight::SemiBold, kEnemBarTitleSpacing}, n->textPrimary()};
    };
    auto *bar = new CustomAppBar(std::move(options), m_content);
    // Needs the old bar as well as the new one, so m_bar is reassigned only afterwards.
    swapDetailBar(static_cast<QVBoxLayout *>(m_content->layout()), m_bar, bar);
    m_bar = bar;
    // A child added to a parent that is already visible stays hidden until it is shown.
    m_bar->show();
}

void EnemDetailScreen::rebuild()
{
    rebuildBar(false);
    const EnemDetailController &c = *m_ctrl;
    const QPointer<EnemDetailScreen> self(this);
    const auto goToFeed = [self] {
        if (self)
            self->goToFeed();
    };
    QWidget *body = nullptr;
    if (c.isLoading()) {
        body = new QuestionsSpinner(m_content);
    } else if (c.isNotFound() || !c.question()) {
        // Also taken when no question is there although not-found is unset, which makes the
        // dereference in the card branch valid.
        body = new QuestionDetailNotFound(goToFeed, m_content);
    } else {
        EnemQuestionCard::Inputs in;
        in.question = *c.question();
        in.answerState.selectedLetter = c.selected();
        in.answerState.isConfirmed = c.isConfirmed();
        in.answerState.isLoading = c.isSubmitting();
        in.answerState.result = c.result();
        EnemDetailController *ctrl = m_ctrl.get();
        // The raw controller pointer is valid as long as the screen, its owner, exists; testing
        // self first covers both.
        in.onSelectLetter = [self, ctrl](const QString &letter) {
            if (self)
                ctrl->select(letter);
        };
        in.onConfirm = [self, ctrl]() -> QCoro::Task<> {
            if (self)
                co_await ctrl->confirm();
        };
        auto *card = new EnemQuestionCard(std::move(in));
        // While a card is on screen, only the card is exchanged and the body around it stays, so
        // m_body is left as it is. m_card turns null by itself when its widget is destroyed, and
        // the next question state then builds a whole body.
        if (m_card) {
            replaceDetailCard(m_card, card);
            m_card = card;
            return;
        }
        m_card = card;
        body = questionDetailBody(
            card, new QuestionDetailFeedBanner(QStringLiteral("Explorar mais questões do ENEM"), goToFeed), m_content);
    }
    swapDetailBody(static_cast<QVBoxLayout *>(m_content->layout()), m_body, body);
    m_body = body;
}

void EnemDetailScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The colour is read at paint time, so the update() after a display change is enough to
    // refresh the background.
    p.fillRect(rect(), m_notifier->scaffoldBackground());
}

} // namespace kelvra

#include "moc_enem_detail_screen.cpp"
