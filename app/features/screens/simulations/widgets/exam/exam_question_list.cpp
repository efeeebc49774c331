/*
 * Shows the exam's questions as cards in a virtual list and keeps them in step with the exam
 * controller. The list asks Source for rows, Source passes the calls to its owner, and bindRow()
 * and bindSlot() give each slot a question, a text tag of its answer state and a builder for the
 * card. refresh() sends the rows in view down the same path, so what happens to a card depends on
 * how its tag compares with the new one. Presses, wheel turns and pointer entry travel the other
 * way, as input and question hints for the controller. In the page layout a change of current
 * question goes through a cross-fade that m_pageFade drives.
 */
#include "features/screens/simulations/widgets/exam/exam_question_list.h"

#include "core/widgets/questions/card/bank_card_slot.h"
#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/card/question_card.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "features/screens/simulations/widgets/exam/exam_flag_button.h"
#include "platform/ui/fading_picture.h"
#include "platform/ui/motion.h"
#include "platform/ui/tokens.h"
#include "platform/ui/transition_effect.h"
#include "platform/ui/virtual_list.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kelvra {

namespace {
// Before a card is laid out: about a statement and five alternatives.
constexpr int kListEstimatedCardHeight = 440;
// The widest a pair of cards gets together, gap included; at the cap each card is (1280 - 12) / 2
// = 634 px wide.
constexpr int kListGridCap = 1280;
constexpr int kListGridGap = 12;
constexpr qreal kListFrameWidth = 1.5;
constexpr double kListFrameAlpha = 0.45;
// Wider than the 1.5 px frame, so the border fits around the card without being covered by it.
constexpr int kListFrameInset = 2;
constexpr auto kListFrameEase = std::chrono::milliseconds(220);
constexpr auto kListScrollDuration = 350;
constexpr double kListScrollLine = 0.05;
// Told to the list by rowKind(): a single row is a BankCardSlot, a pair is an ExamGridRow, and one
// cannot be bound as the other.
constexpr int kListRowSingle = 0;
constexpr int kListRowPair = 1;

// Two cards side by side sharing the width, a 12 px gap apart, aligned at the top.
class ExamGridRow : public QWidget {
public:
    explicit ExamGridRow(QWidget *parent) : QWidget(parent), left(new BankCardSlot(this)), right(new BankCardSlot(this)) {}
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // The taller card sets the row's height. An unbound slot counts as 0, so the last row of an
    // odd total is as tall as its left card alone.
    [[nodiscard]] int heightForWidth(int width) const override
    {
        const QRect box = inner(width);
        const int half = (box.width() - kListGridGap) / 2;
        const int l = left->isBound() ? left->heightForWidth(half) : 0;
        const int r = right->isBound() ? right->heightForWidth(half) : 0;
        return std::max(l, r);
    }
    [[nodiscard]] QSize sizeHint() const override { return {width(), heightForWidth(width())}; }
    // Has to run after each bind as well as on resize, because a bind can change both heights and
    // whether the right slot is shown. bindRow() makes that call.
    void place()
    {
        const QRect box = inner(width());
        const int half = (box.width() - kListGridGap) / 2;
        left->setGeometry(box.x(), 0, half, left->heightForWidth(half));
        right->setGeometry(box.x() + half + kListGridGap, 0, half, right->heightForWidth(half));
        right->setVisible(right->isBound());
    }
    BankCardSlot *left;
    BankCardSlot *right;

protected:
    void resizeEvent(QResizeEvent *) override { place(); }

private:
    // Only x and the width of the result are used. The side margins come off first, then the cap
    // applies, and the rest is split evenly: where the cap holds, a 1600 px row starts its cards
    // at x = 160.
    [[nodiscard]] static QRect inner(int width)
    {
        const int side = ui::space::GapLarge;
        const int w = std::min(width - 2 * side, kListGridCap);
        return {(width - w) / 2, 0, w, 0};
    }
};

// The cards built in a row, left before right, which is what keeps liveCards() in exam order. A
// slot whose view is not a card frame adds nothing.
QList<ExamCardFrame *> framesIn(QWidget *row)
{
    QList<ExamCardFrame *> out;
    const auto add = [&out](BankCardSlot *slot) {
        if (slot)
            if (auto *frame = qobject_cast<ExamCardFrame *>(slot->view()))
                out << frame;
    };
    // ExamGridRow has no Q_OBJECT, so qobject_cast cannot be used to recognise it.
    if (auto *pair = dynamic_cast<ExamGridRow *>(row)) {
        add(pair->left);
        add(pair->right);
    } else {
        add(qobject_cast<BankCardSlot *>(row));
    }
    return out;
}
} // namespace

