#pragma once
// The last room block, "Gabarito da prova": the answer key together with what everyone
// marked. From a window of 1024 the block opens and closes in place (a cross-fade and a
// size change anchored at the top) on a grid of question cards, about 230 wide each and
// at most four to a row; narrower windows open the answer key sheet instead. Cards meet
// the student's answers by question number.

#include "features/screens/simulations/models/room_stats.h"
#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

class QGraphicsOpacityEffect;

namespace kelvra {

// One question: "Q7" with the "Gab. B" and (a wrong answer's) "Você C" chips, then a
// bar per alternative, or "Ninguém respondeu.". Painted.
class RoomAnswerKeyCard : public QWidget {
    Q_OBJECT
public:
    enum class Outcome { none, right, wrong };
    static inline const QString kNobody = QStringLiteral("Ninguém respondeu.");

    RoomAnswerKeyCard(GabaritoQuestion question, std::optional<MyAnswer> answer, QWidget *parent = nullptr);

    [[nodiscard]] const GabaritoQuestion &question() const { return m_question; }
    [[nodiscard]] const std::optional<MyAnswer> &answer() const { return m_answer; }
    [[nodiscard]] Outcome outcome() const;
    // The chips' texts, left to right.
    [[nodiscard]] QStringList chipTexts() const;
    [[nodiscard]] int heightFor() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int) const override { return heightFor(); }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    GabaritoQuestion m_question;
    std::optional<MyAnswer> m_answer;
    double m_scale;
};

class RoomAnswerKeyGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCardWidth = 230;
    static constexpr int kMaxColumns = 4;

    RoomAnswerKeyGrid(const QList<GabaritoQuestion> &questions, const QList<MyAnswer> &answers, QWidget *parent = nullptr);

    // floor((W + g) / (230 + g)) within 1 … 4, g being 10 × the scale.
    [[nodiscard]] static int columnsFor(double width, double gap);
    [[nodiscard]] double gap() const { return m_gap; }
    [[nodiscard]] const QList<RoomAnswerKeyCard *> &cards() const { return m_cards; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<RoomAnswerKeyCard *> m_cards;
    double m_gap;
};

class RoomAnswerKey : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kHeaderGlyph = 0xE1D0; // list with checks
    static constexpr char32_t kExpandGlyph = 0xE06D; // chevron-down
    static constexpr char32_t kSheetGlyph = 0xE06F;  // chevron-right
    static constexpr std::chrono::milliseconds kToggle{260};

    RoomAnswerKey(const QList<GabaritoQuestion> &questions, const QList<MyAnswer> &answers, QWidget *parent = nullptr);
    ~RoomAnswerKey() override;

    [[nodiscard]] bool isWide() const { return m_wide; }
    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    // The header's tap: flips the block on a wide window, opens the sheet otherwise.
    void activate();
    [[nodiscard]] QWidget *header() const { return m_header; }
    // The grid while the block is wide (built on first expansion), else none.
    [[nodiscard]] RoomAnswerKeyGrid *grid() const { return m_grid; }
    // 0 collapsed … 1 expanded, as drawn.
    [[nodiscard]] double openAmount() const { return m_open.value(); }

private:
    void applyOpen();

    QList<GabaritoQuestion> m_questions;
    QList<MyAnswer> m_answers;
    bool m_wide = false;
    bool m_expanded = false;
    QPointer<ui::Pressable> m_header;
    QPointer<QWidget> m_chevron;
    QPointer<QWidget> m_clip;
    QPointer<RoomAnswerKeyGrid> m_grid;
    QGraphicsOpacityEffect *m_fade = nullptr;
    ui::ValueAnimation m_open{0};
};

} // namespace kelvra
