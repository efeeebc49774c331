/*
 * Builds one row for a pending room invitation: a tinted icon box, two stacked text blocks, a
 * button that opens the room and one that dismisses the invite. Static functions turn the invite
 * into its accent, headline and details, so these can be worked out without a widget. The
 * constructor settles everything from its own copy of the invite and hands each callback to its
 * button, so a changed invite needs a new card. paintEvent adds only the frame, in the same
 * accent.
 */
#include "features/screens/simulations/widgets/home/sim_invite_card.h"

#include "core/utils/responsive.h"
#include "core/widgets/app_bar_icon_button.h"
#include "core/widgets/filled_action_button.h"
#include "features/screens/simulations/widgets/config/config_duration_picker.h"
#include "features/screens/simulations/widgets/home/sim_home_palette.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {

constexpr int kInviteIconBox = 36;
constexpr int kInviteButtonHeight = 36;
const ui::Rgba kInviteButtonText{0xFF1A1A1A};

// Rounds a scaled length to whole pixels, halves away from zero: 40.5 becomes 41.
int invitePx(qreal v)
{
    return int(std::lround(v));
}

// The small square tinted with the accent, holding the card's icon.
class InviteIconBox : public QWidget {
public:
    InviteIconBox(const Responsive &r, char32_t glyph, QColor accent) : m_accent(accent)
    {
        const int side = invitePx(r.space(kInviteIconBox));
        setFixedSize(side, side);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new ui::IconGlyphView(ui::IconGlyph{glyph, r.icon(18), accent}), 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::withAlpha(m_accent, 0.15));
        p.drawRoundedRect(QRectF(rect()), ui::radius::Control, ui::radius::Control);
    }

private:
    QColor m_accent;
};

} // namespace

QColor SimInviteCard::accentOf(const RoomInvite &invite)
{
    return invite.isRematch() ? simhome::Gold.color() : simhome::LightBlue.color();
}

QString SimInviteCard::headlineOf(const RoomInvite &invite)
{
    return invite.fromName + (invite.isRematch() ? QStringLiteral(" quer revanche") : QStringLiteral(" te chamou para um simulado"));
}

// With 5 questions, a duration label of "30min" and 2 of 4 members, the title "OBMEP · 5 questões
// · 30min" gains only "2/4 na sala", while a bare "OBMEP" gains all three parts.
QString SimInviteCard::detailsOf(const RoomInvite &invite)
{
    // A room's automatic title already names its count and time ("OBMEP · 5 questões ·
    // 30min"): each is said once.
    const QString dot = QStringLiteral(" · ");
    // Whole parts are compared, not substrings: "15 questões" in a title does not hide the fact "5
    // questões".
    const QStringList titled = invite.title.split(dot);
    QStringList parts{invite.title};
    // These strings must match the wording of an automatic title exactly; another spelling or
    // plural would show the fact twice.
    const QStringList facts{QString::number(invite.questionCount)
                                + (invite.questionCount == 1 ? QStringLiteral(" questão") : QStringLiteral(" questões")),
                            simDurationLabel(invite.durationSeconds)};
    for (const QString &fact : facts)
        if (!titled.contains(fact))
            parts << fact;
    // The head count is added without looking for it in the title.
    parts << QStringLiteral("%1/%2 na sala").arg(invite.membersCount).arg(invite.maxMembers);
    return parts.join(dot);
}

// m_accent is computed from m_invite, so m_invite must stay declared before it in the class. The
// parameter has been moved from by then, which is why the body reads only the member.
SimInviteCard::SimInviteCard(const Responsive &r, RoomInvite invite, std::function<void()> onOpen, std::function<void()> onDismiss,
                             QWidget *parent)
    : QWidget(parent), m_invite(std::move(invite)), m_accent(accentOf(m_invite))
{
    setAccessibleName(headlineOf(m_invite));
    auto *row = new QHBoxLayout(this);
    const int pad = invitePx(r.space(ui::space::Px14));
    row->setContentsMargins(pad, pad, invitePx(r.space(ui::space::Px8)), pad);
    row->setSpacing(invitePx(r.space(ui::space::Px12)));
    row->addWidget(new InviteIconBox(r, m_invite.isRematch() ? kRematchGlyph : kInviteGlyph, m_accent), 0, Qt::AlignVCenter);

    auto *words = new QVBoxLayout;
    words->setSpacing(invitePx(r.space(ui::space::Px2)));
    words->addWidget(new ui::TextBlockView(headlineOf(m_invite), {r.text(13), ui::FontWeight::Bold}, ui::color::TextPrimary.color()));
    words->addWidget(new ui::TextBlockView(detailsOf(m_invite), {r.text(11), ui::FontWeight::Regular}, simhome::TextTertiary.color(), 2));
    // Only the words stretch, so spare width goes to them and pushes both buttons to the right
    // edge.
    row->addLayout(words, 1);

    FilledActionButtonStyle look;
    look.fill = m_accent;
    look.disabledFill = m_accent;
    look.text = kInviteButtonText.color();
    look.radius = ui::radius::Control;
    look.height = invitePx(r.space(kInviteButtonHeight));
    auto *open = new FilledActionButton(QStringLiteral("Ver sala"), 0, look);
    open->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    open->onPressedAction = std::move(onOpen);
    m_open = open;
    row->addWidget(open, 0, Qt::AlignVCenter);

    auto *dismiss = new AppBarIconButton(kDismissGlyph, QStringLiteral("Dispensar convite"));
    dismiss->setIcon(r.icon(18), simhome::TextSecondary.color());
    dismiss->setAccessibleName(QStringLiteral("Dispensar convite"));
    dismiss->setCursor(Qt::PointingHandCursor);
    dismiss->onPressed = std::move(onDismiss);
    m_dismiss = dismiss;
    row->addWidget(dismiss, 0, Qt::AlignVCenter);
}

void SimInviteCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ui::withAlpha(m_accent, 0.35), 1));
    p.setBrush(ui::withAlpha(m_accent, 0.08));
    // The half-pixel inset centres the 1 px pen on whole pixels, so the border stays crisp and is
    // not cut at the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Px16, ui::radius::Px16);
}

} // namespace kelvra

#include "moc_sim_invite_card.cpp"
