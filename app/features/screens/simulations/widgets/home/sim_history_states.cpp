/*
 * Both widgets here are built whole in their constructors: children, fonts and colours are set
 * once, and sizes come from the Responsive passed in, rounded to whole pixels. Neither keeps that
 * Responsive, so a change of scale needs a new widget. Each also gives itself an accessible name,
 * because its meaning otherwise lies in an icon or an animation.
 */
#include "features/screens/simulations/widgets/home/sim_history_states.h"

#include "core/utils/responsive.h"
#include "core/widgets/config_spinner.h"
#include "features/screens/simulations/widgets/home/sim_home_palette.h"
#include "features/screens/simulations/widgets/home/sim_kit_font.h"
#include "features/screens/simulations/widgets/home/sim_link_button.h"
#include "platform/ui/icon_glyph_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kHubErrorGlyph = 0xE07A;  // circle-alert
constexpr char32_t kEmptyGlyph = 0xE0D7;  // inbox-like empty box
constexpr qreal kMessageIcon = 32;
constexpr qreal kHubMessageText = 13;
constexpr qreal kSpinnerSide = 18;
constexpr qreal kSpinnerRowHeight = 48;

int statePx(qreal v)
{
    return int(std::lround(v));
}
} // namespace

// The error flag picks only the icon and its colour; the wording and the link come from the
// caller, so they have to match the flag.
SimHistoryMessage::SimHistoryMessage(const Responsive &r, bool error, QString text, QString linkLabel, std::function<void()> onLink,
                                     QWidget *parent)
    : QWidget(parent), m_error(error)
{
    auto *column = new QVBoxLayout(this);
    const int pad = statePx(r.space(ui::space::PaddingPanel));
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(statePx(r.space(ui::space::Gap)));
    const QColor iconColor = error ? simhome::ScorePoor.color() : simhome::TextSecondary.color();
    column->addWidget(new ui::IconGlyphView(ui::IconGlyph{error ? kHubErrorGlyph : kEmptyGlyph, r.icon(kMessageIcon), iconColor}, this), 0,
                      Qt::AlignHCenter);
    auto *label = new QLabel(text, this);
    // Without this QLabel guesses the format, and a text holding tags would be rendered as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    label->setFont(simKitFont(r, kHubMessageText, ui::FontWeight::Regular));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, simhome::TextTertiary.color());
    label->setPalette(pal);
    column->addWidget(label);
    // The label and the callback are moved away here and must not be read below; text was only
    // copied, so it can still name the panel.
    m_link = new SimLinkButton(r, std::move(linkLabel), std::move(onLink), simhome::LinkPurple, this);
    column->addWidget(m_link, 0, Qt::AlignHCenter);
    setAccessibleName(text);
}

SimHistorySpinnerRow::SimHistorySpinnerRow(const Responsive &r, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new ConfigSpinner(statePx(r.icon(kSpinnerSide)), simhome::LinkPurple.color(), this), 0, Qt::AlignCenter);
    // The fixed height reserves the same strip whatever the spinner's own size.
    setFixedHeight(statePx(r.space(kSpinnerRowHeight)));
    setAccessibleName(QStringLiteral("Carregando mais simulados"));
}

} // namespace kelvra

#include "moc_sim_history_states.cpp"