// ---- the card frame -------------------------------------------------------------------

ExamCardFrame::ExamCardFrame(QString questionId, QWidget *card, ExamFlagButton *flag, QWidget *parent)
    : QWidget(parent), m_questionId(std::move(questionId)), m_card(card), m_flag(flag), m_frame(0)
{
    setObjectName(QStringLiteral("examCard"));
    setAccessibleName(QStringLiteral("Questão ") + m_questionId);
    // The card was built under another parent; taking it over here makes the frame delete it and
    // lets resizeEvent() place it in the frame's own coordinates.
    card->setParent(this);
}

// Called on each refresh and each change of the active question, so an unchanged state must return
// early or the 220 ms ease would be started for nothing.
void ExamCardFrame::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    m_frame.animateTo([this] { update(); }, active ? 1.0 : 0.0, kListFrameEase);
}

// Measures the card at the width it will really get: a 634 px frame asks for the height at 630 px
// and adds 4 px. The inset must match resizeEvent(), or the text would wrap differently from what
// was measured.
int ExamCardFrame::heightForWidth(int width) const
{
    return m_card ? m_card->heightForWidth(width - 2 * kListFrameInset) + 2 * kListFrameInset : 0;
}

QSize ExamCardFrame::sizeHint() const
{
    return {width(), heightForWidth(width())};
}

void ExamCardFrame::resizeEvent(QResizeEvent *)
{
    if (m_card)
        m_card->setGeometry(rect().adjusted(kListFrameInset, kListFrameInset, -kListFrameInset, -kListFrameInset));
}

// Only the pointer's entry is reported from here; a press reaches the controller through
// ExamQuestionList::eventFilter(). The callback may be empty.
void ExamCardFrame::enterEvent(QEnterEvent *event)
{
    if (onPointer)
        onPointer();
    QWidget::enterEvent(event);
}

void ExamCardFrame::paintEvent(QPaintEvent *)
{
    const double t = m_frame.value();
    if (t <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // The animation value scales the opacity, so halfway through the ease the border is at 0.45 *
    // 0.5 = 0.225.
    p.setPen(QPen(ui::withAlpha(ui::color::Accent, kListFrameAlpha * t), kListFrameWidth));
    // A pen is centred on its path, so the path moves in by 0.75 px to keep the whole stroke
    // inside the widget. The radius grows by the inset to run parallel to the card's corner.
    const qreal half = kListFrameWidth / 2;
    p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), ui::radius::Card + kListFrameInset,
                      ui::radius::Card + kListFrameInset);
}

// ---- the list -------------------------------------------------------------------------

class ExamQuestionList::Source final : public ui::VirtualListSource {
public:
    // Holds a plain reference, which is sound because the owner holds the source as a member and
    // detaches it from the list in its destructor.
    explicit Source(ExamQuestionList &owner) : m_owner(owner) {}
    int rowCount() const override { return m_owner.rowCount(); }
    // One estimate serves both row kinds, since the cards of a pair stand side by side and do not
    // add up.
    int estimatedRowHeight(int, int) const override { return kListEstimatedCardHeight; }
    QWidget *createRow(int, QWidget *parent) override { return m_owner.createRow(parent); }
    void bindRow(QWidget *widget, int row) override { m_owner.bindRow(widget, row); }
    void unbindRow(QWidget *widget, int) override { m_owner.releaseRow(widget); }
    int rowKind(int) const override { return m_owner.m_layout == ExamQuestionsLayout::grid ? kListRowPair : kListRowSingle; }

private:
    ExamQuestionList &m_owner;
};

