/*
 * Paints a gold disc with a smaller brand disc on top, then puts one of three things in the
 * middle. setContent stores the initials and the configuration and creates, updates or deletes the
 * avatar child to match; shows() derives the choice from those two fields, so paintEvent needs no
 * state of its own. The avatar is a child widget and covers the painted discs, whereas initials
 * and icon are painted here.
 */
#include "core/widgets/athlete_card/athlete_medallion.h"

#include "core/user/widgets/user_avatar_widget.h"
#include "core/widgets/athlete_card/athlete_card_look.h"
#include "core/models/onboarding_options.h"
#include "platform/ui/icon_glyph.h"

#include <QPainter>
#include <QPainterPath>

namespace kelvra {

namespace {
constexpr double kMedallionInset = 0.05;   // of the diameter
constexpr double kMedallionInitials = 0.36; // of the diameter
constexpr double kMedallionIcon = 0.42;     // of the diameter
} // namespace

AthleteMedallion::AthleteMedallion(int diameter, QWidget *parent) : QWidget(parent), m_diameter(diameter)
{
    setFixedSize(diameter, diameter);
}

// The inset applies to each side: a diameter of 60 gives 3, so the inner disc is 54 wide.
QRectF AthleteMedallion::innerDisc() const
{
    const QRectF outer = QRectF(rect());
    const qreal inset = m_diameter * kMedallionInset;
    return outer.adjusted(inset, inset, -inset, -inset);
}

AthleteMedallion::Shows AthleteMedallion::shows() const
{
    if (m_config)
        return Shows::Avatar;
    return m_initials.isEmpty() ? Shows::Icon : Shows::Initials;
}

void AthleteMedallion::setContent(const QString &initials, const std::optional<Json> &avatarConfig, const QString &userId)
{
    // Must be worked out before the members are overwritten below.
    const bool same = initials == m_initials && avatarConfig == m_config;
    m_initials = initials;
    m_config = avatarConfig;
    // Equal content is skipped only if the avatar's presence also agrees with the configuration.
    if (same && (m_avatar != nullptr) == m_config.has_value())
        return;
    if (!m_config) {
        // m_avatar is a QPointer, so it turns null by itself after the delete, and deleting a null
        // one does nothing.
        delete m_avatar;
    } else {
        UserAvatarParams params;
        params.userId = userId;
        params.name = initials;
        params.avatarConfig = m_config;
        params.size = int(innerDisc().width());
        if (!m_avatar) {
            m_avatar = new UserAvatarWidget(params, this);
            m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        } else {
            m_avatar->setParams(params);
        }
        m_avatar->setGeometry(innerDisc().toRect());
        // A child created after its parent is already on screen stays hidden until it is shown
        // explicitly.
        m_avatar->show();
    }
    update();
}

void AthleteMedallion::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = QRectF(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(athlete_card_look::goldGradient(outer));
    p.drawEllipse(outer);
    const QRectF inner = innerDisc();
    p.setBrush(athlete_card_look::brandGradient(inner));
    p.drawEllipse(inner);
    switch (shows()) {
    case Shows::Avatar:
        break; // the avatar view lies on top
    case Shows::Initials: {
        QFont f = ui::font(ui::TextStyle{m_diameter * kMedallionInitials, ui::FontWeight::ExtraBold});
        p.setFont(f);
        // Text is drawn with the pen, which was switched off for the discs.
        p.setPen(ui::color::TextPrimary);
        p.drawText(inner, Qt::AlignCenter, m_initials);
        break;
    }
    case Shows::Icon:
        ui::IconGlyph{OnboardingOptions::steps().first().icon, m_diameter * kMedallionIcon, ui::color::TextPrimary}.paint(p, inner);
        break;
    }
}

} // namespace kelvra

#include "moc_athlete_medallion.cpp"
