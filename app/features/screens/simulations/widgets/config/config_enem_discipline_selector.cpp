/*
 * Shows the ENEM area choice and passes taps on to the host. The constructor builds three preset
 * chips, one chip per palette discipline and a summary box; each chip only calls the host's
 * matching callback. The widget keeps no copy of the chosen set, so the host sends the new state
 * back through setValues, which marks the chips and asks summaryFor whether the summary box shows
 * and with what text.
 */
#include "features/screens/simulations/widgets/config/config_enem_discipline_selector.h"

#include "core/utils/responsive.h"
#include "features/screens/simulations/theme/enem_palette.h"
#include "features/screens/simulations/widgets/config/config_text.h"
#include "features/screens/simulations/widgets/config/config_tinted_box.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kAreasHeaderText = 12;
constexpr qreal kAreasSummaryText = 13;
constexpr double kPresetSelectedBorder = 0.6;
constexpr double kAreaSelectedTint = 0.14;
constexpr char32_t kPresetAllGlyph = 0xE529;   // layers
constexpr char32_t kPresetDay1Glyph = 0xE178;  // sun
constexpr char32_t kPresetDay2Glyph = 0xE11E;  // moon
constexpr char32_t kAreasSummaryGlyph = 0xE0F9; // info

ConfigChipStyle presetChipStyle()
{
    ConfigChipStyle s;
    s.stacked = true;
    s.selectedBorder = kPresetSelectedBorder;
    s.idleText = ui::color::TextPrimary.color();
    s.padV = ui::space::Px10;
    return s;
}

// The area's own colour serves as accent, selected text and selected icon, so nothing but colour
// differs between two area chips.
ConfigChipStyle areaChipStyle(const QColor &color)
{
    ConfigChipStyle s;
    s.accent = color;
    s.checkBox = true;
    s.selectedFill = kAreaSelectedTint;
    s.selectedBorder = kPresetSelectedBorder;
    s.selectedText = color;
    s.selectedIcon = color;
    s.selectedWeight = ui::FontWeight::SemiBold;
    return s;
}

QLabel *areasHeader(const QString &text)
{
    return configLabel(text, kAreasHeaderText, ui::color::TextMuted, ui::FontWeight::Medium);
}
} // namespace

std::optional<QString> ConfigEnemDisciplineSelector::summaryFor(const ConfigEnemAreasValues &v)
{
    // Both tests are needed because the two fields are independent: an empty set with preset none
    // would otherwise read "0 áreas: ".
    if (v.chosen.isEmpty() || v.preset != EnemDayPreset::none)
        return std::nullopt;
    QStringList names;
    for (const QString &key : v.chosen)
        names << sim_theme::EnemPalette::shortLabelFor(key);
    const qsizetype n = v.chosen.size();
    // Two chosen areas give "2 áreas: " and both short labels, one gives "1 área: Humanas". The
    // names are added after both arg calls, so a percent sign in a label is never read as a
    // placeholder.
    return QStringLiteral("%1 %2: ").arg(n).arg(n == 1 ? QStringLiteral("área") : QStringLiteral("áreas")) + names.join(QStringLiteral(", "));
}

