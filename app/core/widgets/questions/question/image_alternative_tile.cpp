/*
 * Builds a card for an alternative that is only an image: a row with the letter badge and the
 * buttons, and the image under it. Selecting and striking by press come from the base class, while
 * the strike and zoom buttons act through their own handlers. The children are fixed at
 * construction from the given state, and painting adds only the box behind them.
 */
#include "core/widgets/questions/question/image_alternative_tile.h"

#include "core/widgets/zoomable_image.h"
#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/question/letter_badge.h"
#include "core/widgets/questions/question/strike_button.h"
#include "core/widgets/questions/question/struck_content.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/pressable.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {

constexpr int kImageTilePad = ui::space::Px10;
constexpr qreal kImageTileLetterSize = 14;
constexpr qreal kImageTileZoomIcon = 16;

// Opens the alternative's image full screen.
class ZoomButton : public ui::Pressable {
public:
    ZoomButton(QColor color, QWidget *parent) : ui::Pressable(parent), m_color(std::move(color))
    {
        setToolTip(QStringLiteral("Ampliar"));
        setAccessibleName(QStringLiteral("Ampliar"));
        ui::setAccessibleRole(this, QAccessible::Button);
        setCursor(Qt::PointingHandCursor);
        // The same square as the strike button, so the two line up in the top row.
        setFixedSize(StrikeButton::kSide, StrikeButton::kSide);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        ui::IconGlyph{alternative_glyph::Zoom, kImageTileZoomIcon, m_color}.paint(p, rect());
    }

private:
    QColor m_color;
};

} // namespace

ImageAlternativeTile::ImageAlternativeTile(const QString &imageUrl, State state, Actions actions, QWidget *parent)
    : AlternativeItem(std::move(state), std::move(actions), parent)
{
    const QuestionsDisplayNotifier &n = notifier();
    // Read through this->state(), since the parameter of that name has been moved into the base
    // class.
    const AltColors colors = altColors(this->state().feedback, this->state().selected, n);
    const bool active = this->state().selected || this->state().feedback != AlternativeFeedback::none;

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kImageTilePad, kImageTilePad, kImageTilePad, kImageTilePad);
    column->setSpacing(ui::space::GapSmall);
    auto *top = new QHBoxLayout;
    top->setSpacing(ui::space::GapTight);
    top->addWidget(new LetterBadge({this->state().letter, active, colors.accent, n.borderDefault(), n.cardBackground(),
                                    n.scaledFont(kImageTileLetterSize)},
                                   this));
    // The stretch takes the spare width, which keeps the badge at the left and the buttons at the
    // right.
    top->addStretch(1);
    // The strike button exists only while striking is allowed; the zoom button is added in every
    // state, so the image can still be enlarged after the answer is confirmed.
    if (strikable()) {
        auto *strike = new StrikeButton(this->state().struck, n.textTertiary(), this);
        const auto onStrike = this->actions().onStrike;
        // The handler keeps its own copy of the action and runs it after the button's press is
        // over, because striking may delete this tile and the button with it.
        strike->onPressed = [strike, onStrike] { QTimer::singleShot(0, strike, onStrike); };
        top->addWidget(strike);
    }
    auto *zoom = new ZoomButton(n.textSecondary(), this);
    // The button captures the URL by value, as the constructor's reference does not outlive the
    // call.
    zoom->onPressed = [zoom, imageUrl] { ZoomableImage::openFullScreen(zoom, imageUrl); };
    top->addWidget(zoom);
    // The row was created without a parent; adding it here hands it to the column, and its widgets
    // already belong to the tile.
    column->addLayout(top);

    auto *image = new ZoomableImage(imageUrl, kImageHeight, false, this);
    column->addWidget(new StruckContent(image, this->state().struck, n.textSecondary(), this));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The layout may need a different height at each width, so the grid is told to ask for it.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ImageAlternativeTile::paintEvent(QPaintEvent *)
{
    const AltColors colors = altColors(state().feedback, state().selected, notifier());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal half = colors.borderWidth / 2;
    p.setPen(Qt::NoPen);
    // An opaque base first: the state tint is translucent and would otherwise mix with whatever
    // lies behind the tile.
    p.setBrush(notifier().cardBackground());
    p.drawRoundedRect(QRectF(rect()), ui::radius::Card, ui::radius::Card);
    p.setBrush(colors.background);
    p.setPen(QPen(colors.border, colors.borderWidth));
    // Moved in by half the border, 0.5 when idle and 0.75 when selected or judged, so the stroke
    // is not clipped at the widget edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), ui::radius::Card, ui::radius::Card);
}

} // namespace kelvra

#include "moc_image_alternative_tile.cpp"
