/*
 * Shows the simulation modes as a grid of painted tiles with the current mode's description below,
 * and reports taps to the host. A tap changes nothing here by itself: it goes out through
 * onChanged, and the selection moves when the host calls setValues. There is no layout object, so
 * the section works out its own geometry. heightForWidth and placeTiles share the same helpers and
 * have to stay in step, or the description would be cut off or leave a gap.
 */
#include "features/screens/simulations/widgets/config/config_mode_section.h"

#include "core/app/bank_claims.h"
#include "core/utils/responsive.h"
#include "features/screens/simulations/widgets/config/config_text.h"
#include "features/screens/simulations/widgets/shared/sim_mode_style.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QLabel>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kModeTileText = 13;
constexpr qreal kModeTileIcon = 20;
constexpr int kModeTileHeight = 64;
constexpr double kModeTileTint = 0.14;
constexpr qreal kModeTileBorder = 1.5;
constexpr double kModeTileDimmed = 0.5;
constexpr qreal kModeDescriptionText = 12;
constexpr int kModeDescriptionGap = ui::space::Px10;
} // namespace

const QList<ConfigModeInfo> &configModes()
{
    // Both lists come from this one builder, so they hold the same modes in the same order and
    // differ in the whole-exam entry alone.
    const auto modesWith = [](ConfigModeInfo whole) {
        return QList<ConfigModeInfo>{
            {SimulationMode::classic, QStringLiteral("Clássico"), QStringLiteral("Você escolhe tudo: quantidade, tempo e filtros.")},
            {SimulationMode::lightning, QStringLiteral("Relâmpago"),
             QStringLiteral("De 5 a 10 questões em 10 ou 15 minutos, da mais fácil para a mais difícil.")},
            {SimulationMode::duel, QStringLiteral("Duelo"), QStringLiteral("Você contra uma pessoa, 10 questões. A revanche sai num toque.")},
            std::move(whole),
        };
    };
    static const QList<ConfigModeInfo> real = modesWith(
        {SimulationMode::official, QStringLiteral("Prova oficial"), QStringLiteral("A prova inteira de um ano, na ordem e no tempo da prova de verdade.")});
    // The written bank's exams are models in a phase's format, taken in the real exam's
    // order and time.
    static const QList<ConfigModeInfo> model = modesWith(
        {SimulationMode::official, QStringLiteral("Prova modelo"),
         QStringLiteral("Uma prova modelo inteira, escrita no formato da oficial: na ordem e no tempo da prova de verdade.")});
    // The lists are static and built on the first call, so references into them stay valid; which
    // of the two is returned is decided again on each call.
    return BankClaims::writtenForKelvra() ? model : real;
}

// A mode that has no entry falls back to the first one, classic, so callers get a valid reference
// for any value.
const ConfigModeInfo &configModeInfo(SimulationMode mode)
{
    for (const ConfigModeInfo &m : configModes()) {
        if (m.mode == mode)
            return m;
    }
    return configModes().front();
}

// ── one tile ──  ╭──────────╮  the icon over the label, tinted with the mode's
//                │    ⚡    │  accent when selected
//                │Relâmpago │
//                ╰──────────╯
ConfigModeTile::ConfigModeTile(SimulationMode mode, QWidget *parent) : ConfigTappable(ui::duration::Ms160, parent), m_mode(mode)
{
    m_label.setText(configModeInfo(mode).label);
    m_label.setMaxLines(1);
    m_label.setAlignment(Qt::AlignHCenter);
    m_label.setStyle(ui::TextStyle{kModeTileText, ui::FontWeight::Medium});
    setAccessibleName(configModeInfo(mode).label);
}

void ConfigModeTile::setChosen(bool chosen)
{
    m_label.setStyle(ui::TextStyle{kModeTileText, chosen ? ui::FontWeight::Bold : ui::FontWeight::Medium});
    setSelected(chosen);
    update();
}

void ConfigModeTile::setDimmed(bool dimmed)
{
    if (dimmed == m_dimmed)
        return;
    m_dimmed = dimmed;
    update();
}

QSize ConfigModeTile::sizeHint() const
{
    return {120, kModeTileHeight};
}

void ConfigModeTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The opacity applies to all that is painted below, so fill, border, icon and label fade
    // together. A selected tile keeps full strength even while dimmed is set.
    if (m_dimmed && !isSelected())
        p.setOpacity(kModeTileDimmed);
    const QColor accent = simModeStyle(m_mode).color;
    const double sel = selectProgress();
    // Hover gives way as the selection animates in: fully hovered with sel at 0.25, hover is 0.75
    // and the fill moves 0.375 of the way to the outline colour.
    const double hover = hoverProgress() * (1 - sel);
    QColor fill = ui::blend(ui::color::Hairline, ui::color::Outline, hover * 0.5);
    fill = ui::blend(fill, ui::withAlpha(accent, kModeTileTint), sel);
    // The border thickens with the selection, and the rectangle is inset by half its current width
    // so the stroke stays inside the widget: 0.75 px at the full 1.5.
    const qreal bw = ui::lerp(ui::space::Hairline, kModeTileBorder, sel);
    p.setPen(QPen(ui::blend(ui::color::Outline, accent, sel), bw));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2), ui::radius::Card, ui::radius::Card);
    const qreal lh = m_label.layout(width() - 2 * ui::space::Px8);
    // Icon, gap and label are centred as one block. With a 4 px gap and a 16 px label in a 64 px
    // tile, top is (64 - 20 - 4 - 16) / 2 = 12.
    const qreal top = (height() - kModeTileIcon - ui::space::Px4 - lh) / 2;
    ui::IconGlyph{simModeStyle(m_mode).icon, kModeTileIcon, ui::blend(ui::color::TextMuted, accent, sel)}.paint(
        p, QRectF((width() - kModeTileIcon) / 2, top, kModeTileIcon, kModeTileIcon));
    m_label.paint(p, QPointF(ui::space::Px8, top + kModeTileIcon + ui::space::Px4), ui::blend(ui::color::TextBody, ui::color::TextPrimary, sel));
}

// ── the section ──────────────────────────────────────────────────────────────
ConfigModeSection::ConfigModeSection(QWidget *parent) : QWidget(parent)
{
    for (const ConfigModeInfo &m : configModes()) {
        auto *tile = new ConfigModeTile(m.mode, this);
        // The lambda outlives the loop, so it captures a copy of the mode. It looks at onChanged
        // when tapped, which lets the host set the callback after construction.
        const SimulationMode mode = m.mode;
        tile->onTap = [this, mode] {
            if (onChanged)
                onChanged(mode);
        };
        m_tiles.append(tile);
    }
    m_description = configLabel(QString(), kModeDescriptionText, ui::color::TextMuted, ui::FontWeight::Regular, this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Has to come after the tiles and the label exist, since setValues goes through both.
    setValues(SimulationMode::classic, false);
}

void ConfigModeSection::setValues(SimulationMode mode, bool solo)
{
    for (ConfigModeTile *tile : std::as_const(m_tiles)) {
        tile->setChosen(tile->mode() == mode);
        tile->setDimmed(solo && tile->mode() == SimulationMode::duel);
    }
    const QString text = configModeInfo(mode).description;
    // A new text can wrap to a different number of lines. The tiles and label are placed again at
    // once because an unchanged section size would bring no resizeEvent.
    if (m_description->text() != text) {
        m_description->setText(text);
        updateGeometry();
        placeTiles();
    }
}

int ConfigModeSection::gap() const
{
    return int(std::lround(Responsive(this).space(ui::space::Px8)));
}

int ConfigModeSection::tileHeight() const
{
    return int(std::lround(Responsive(this).space(kModeTileHeight)));
}

int ConfigModeSection::tilesHeight(int width) const
{
    // Division rounded up: four tiles at two per row give (4 + 2 - 1) / 2 = 2 rows, at four per
    // row 7 / 4 = 1. Gaps count between rows, hence rows - 1.
    const int rows = int((m_tiles.size() + tilesPerRow(width) - 1) / tilesPerRow(width));
    return rows * tileHeight() + (rows - 1) * gap();
}

int ConfigModeSection::heightForWidth(int width) const
{
    const int descGap = int(std::lround(Responsive(this).space(kModeDescriptionGap)));
    return tilesHeight(width) + descGap + m_description->heightForWidth(width);
}

QSize ConfigModeSection::sizeHint() const
{
    return {kFourPerRowWidth, heightForWidth(kFourPerRowWidth)};
}

void ConfigModeSection::resizeEvent(QResizeEvent *)
{
    // The rows follow the width: claim the height they need at this one.
    const int needed = heightForWidth(width());
    // Raising the minimum can cause another resize; that pass finds the value already equal and
    // goes straight to placing the tiles.
    if (minimumHeight() != needed)
        setMinimumHeight(needed);
    placeTiles();
}

void ConfigModeSection::placeTiles()
{
    const int w = width();
    const int perRow = tilesPerRow(w);
    const int g = gap();
    const qreal tileW = (w - (perRow - 1) * g) / qreal(perRow);
    const int h = tileHeight();
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        const int row = int(i) / perRow;
        const int col = int(i) % perRow;
        // Left and right edges are rounded separately from the exact position, so rounding errors
        // don't add up along the row. At w = 521 with four tiles and a gap of 8, tileW is 124.25;
        // the tiles get widths 124, 125, 124 and 124, and the last one ends exactly at 521.
        const int x = int(std::lround(col * (tileW + g)));
        const int right = int(std::lround(col * (tileW + g) + tileW));
        m_tiles[i]->setGeometry(x, row * (h + g), right - x, h);
    }
    // Same sum as in heightForWidth; change both together.
    const int top = tilesHeight(w) + int(std::lround(Responsive(this).space(kModeDescriptionGap)));
    m_description->setGeometry(0, top, w, m_description->heightForWidth(w));
}

} // namespace kelvra

#include "moc_config_mode_section.cpp"
