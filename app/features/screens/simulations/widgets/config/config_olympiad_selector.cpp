/*
 * Builds four stacked bodies once (spinner band, error row, empty text, chip host) and shows the
 * one that stateFor picks. Each refresh goes through setValues, which the constructor also calls
 * with a loading value, so the widget starts in a defined state. Chips are reused between
 * refreshes: the list grows and shrinks only at its end, and a tap looks its olympiad up by
 * position in the list held at that moment. A tap only reports through onSelected; setValues marks
 * the chosen chip, from chosenId.
 */
#include "features/screens/simulations/widgets/config/config_olympiad_selector.h"

#include "core/theme/app_theme.h"
#include "core/utils/responsive.h"
#include "core/widgets/config_spinner.h"
#include "features/screens/simulations/widgets/config/config_text.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kOlympiadLoadingBand = 48;
constexpr int kOlympiadSpinner = 22;
constexpr qreal kOlympiadMessageText = 13;
constexpr qreal kOlympiadAlertIcon = 18;
constexpr double kOlympiadChosenTint = 0.22;
constexpr qreal kOlympiadChosenBorder = 2;
constexpr double kOlympiadHoverTint = 0.08;
constexpr double kOlympiadHoverBorder = 0.5;
constexpr qreal kOlympiadIdleBorder = 1.5;
constexpr char32_t kOlympiadAlertGlyph = 0xE077;

// With fills and borders cleared, a choice chip passes for a plain text button: accent text, and a
// fill given only for hovering.
ConfigChipStyle olympiadRetryStyle()
{
    ConfigChipStyle s;
    s.idleFill = Qt::transparent;
    s.hoverIdleFill = ui::color::Hairline.color();
    s.idleBorder = Qt::transparent;
    s.idleBorderWidth = 0;
    s.selectedBorderWidth = 0;
    s.hoverBorder = 0;
    s.hoverFill = 0;
    s.idleText = ui::color::Accent.color();
    s.weight = ui::FontWeight::SemiBold;
    return s;
}
} // namespace

// Loading is tested before the error, so a retry under way hides an error the values still carry;
// the error comes before the empty test, so a failed load doesn't read as "none available".
ConfigOlympiadSelector::State ConfigOlympiadSelector::stateFor(const ConfigOlympiadValues &v)
{
    if (v.loading)
        return State::loading;
    if (v.error)
        return State::error;
    if (v.olympiads.isEmpty())
        return State::empty;
    return State::list;
}

// An unset count means unknown and adds nothing, while 0 is spelled out. Area "Física" gives
// "Física" with no count, "Física · sem questões no banco" with 0 and "Física · 1 questão" with 1.
QString ConfigOlympiadSelector::subtitleFor(const std::optional<QString> &area, std::optional<qint64> count)
{
    QStringList parts;
    if (area && !area->isEmpty())
        parts << *area;
    // An unset optional never equals 0, so an unknown count fails this test and the next one too,
    // which asks for a value and not for non-zero.
    if (count == 0) {
        parts << QStringLiteral("sem questões no banco");
    } else if (count) {
        // The locale is fixed so that the thousands separator matches the Portuguese text whatever
        // the system's settings.
        const QString n = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(*count);
        parts << n + (*count == 1 ? QStringLiteral(" questão") : QStringLiteral(" questões"));
    }
    return parts.join(QStringLiteral(" · "));
}

ConfigChipStyle ConfigOlympiadSelector::chipStyle(const QString &shortName)
{
    ConfigChipStyle s;
    s.accent = AppTheme::olympiadAccent(shortName);
    s.selectedFill = kOlympiadChosenTint;
    s.selectedBorderWidth = kOlympiadChosenBorder;
    s.hoverFill = kOlympiadHoverTint;
    s.hoverBorder = kOlympiadHoverBorder;
    s.idleBorderWidth = kOlympiadIdleBorder;
    s.idleText = ui::color::TextPrimary.color();
    s.selectedText = ui::color::TextPrimary.color();
    s.subtitleSelected = 0.7;
    s.weight = ui::FontWeight::Bold;
    s.checkWhenSelected = true;
    s.padV = ui::space::Px10;
    return s;
}

