/*
 * Paints a whole option row by hand; the spinner is the only child widget it creates.
 * heightForWidth() and paintEvent() share textBox() and use the same fonts, so the text is painted
 * at the width it was measured for, and a change to one must be made in the other. The tap action
 * goes to the base class's onTap, and hoverProgress() drives the hover look.
 */
#include "features/screens/simulations/widgets/lobby/wait_option_tile.h"

#include "core/widgets/config_spinner.h"
#include "features/screens/simulations/widgets/lobby/lobby_look.h"
#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr int kOptionSquare = 40;
constexpr int kOptionSpinner = 16;
constexpr qreal kOptionGlyph = 18;
constexpr qreal kOptionTitle = 15;
constexpr qreal kOptionSubtitle = 12.5;
constexpr qreal kOptionChevron = 16;
constexpr double kOptionSquareFill = 0.1;
constexpr double kOptionChevronAlpha = 0.4;
// The two hover values are peak opacities, scaled by the hover progress: halfway through, the fill
// is at 0.035 and the border at 0.15.
constexpr double kOptionHoverFill = 0.07;
constexpr double kOptionHoverBorder = 0.3;
} // namespace

// Without a colour, the primary text colour tints the glyph, title, chevron, hover and spinner
// alike. All values, busy included, are fixed here, so a change of state needs a new tile.
WaitOptionTile::WaitOptionTile(char32_t glyph, QString title, QString subtitle, std::optional<QColor> color, bool busy,
                               std::function<void()> action, QWidget *parent)
    : ConfigTappable(ui::duration::Fade, parent), m_glyph(glyph), m_title(std::move(title)), m_subtitle(std::move(subtitle)),
      m_color(color.value_or(ui::color::TextPrimary.color())), m_busy(busy)
{
    setObjectName(QStringLiteral("WaitOptionTile"));
    // The title and subtitle are painted, not held in labels, so assistive tools get them from
    // here.
    setAccessibleName(m_title);
    setAccessibleDescription(m_subtitle);
    onTap = std::move(action);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Created even when not busy and merely hidden, so resizeEvent() can move it without a null
    // check.
    m_spinner = new ConfigSpinner(kOptionSpinner, m_color, this);
    m_spinner->setVisible(busy);
}

// Only the left edge and the width carry meaning; top and height are 0 and each caller works out
// its own. The width leaves out the square on the left and the chevron's column on the right.
QRectF WaitOptionTile::textBox(int width) const
{
    const qreal left = ui::space::PaddingControl + kOptionSquare + ui::space::Gap;
    return {left, 0, width - left - ui::space::PaddingControl - kOptionChevron - ui::space::GapSmall, 0};
}

int WaitOptionTile::heightForWidth(int width) const
{
    const QFontMetrics title(ui::font(ui::TextStyle{kOptionTitle, ui::FontWeight::SemiBold}));
    const QFontMetrics sub(ui::font(ui::TextStyle{kOptionSubtitle}));
    // A very narrow tile would give a zero or negative width; at least 1 px keeps the measurement
    // valid.
    const int textWidth = std::max(1, int(textBox(width).width()));
    // The tall rectangle leaves room for the subtitle to wrap over as many lines as it needs.
    const int subHeight = sub.boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, m_subtitle).height();
    const int text = title.height() + ui::space::GapText + subHeight;
    // The square sets the lower bound, so a short text still leaves 40 px between the paddings.
    return std::max(kOptionSquare, text) + 2 * ui::space::PaddingControl;
}

QSize WaitOptionTile::sizeHint() const
{
    const int w = ui::space::Px48 * 7;
    return {w, heightForWidth(w)};
}

void WaitOptionTile::resizeEvent(QResizeEvent *event)
{
    ConfigTappable::resizeEvent(event);
    // Centres the 16 px spinner in the 40 px square, 12 px in from its left edge. In a 64 px high
    // tile it sits at y 24, and its centre at 32 matches that of the square painted below.
    m_spinner->move(ui::space::PaddingControl + (kOptionSquare - kOptionSpinner) / 2, (height() - kOptionSpinner) / 2);
}

void WaitOptionTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double h = hoverProgress();
    p.setBrush(ui::withAlpha(m_color, kOptionHoverFill * h));
    // At rest the fill is fully transparent and the pen is off, so no card outline shows until the
    // hover starts.
    p.setPen(h > 0 ? QPen(ui::withAlpha(m_color, kOptionHoverBorder * h), ui::space::Hairline) : QPen(Qt::NoPen));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Card, ui::radius::Card);
    const QRectF square(ui::space::PaddingControl, (height() - kOptionSquare) / 2.0, kOptionSquare, kOptionSquare);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::withAlpha(m_color, kOptionSquareFill));
    p.drawRoundedRect(square, ui::radius::Control, ui::radius::Control);
    // While busy the spinner occupies this place, so the glyph is left out.
    if (!m_busy) {
        p.setFont(ui::iconFont(kOptionGlyph));
        p.setPen(m_color);
        p.drawText(square, Qt::AlignCenter, lobby::glyphText(m_glyph));
    }
    const QFont titleFont = ui::font(ui::TextStyle{kOptionTitle, ui::FontWeight::SemiBold});
    const QFontMetrics tm(titleFont);
    QRectF text = textBox(width());
    // The subtitle gets the height left between the paddings once the title and the gap are taken
    // off, which is where its wrapped lines go.
    const int subHeight = height() - 2 * ui::space::PaddingControl - tm.height() - ui::space::GapText;
    const qreal top = std::max<qreal>(ui::space::PaddingControl, (height() - tm.height() - ui::space::GapText - subHeight) / 2.0);
    p.setFont(titleFont);
    p.setPen(m_color);
    // The title is cut with an ellipsis instead of wrapping, because heightForWidth() allows it a
    // single line.
    p.drawText(QRectF(text.left(), top, text.width(), tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               tm.elidedText(m_title, Qt::ElideRight, int(text.width())));
    p.setFont(ui::font(ui::TextStyle{kOptionSubtitle}));
    p.setPen(ui::color::TextMuted.color());
    p.drawText(QRectF(text.left(), top + tm.height() + ui::space::GapText, text.width(), subHeight), Qt::TextWordWrap | Qt::AlignLeft,
               m_subtitle);
    p.setFont(ui::iconFont(kOptionChevron));
    p.setPen(ui::withAlpha(m_color, kOptionChevronAlpha));
    // Drawn in the strip that textBox() keeps free, so long text does not run under it.
    p.drawText(QRectF(width() - ui::space::PaddingControl - kOptionChevron, 0, kOptionChevron, height()), Qt::AlignCenter,
               lobby::glyphText(lobby::kGlyphChevron));
}

} // namespace kelvra

#include "moc_wait_option_tile.cpp"
