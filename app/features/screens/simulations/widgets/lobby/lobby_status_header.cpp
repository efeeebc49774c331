/*
 * Draws a room's status card and rebuilds its contents at each change. The constructor and
 * setValues both end in rebuild, which sets the circle's glyph and accent, derives the rules and
 * the note, deletes the old content widget and lays out a new one. The circle stands outside that
 * content, so its looping animation runs on through updates. The static functions turn a room into
 * texts, a glyph and a colour without touching a widget, and the getters report what was last
 * built.
 */
#include "features/screens/simulations/widgets/lobby/lobby_status_header.h"

#include "core/theme/app_theme.h"
#include "core/utils/responsive.h"
#include "features/screens/simulations/widgets/config/config_text.h"
#include "features/screens/simulations/widgets/lobby/lobby_look.h"
#include "features/screens/simulations/widgets/shared/sim_mode_chip.h"
#include "features/screens/simulations/widgets/shared/sim_mode_style.h"
#include "platform/ui/animation.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/motion.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace kelvra {

namespace {
constexpr int kLobbyHeadCircle = 56;
constexpr double kLobbyHeadPulseLow = 0.6;
// Half of the pulse: the rise takes 1400 ms and the fall as long, so one loop lasts 2800 ms.
constexpr std::chrono::milliseconds kLobbyHeadPulseHalf{1400};
constexpr double kLobbyHeadCircleFill = 0.15;
constexpr double kLobbyHeadRing = 0.35;
constexpr double kLobbyHeadGlow = 0.2;
constexpr qreal kLobbyHeadGlyph = 26;
constexpr qreal kLobbyHeadTitle = 20;
constexpr qreal kLobbyHeadBody = 13;
constexpr qreal kLobbyHeadSmall = 11.5;
constexpr double kLobbyHeadNoteFill = 0.1;
constexpr double kLobbyHeadNoteBorder = 0.3;
constexpr int kLobbyHeadBar = 6;
const QColor kLobbyHeadTop{0xFF262030};
const QColor kLobbyHeadBottom{0xFF1E1E1E};
} // namespace

// The style icon in its circle; the only part that follows the pulse.
class LobbyIconCircle : public QWidget {
public:
    explicit LobbyIconCircle(QWidget *parent) : QWidget(parent)
    {
        // The widget is larger than the circle by Px10 on each side; the glow is painted in that
        // margin and would be cut off without it.
        setFixedSize(kLobbyHeadCircle + 2 * ui::space::Px10, kLobbyHeadCircle + 2 * ui::space::Px10);
        // Reduced motion is checked once, here. If it is on, the phase does not start and pulse()
        // stays at 1.
        if (!ui::Motion::reduced())
            m_phase.start([this] { update(); }, 0, 1, 2 * kLobbyHeadPulseHalf, {.easing = QEasingCurve::Linear, .loop = true});
    }
    void setLook(char32_t glyph, const QColor &accent)
    {
        m_glyph = glyph;
        m_accent = accent;
        update();
    }
    [[nodiscard]] char32_t glyph() const { return m_glyph; }
    [[nodiscard]] QColor accent() const { return m_accent; }
    // 0.6 → 1.0 → 0.6 over one period, eased in and out each way; 1 without motion.
    [[nodiscard]] double pulse() const
    {
        if (!m_phase.animating())
            return 1;
        const double t = m_phase.value();
        // Folds the linear phase into a rise and a fall: t = 0.25 and t = 0.75 both give half =
        // 0.5. InOutSine maps 0.5 to 0.5, so the pulse there is 0.6 + 0.4 * 0.5 = 0.8. The two
        // ends of the loop both give 0.6, so it restarts without a jump.
        const double half = t < 0.5 ? t * 2 : (1 - t) * 2;
        return kLobbyHeadPulseLow + (1 - kLobbyHeadPulseLow) * QEasingCurve(QEasingCurve::InOutSine).valueForProgress(half);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const double pulse = this->pulse();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // This opacity multiplies the alphas below, so glow and ring, which also carry the pulse,
        // fade with its square. At 0.6 the ring has 0.35 * 0.6 * 0.6 = 0.126 of full strength,
        // while the glyph has 0.6.
        p.setOpacity(pulse);
        const QRectF circle = QRectF(rect()).adjusted(ui::space::Px10, ui::space::Px10, -ui::space::Px10, -ui::space::Px10);
        // The radius reaches from the centre to the widget's edge. Up to 0.6 of it the glow keeps
        // its full colour, then it fades to nothing at the edge, so no border of the widget shows.
        QRadialGradient glow(circle.center(), circle.width() / 2 + ui::space::Px10);
        glow.setColorAt(0.6, ui::withAlpha(m_accent, kLobbyHeadGlow * pulse));
        glow.setColorAt(1, Qt::transparent);
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(QRectF(rect()));
        p.setBrush(ui::withAlpha(m_accent, kLobbyHeadCircleFill));
        p.setPen(QPen(ui::withAlpha(m_accent, kLobbyHeadRing * pulse), ui::space::Px2));
        p.drawEllipse(circle);
        p.setFont(ui::iconFont(kLobbyHeadGlyph));
        p.setPen(m_accent);
        p.drawText(circle, Qt::AlignCenter, lobby::glyphText(m_glyph));
    }

private:
    char32_t m_glyph = 0;
    QColor m_accent;
    ui::ValueAnimation m_phase{0};
};

