#pragma once
// One skill of the history: a score ring of the percent (a bare number in its centre),
// the tag's label over "correct de total" and, with an average difficulty, three dots
// of its band; a difference pill at the right, or the small-sample mark instead. On a
// lipped card in its tone (grey for a small sample), entering at its list position.

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace kelvra {

class StatsDifficultyDots : public QWidget {
    Q_OBJECT
public:
    explicit StatsDifficultyDots(double difficulty, QWidget *parent = nullptr);
    [[nodiscard]] int lit() const { return m_lit; }
    [[nodiscard]] const QColor &color() const { return m_color; }
    // "Média · dificuldade média 4,5 de 10"
    [[nodiscard]] static QString tooltipFor(double difficulty);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_lit;
    QColor m_color;
};

struct StatsSkillTileInput {
    QString tag{};
    int pct = 0;
    int correct = 0;
    int total = 0;
    std::optional<double> avgDifficulty{};
    std::optional<int> delta{};
    bool lowSample = false;
    int entranceIndex = 0;
};

class StatsSkillTile : public QWidget {
    Q_OBJECT
public:
    static inline const QString kFewQuestions = QStringLiteral("Poucas questões, ainda não dá para afirmar");

    explicit StatsSkillTile(StatsSkillTileInput input, QWidget *parent = nullptr);
    [[nodiscard]] static QColor toneOf(int pct, bool lowSample);
    [[nodiscard]] const QColor &tone() const { return m_tone; }
    // The trailing view: the help mark, the delta chip, or none.
    [[nodiscard]] QWidget *trailing() const { return m_trailing; }
    [[nodiscard]] StatsDifficultyDots *dots() const { return m_dots; }

private:
    QColor m_tone;
    QPointer<QWidget> m_trailing;
    QPointer<StatsDifficultyDots> m_dots;
};

} // namespace kelvra
