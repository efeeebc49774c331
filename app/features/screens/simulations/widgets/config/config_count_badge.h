#pragma once
// The availability strip under the question count: red when no question matches, else
// orange when fewer match than were asked for, else green; tinted and bordered in that
// colour, with a spinning ring while counting (or an alert, warning or check mark) and
// the label in the colour.
//
//   ╭────────────────────────────────────────╮
//   │ ✓ 120 questões disponíveis             │
//   ╰────────────────────────────────────────╯

#include <QWidget>

class QLabel;

namespace kelvra {

class ConfigSpinner;

struct ConfigCountBadgeValues {
    QString label;
    bool insufficient = false;
    bool none = false;
    bool counting = false;
    friend bool operator==(const ConfigCountBadgeValues &, const ConfigCountBadgeValues &) = default;
};

class ConfigCountBadge : public QWidget {
    Q_OBJECT
public:
    explicit ConfigCountBadge(QWidget *parent = nullptr);

    void setValues(const ConfigCountBadgeValues &values);
    [[nodiscard]] static QColor colorFor(const ConfigCountBadgeValues &values);
    // The mark left of the label; 0 while counting (the spinner shows instead).
    [[nodiscard]] static char32_t iconFor(const ConfigCountBadgeValues &values);
    [[nodiscard]] bool spinning() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ConfigCountBadgeValues m_values;
    QLabel *m_icon = nullptr;
    ConfigSpinner *m_spinner = nullptr;
    QLabel *m_label = nullptr;
};

} // namespace kelvra
