#pragma once
// One question of the map opened: a bottom sheet below a window of 700, a desktop
// dialog from it. The two forms list different facts on purpose: the sheet names the
// result and the subject on lines of their own and writes the difficulty "de 10", the
// dialog carries both in its subtitle and writes "/10".

#include "features/screens/simulations/widgets/history/my_sim/my_sim_view.h"

#include <QColor>
#include <QList>
#include <QWidget>

namespace kelvra {

struct MySimFact {
    char32_t icon = 0;
    QString label;
    QString value;
};

struct MySimOutcome {
    QColor color;
    QString text;
    char32_t icon = 0;
};

[[nodiscard]] MySimOutcome mySimOutcomeOf(const MySimQuestion &q);
// The group through tagLabel, else "Questão N".
[[nodiscard]] QString mySimQuestionTitle(const MySimQuestion &q);

class QuestionDetailSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kCloseGlyph = 0xE1B2;

    explicit QuestionDetailSheet(const MySimQuestion &q, QWidget *parent = nullptr);
    [[nodiscard]] static QList<MySimFact> factsFor(const MySimQuestion &q);
    [[nodiscard]] const QList<MySimFact> &facts() const { return m_facts; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<MySimFact> m_facts;
    QColor m_color;
};

class QuestionDetailDialog {
public:
    static constexpr int kMaxWidth = 600;
    static constexpr int kColumns = 3;

    [[nodiscard]] static QList<MySimFact> factsFor(const MySimQuestion &q);
    // The outcome, then " · " and the subject when there is one.
    [[nodiscard]] static QString subtitleFor(const MySimQuestion &q);
    // A DesktopDialog of the question (object name "QuestionDetailDialog").
    [[nodiscard]] static QWidget *build(const MySimQuestion &q);
};

// The first question with that number, else the first of the list; none for an empty list.
[[nodiscard]] std::optional<MySimQuestion> mySimQuestionFor(const QList<MySimQuestion> &questions, int number);
// Opens the question's detail over context's window and returns at once.
void openQuestionDetail(QWidget *context, const QList<MySimQuestion> &questions, int number);

} // namespace kelvra