// The fading picture is given the addresses of m_leavingPage and m_pageFade, so it follows both
// members without being handed new values; a change needs only an update() of the view.
ExamQuestionList::ExamQuestionList(SimulationExamController *controller, const QHash<QString, QuestionModel> *models, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_models(models), m_source(std::make_unique<Source>(*this)),
      m_list(new ui::VirtualList(this)), m_leavingView(new ui::FadingPicture(&m_leavingPage, &m_pageFade, this))
{
    setObjectName(QStringLiteral("examQuestionList"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_list);
    m_leavingView->setObjectName(QStringLiteral("examLeavingPage"));
    m_leavingView->hide();
    m_list->setObjectName(QStringLiteral("examQuestionViewport"));
    // The exam's keys reach the exam, not the list's own scrolling.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setContentMargins(QMargins(0, ui::space::GapLarge, 0, ui::space::GapSection * 3));
    m_list->setRowSpacing(ui::space::GapLarge);
    m_list->setSource(m_source.get());
    if (m_controller) {
        connect(&m_controller->tracker(), &QuestionTimeTracker::activeQuestionChanged, this, &ExamQuestionList::onActiveChanged);
        // Each change of the scroll bar's value counts as input, whether a wheel, a drag or code
        // such as scrollToQuestion() caused it.
        connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
            if (m_controller)
                m_controller->registerInput();
        });
    }
    // Presses and wheel turns go to widgets deep inside the cards, which may consume them. A
    // filter on the application sees them before their target does.
    qApp->installEventFilter(this);
}

ExamQuestionList::~ExamQuestionList()
{
    // First: the application's events must not reach a list whose parts are going.
    qApp->removeEventFilter(this);
    // m_source is destroyed with the members, before QWidget's destructor deletes the child list,
    // so the list must let go of it here.
    m_list->setSource(nullptr);
}

// Sees the events of the whole application, hence the cheap test of the type first. It returns
// false on every path, so the event still reaches its target.
bool ExamQuestionList::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::Wheel)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || !m_controller || !m_list->isAncestorOf(w))
        return false;
    m_controller->registerInput();
    if (type == QEvent::MouseButtonPress) {
        // Climbs from the widget pressed to the nearest card frame. A press between two cards
        // arrives at the list without meeting one and hints no question.
        for (QWidget *up = w; up && up != m_list; up = up->parentWidget()) {
            if (auto *frame = qobject_cast<ExamCardFrame *>(up)) {
                m_controller->hintQuestion(frame->questionId());
                break;
            }
        }
    }
    return false;
}

void ExamQuestionList::setArrangement(ExamQuestionsLayout layout, int listCap)
{
    if (layout == m_layout && listCap == m_listCap)
        return;
    // A running fade is tied to a row widget, so it is ended before the rows are reset.
    m_pageFade.finish();
    m_layout = layout;
    m_listCap = listCap;
    // Notes the question now shown, so that the next refresh() does not take it for a new one and
    // start a fade.
    m_pageIndex = m_controller ? m_controller->currentIndex() : -1;
    m_list->rowsReset();
    m_list->jumpTo(0);
}

// The grid rounds up: 5 questions make (5 + 1) / 2 = 3 rows, the last with its left card only. The
// page layout has one row, or none for an empty exam.
int ExamQuestionList::rowCount() const
{
    if (!m_controller)
        return 0;
    const int n = m_controller->total();
    switch (m_layout) {
    case ExamQuestionsLayout::page: return n > 0 ? 1 : 0;
    case ExamQuestionsLayout::grid: return (n + 1) / 2;
    case ExamQuestionsLayout::list: break;
    }
    return n;
}

