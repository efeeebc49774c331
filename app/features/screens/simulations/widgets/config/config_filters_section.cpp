/*
 * Builds the chip rows that filter a simulation's questions and turns the index of a tapped chip
 * back into a value. The setters make a list of items from the host's values and hand it to
 * ConfigChipRow::setItems; a tap is then read against the list last shown and reported through a
 * callback. No tap handler here moves the selection, which waits for the host to call the setter
 * again. The one state a tap changes directly is whether the year picker is unfolded.
 */
#include "features/screens/simulations/widgets/config/config_filters_section.h"

#include "core/utils/responsive.h"
#include "features/screens/simulations/widgets/config/config_text.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/tokens.h"

#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kFilterLabelText = 12;
constexpr qreal kFilterNoteText = 11;
constexpr double kFilterChipFill = 0.9;
constexpr double kEnemChipTint = 0.12;
constexpr double kEnemChipBorder = 0.5;
constexpr qreal kEnemChipText = 12;

int filterScaled(const QWidget *w, int px)
{
    return int(std::lround(Responsive(w).space(px)));
}

// The olympiad filters' chip: purple when selected, a lighter dark when hovered.
ConfigChipStyle filterChipStyle()
{
    ConfigChipStyle s;
    s.selectedFill = kFilterChipFill;
    s.hoverFill = 0;
    s.hoverBorder = 0;
    s.hoverIdleFill = ui::color::Outline.color();
    s.selectedText = ui::color::TextPrimary.color();
    s.selectedWeight = ui::FontWeight::SemiBold;
    s.selectedBorderWidth = ui::space::Hairline;
    s.radius = ui::radius::Px8;
    s.padV = ui::space::Px6;
    s.look = ui::duration::Ms140;
    return s;
}

// The ENEM filters' chip: a light purple tint when selected; the label keeps size 12.
ConfigChipStyle enemFilterChipStyle()
{
    ConfigChipStyle s;
    s.selectedFill = kEnemChipTint;
    s.selectedBorder = kEnemChipBorder;
    s.selectedBorderWidth = ui::space::Hairline;
    s.hoverFill = 0;
    s.hoverBorder = 0;
    s.selectedWeight = ui::FontWeight::SemiBold;
    s.textPx = kEnemChipText;
    s.radius = ui::radius::Px8;
    s.padV = ui::space::Px6;
    s.look = std::chrono::milliseconds::zero();
    return s;
}

QLabel *filterHeader(const QString &text)
{
    return configLabel(text, kFilterLabelText, ui::color::TextMuted, ui::FontWeight::SemiBold);
}

// A label over its control.
QWidget *filterBlock(const QString &label, QWidget *control, int gap)
{
    // Has no parent until the caller puts it in a layout. The label and the control become its
    // children, so hiding the block hides both.
    auto *block = new QWidget;
    auto *col = new QVBoxLayout(block);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(gap);
    col->addWidget(filterHeader(label));
    col->addWidget(control);
    return block;
}
} // namespace

QList<qint64> configWithTodos(const QList<qint64> &values)
{
    QList<qint64> out{0};
    for (const qint64 v : values) {
        if (!out.contains(v))
            out.append(v);
    }
    return out;
}

// ── a row of chips ───────────────────────────────────────────────────────────
ConfigChipRow::ConfigChipRow(ConfigChipStyle style, int gap, QWidget *parent) : QWidget(parent), m_style(std::move(style))
{
    m_flow = new ui::FlowLayout(gap, this);
    m_flow->setContentsMargins(0, 0, 0, 0);
}

// Chips are added when needed and never removed: going from five items to three hides the last two
// for later use. This matters because ConfigYearPicker calls it from inside a chip's own tap,
// where deleting that chip would destroy the handler being run.
void ConfigChipRow::setItems(const QList<ConfigChipItem> &items)
{
    while (m_chips.size() < items.size()) {
        auto *chip = new ConfigChoiceChip(m_style);
        // The position is fixed at creation and stays right because chips are neither reordered
        // nor removed.
        const int index = int(m_chips.size());
        chip->onTap = [this, index] {
            if (onTapped)
                onTapped(index);
        };
        m_flow->addWidget(chip);
        m_chips.append(chip);
    }
    m_shown = items.size();
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        m_chips[i]->setVisible(i < m_shown);
        if (i < m_shown) {
            m_chips[i]->setContent(items[i].label);
            m_chips[i]->setChosen(items[i].selected);
        }
    }
    // New labels and hidden chips can change where the row wraps, so the cached layout is dropped
    // and the parent is told that the size may differ.
    m_flow->invalidate();
    updateGeometry();
}

QString ConfigChipRow::text() const
{
    QStringList parts;
    for (const ConfigChoiceChip *c : chips())
        parts << c->label() + (c->isSelected() ? QStringLiteral("*") : QString());
    return parts.join(QLatin1Char(' '));
}

// ── the year picker ──────────────────────────────────────────────────────────
ConfigYearPicker::ConfigYearPicker(QWidget *parent) : QWidget(parent)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    m_row = new ConfigChipRow(filterChipStyle(), filterScaled(this, ui::space::Px8));
    m_row->onTapped = [this](int i) { tapped(i); };
    col->addWidget(m_row);
}

