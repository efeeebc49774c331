#pragma once
// How the community answered a question: a bar per alternative (green for the right one,
// red for the student's wrong choice, faded purple for the rest) and a right-versus-wrong
// pie, side by side above 500 px and stacked below, then "N respostas da comunidade".
// Nothing at all when no one has answered yet. The ENEM menu gives letters as both
// labels and keys.
//
//   ▌ Estatísticas da Comunidade
//   Marcações por alternativa          Acertos vs Erros
//   ▇  ▂  █  ▁                              ◔
//   A  B  C  D                        ● Acertos ● Erros
//                 40 respostas da comunidade

#include "core/models/community_stats.h"
#include "core/widgets/questions/shared/questions_themed_view.h"
#include "platform/ui/bar_chart.h"
#include "platform/ui/pie_chart.h"

#include <QStringList>
#include <optional>

namespace kelvra {

struct CommunityChartInputs {
    CommunityStats stats;
    QStringList labels;
    QStringList keys;
    std::optional<QString> correctKey;
    std::optional<QString> selectedKey;
};

class CommunityStatsChart : public QuestionsThemedView {
    Q_OBJECT
public:
    static constexpr int kSideBySideAbove = 500;
    static constexpr int kPieSectionWidth = 180;
    static constexpr int kBarChartHeight = 150;
    static constexpr int kPieHeight = 120;

    explicit CommunityStatsChart(CommunityChartInputs inputs, QWidget *parent = nullptr);
    // New statistics for the same question: bar heights and pie angles move to them.
    void setInputs(CommunityChartInputs inputs);
    [[nodiscard]] const CommunityChartInputs &inputs() const { return m_inputs; }

    [[nodiscard]] bool isEmpty() const { return m_inputs.stats.totalAttempts < 1; }
    [[nodiscard]] bool sideBySide() const { return m_sideBySide; }
    [[nodiscard]] ui::BarChart *barChart() const { return m_bars; }
    [[nodiscard]] ui::PieChart *pieChart() const { return m_pie; }

    // The bars in key order: count, colour, label and tooltip, from the palette's roles.
    [[nodiscard]] static QList<ui::BarChartBar> barsFor(const CommunityChartInputs &inputs, const QColor &labelColor);
    // Right answers, then wrong ones, each titled with its own rounded percentage.
    [[nodiscard]] static QList<ui::PieSection> pieFor(const CommunityStats &stats);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void themeChanged() override;

private:
    void makeParts();
    void applyPalette();
    void placeParts(int width);

    CommunityChartInputs m_inputs;
    bool m_sideBySide = false;
    ui::BarChart *m_bars = nullptr;
    ui::PieChart *m_pie = nullptr;
};

} // namespace kelvra
