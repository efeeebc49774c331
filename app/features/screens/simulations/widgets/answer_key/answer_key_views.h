#pragma once
// The panels of the answer key: the score header, the filter bar and its chips, the
// loading skeleton, the error view and one row per question. A row is one painted header
// line until it is first opened; only then are its statement, meta line, alternatives
// and AI button built, and they fade and grow in under the header over 220 ms.
//
//   ╭──────────────────────────────────────────────────────────────╮
//   │ [12] (Natureza) 2021  preview of the statement…  ⚑ (B)→(D) ✕ ⌄ │
//   ├──────────────────────────────────────────────────────────────┤
//   │ statement, meta line, alternatives, "Tirar dúvida com a IA…"  │
//   ╰──────────────────────────────────────────────────────────────╯

#include "core/models/ai_question_attachment.h"
#include "core/models/simulation_answer_key.h"
#include "features/screens/simulations/widgets/answer_key/answer_key_rules.h"
#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <QStaticText>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QVBoxLayout;

namespace kelvra {

namespace answer_key_glyph {
inline constexpr char32_t Feature = 0xE1D0;  // list-checks: the app bar's feature icon
inline constexpr char32_t Pdf = 0xE318;      // file-down
inline constexpr char32_t Back = 0xE048;     // arrow-left
inline constexpr char32_t Refresh = 0xE145;  // refresh-cw
inline constexpr char32_t Warning = 0xE193;  // triangle-alert
inline constexpr char32_t Failure = 0xE084;  // circle-x
inline constexpr char32_t Blank = 0xE4B0;    // circle-dashed
inline constexpr char32_t Correct = 0xE226;  // circle-check
inline constexpr char32_t Wrong = 0xE084;    // circle-x
inline constexpr char32_t Check = 0xE06C;    // check
inline constexpr char32_t Cross = 0xE1B2;    // x
inline constexpr char32_t Flag = 0xE0D1;
inline constexpr char32_t Chevron = 0xE06D;  // chevron-down
inline constexpr char32_t Clock = 0xE087;
inline constexpr char32_t People = 0xE1A4;   // users
inline constexpr char32_t Arrow = 0xE049;    // arrow-right
inline constexpr char32_t Ai = 0xE412;       // sparkles
} // namespace answer_key_glyph

// What the answer pill shows: a grey "—", a green chosen letter, or the struck red chosen
// letter, an arrow and the green correct one ("?" for a letter that is not known).
struct AnswerPillParts {
    enum class Kind { blank, correct, wrong };
    Kind kind = Kind::blank;
    QString chosen;
    QString correct;
    [[nodiscard]] static AnswerPillParts of(const std::optional<QString> &chosen, const std::optional<QString> &correct,
                                            bool isCorrect, bool blank);
};

class AnswerKeyScoreHeader : public QWidget {
    Q_OBJECT
public:
    explicit AnswerKeyScoreHeader(const SimulationAnswerKeyModel &key, QWidget *parent = nullptr);
    [[nodiscard]] QColor scoreColor() const { return m_color; }
    [[nodiscard]] QString summary() const { return m_summary; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QString m_summary;
    qint64 m_pct;
    QColor m_color;
};

class AnswerKeyFilterChip : public ui::Pressable {
    Q_OBJECT
public:
    AnswerKeyFilterChip(QString label, QColor color, QWidget *parent = nullptr);
    void setSelected(bool selected);
    [[nodiscard]] bool selected() const { return m_selected; }
    [[nodiscard]] QString label() const { return m_label; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    QColor m_color;
    bool m_selected = false;
    ui::ValueAnimation m_select{0};
};

// Four chips in one row that scrolls sideways; a tap on another chip than the selected
// one calls onChange with its filter.
class AnswerKeyFilterBar : public QWidget {
    Q_OBJECT
public:
    AnswerKeyFilterBar(answer_key::FilterCounts counts, std::function<void(answer_key::Filter)> onChange, QWidget *parent = nullptr);
    void setCurrent(answer_key::Filter filter);
    [[nodiscard]] AnswerKeyFilterChip *chip(answer_key::Filter filter) const;

private:
    QList<AnswerKeyFilterChip *> m_chips;
};

// Seven still placeholder rows, 56 high and 8 apart.
class AnswerKeySkeleton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRows = 7;
    explicit AnswerKeySkeleton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

class AnswerKeyErrorView : public QWidget {
    Q_OBJECT
public:
    AnswerKeyErrorView(const QString &code, std::function<void()> onBack, std::function<void()> onRetry, QWidget *parent = nullptr);
    [[nodiscard]] QString message() const { return m_message; }
    [[nodiscard]] QColor iconColor() const { return m_iconColor; }
    [[nodiscard]] static QString messageFor(const QString &code);

private:
    QString m_message;
    QColor m_iconColor;
};

// The row's painted header line; the whole line is the tap target.
class AnswerKeyRowHeader : public ui::Pressable {
    Q_OBJECT
public:
    AnswerKeyRowHeader(const SimulationAnswerKeyQuestion &q, bool enem, QWidget *parent = nullptr);
    void setOpen(bool open, bool animated);
    [[nodiscard]] QString previewText() const { return m_preview; }
    [[nodiscard]] const AnswerPillParts &pill() const { return m_pill; }
    [[nodiscard]] answer_key::Verdict verdict() const { return m_verdict; }
    [[nodiscard]] bool hasHeightForWidth() const override { return false; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    // Where the flag's gap ends: the left edge of the chevron, icon and pills on the right.
    [[nodiscard]] int rightClusterLeft() const;
    QRectF flagRect() const;

    qint64 m_number;
    QString m_area;
    QColor m_areaColor;
    QString m_year;
    int m_areaWidth = 0; // the area chip's and the year's widths, measured once
    int m_yearWidth = 0;
    QString m_preview;
    bool m_flagged;
    AnswerPillParts m_pill;
    answer_key::Verdict m_verdict;
    ui::ValueAnimation m_turn{0};
    // The preview as elided for the width it was last painted at.
    QStaticText m_previewLine;
    qreal m_previewWidth = -1;
    qreal m_previewTop = 0;
    bool m_previewShown = false;
};

struct AnswerKeyRowOptions {
    bool enem = false;
    bool multiplayer = false;
    bool aiAllowed = false;
    bool open = false;
    std::function<void(bool open)> onToggle;
    std::function<void(const AiQuestionAttachment &)> onAskAi;
};

class AnswerKeyQuestionRow : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kOpenFor{220};

    AnswerKeyQuestionRow(SimulationAnswerKeyQuestion question, AnswerKeyRowOptions options, QWidget *parent = nullptr);

    [[nodiscard]] const SimulationAnswerKeyQuestion &question() const { return m_question; }
    [[nodiscard]] bool isOpen() const { return m_open; }
    [[nodiscard]] AnswerKeyRowHeader *header() const { return m_header; }
    // Null until the row is first opened.
    [[nodiscard]] QWidget *expanded() const { return m_expanded; }
    void toggle();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QWidget *buildExpanded();
    void setOpen(bool open, bool animated);
    void stepOpening();

    SimulationAnswerKeyQuestion m_question;
    AnswerKeyRowOptions m_options;
    AnswerKeyRowHeader *m_header;
    QWidget *m_expanded = nullptr;
    bool m_open = false;
    ui::ValueAnimation m_reveal{0};
    QVBoxLayout *m_column;
};

} // namespace kelvra