// Questions 4 and 5 both give grid row 2. The index is not checked here, and the page layout
// answers 0 for any question, so cardAt() also compares the id.
int ExamQuestionList::rowOf(int index) const
{
    switch (m_layout) {
    case ExamQuestionsLayout::page: return 0;
    case ExamQuestionsLayout::grid: return index / 2;
    case ExamQuestionsLayout::list: break;
    }
    return index;
}

QWidget *ExamQuestionList::createRow(QWidget *parent)
{
    // Must agree with rowKind(), which tells the list which rows are interchangeable.
    if (m_layout == ExamQuestionsLayout::grid)
        return new ExamGridRow(parent);
    return new BankCardSlot(parent);
}

void ExamQuestionList::bindRow(QWidget *widget, int row)
{
    if (!m_controller)
        return;
    // The widget's own type decides, not m_layout. Row 2 takes questions 4 and 5; with a total of
    // 5 the right slot is unbound, as a recycled row would otherwise go on showing its former
    // question.
    if (auto *pair = dynamic_cast<ExamGridRow *>(widget)) {
        bindSlot(pair->left, 2 * row, 0, 0);
        if (2 * row + 1 < m_controller->total())
            bindSlot(pair->right, 2 * row + 1, 0, 0);
        else
            pair->right->unbind();
        pair->place();
        return;
    }
    const int index = m_layout == ExamQuestionsLayout::page ? m_controller->currentIndex() : row;
    bindSlot(widget, index, m_listCap, ui::space::Gap);
}

// Ends in one of three ways: the slot is left as it is when the index is out of range or the
// question has no record, the card is changed in place, or the slot gets a new tag and builder
// through bind().
void ExamQuestionList::bindSlot(QWidget *widget, int index, int cap, int margin)
{
    auto *slot = qobject_cast<BankCardSlot *>(widget);
    if (!slot || !m_controller || index < 0 || index >= m_controller->total())
        return;
    const SimulationQuestion &q = m_controller->questions().at(index);
    const auto model = m_models->constFind(q.id);
    if (model == m_models->constEnd())
        return;
    const std::optional<QString> choice = m_controller->draft(q.id);
    const OrderedSet<QString> struck = m_controller->eliminated(q.id);
    const bool live = m_controller->isActive();
    // Everything the card shows of the answer: the same look builds nothing.
    QString look = choice.value_or(QStringLiteral("-")) + u'|';
    QSet<QString> struckIds;
    for (const QString &id : struck) {
        look += id + u',';
        struckIds.insert(id);
    }
    // Choice b with c and d struck out in a running exam gives "b|c,d,|on". The flag and the
    // active frame are left out of the tag because they change in place.
    look += live ? QStringLiteral("|on") : QStringLiteral("|off");
    slot->setPlacement(cap, margin);
    // The callbacks live in the cards and may be called after the controller is gone, so each one
    // captures a guarded pointer and tests it.
    const QPointer<SimulationExamController> controller = m_controller;
    const QString questionId = q.id;
    const bool flagged = m_controller->isFlagged(q.id);
    std::function<void()> flagTap;
    // When the exam is not running the function stays empty and the flag button gets no action.
    if (live)
        flagTap = [controller, questionId] {
            if (controller)
                controller->toggleFlag(questionId);
        };
    // Copied, like all the builder captures, because the slot keeps the builder and may run it
    // after this call has returned.
    const QuestionModel question = *model;
    const QuestionsDisplayNotifier &theme = QuestionsThemeScope::of(this);
    const QColor idleText = theme.textTertiary();
    const QColor idleBorder = theme.borderSubtle();
    const bool active = m_controller->activeQuestionId() == q.id;
    BankCardSlot::Build build = [controller, questionId, question, choice, struckIds, live, flagged, flagTap, idleText,
                                 idleBorder, active](QWidget *parent) -> QWidget * {
        QuestionCard::Inputs in;
        in.question = question;
        in.selectedAlternativeId = choice;
        in.examMode = true;
        in.hideMenu = true;
        in.eliminatedIds = struckIds;
        in.onSelectAlternative = [controller, questionId](const QString &alternative) {
            if (controller)
                controller->tapAlternative(questionId, alternative);
        };
        if (live)
            in.onToggleEliminate = [controller, questionId](const QString &alternative) {
                if (controller)
                    controller->toggleEliminated(questionId, alternative);
            };
        // Whatever the flag is when the card is rebuilt, read again from the controller.
        const bool nowFlagged = controller ? controller->isFlagged(questionId) : flagged;
        auto *flag = new ExamFlagButton(nowFlagged, flagTap, idleText, idleBorder);
        in.trailing = flag;
        // Built inside the theme scope, so its parts take the exam's display settings at once
        // instead of building again when first shown.
        auto *frame = new ExamCardFrame(questionId, new QuestionCard(std::move(in), parent), flag, parent);
        frame->setActive(active);
        frame->onPointer = [controller, questionId] {
            if (controller)
                controller->hintQuestion(questionId);
        };
        return frame;
    };
    if (auto *frame = qobject_cast<ExamCardFrame *>(slot->view()); frame && slot->question() == q.id) {
        // The same card: the chip and the frame change in place, and so does an answer while
        // the exam runs on (the statement keeps its layout; a tap costs only the alternatives).
        if (frame->flagButton()) {
            frame->flagButton()->setState(flagged, flagTap);
            frame->flagButton()->setIdleColors(idleText, idleBorder);
        }
        frame->setActive(active);
        auto *card = qobject_cast<QuestionCard *>(frame->card());
        // Only from running to running: the strike-out handler is set when the card is built and
        // only for a running exam, so a card that crosses that line has to be built anew.
        if (slot->look() != look && live && slot->look().endsWith(QStringLiteral("|on")) && card
            && card->showAnswer(choice, struckIds)) {
            // The card already shows the new answer, so the tag and the builder must follow. With
            // the old ones, the next refresh would see a difference again and a later build would
            // bring back the former choice.
            slot->retag(look, std::move(build));
            return;
        }
    }
    slot->bind(q.id, look, nullptr, std::move(build));
}