ConfigOlympiadSelector::ConfigOlympiadSelector(QWidget *parent) : QWidget(parent)
{
    const Responsive scale(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_loading = new QWidget;
    m_loading->setFixedHeight(kOlympiadLoadingBand);
    auto *ring = new QHBoxLayout(m_loading);
    ring->setContentsMargins(0, 0, 0, 0);
    ring->addWidget(new ConfigSpinner(kOlympiadSpinner, ui::color::Accent.color()), 0, Qt::AlignCenter);
    m_loading->setAccessibleName(QStringLiteral("Carregando olimpíadas"));
    column->addWidget(m_loading);

    m_errorRow = new QWidget;
    auto *err = new QHBoxLayout(m_errorRow);
    err->setContentsMargins(0, 0, 0, 0);
    err->setSpacing(ui::space::GapSmall);
    err->addWidget(new ui::IconGlyphView(ui::IconGlyph{kOlympiadAlertGlyph, kOlympiadAlertIcon, ui::color::Danger}));
    m_errorText = configLabel(QString(), kOlympiadMessageText, ui::color::Danger);
    err->addWidget(m_errorText, 1);
    // m_retry is held as the base type, so setContent needs the cast; it is valid because the
    // object was created as a ConfigChoiceChip here.
    m_retry = new ConfigChoiceChip(olympiadRetryStyle());
    static_cast<ConfigChoiceChip *>(m_retry)->setContent(QStringLiteral("Tentar novamente"));
    // onRetry is looked up at the tap, so the host may set it after construction.
    m_retry->onTap = [this] {
        if (onRetry)
            onRetry();
    };
    err->addWidget(m_retry);
    column->addWidget(m_errorRow);

    m_empty = configLabel(QStringLiteral("Nenhuma olimpíada disponível."), kOlympiadMessageText, ui::color::TextMuted);
    column->addWidget(m_empty);

    m_chipHost = new QWidget;
    m_flow = new ui::FlowLayout(int(std::lround(scale.space(ui::space::Px8))), m_chipHost);
    m_flow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_chipHost);
    ConfigOlympiadValues initial;
    initial.loading = true;
    setValues(initial);
}

void ConfigOlympiadSelector::setValues(const ConfigOlympiadValues &values)
{
    m_state = stateFor(values);
    m_loading->setVisible(m_state == State::loading);
    m_errorRow->setVisible(m_state == State::error);
    m_empty->setVisible(m_state == State::empty);
    m_chipHost->setVisible(m_state == State::list);
    if (values.error)
        m_errorText->setText(*values.error);
    // Stored before the chips are adjusted, since their tap handlers read this member.
    m_olympiads = values.olympiads;
    // Only the number of chips is matched here: from 5 olympiads to 3 the last two chips go, from
    // 3 to 5 two are appended. The loop below then gives each chip its content.
    while (m_chips.size() > m_olympiads.size())
        delete m_chips.takeLast();
    while (m_chips.size() < m_olympiads.size()) {
        const qsizetype index = m_chips.size();
        auto *chip = new ConfigChoiceChip(chipStyle(QString()));
        // Captures the position and not the olympiad, so a reused chip reports whatever the latest
        // list holds there. Positions stay fixed because chips come and go only at the end.
        chip->onTap = [this, index] {
            if (index < m_olympiads.size() && onSelected)
                onSelected(m_olympiads[index]);
        };
        m_flow->addWidget(chip);
        m_chips.append(chip);
    }
    for (qsizetype i = 0; i < m_olympiads.size(); ++i) {
        const Olympiad &o = m_olympiads[i];
        ConfigChoiceChip *chip = m_chips[i];
        // Without a questionsIn function every count is unknown, which is not the same as 0.
        const std::optional<qint64> count = values.questionsIn ? values.questionsIn(o.id) : std::nullopt;
        // An olympiad the bank has no questions of reads as empty on its own chip.
        ConfigChipStyle style = chipStyle(o.shortName);
        if (count == 0) {
            style.idleText = ui::color::TextMuted.color();
            style.subtitleIdle = ui::color::Warning.color();
        }
        // The subtitle colour needs no test of its own: it changes only together with idleText.
        // The other style fields are the same for every olympiad.
        if (chip->style().accent != style.accent || chip->style().idleText != style.idleText)
            chip->setStyle(style);
        chip->setContent(o.shortName, subtitleFor(o.area, count));
        chip->setChosen(values.chosenId && *values.chosenId == o.id);
    }
    // New texts can change chip widths and so the number of rows, hence both the flow and the
    // parent layout must measure again.
    m_flow->invalidate();
    updateGeometry();
}

} // namespace kelvra

#include "moc_config_olympiad_selector.cpp"
