/*
 * Builds the segmented controls for solo or group play and for the exam type, with a line of text
 * below them. A tap travels up through callbacks: the button's onTap, the control's onChanged with
 * an index, then onSolo or onType. These callbacks only report; the highlight moves when the host
 * calls setValues, which passes the choice down through setSelected to setChosen. The order of the
 * segments matters, since index 0 is read as solo in one control and as olympiad in the other.
 */
#include "features/screens/simulations/widgets/config/config_segmented.h"

#include "features/screens/simulations/widgets/config/config_text.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kSegmentText = 13;
constexpr qreal kSegmentIcon = 16;
constexpr int kConfigSegmentHeight = 40;
constexpr int kSegmentInset = 3;
constexpr qreal kSegmentLineText = 12;
constexpr char32_t kSegmentSoloGlyph = 0xE19F;    // user
constexpr char32_t kSegmentGroupGlyph = 0xE1A4;   // users
constexpr char32_t kSegmentOlympiadGlyph = 0xE373; // trophy
constexpr char32_t kSegmentEnemGlyph = 0xE234;    // graduation cap
} // namespace

ConfigSegmentButton::ConfigSegmentButton(const ConfigSegment &segment, QWidget *parent)
    : ConfigTappable(ui::duration::Ms160, parent), m_icon(segment.icon)
{
    m_label.setText(segment.label);
    m_label.setMaxLines(1);
    m_label.setStyle(ui::TextStyle{kSegmentText, ui::FontWeight::Medium});
    setAccessibleName(segment.label);
    setDisabledCursor(Qt::ForbiddenCursor);
}

void ConfigSegmentButton::setChosen(bool chosen)
{
    m_label.setStyle(ui::TextStyle{kSegmentText, chosen ? ui::FontWeight::Bold : ui::FontWeight::Medium});
    setSelected(chosen);
    // The font weight changes at once, apart from the selected flag handed to the base, so it asks
    // for its own repaint.
    update();
}

QSize ConfigSegmentButton::sizeHint() const
{
    // The label has to be laid out before its natural width is read. A width of 1000 leaves a
    // short label room to show in full.
    m_label.layout(1000);
    // The three gaps are the left edge, the space between icon and label, and the right edge. The
    // height is 40 - 2 × 3 = 34, which with the control's insets fills it exactly.
    return {int(std::ceil(m_label.naturalWidth() + kSegmentIcon)) + 3 * ui::space::Px8, kConfigSegmentHeight - 2 * kSegmentInset};
}

void ConfigSegmentButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double sel = selectProgress();
    if (!tapEnabled())
        p.setOpacity(0.5);
    p.setPen(Qt::NoPen);
    // An unselected segment is clear at rest and reaches the outline colour at half opacity under
    // the pointer; selection blends either one into the accent.
    p.setBrush(ui::blend(ui::withAlpha(ui::color::Outline, hoverProgress() * 0.5), ui::color::Accent, sel));
    p.drawRoundedRect(QRectF(rect()), ui::radius::Control, ui::radius::Control);
    const QColor ink = ui::blend(ui::color::TextBody, ui::color::TextPrimary, sel);
    m_label.layout(std::max(1.0, width() - kSegmentIcon - 3.0 * ui::space::Px8));
    const qreal w = m_label.naturalWidth() + kSegmentIcon + ui::space::Px8;
    // Icon, gap and label are centred as one group. When they are wider than the room left, the
    // group starts at the left padding instead of running off the left edge.
    const qreal x = std::max<qreal>(ui::space::Px8, (width() - w) / 2);
    ui::IconGlyph{m_icon, kSegmentIcon, ink}.paint(p, QRectF(x, (height() - kSegmentIcon) / 2, kSegmentIcon, kSegmentIcon));
    m_label.paint(p, QPointF(x + kSegmentIcon + ui::space::Px8, (height() - m_label.height()) / 2), ink);
}

ConfigSegmented::ConfigSegmented(const QList<ConfigSegment> &segments, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kSegmentInset, kSegmentInset, kSegmentInset, kSegmentInset);
    row->setSpacing(kSegmentInset);
    for (const ConfigSegment &s : segments) {
        auto *b = new ConfigSegmentButton(s);
        // Read before the append below, so it equals the button's place in m_segments: 0 for the
        // first, 1 for the second. The lambda copies it, and each button keeps reporting its own
        // index.
        const int index = int(m_segments.size());
        b->onTap = [this, index] {
            if (onChanged)
                onChanged(index);
        };
        // With the width hint ignored and equal stretch, the segments share the row evenly. If the
        // hint counted, a longer label could claim a wider segment.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        row->addWidget(b, 1);
        m_segments.append(b);
    }
    setFixedHeight(kConfigSegmentHeight);
    setSelected(0);
}

void ConfigSegmented::setSelected(int index)
{
    // An index that matches no segment is still stored and leaves none of them highlighted.
    // onChanged is not called from here.
    m_selected = index;
    for (qsizetype i = 0; i < m_segments.size(); ++i)
        m_segments[i]->setChosen(i == index);
}

void ConfigSegmented::setLocked(bool locked)
{
    // as_const keeps the range loop from detaching the list, which would copy it if its data were
    // shared.
    for (ConfigSegmentButton *b : std::as_const(m_segments))
        b->setTapEnabled(!locked);
}

void ConfigSegmented::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ui::color::Outline.color(), ui::space::Hairline));
    p.setBrush(ui::color::Surface.color());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Card, ui::radius::Card);
}

ConfigModeSwitch::ConfigModeSwitch(QWidget *parent) : QWidget(parent)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(ui::space::GapSmall);
    m_solo = new ConfigSegmented({{QStringLiteral("Sozinho"), kSegmentSoloGlyph}, {QStringLiteral("Com amigos"), kSegmentGroupGlyph}});
    m_solo->onChanged = [this](int i) {
        if (onSolo)
            onSolo(i == 0);
    };
    m_type = new ConfigSegmented({{QStringLiteral("Olimpíada"), kSegmentOlympiadGlyph}, {QStringLiteral("ENEM"), kSegmentEnemGlyph}});
    m_type->onChanged = [this](int i) {
        if (onType)
            onType(i == 0 ? SimulationType::olympiad : SimulationType::enem);
    };
    m_line = configLabel(QString(), kSegmentLineText, ui::color::TextMuted);
    col->addWidget(m_solo);
    col->addWidget(m_type);
    col->addWidget(m_line);
    // Comes last because setValues uses both controls and the line. The panel starts on group play
    // and olympiad, with the type unlocked.
    setValues(false, SimulationType::olympiad, false);
}

QString ConfigModeSwitch::lineFor(bool solo)
{
    return solo ? QStringLiteral("Só você, no seu ritmo. O gabarito sai assim que você entrega.")
                : QStringLiteral("Você cria a sala, manda o código e todo mundo faz a mesma prova ao mesmo tempo.");
}

// Runs none of the callbacks, so the host can call it from inside onSolo or onType without
// starting a loop.
void ConfigModeSwitch::setValues(bool solo, SimulationType type, bool typeLocked)
{
    m_solo->setSelected(solo ? 0 : 1);
    m_type->setSelected(type == SimulationType::olympiad ? 0 : 1);
    m_type->setLocked(typeLocked);
    if (m_line->text() != lineFor(solo))
        m_line->setText(lineFor(solo));
}

} // namespace kelvra

#include "moc_config_segmented.cpp"
