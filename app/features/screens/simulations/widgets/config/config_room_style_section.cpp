/*
 * Offers a room colour, an icon and a lobby note, with one dot per colour key and one box per icon
 * key, built once in the constructor. Taps on dots and boxes only report through onColorChanged
 * and onIconChanged; the marks move when the host passes new values to setValues. The note works
 * differently: typed text is kept in m_values at once and then reported. The chosen colour also
 * tints the icon boxes.
 */
#include "features/screens/simulations/widgets/config/config_room_style_section.h"

#include "core/theme/app_theme.h"
#include "features/screens/simulations/widgets/config/config_text_field.h"
#include "features/screens/simulations/widgets/shared/sim_mode_style.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kStyleDotSide = 30;
constexpr qreal kStyleDotRing = 2.5;
constexpr qreal kStyleDotCheck = 16;
constexpr int kStyleBoxSide = 38;
constexpr qreal kStyleBoxIcon = 18;
constexpr double kStyleBoxChosenFill = 0.16;
constexpr double kStyleBoxHoverLift = 0.6;
constexpr char32_t kGlyphCheck = 0xE06C;
constexpr int kStyleDotGap = ui::space::Px10;
constexpr int kStyleBoxGap = ui::space::Px6;
} // namespace

RoomColorDot::RoomColorDot(QString key, QWidget *parent) : ConfigTappable(ui::duration::Hover, parent), m_key(std::move(key))
{
    setFixedSize(kStyleDotSide, kStyleDotSide);
    // Uses the member because the parameter has already been moved from. The same holds for
    // RoomIconBox.
    setAccessibleName(m_key);
}

QSize RoomColorDot::sizeHint() const
{
    return {kStyleDotSide, kStyleDotSide};
}

// The disc is painted at full strength first; the ring and the check mark then fade in over it
// with the selection progress.
void RoomColorDot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(AppTheme::roomColor(m_key));
    p.drawEllipse(box);
    const double sel = selectProgress();
    if (sel > 0) {
        // Stays in force for both the ring and the glyph below, so they appear together.
        p.setOpacity(sel);
        p.setPen(QPen(ui::color::TextPrimary.color(), kStyleDotRing));
        p.setBrush(Qt::NoBrush);
        // Half the pen, 1.25, is taken off each side so that the ring isn't clipped by the widget,
        // which is exactly as large as the disc.
        p.drawEllipse(box.adjusted(kStyleDotRing / 2, kStyleDotRing / 2, -kStyleDotRing / 2, -kStyleDotRing / 2));
        ui::IconGlyph{kGlyphCheck, kStyleDotCheck, ui::color::TextPrimary}.paint(p, box);
    }
}

RoomIconBox::RoomIconBox(QString key, QWidget *parent)
    : ConfigTappable(ui::duration::Hover, parent), m_key(std::move(key)), m_tint(ui::color::Accent.color())
{
    setFixedSize(kStyleBoxSide, kStyleBoxSide);
    setAccessibleName(m_key);
}

void RoomIconBox::setTint(const QColor &tint)
{
    // setValues hands the tint to every box on each refresh, so this test spares repaints when the
    // colour is unchanged.
    if (tint == m_tint)
        return;
    m_tint = tint;
    update();
}

QSize RoomIconBox::sizeHint() const
{
    return {kStyleBoxSide, kStyleBoxSide};
}

void RoomIconBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double sel = selectProgress();
    // Converted because withAlpha, used for the chosen fill, is called on ui::Rgba and the member
    // is a QColor.
    const ui::Rgba tint{m_tint.rgba()};
    // Hover goes at most 0.6 of the way to the outline colour and gives way to the selection: full
    // hover gives 0.6 on an idle box, 0.3 at half selection and 0 on a chosen one.
    QColor fill = ui::blend(ui::color::Hairline, ui::color::Outline, hoverProgress() * kStyleBoxHoverLift * (1 - sel));
    fill = ui::blend(fill, tint.withAlpha(kStyleBoxChosenFill), sel);
    const QColor border = ui::blend(ui::color::Outline, m_tint, sel);
    p.setPen(QPen(border, ui::space::Hairline));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Px10, ui::radius::Px10);
    const QColor ink = ui::blend(ui::color::TextMuted, m_tint, sel);
    ui::IconGlyph{simRoomIconGlyph(m_key).value_or(0), kStyleBoxIcon, ink}.paint(p, QRectF(rect()));
}

ConfigRoomStyleSection::ConfigRoomStyleSection(QWidget *parent) : QWidget(parent)
{
    auto *dotsHost = new QWidget;
    auto *dotsRow = new ui::FlowLayout(kStyleDotGap, dotsHost);
    dotsRow->setContentsMargins(0, 0, 0, 0);
    for (const QString &key : AppTheme::roomColorKeys()) {
        auto *dot = new RoomColorDot(key);
        // The key is captured by copy, since the loop's reference doesn't outlive the constructor.
        dot->onTap = [this, key] {
            // A second tap on the chosen colour clears it. With "a" chosen, tapping "a" reports
            // nullopt and tapping "b" reports "b". The comparison uses the values from the latest
            // setValues, so a host that doesn't pass the choice back never gets the clearing call.
            // The icon boxes below work alike.
            if (onColorChanged)
                onColorChanged(m_values.color == key ? std::nullopt : std::optional<QString>(key));
        };
        dotsRow->addWidget(dot);
        m_dots.append(dot);
    }
    auto *boxesHost = new QWidget;
    auto *boxesRow = new ui::FlowLayout(kStyleBoxGap, boxesHost);
    boxesRow->setContentsMargins(0, 0, 0, 0);
    for (const QString &key : simRoomIconKeys()) {
        auto *box = new RoomIconBox(key);
        box->onTap = [this, key] {
            if (onIconChanged)
                onIconChanged(m_values.icon == key ? std::nullopt : std::optional<QString>(key));
        };
        boxesRow->addWidget(box);
        m_boxes.append(box);
    }
    m_note = new ConfigTextField({.placeholder = QStringLiteral("Recado no lobby (ex.: \"Bora, foco em geometria!\")"),
                                  .maxChars = kMaxNoteChars,
                                  .multiLine = true,
                                  .counter = true});
    m_note->setHelp(QStringLiteral("Sem telefone, @ ou link: o recado é visto por quem entrar."));
    m_note->onChanged = [this](const QString &text) {
        // Stored before the call, so m_values already holds the typed text if the handler leads
        // back into this widget.
        m_values.message = text;
        if (onMessageChanged)
            onMessageChanged(text);
    };

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapLarge);
    column->addWidget(dotsHost);
    column->addWidget(boxesHost);
    column->addWidget(m_note);
}

void ConfigRoomStyleSection::setValues(const ConfigRoomStyleValues &values)
{
    m_values = values;
    // An unset colour equals no key, so every dot is then unselected; the icon test below relies
    // on the same rule.
    for (RoomColorDot *dot : std::as_const(m_dots))
        dot->setSelected(values.color == dot->key());
    // AppTheme::roomColor's fallback (purple) covers no colour and unknown keys alike.
    const QColor tint = AppTheme::roomColor(values.color.value_or(QString()));
    for (RoomIconBox *box : std::as_const(m_boxes)) {
        // Every box gets the tint, not just the chosen one, so a box selected later fades straight
        // to the room's colour.
        box->setTint(tint);
        box->setSelected(values.icon == box->key());
    }
    m_note->fill(values.message);
}

} // namespace kelvra

#include "moc_config_room_style_section.cpp"