void ExamQuestionList::releaseRow(QWidget *)
{
    // A row that leaves the view keeps its cards while it waits in the list's pool: the
    // pool hands out the row let go last first, so a row that comes back (the panel folded
    // and unfolded, a scroll back and forth at the edge) finds its cards built, and a bind
    // to another question replaces them.
}

// Only rows that have a widget are bound; the others get the current state when the list builds
// them. A new current question in the page layout takes the fade instead.
void ExamQuestionList::refresh()
{
    if (!m_controller)
        return;
    if (m_layout == ExamQuestionsLayout::page && m_pageIndex != m_controller->currentIndex()) {
        showAnotherPage();
        return;
    }
    const int rows = rowCount();
    for (int row = 0; row < rows; ++row)
        if (QWidget *w = m_list->rowWidget(row))
            bindRow(w, row);
}

void ExamQuestionList::showAnotherPage()
{
    // The screen as it stands (a fade under way included) is the picture that fades out.
    const QRect area(m_list->viewport()->mapTo(this, QPoint()), m_list->viewport()->size());
    // With reduced motion, a hidden widget, an empty viewport or no row built, there is nothing to
    // fade and the new card is shown at once.
    const bool fade = ui::Motion::duration(kPageFade).count() > 0 && isVisible() && !area.isEmpty() && m_list->rowWidget(0);
    QPixmap leaving = fade ? grab(area) : QPixmap();
    // Comes after the picture is taken, since it clears the effect and the overlay of a fade still
    // under way, which belong in that picture.
    m_pageFade.jumpTo(1);
    endPageFade();
    // Another question on the page: from its top.
    m_pageIndex = m_controller->currentIndex();
    m_list->rowChanged(0);
    m_list->jumpTo(0);
    QWidget *arriving = m_list->rowWidget(0);
    if (!fade || !arriving)
        return;
    m_leavingPage = std::move(leaving);
    m_leavingView->setGeometry(area);
    m_leavingView->show();
    m_leavingView->raise();
    // Guarded, as the list may destroy the row while the fade runs.
    m_arrivingPage = arriving;
    arriving->setGraphicsEffect(new ui::TransitionEffect(arriving));
    m_pageFade.start([this] { stepPageFade(); }, 0, 1, kPageFade,
                     {.easing = QEasingCurve::Linear, .onFinished = [this] { endPageFade(); }});
    stepPageFade(); // the first frame already shows the start, not the new card whole
}