QList<ConfigChipItem> ConfigYearPicker::itemsFor(std::optional<qint64> selected, const QList<qint64> &years, bool expanded)
{
    const qsizetype at = selected ? years.indexOf(*selected) : -1;
    // A selected year past the fold forces the whole list open, because otherwise the current
    // choice would be out of sight.
    const bool forced = at >= kFolded;
    const bool all = forced || expanded;
    const qsizetype shown = all ? years.size() : std::min<qsizetype>(kFolded, years.size());
    QList<ConfigChipItem> out{{QStringLiteral("Todos"), !selected}};
    for (qsizetype i = 0; i < shown; ++i)
        out.append({QString::number(years[i]), selected && *selected == years[i]});
    // With one year more than kFolded and the row folded, one is hidden and the last chip reads
    // "Mais 1 ano". Once unfolded by a tap it reads "Mostrar menos", except when the selection
    // forces the list open, as folding could not take effect then.
    const qsizetype hidden = years.size() - shown;
    if (hidden > 0)
        out.append({QStringLiteral("Mais %1 %2").arg(hidden).arg(hidden == 1 ? QStringLiteral("ano") : QStringLiteral("anos")), false});
    else if (expanded && !forced && years.size() > kFolded)
        out.append({QStringLiteral("Mostrar menos"), false});
    return out;
}

void ConfigYearPicker::setValues(std::optional<qint64> selected, const QList<qint64> &years)
{
    // m_expanded is left alone, so a list the user opened stays open when the host sends the new
    // choice back.
    m_selected = selected;
    m_years = years;
    refresh();
}

void ConfigYearPicker::refresh()
{
    // The items are kept because tapped() reads the label at the tapped index, so m_items and the
    // row must be set together.
    m_items = itemsFor(m_selected, m_years, m_expanded);
    m_row->setItems(m_items);
}

void ConfigYearPicker::tapped(int index)
{
    if (index <= 0) {
        if (onChanged)
            onChanged(std::nullopt);
        return;
    }
    const QString label = m_items.value(index).label;
    bool isYear = false;
    // The label tells the kinds of chip apart: "2023" parses as a number and is reported, while
    // "Mais 3 anos" and "Mostrar menos" do not parse and go on to the fold below.
    const qint64 year = label.toLongLong(&isYear);
    if (isYear) {
        if (onChanged)
            onChanged(year);
        return;
    }
    // True for the "Mais" chip and false for "Mostrar menos". Folding only redraws the row and is
    // not reported to the host.
    m_expanded = label.startsWith(QStringLiteral("Mais "));
    refresh();
}

// ── the olympiad filters ─────────────────────────────────────────────────────
QString ConfigFiltersSection::levelLabel(qint64 level)
{
    return level == 0 ? QStringLiteral("Todos") : QStringLiteral("N%1").arg(level);
}

QString ConfigFiltersSection::stageLabel(qint64 stage)
{
    return stage == 0 ? QStringLiteral("Todas") : QStringLiteral("%1ª Fase").arg(stage);
}

QString ConfigFiltersSection::note()
{
    return QStringLiteral("Deixar em \"Todos\" inclui questões de qualquer valor.");
}

ConfigFiltersSection::ConfigFiltersSection(QWidget *parent) : QWidget(parent)
{
    const int rowGap = filterScaled(this, ui::space::Px8);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_levels = new ConfigChipRow(filterChipStyle(), rowGap);
    m_levels->onTapped = [this](int i) {
        if (onLevel && i < m_levelValues.size())
            onLevel(m_levelValues[i]);
    };
    m_levelBlock = filterBlock(QStringLiteral("Nível"), m_levels, rowGap);
    m_yearPicker = new ConfigYearPicker;
    m_yearPicker->onChanged = [this](std::optional<qint64> y) {
        if (onYear)
            onYear(y);
    };
    m_yearBlock = filterBlock(QStringLiteral("Ano"), m_yearPicker, rowGap);
    m_stages = new ConfigChipRow(filterChipStyle(), rowGap);
    m_stages->onTapped = [this](int i) {
        if (onStage && i < m_stageValues.size())
            onStage(m_stageValues[i]);
    };
    m_stageBlock = filterBlock(QStringLiteral("Fase"), m_stages, rowGap);
    // Each block carries the gap under it, so a hidden row leaves none.
    for (auto [block, below] : {std::pair{m_levelBlock, ui::space::Px14}, std::pair{m_yearBlock, ui::space::Px14},
                                std::pair{m_stageBlock, ui::space::Px10}}) {
        // The cast holds because filterBlock gives every block a QVBoxLayout.
        static_cast<QVBoxLayout *>(block->layout())->addSpacing(filterScaled(this, below));
        col->addWidget(block);
    }
    col->addWidget(configLabel(note(), kFilterNoteText, ui::color::TextMuted));
}