// The thin fill bar of a group room, with its caption under it.
class LobbyMembersProgress : public QWidget {
public:
    // Count and limit are fixed at construction; a change reaches the bar because rebuild makes a
    // new instance.
    LobbyMembersProgress(qint64 count, qint64 limit, QWidget *parent) : QWidget(parent)
    {
        const bool full = count >= limit;
        // 3 of 8 gives 0.375, and 9 of 8 is held at 1. A limit of 0 or less skips the division and
        // shows a full bar, in line with full, which is then true for a count of 0 or more.
        m_fill = limit > 0 ? std::clamp(double(count) / double(limit), 0.0, 1.0) : 1.0;
        m_color = (full ? lobby::kGreen : lobby::kViolet).color();
        auto *column = new QVBoxLayout(this);
        // The top margin keeps the caption clear of the strip where paintEvent draws the bar. The
        // two must change together.
        column->setContentsMargins(0, kLobbyHeadBar + ui::space::GapSmall, 0, 0);
        QLabel *caption = full ? configLabel(QStringLiteral("Sala cheia! O host pode iniciar."), kLobbyHeadSmall, lobby::kGreen,
                                             ui::FontWeight::SemiBold)
                               : configLabel(QStringLiteral("%1 de %2 participantes").arg(count).arg(limit), kLobbyHeadSmall,
                                             lobby::kGrey);
        caption->setAlignment(Qt::AlignCenter);
        caption->setObjectName(QStringLiteral("lobbyMembersCaption"));
        column->addWidget(caption);
    }
    [[nodiscard]] double fill() const { return m_fill; }
    [[nodiscard]] QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF track(0, 0, width(), kLobbyHeadBar);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color::Hairline.color());
        p.drawRoundedRect(track, kLobbyHeadBar / 2.0, kLobbyHeadBar / 2.0);
        if (m_fill > 0) {
            p.setBrush(m_color);
            // Drawn over the track from the left: 200 wide at 3 of 8 gives 75. An empty room skips
            // this step and shows the bare track.
            p.drawRoundedRect(QRectF(0, 0, track.width() * m_fill, kLobbyHeadBar), kLobbyHeadBar / 2.0, kLobbyHeadBar / 2.0);
        }
    }

private:
    double m_fill = 0;
    QColor m_color;
};

