#pragma once
// The body of the profile's "Desempenho" section. The owner first sees the verdict
// block ("Seu forte" and "Atenção aqui", the weakness card opening practice when the
// page gives a practice action); everyone then sees one card per group of the breakdown
// with an accuracy bar per slice, highest first. Without any data: the empty state.
//
//   [ Seu forte ........ ][ Atenção aqui ..... ]   side by side from 420 px, else stacked
//   ┌ Por olimpíada ─────────────────────────────┐
//   │ OBMEP                       82% (40)       │  name, accuracy, attempts
//   │ ███████████████████████░░░░░               │  6-px bar, grows over 900 ms
//   └────────────────────────────────────────────┘
// Texts scale with `textScale` (the user's text size); the slice names are fitted at it.

#include "features/user/profile/models/performance_breakdown.h"
#include "platform/ui/animation.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <functional>

namespace kelvra {

class ProfileBox;

enum class VerdictTone { strength, weakness };

// A slice's bar colour, from its exact accuracy (grey for fewer than 5 attempts).
[[nodiscard]] QColor sliceBarColor(const PerformanceSlice &slice);
// The bar's length as a fraction: accuracy / 100, or 0.06 for few attempts; clamped.
[[nodiscard]] double sliceBarFraction(const PerformanceSlice &slice);

class PerformanceSliceBar : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kGrow{900};

    PerformanceSliceBar(PerformanceSlice slice, double textScale, QWidget *parent = nullptr);

    [[nodiscard]] const PerformanceSlice &slice() const { return m_slice; }
    // The name drawn at the current width: the label, the short name when the label does
    // not fit one line, else the label cut with an ellipsis.
    [[nodiscard]] QString shownName() const { return m_shownName; }
    [[nodiscard]] QString accuracyText() const;
    [[nodiscard]] QString countText() const;
    [[nodiscard]] QColor barColor() const { return sliceBarColor(m_slice); }
    [[nodiscard]] double drawnFraction() const { return std::clamp(m_grow.value(), 0.0, 1.0); }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitName();
    [[nodiscard]] double rowHeight() const;

    PerformanceSlice m_slice;
    double m_scale;
    QString m_shownName;
    ui::ValueAnimation m_grow{0};
};

class PerformanceVerdictCard : public QWidget {
    Q_OBJECT
public:
    // practice: given, for a weakness card, when the page offers practice.
    PerformanceVerdictCard(PerformanceSlice slice, VerdictTone tone, std::function<void(const PerformanceSlice &)> practice,
                           QWidget *parent = nullptr);

    [[nodiscard]] VerdictTone tone() const { return m_tone; }
    [[nodiscard]] const PerformanceSlice &slice() const { return m_slice; }
    [[nodiscard]] bool isTappable() const { return m_tappable; }
    [[nodiscard]] ProfileBox *card() const { return m_card; }
    // "Revise OBMEP"; empty without a practice action.
    [[nodiscard]] QString practiceText() const;
    // Taps the card as the user would (nothing for a card that is not tappable).
    void tap();

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    PerformanceSlice m_slice;
    VerdictTone m_tone;
    bool m_tappable = false;
    std::function<void()> m_onTap;
    ProfileBox *m_card = nullptr;
};

// The owner's one or two verdict cards: side by side of equal width and height when the
// block is at least 420 wide and holds two, else one below the other, 12 apart.
class PerformanceVerdictBlock : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSideBySideFrom = 420;

    explicit PerformanceVerdictBlock(const QList<PerformanceVerdictCard *> &cards, QWidget *parent = nullptr);
    [[nodiscard]] const QList<PerformanceVerdictCard *> &cards() const { return m_cards; }
    [[nodiscard]] bool sideBySide() const { return sideBySideAt(width()); }
    [[nodiscard]] bool sideBySideAt(int width) const { return m_cards.size() == 2 && width >= kSideBySideFrom; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<PerformanceVerdictCard *> m_cards;
};

struct PerformanceSectionParams {
    PerformanceBreakdown breakdown{};
    QColor accent{0xFF8B45A3};
    bool isOwner = false;
    std::function<void(const PerformanceSlice &)> onPractice{}; // own profile only
    double textScale = 1;
};

class PerformanceSection : public QWidget {
    Q_OBJECT
public:
    explicit PerformanceSection(PerformanceSectionParams params, QWidget *parent = nullptr);

    [[nodiscard]] bool showsEmptyState() const { return m_empty; }
    // Null when there is no verdict block.
    [[nodiscard]] PerformanceVerdictBlock *verdictBlock() const { return m_verdicts; }
    [[nodiscard]] QStringList dimensionTitles() const { return m_titles; }
    // Every bar, group by group, in the order drawn.
    [[nodiscard]] const QList<PerformanceSliceBar *> &sliceBars() const { return m_bars; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

private:
    bool m_empty = false;
    PerformanceVerdictBlock *m_verdicts = nullptr;
    QStringList m_titles;
    QList<PerformanceSliceBar *> m_bars;
};

} // namespace kelvra
