#pragma once
// The full answer key of a finished simulation: for every question the correct
// alternative, how the room spread its answers over the alternatives and, where the
// student answered, the choice, whether it was right and how long it took. Windows from
// 700 wide show a dialog of one or two columns (two once its content is 820 wide) with
// the student's score in the header; narrower ones a bottom sheet of one column.
// Answers are matched to questions by question number, so a skipped question leaves
// its card without an answer and never shifts the cards after it.

#include "features/screens/simulations/models/room_stats.h"

#include <QList>
#include <QWidget>
#include <optional>

namespace kelvra {

// One alternative line of a card as drawn.
struct GabaritoLine {
    QString label;
    int percent = 0;
    qint64 count = 0;
    bool correct = false;
    bool chosen = false;
};

// One question's card, painted: the number tile, "Gabarito:" with the correct label, the
// student's result and time, then one line per alternative.
class GabaritoCard : public QWidget {
    Q_OBJECT
public:
    enum class Outcome { none, right, wrong };
    static constexpr char32_t kRightGlyph = 0xE07C; // circle-check-big
    static constexpr char32_t kWrongGlyph = 0xE084; // circle-x
    static constexpr char32_t kTimeGlyph = 0xE1E0;  // timer

    GabaritoCard(GabaritoQuestion question, std::optional<MyAnswer> answer, QWidget *parent = nullptr);

    // count × 100 ÷ total to the nearest integer (halves away from zero); 0 below 1.
    [[nodiscard]] static int percentOf(qint64 count, qint64 total);
    [[nodiscard]] static QList<GabaritoLine> linesFor(const GabaritoQuestion &question, const std::optional<MyAnswer> &answer);

    [[nodiscard]] const GabaritoQuestion &question() const { return m_question; }
    [[nodiscard]] const std::optional<MyAnswer> &answer() const { return m_answer; }
    [[nodiscard]] Outcome outcome() const;
    // "Você acertou", "Resp: C", "Resp: ?"; empty without an answer.
    [[nodiscard]] QString resultText() const;
    // "42s"; empty without an answer or time.
    [[nodiscard]] QString timeText() const;
    [[nodiscard]] const QList<GabaritoLine> &lines() const { return m_lines; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    GabaritoQuestion m_question;
    std::optional<MyAnswer> m_answer;
    QList<GabaritoLine> m_lines;
    double m_scale;
};

// The cards in rows of `columns` (two from 820 wide when wide columns are allowed),
// equal widths, 12 apart; an odd last card leaves the right cell empty.
class GabaritoCardGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTwoColumnsFrom = 820;
    static constexpr int kGap = 12;

    GabaritoCardGrid(const QList<GabaritoQuestion> &questions, const QList<MyAnswer> &answers, bool allowTwoColumns,
                     QWidget *parent = nullptr);
    [[nodiscard]] static int columnsFor(int width, bool allowTwoColumns);
    [[nodiscard]] int columns() const { return columnsFor(width(), m_allowTwo); }
    [[nodiscard]] int rowCount() const;
    [[nodiscard]] const QList<GabaritoCard *> &cards() const { return m_cards; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<GabaritoCard *> m_cards;
    bool m_allowTwo;
};

// The dialog's score: "Você acertou C de A" with A the answer entries limited to the
// questions and C those marked right; none when A is 0.
[[nodiscard]] std::optional<QString> gabaritoScoreText(const QList<GabaritoQuestion> &questions, const QList<MyAnswer> &answers);
// The student's answer to each question, by its number (the later entry wins).
[[nodiscard]] std::optional<MyAnswer> gabaritoAnswerFor(const QList<MyAnswer> &answers, qint64 questionOrder);

// Opens the dialog or the sheet over context's window and returns at once.
void showGabaritoSheet(QWidget *context, const QList<GabaritoQuestion> &questions, const QList<MyAnswer> &answers);

} // namespace kelvra