LobbyStatusHeader::LobbyStatusHeader(LobbyStatusHeaderValues values, QWidget *parent)
    : QWidget(parent), m_values(std::move(values))
{
    setObjectName(QStringLiteral("LobbyStatusHeader"));
    setAccessibleName(QStringLiteral("Situação da sala"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(ui::space::PaddingPanel, ui::space::PaddingPanel, ui::space::PaddingPanel, ui::space::PaddingPanel);
    m_column->setSpacing(0);
    // Must exist before rebuild, which calls setLook on it. The getters below also use it without
    // a null test.
    m_circle = new LobbyIconCircle(this);
    m_column->addWidget(m_circle, 0, Qt::AlignHCenter);
    rebuild();
}

LobbyStatusHeader::~LobbyStatusHeader() = default;

void LobbyStatusHeader::setValues(LobbyStatusHeaderValues values)
{
    m_values = std::move(values);
    rebuild();
}

// The order of the appends is the order of the chips. An order value that is neither progressive
// nor official adds no chip.
QStringList LobbyStatusHeader::rules(const SimulationRoom &room)
{
    QStringList out;
    if (room.mode() == SimulationMode::official)
        out << (room.officialTime() ? QStringLiteral("Tempo oficial") : QStringLiteral("Tempo sugerido"));
    const QString order = room.order();
    if (order == QLatin1String("progressive"))
        out << QStringLiteral("Da mais fácil para a mais difícil");
    else if (order == QLatin1String("official"))
        out << QStringLiteral("Ordem da prova");
    // A room for one has nobody to compare with, so shuffling and progress are left out. This goes
    // by the room's own maxMembers, not by the solo flag that the rest of the card uses.
    if (room.maxMembers != 1) {
        if (room.shuffleAlternatives())
            out << QStringLiteral("Alternativas embaralhadas");
        out << (room.showProgress() ? QStringLiteral("Progresso à vista") : QStringLiteral("Progresso escondido"));
    }
    return out;
}

// Solo wins over isHost, so the host of a solo room gets the solo text.
QString LobbyStatusHeader::statusLine(bool isHost, bool solo)
{
    if (solo)
        return QString::fromUtf8(kSoloStatus);
    return QString::fromUtf8(isHost ? kHostStatus : kMemberStatus);
}

char32_t LobbyStatusHeader::iconFor(const SimulationRoom &room, bool solo)
{
    // A key without a known glyph falls through to the mode's icon, just as a room without a key
    // does.
    if (const auto key = room.icon())
        if (const auto glyph = simRoomIconGlyph(*key))
            return *glyph;
    if (room.mode() == SimulationMode::classic)
        return solo ? lobby::kGlyphUser : lobby::kGlyphUsers;
    return simModeStyle(room.mode()).icon;
}

QColor LobbyStatusHeader::accentFor(const SimulationRoom &room)
{
    const auto key = room.color();
    // Rooms without a chosen colour get the lobby's violet.
    return key ? AppTheme::roomColor(*key) : lobby::kViolet.color();
}

char32_t LobbyStatusHeader::icon() const
{
    return m_circle->glyph();
}

QColor LobbyStatusHeader::accent() const
{
    return m_circle->accent();
}

QString LobbyStatusHeader::note() const
{
    return m_note;
}

double LobbyStatusHeader::pulse() const
{
    return m_circle->pulse();
}

void LobbyStatusHeader::rebuild()
{
    // A reference into m_values, which stays unchanged until this method returns.
    const SimulationRoom &room = m_values.room;
    const QColor accent = accentFor(room);
    m_circle->setLook(iconFor(room, m_values.solo), accent);
    m_rules = rules(room);
    // A message of nothing but whitespace becomes empty here, so it gets no note box.
    m_note = room.message().value_or(QString()).trimmed();

    // Deleting the old content also takes it out of m_column, so the new one lands right under the
    // circle. On the first call the pointer is still null. QPointer clears itself on the delete.
    if (m_content)
        delete m_content.data();
    const Responsive r(this);
    auto *content = new QWidget(this);
    m_content = content;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, r.space(ui::space::Gap), 0, 0);
    column->setSpacing(r.space(ui::space::GapSmall));
    if (room.mode() != SimulationMode::classic)
        column->addWidget(new SimModeChip(room.mode()), 0, Qt::AlignHCenter);
    auto *title = configLabel(m_values.title, r.text(kLobbyHeadTitle), ui::color::TextPrimary, ui::FontWeight::Bold);
    title->setObjectName(QStringLiteral("lobbyHeaderTitle"));
    title->setAlignment(Qt::AlignCenter);
    // Caps the title at two lines plus a little slack: with a line spacing of 24 that is 48 plus
    // Px2. A longer title is cut off instead of pushing the card down. The metrics are read after
    // configLabel has set the font, or they would measure another size.
    title->setMaximumHeight(2 * title->fontMetrics().lineSpacing() + ui::space::Px2);
    column->addWidget(title);
    auto *status = configLabel(statusLine(m_values.isHost, m_values.solo), r.text(kLobbyHeadBody), ui::color::TextBody);
    status->setObjectName(QStringLiteral("lobbyHeaderStatus"));
    status->setAlignment(Qt::AlignCenter);
    column->addWidget(status);
    if (!m_note.isEmpty()) {
        auto *box = new QWidget;
        box->setObjectName(QStringLiteral("lobbyHeaderNote"));
        box->setAccessibleName(m_note);
        const QColor fill = ui::withAlpha(accent, kLobbyHeadNoteFill);
        const QColor edge = ui::withAlpha(accent, kLobbyHeadNoteBorder);
        box->setAttribute(Qt::WA_StyledBackground);
        // The selector with the object name limits the rule to the box; a bare rule would also
        // give the glyph and the text inside it a border. The alpha arguments are integers from 0
        // to 255, a form that Qt style sheets accept in rgba().
        box->setStyleSheet(QStringLiteral("QWidget#lobbyHeaderNote { background: rgba(%1,%2,%3,%4); border: 1px solid rgba(%5,%6,%7,%8);"
                                          " border-radius: 10px; }")
                               .arg(fill.red()).arg(fill.green()).arg(fill.blue()).arg(fill.alpha())
                               .arg(edge.red()).arg(edge.green()).arg(edge.blue()).arg(edge.alpha()));
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(ui::space::PaddingControl, ui::space::PaddingControl, ui::space::PaddingControl, ui::space::PaddingControl);
        row->setSpacing(ui::space::GapSmall);
        // Aligned to the top so the glyph stays beside the first line when the note wraps.
        row->addWidget(lobby::glyphLabel(lobby::kGlyphNote, r.icon(kLobbyHeadBody + 2), accent), 0, Qt::AlignTop);
        auto *text = configLabel(m_note, r.text(kLobbyHeadBody), ui::color::TextPrimary);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        row->addWidget(text, 1);
        column->addWidget(box);
    }
    if (!m_rules.isEmpty()) {
        auto *chips = new QWidget;
        chips->setObjectName(QStringLiteral("lobbyHeaderRules"));
        auto *flow = new ui::FlowLayout(ui::space::GapSmall, chips);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const QString &rule : std::as_const(m_rules)) {
            auto *chip = configLabel(rule, r.text(kLobbyHeadSmall), ui::color::TextBody, ui::FontWeight::Medium);
            // Without wrapping inside a chip, a chip that does not fit the row moves to the next
            // one as a whole.
            chip->setWordWrap(false);
            chip->setObjectName(QStringLiteral("lobbyRuleChip"));
            chip->setStyleSheet(QStringLiteral("QLabel#lobbyRuleChip { background: #2E2E2E; border: 1px solid #3D3D3D; border-radius: 9px;"
                                               " padding: 3px 10px; }"));
            flow->addWidget(chip);
        }
        column->addWidget(chips);
    }
    // A solo room has no places to fill, so it gets no bar.
    if (!m_values.solo) {
        auto *progress = new LobbyMembersProgress(m_values.memberCount, m_values.memberLimit, content);
        progress->setObjectName(QStringLiteral("lobbyMembersProgress"));
        column->addWidget(progress);
    }
    m_column->addWidget(content);
    // Shown now: a layout shows a new child on a queued call, so a frame painted before
    // it (a rebuild inside a resize) would show the card without its texts.
    content->show();
    updateGeometry();
}

void LobbyStatusHeader::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient spans the present height, so it is made again at each paint and follows the
    // card as its content grows.
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, kLobbyHeadTop);
    fill.setColorAt(1, kLobbyHeadBottom);
    p.setBrush(fill);
    p.setPen(QPen(ui::color::Hairline.color(), ui::space::Hairline));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Dialog, ui::radius::Dialog);
}

} // namespace kelvra

#include "moc_lobby_status_header.cpp"
