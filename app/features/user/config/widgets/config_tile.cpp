/*
 * Builds a settings row from a parameter struct and paints its pointer feedback. Whether onTap is
 * set decides the tile's behaviour: without it there is no hand cursor, tab focus, hover wash or
 * ripple. The icon, texts and chevron let mouse events through, so a press on them reaches the
 * tile, while a trailing control keeps its own events. hoveredChanged() and mousePressEvent()
 * start the animations, and paintEvent() draws their current values behind the child widgets.
 */
#include "features/user/config/widgets/config_tile.h"

#include "features/user/config/widgets/config_glyphs.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <cmath>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kTileVerticalPadding = 12;
constexpr int kSettingsTileTitlePx = 14;
constexpr int kSettingsTileSubtitlePx = 12;
constexpr int kTileIconPx = 18;
constexpr int kTileChevronPx = 20;
constexpr qreal kTileIconRadius = 10;
constexpr double kTileIconWash = 0.10;
constexpr double kTileHoverWash = 0.03;
constexpr double kTileRippleWash = 0.08;
constexpr auto kTileRipple = std::chrono::milliseconds(320);

// The label is made without a parent; the layout it is added to gives it one. The colour goes into
// the palette's WindowText role, which QLabel uses for its text.
QLabel *tileLabel(const QString &text, int px, ui::FontWeight weight, const QColor &colour)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    label->setFont(ui::font(ui::TextStyle{.px = qreal(px), .weight = weight}));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// The tinted square behind the icon.
class ConfigTileIcon : public QWidget {
public:
    ConfigTileIcon(char32_t icon, QColor colour) : m_icon(icon), m_colour(colour)
    {
        setFixedSize(ConfigTile::kIconBox, ConfigTile::kIconBox);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::withAlpha(m_colour, kTileIconWash));
        p.drawRoundedRect(QRectF(rect()), kTileIconRadius, kTileIconRadius);
        ui::IconGlyph{m_icon, kTileIconPx, m_colour}.paint(p, QRectF(rect()));
    }

private:
    char32_t m_icon;
    QColor m_colour;
};

} // namespace

// onTap is moved out of params before the body runs, so the body has to test m_onTap and not
// params.onTap.
ConfigTile::ConfigTile(ConfigTileParams params, QWidget *parent)
    : ui::Pressable(parent), m_onTap(std::move(params.onTap)), m_icon(params.icon)
{
    // Danger red wins over a given iconColor, and the accent is used only when neither applies.
    m_iconColor = params.destructive ? ui::color::Danger.color() : params.iconColor.value_or(ui::color::Accent.color());
    setAccessibleName(params.title);
    if (m_onTap) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        onPressed = [this] {
            if (m_onTap)
                m_onTap();
        };
    }
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding, kTileVerticalPadding, kPadding, kTileVerticalPadding);
    row->setSpacing(ui::space::Gap);
    row->addWidget(new ConfigTileIcon(m_icon, m_iconColor), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(ui::space::Px2);
    texts->setContentsMargins(0, 0, 0, 0);
    m_title = tileLabel(params.title, kSettingsTileTitlePx, ui::FontWeight::Medium,
                        params.destructive ? ui::color::Danger.color() : ui::color::TextPrimary.color());
    texts->addWidget(m_title);
    m_subtitle = tileLabel(params.subtitle, kSettingsTileSubtitlePx, ui::FontWeight::Regular, ui::color::TextMuted);
    m_subtitle->setVisible(!params.subtitle.isEmpty());
    texts->addWidget(m_subtitle);
    // The stretch of 1 gives the texts all the spare width, which keeps the trailing control and
    // the chevron at the right end.
    row->addLayout(texts, 1);
    if (params.trailing) {
        // Adding the widget to the row's layout makes the tile its parent, so it is destroyed with
        // the tile.
        m_trailing = params.trailing;
        row->addWidget(m_trailing, 0, Qt::AlignVCenter);
    }
    if (params.chevron) {
        auto *chevron = new ui::IconGlyphView({config_glyph::ChevronRight, kTileChevronPx, ui::color::TextMuted});
        chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(chevron, 0, Qt::AlignVCenter);
    }
}

QString ConfigTile::title() const
{
    return m_title->text();
}

QString ConfigTile::subtitle() const
{
    return m_subtitle->text();
}

// Reuses the label made in the constructor, so a tile built without a subtitle can gain one later.
// An empty text hides the label, and a hidden widget takes no room in the layout.
void ConfigTile::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

void ConfigTile::hoveredChanged()
{
    // The hover animation never starts on a tile without an action, so hoverLevel() stays at 0
    // there.
    if (!m_onTap)
        return;
    m_hover.animateTo([this] { update(); }, isHovered() ? 1 : 0, ui::duration::Hover);
}

void ConfigTile::mousePressEvent(QMouseEvent *event)
{
    if (!m_onTap) {
        // An ignored press goes on to the parent widget, and the base class isn't told of it.
        event->ignore();
        return;
    }
    // The position is in the tile's own coordinates, the same ones paintEvent() draws in. A second
    // press moves the centre and starts the ripple again from 0.
    m_rippleCentre = event->position();
    m_ripple.start([this] { update(); }, 0, 1, kTileRipple);
    ui::Pressable::mousePressEvent(event);
}

void ConfigTile::paintEvent(QPaintEvent *)
{
    if (!m_onTap)
        return;
    const double hover = m_hover.value();
    const double ripple = m_ripple.value();
    // A ripple value of 1 means finished, which is also the starting value, so an idle tile paints
    // nothing.
    if (hover <= 0 && ripple >= 1)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), ui::radius::Card, ui::radius::Card);
    p.setClipPath(clip);
    if (hover > 0)
        p.fillRect(rect(), ui::withAlpha(ui::color::TextPrimary, kTileHoverWash * hover));
    if (ripple < 1) {
        // The diagonal is the longest distance between two points of the tile, so the circle
        // covers it wherever the press was. A 240 × 70 tile has a reach of 250: at ripple 0.5 the
        // radius is 125 and the alpha 0.08 × 0.5 = 0.04, fading to nothing at 1.
        const qreal reach = std::hypot(qreal(width()), qreal(height()));
        p.setPen(Qt::NoPen);
        p.setBrush(ui::withAlpha(ui::color::Accent, kTileRippleWash * (1 - ripple)));
        p.drawEllipse(m_rippleCentre, reach * ripple, reach * ripple);
    }
}

} // namespace kelvra

#include "moc_config_tile.cpp"