ConfigEnemDisciplineSelector::ConfigEnemDisciplineSelector(QWidget *parent) : QWidget(parent)
{
    const Responsive scale(this);
    const int gap = int(std::lround(scale.space(ui::space::Px8)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(gap);
    column->addWidget(areasHeader(QStringLiteral("Presets")));

    auto *presetRow = new QHBoxLayout;
    presetRow->setSpacing(gap);
    struct Preset {
        QString label;
        QString second;
        char32_t icon;
        // Names the callback member rather than holding its value, since the host can assign
        // onAll, onDay1 and onDay2 only after this constructor has run.
        std::function<void()> ConfigEnemDisciplineSelector::*action;
    };
    const QList<Preset> presets{{QStringLiteral("Todas as áreas"), QString(), kPresetAllGlyph, &ConfigEnemDisciplineSelector::onAll},
                                {QStringLiteral("Dia 1"), QStringLiteral("Hum. + Ling."), kPresetDay1Glyph, &ConfigEnemDisciplineSelector::onDay1},
                                {QStringLiteral("Dia 2"), QStringLiteral("Nat. + Mat."), kPresetDay2Glyph, &ConfigEnemDisciplineSelector::onDay2}};
    for (const Preset &p : presets) {
        auto *chip = new ConfigChoiceChip(presetChipStyle());
        chip->setContent(p.label, p.second, p.icon);
        // The ignored width hint and the equal stretch below give the three presets the same
        // width, whatever the length of their labels.
        chip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        const auto action = p.action;
        chip->onTap = [this, action] {
            // Looked up at each tap, so a callback set late is found and an unset one does
            // nothing. The copy stays alive even if the host replaces the callback during the
            // call.
            if (const auto call = this->*action)
                call();
        };
        presetRow->addWidget(chip, 1);
        m_presets.append(chip);
    }
    column->addLayout(presetRow);
    // The column adds its own spacing between the header and the row above, so it is subtracted
    // here: with 16 and 8, this adds 8 to make 16.
    column->addSpacing(int(std::lround(scale.space(ui::space::Px16))) - gap);
    column->addWidget(areasHeader(QStringLiteral("Ou escolha individualmente")));

    auto *areaHost = new QWidget;
    auto *flow = new ui::FlowLayout(gap, areaHost);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const sim_theme::EnemDiscipline &d : sim_theme::EnemPalette::disciplines()) {
        auto *chip = new ConfigChoiceChip(areaChipStyle(d.color()));
        chip->setContent(d.label, QString(), d.icon);
        ui::setAccessibleRole(chip, QAccessible::CheckBox);
        const QString key = d.key;
        chip->onTap = [this, key] {
            if (onToggle)
                onToggle(key);
        };
        flow->addWidget(chip);
        m_areas.append(chip);
        // Filled in step with m_areas: setValues finds the key of chip i at index i of this list.
        m_areaKeys.append(d.key);
    }
    column->addWidget(areaHost);

    m_summary = configLabel(QString(), kAreasSummaryText, ui::color::AccentLight);
    m_summaryBox = new ConfigTintedBox(ui::color::Accent.color(), kAreasSummaryGlyph, m_summary);
    column->addSpacing(int(std::lround(scale.space(ui::space::Px10))) - gap);
    column->addWidget(m_summaryBox);
    // Comes last because it touches the chips and the summary box. The default values select the
    // first preset and hide the summary until the host sends its own.
    setValues({});
}

QLabel *ConfigEnemDisciplineSelector::summary() const
{
    // isVisibleTo ignores whether the window itself is on screen, so the answer also holds before
    // the first show.
    return m_summaryBox->isVisibleTo(this) ? m_summary : nullptr;
}

void ConfigEnemDisciplineSelector::setValues(const ConfigEnemAreasValues &values)
{
    // The indexes follow the order of the presets list in the constructor. With preset none, all
    // three chips end up unselected.
    m_presets[0]->setChosen(values.preset == EnemDayPreset::all);
    m_presets[1]->setChosen(values.preset == EnemDayPreset::day1);
    m_presets[2]->setChosen(values.preset == EnemDayPreset::day2);
    for (qsizetype i = 0; i < m_areas.size(); ++i) {
        // An empty chosen set means every area, yet it leaves all area chips unselected; the
        // preset chip tells that case.
        const bool on = values.chosen.contains(m_areaKeys[i]);
        m_areas[i]->setChosen(on);
        ui::setAccessibleChecked(m_areas[i], on);
    }
    const std::optional<QString> text = summaryFor(values);
    m_summaryBox->setVisible(text.has_value());
    if (text)
        m_summary->setText(*text);
}

} // namespace kelvra

#include "moc_config_enem_discipline_selector.cpp"
