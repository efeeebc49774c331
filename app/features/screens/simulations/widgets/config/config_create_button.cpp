/*
 * Paints a wide button whose label, mark and colours follow three flags given to setValues. The
 * base class's selection state is used as the enabled look, so switching between enabled and
 * disabled fades the fill and ink. The ring is a child widget that has to be moved by hand, so
 * placeSpinner and paintEvent compute the same centred group of mark, gap and label.
 */
#include "features/screens/simulations/widgets/config/config_create_button.h"

#include "core/widgets/config_spinner.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr qreal kCreateText = 16;
constexpr qreal kCreateIcon = 20;
constexpr int kCreateRing = 18;
constexpr char32_t kCreateSoloGlyph = 0xE13C;  // play
constexpr char32_t kCreateGroupGlyph = 0xE1A2; // user-plus
} // namespace

ConfigCreateButton::ConfigCreateButton(QWidget *parent) : ConfigTappable(ui::duration::Ms160, parent)
{
    m_label.setStyle(ui::TextStyle{kCreateText, ui::FontWeight::Bold});
    m_label.setMaxLines(1);
    m_spinner = new ConfigSpinner(kCreateRing, ui::color::TextPrimary.color(), this);
    m_spinner->hide();
    setDisabledCursor(Qt::ForbiddenCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Comes last because it uses both the label and the spinner set up above.
    setValues(false, false, false);
}

QString ConfigCreateButton::labelFor(bool creating, bool solo)
{
    // creating outranks solo.
    if (creating)
        return QStringLiteral("Criando...");
    return solo ? QStringLiteral("Iniciar Simulado") : QStringLiteral("Criar Sala");
}

void ConfigCreateButton::setValues(bool enabled, bool creating, bool solo)
{
    m_creating = creating;
    m_solo = solo;
    m_label.setText(labelFor(creating, solo));
    setAccessibleName(m_label.text());
    // Taps follow enabled alone; creating changes only the label and the mark.
    setTapEnabled(enabled);
    setSelected(enabled);
    m_spinner->setVisible(creating);
    // Has to follow setText, since the ring's position depends on the width of the label.
    placeSpinner();
    update();
}

QSize ConfigCreateButton::sizeHint() const
{
    return {320, kHeight};
}

void ConfigCreateButton::resizeEvent(QResizeEvent *)
{
    placeSpinner();
}

// Centres ring, gap and label as one group. At 320 wide, with a gap of 10 and a label of 80, the
// group is 108 wide and the ring starts at 106.
void ConfigCreateButton::placeSpinner()
{
    m_label.layout(std::max(1, width()));
    const qreal w = kCreateRing + ui::space::Px10 + m_label.naturalWidth();
    m_spinner->move(int((width() - w) / 2), (height() - kCreateRing) / 2);
}

void ConfigCreateButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double on = selectProgress();
    const QColor fill = ui::blend(ui::color::Outline, ui::color::Accent, on);
    p.setPen(Qt::NoPen);
    // Even at full hover only a quarter of the lighter accent is mixed in.
    p.setBrush(ui::blend(fill, ui::color::AccentLight, hoverProgress() * 0.25));
    p.drawRoundedRect(QRectF(rect()), ui::radius::Card, ui::radius::Card);
    const QColor ink = ui::blend(ui::color::TextMuted, ui::color::TextPrimary, on);
    m_label.layout(std::max(1, width()));
    // While creating, this has to be the ring's size, as in placeSpinner, or the label would not
    // line up with the ring.
    const qreal lead = m_creating ? kCreateRing : kCreateIcon;
    const qreal w = lead + ui::space::Px10 + m_label.naturalWidth();
    const qreal x = (width() - w) / 2;
    if (!m_creating)
        ui::IconGlyph{m_solo ? kCreateSoloGlyph : kCreateGroupGlyph, kCreateIcon, ink}.paint(
            p, QRectF(x, (height() - kCreateIcon) / 2, kCreateIcon, kCreateIcon));
    m_label.paint(p, QPointF(x + lead + ui::space::Px10, (height() - m_label.height()) / 2), ink);
}

} // namespace kelvra

#include "moc_config_create_button.cpp"