ConfigChipRow *ConfigFiltersSection::levelRow() const
{
    // Tests the block, since setValues hides that and not the row itself. Before the first
    // setValues no block is hidden, so the row is returned.
    return m_levelBlock->isVisibleTo(this) ? m_levels : nullptr;
}

ConfigYearPicker *ConfigFiltersSection::yearPicker() const
{
    return m_yearBlock->isVisibleTo(this) ? m_yearPicker : nullptr;
}

ConfigChipRow *ConfigFiltersSection::stageRow() const
{
    return m_stageBlock->isVisibleTo(this) ? m_stages : nullptr;
}

void ConfigFiltersSection::setValues(const ConfigFiltersValues &values)
{
    m_values = values;
    m_levelBlock->setVisible(values.levels.has_value());
    if (values.levels) {
        m_levelValues = configWithTodos(*values.levels);
        QList<ConfigChipItem> items;
        for (const qint64 l : std::as_const(m_levelValues))
            items.append({levelLabel(l), l == values.level});
        m_levels->setItems(items);
    }
    m_yearBlock->setVisible(!values.years.isEmpty());
    m_yearPicker->setValues(values.year, values.years);
    m_stageBlock->setVisible(values.stages.has_value());
    if (values.stages) {
        m_stageValues = configWithTodos(*values.stages);
        QList<ConfigChipItem> items;
        for (const qint64 s : std::as_const(m_stageValues))
            items.append({stageLabel(s), s == values.stage});
        m_stages->setItems(items);
    }
}

// ── the language chips ───────────────────────────────────────────────────────
ConfigLanguageChips::ConfigLanguageChips(bool withTodos, QWidget *parent) : QWidget(parent), m_withTodos(withTodos)
{
    const int gap = filterScaled(this, ui::space::Px6);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(gap);
    col->addWidget(filterHeader(QStringLiteral("Idioma estrangeiro")));
    m_row = new ConfigChipRow(enemFilterChipStyle(), gap);
    m_row->onTapped = [this](int i) {
        if (!onChanged)
            return;
        const int at = m_withTodos ? i : i + 1;
        onChanged(at == 0 ? std::nullopt : std::optional<QString>(at == 1 ? QStringLiteral("ingles") : QStringLiteral("espanhol")));
    };
    col->addWidget(m_row);
    setLanguage(std::nullopt);
}

QList<ConfigChipItem> ConfigLanguageChips::itemsFor(const std::optional<QString> &language, bool withTodos)
{
    QList<ConfigChipItem> out;
    if (withTodos)
        out.append({QStringLiteral("Todos"), !language});
    out.append({QStringLiteral("Inglês"), language == QStringLiteral("ingles") || (!withTodos && !language)});
    out.append({QStringLiteral("Espanhol"), language == QStringLiteral("espanhol")});
    return out;
}

void ConfigLanguageChips::setLanguage(const std::optional<QString> &language)
{
    m_row->setItems(itemsFor(language, m_withTodos));
}

// ── the ENEM filters ─────────────────────────────────────────────────────────
ConfigEnemFilters::ConfigEnemFilters(QWidget *parent) : QWidget(parent)
{
    const int gap = filterScaled(this, ui::space::Px6);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_years = new ConfigChipRow(enemFilterChipStyle(), gap);
    m_years->onTapped = [this](int i) {
        if (!onYear)
            return;
        onYear(i == 0 ? std::nullopt : std::optional<qint64>(m_values.years.value(i - 1)));
    };
    m_yearBlock = filterBlock(QStringLiteral("Ano"), m_years, gap);
    col->addWidget(m_yearBlock);
    // The gap is a widget of its own so that it can be hidden; a spacing built into the layout
    // would remain when only one of the two filters shows.
    m_gap = new QWidget;
    m_gap->setFixedHeight(filterScaled(this, ui::space::Px12));
    col->addWidget(m_gap);
    m_language = new ConfigLanguageChips(true);
    m_language->onChanged = [this](std::optional<QString> l) {
        if (onLanguage)
            onLanguage(std::move(l));
    };
    col->addWidget(m_language);
}

ConfigChipRow *ConfigEnemFilters::yearRow() const
{
    return m_yearBlock->isVisibleTo(this) ? m_years : nullptr;
}

ConfigLanguageChips *ConfigEnemFilters::languageChips() const
{
    return m_language->isVisibleTo(this) ? m_language : nullptr;
}

void ConfigEnemFilters::setValues(const ConfigEnemFiltersValues &values)
{
    // Kept for the year row's tap handler, which looks the tapped year up in m_values.years; it
    // must match the items set below.
    m_values = values;
    m_yearBlock->setVisible(values.showYears);
    m_gap->setVisible(values.showYears && values.showLanguage);
    m_language->setVisible(values.showLanguage);
    // The year row and the language chips are filled even while hidden, so they are up to date
    // whenever a later call shows them.
    QList<ConfigChipItem> items{{QStringLiteral("Todos"), !values.year}};
    for (const qint64 y : values.years)
        items.append({QString::number(y), values.year == y});
    m_years->setItems(items);
    m_language->setLanguage(values.language);
}

} // namespace kelvra

#include "moc_config_filters_section.cpp"
