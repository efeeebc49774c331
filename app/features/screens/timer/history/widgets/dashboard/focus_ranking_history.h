#pragma once
// The weekly focus-time ranking over the student's last closed weeks: three numbers from
// the records («Melhor posição», «No pódio», «Semanas no ranking») with the «Ranking desta
// semana» button beside them from 480 px of width (under them below), then one bar per
// week, as tall as its focus time and coloured by its position, with the position above
// it, a tooltip and its date below. Without weeks, a two-line note takes the bars' place.

#include "features/screens/timer/models/focus_dashboard.h"

#include <QWidget>
#include <functional>

namespace kelvra {

class FocusBarStrip;
struct FocusStripBar;

// Each week's fraction of the largest (0 when the largest is below 1 s).
[[nodiscard]] std::vector<double> focusRankingFractions(const std::vector<FocusWeekResult> &weeks);
// The bar of a week: colour by position, its label and tooltip.
[[nodiscard]] FocusStripBar focusRankingBar(const FocusWeekResult &week, double fraction);
// «semana de 02/03: 4h10, 3º de 57», «…, fora do ranking».
[[nodiscard]] QString focusRankingTooltip(const FocusWeekResult &week);
// «2º», or «ainda não» without a best position.
[[nodiscard]] QString focusBestPositionText(const FocusRecords &records);

class FocusRankingHistory : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtonBesideFrom = 480;
    static inline const QString kEmpty = QStringLiteral(
        "Sua primeira semana fecha no domingo à meia-noite.\nA partir daí cada semana aparece aqui com a sua posição.");

    FocusRankingHistory(const std::vector<FocusWeekResult> &weeks, const FocusRecords &records, std::function<void()> openRanking,
                        int height, bool expand, QWidget *parent = nullptr);
    [[nodiscard]] FocusBarStrip *bars() const { return m_bars; }
    [[nodiscard]] QWidget *button() const { return m_button; }
    // Whether the button shares the numbers' line (from 480 px of width).
    [[nodiscard]] bool buttonBeside() const { return width() >= kButtonBesideFrom; }
    [[nodiscard]] bool hasHeightForWidth() const override { return !m_expand; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();
    [[nodiscard]] int headerHeight(int width) const;

    QList<QWidget *> m_stats;
    QWidget *m_button = nullptr;
    QWidget *m_area = nullptr;   // the bars or the empty note
    QWidget *m_dates = nullptr;  // none without weeks
    FocusBarStrip *m_bars = nullptr;
    int m_height;
    bool m_expand;
};

} // namespace kelvra
