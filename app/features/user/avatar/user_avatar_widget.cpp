/*
 * Paints a round avatar from a display name: a disc, an optional ring around it, and either
 * initials or a fallback glyph. Setting a user only stores the id and name and asks for a repaint.
 * The letters are worked out from the name during each paint, so no cached text has to be kept in
 * step.
 */
#include "features/user/avatar/user_avatar_widget.h"

#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr char32_t kUserGlyph = 0xE19F;
constexpr double kInitialsScale = 0.38; // of the avatar's size
constexpr double kGlyphScale = 0.5;
} // namespace

UserAvatarWidget::UserAvatarWidget(QString userId, QString displayName, UserAvatarOptions options, QWidget *parent)
    : QWidget(parent), m_userId(std::move(userId)), m_displayName(std::move(displayName)), m_options(options)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setFixedSize(m_options.size, m_options.size);
    setAccessibleName(m_displayName);
}

void UserAvatarWidget::setUser(const QString &userId, const QString &displayName)
{
    if (userId == m_userId && displayName == m_displayName)
        return;
    m_userId = userId;
    m_displayName = displayName;
    setAccessibleName(m_displayName);
    update();
}

// Whitespace is trimmed and collapsed first, so a blank name yields no words and an empty result,
// which paintEvent turns into the glyph. "ana maria souza" gives "AS" and "Ana" gives "A".
QString UserAvatarWidget::initials(const QString &displayName)
{
    const QStringList words = displayName.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {};
    QString out = words.first().left(1);
    if (words.size() > 1)
        out += words.last().left(1);
    return out.toUpper();
}

/*
      ╭──ring──╮
      │  AB    │   dark disc with the initials, or the user glyph without a name
      ╰────────╯
*/
void UserAvatarWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(0, 0), QSizeF(size()));
    const qreal ring = m_options.showRing ? m_options.ringWidth : 0;
    // The ring takes its room from the disc: size 40 with a 1.5 ring leaves a disc of 37, and the
    // text and glyph scale from that height.
    const QRectF disc = box.adjusted(ring, ring, -ring, -ring);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::color::Hairline.color());
    p.drawEllipse(disc);
    if (ring > 0) {
        p.setPen(QPen(m_options.ringColor, ring));
        p.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so insetting by half the width fills exactly the band
        // between widget edge and disc.
        p.drawEllipse(box.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
    }
    const QString letters = initials(m_displayName);
    if (letters.isEmpty()) {
        ui::IconGlyph{kUserGlyph, disc.height() * kGlyphScale, ui::color::TextBody}.paint(p, disc);
        return;
    }
    p.setFont(ui::font(ui::TextStyle{disc.height() * kInitialsScale, ui::FontWeight::SemiBold}));
    p.setPen(ui::color::TextPrimary.color());
    p.drawText(disc, Qt::AlignCenter, letters);
}

} // namespace kelvra
