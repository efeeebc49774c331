#pragma once
// The exam's questions one under another, as exam-mode question cards: only the cards in
// view are built, and a card is built again only when its own answer changes. It tells
// the controller's time tracker how much of each card the student sees (probe()).

#include "features/screens/questions/models/question_model.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace kelvra {

class SimulationExamController;
namespace ui {
class VirtualList;
}

class ExamQuestionColumn : public QWidget {
    Q_OBJECT
public:
    // models: each question's card record by question id, converted once by the screen.
    ExamQuestionColumn(SimulationExamController *controller, const QHash<QString, QuestionModel> *models, QWidget *parent = nullptr);
    ~ExamQuestionColumn() override;

    // Binds the cards in view again; only those whose answer changed are rebuilt.
    void refresh();
    // Question id → the share of its card in view (0 … 1), for the cards laid out.
    [[nodiscard]] QHash<QString, double> probe() const;
    [[nodiscard]] ui::VirtualList *list() const { return m_list; }
    // The card of the question at index while it is built, else null.
    [[nodiscard]] QWidget *cardAt(int index) const;

private:
    class Source;
    QWidget *createRow(QWidget *parent);
    void bindRow(QWidget *widget, int row);
    void releaseRow(QWidget *widget);

    QPointer<SimulationExamController> m_controller;
    const QHash<QString, QuestionModel> *m_models;
    std::unique_ptr<Source> m_source;
    ui::VirtualList *m_list;
};

} // namespace kelvra
