#pragma once
// The exam's questions as exam-mode question cards, in one of three arrangements: one at a
// time (the current question), a list of all, or two columns (question 2k on the left,
// 2k + 1 on the right). Only the rows in view are built and recycled; a tap rebuilds only
// the card whose answer changed, and the review chip and the active frame change in place.
// It tells the controller's time tracker how much of each card the student sees (probe()),
// and hints the tracker with the card pressed or entered by the pointer. One at a time,
// another question cross-fades in over 200 ms: a picture of the one leaving fades out over
// the new card as the card fades in (at once when motion is reduced).

#include "core/models/question_model.h"
#include "features/screens/simulations/screens/exam_screen_rules.h"
#include "features/screens/simulations/widgets/exam/exam_flag_button.h"
#include "platform/ui/animation.h"

#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <memory>

namespace kelvra {

class SimulationExamController;
namespace ui {
class VirtualList;
}

// One question card with the frame that marks the question the student is on: a 1.5 px
// purple border at 45 % that eases in and out over 220 ms.
class ExamCardFrame : public QWidget {
    Q_OBJECT
public:
    ExamCardFrame(QString questionId, QWidget *card, ExamFlagButton *flag, QWidget *parent = nullptr);

    void setActive(bool active);
    [[nodiscard]] bool isActive() const { return m_active; }
    [[nodiscard]] const QString &questionId() const { return m_questionId; }
    [[nodiscard]] QWidget *card() const { return m_card; }
    [[nodiscard]] ExamFlagButton *flagButton() const { return m_flag; }
    std::function<void()> onPointer; // a press on the card, or the pointer entering it

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;

private:
    QString m_questionId;
    QPointer<QWidget> m_card;
    QPointer<ExamFlagButton> m_flag;
    bool m_active = false;
    ui::ValueAnimation m_frame;
};

class ExamQuestionList : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPageFade{200};

    // models: each question's card record by question id, converted once by the screen.
    ExamQuestionList(SimulationExamController *controller, const QHash<QString, QuestionModel> *models, QWidget *parent = nullptr);
    ~ExamQuestionList() override;

    // The arrangement and, for the list, the widest a card gets (0: the list's width).
    void setArrangement(ExamQuestionsLayout layout, int listCap);
    [[nodiscard]] ExamQuestionsLayout arrangement() const { return m_layout; }
    // Binds the rows in view again; only cards whose answer changed are rebuilt.
    void refresh();
    // Question id → the share of its card in view (0 … 1), for the cards laid out.
    [[nodiscard]] QHash<QString, double> probe() const;
    [[nodiscard]] ui::VirtualList *list() const { return m_list; }
    // The card of the question at index while it is built, else null.
    [[nodiscard]] ExamCardFrame *cardAt(int index) const;
    // The cards built now, in exam order.
    [[nodiscard]] QList<ExamCardFrame *> liveCards() const;
    // Scrolls so that the question's card (or its grid row) starts 5 % down the viewport,
    // over 350 ms easing out; rows not built yet are reached by their estimated place and
    // corrected as they are measured.
    void scrollToQuestion(int index);
    // The list row that holds the question.
    [[nodiscard]] int rowOf(int index) const;
    void scrollToTop();
    // The cross-fade between two questions shown one at a time: 0 … 1 while it runs (the
    // picture of the question leaving is drawn at 1 − progress), 1 at rest.
    [[nodiscard]] double pageFadeProgress() const { return m_pageFade.value(); }
    [[nodiscard]] bool isPageFading() const { return m_pageFade.animating(); }
    // The picture of the question leaving, shown over the list while the fade runs.
    [[nodiscard]] QWidget *leavingPage() const { return m_leavingView; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Source;
    friend class Source;
    [[nodiscard]] int rowCount() const;
    QWidget *createRow(QWidget *parent);
    void bindRow(QWidget *widget, int row);
    void releaseRow(QWidget *widget);
    void bindSlot(QWidget *slot, int index, int cap, int margin);
    void onActiveChanged();
    void showAnotherPage();
    void stepPageFade();
    void endPageFade();

    QPointer<SimulationExamController> m_controller;
    const QHash<QString, QuestionModel> *m_models;
    std::unique_ptr<Source> m_source;
    ui::VirtualList *m_list;
    ExamQuestionsLayout m_layout = ExamQuestionsLayout::list;
    int m_listCap = 0;
    int m_pageIndex = -1;
    QPixmap m_leavingPage;
    QWidget *m_leavingView;
    QPointer<QWidget> m_arrivingPage; // drawn through a fade effect while the fade runs
    ui::ValueAnimation m_pageFade{1};
};

} // namespace kelvra
