#pragma once
// One entry of a ranked list: a label (with a help mark for a small sample) and its
// value text over a stat bar filled to value ÷ max (a max of 0 or less counts 1), an
// optional caption, entering at its list position. A small sample fades the colour.

#include <QColor>
#include <QWidget>
#include <optional>

namespace kelvra {

class StatsLabeledBar : public QWidget {
    Q_OBJECT
public:
    static inline const QString kSmallSample = QStringLiteral("Amostra pequena, ainda não dá para afirmar");

    StatsLabeledBar(const QString &label, double value, double max, QColor color, const QString &valueLabel,
                    std::optional<QString> caption = std::nullopt, bool lowSample = false, int entranceIndex = 0,
                    QWidget *parent = nullptr);

    [[nodiscard]] static double fractionOf(double value, double max);
    [[nodiscard]] double fraction() const { return m_fraction; }
    [[nodiscard]] const QColor &shownColor() const { return m_shown; }

private:
    double m_fraction;
    QColor m_shown;
};

// The help mark of a small sample: a grey help glyph with its tooltip.
[[nodiscard]] QWidget *statsHelpMark(const QString &tooltip, double iconPx);

} // namespace kelvra