// Both halves follow the same value: 50 ms into the linear 200 ms, the new card is at 0.25 and the
// old picture at 0.75.
void ExamQuestionList::stepPageFade()
{
    if (m_arrivingPage)
        if (auto *effect = qobject_cast<ui::TransitionEffect *>(m_arrivingPage->graphicsEffect()))
            effect->setState(m_pageFade.value(), QPointF(), 1, QPointF(0.5, 0.5));
    m_leavingView->update();
}

// Also called before a new fade starts, so it must work when none is running. The type check
// leaves any other effect on the row alone.
void ExamQuestionList::endPageFade()
{
    if (m_arrivingPage && qobject_cast<ui::TransitionEffect *>(m_arrivingPage->graphicsEffect()))
        m_arrivingPage->setGraphicsEffect(nullptr); // deletes it
    m_arrivingPage = nullptr;
    m_leavingPage = QPixmap();
    m_leavingView->hide();
}

void ExamQuestionList::onActiveChanged()
{
    if (!m_controller)
        return;
    // When no question is active, the empty optional equals no id and each frame eases out.
    const std::optional<QString> &active = m_controller->activeQuestionId();
    for (ExamCardFrame *frame : liveCards())
        frame->setActive(active == frame->questionId());
}

ExamCardFrame *ExamQuestionList::cardAt(int index) const
{
    if (!m_controller || index < 0 || index >= m_controller->total())
        return nullptr;
    const QString id = m_controller->questions().at(index).id;
    // In the page layout this finds the row of the current question whatever the index, and the id
    // test then gives null for any other question.
    if (QWidget *row = m_list->rowWidget(rowOf(index)))
        for (ExamCardFrame *frame : framesIn(row))
            if (frame->questionId() == id)
                return frame;
    return nullptr;
}

QList<ExamCardFrame *> ExamQuestionList::liveCards() const
{
    QList<ExamCardFrame *> out;
    const int rows = rowCount();
    for (int row = 0; row < rows; ++row)
        if (QWidget *w = m_list->rowWidget(row))
            out << framesIn(w);
    return out;
}

void ExamQuestionList::scrollToQuestion(int index)
{
    // The page layout has a single row, so there is no other question to scroll to.
    if (!m_controller || index < 0 || index >= m_controller->total() || m_layout == ExamQuestionsLayout::page)
        return;
    // By the row's top, not by a share of the room its height leaves: a row not measured yet
    // (only estimated) lands on the line as well once it is.
    m_list->animateToItemTop(rowOf(index), kListScrollLine, kListScrollDuration, QEasingCurve(QEasingCurve::OutCubic));
}

void ExamQuestionList::scrollToTop()
{
    m_list->jumpTo(0);
}

QHash<QString, double> ExamQuestionList::probe() const
{
    QHash<QString, double> shares;
    QWidget *viewport = m_list->viewport();
    if (!m_controller || !viewport || viewport->height() <= 0 || !isVisible())
        return shares;
    // Cards sit at different depths in the rows, so both the viewport and the cards are measured
    // in global coordinates.
    const double top = viewport->mapToGlobal(QPoint(0, 0)).y();
    const double height = viewport->height();
    for (ExamCardFrame *frame : liveCards()) {
        if (frame->height() <= 0)
            continue;
        const double y = frame->mapToGlobal(QPoint(0, 0)).y();
        const double share = ExamScreenRules::visibleShare(y, frame->height(), top, height);
        // Cards fully out of view are left out of the result rather than listed with 0.
        if (share > 0)
            shares.insert(frame->questionId(), share);
    }
    return shares;
}

} // namespace kelvra

#include "moc_exam_question_list.cpp"
