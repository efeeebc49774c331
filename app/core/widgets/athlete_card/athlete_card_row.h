#pragma once
// One row of the athlete card: the step's icon, the label in its column and the value,
// or a muted placeholder while the answer is missing. The row of the step on screen is
// lit (a purple tint and border, fading in and out).

#include "core/widgets/athlete_card/athlete_card_data.h"
#include "platform/ui/animation.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace kelvra {

namespace ui {
class IconGlyphView;
}

class AthleteCardRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxChips = 5;

    AthleteCardRow(char32_t icon, const QString &label, QWidget *parent = nullptr);

    void setPending(const QString &text);
    void setText(const QString &text);
    void setChips(const QList<AthleteCardChip> &chips);
    void setTier(const OnboardingOption &option);
    void setIntensity(const OnboardingOption &option);
    void setLit(bool lit);

    [[nodiscard]] bool isLit() const { return m_lit; }
    [[nodiscard]] bool isPending() const { return m_kind == Kind::Pending; }
    // What the value reads: the placeholder, the text, or the chips' labels (then "+N").
    [[nodiscard]] QString valueText() const { return m_reads; }
    // The colour the tier value is drawn in (tests of the tier colours).
    [[nodiscard]] QColor tierColor() const { return m_tierColor; }

    [[nodiscard]] static QColor tierColorOf(const QString &key);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    enum class Kind { None, Pending, Text, Chips, Tier, Intensity };
    QWidget *replaceValue(Kind kind, const QString &reads);

    ui::IconGlyphView *m_icon;
    QHBoxLayout *m_row;
    QWidget *m_value = nullptr;
    Kind m_kind = Kind::None;
    QString m_reads;
    QColor m_tierColor;
    bool m_lit = false;
    ui::ValueAnimation m_light{0};
};

} // namespace kelvra
