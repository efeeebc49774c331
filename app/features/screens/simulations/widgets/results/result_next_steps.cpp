/*
 * Draws the action tiles and links that follow a result, and runs the creation of a new room from
 * them. The constructor picks the tiles that fit the result; each tile or link is a painted view
 * inside a tappable, which reports hover to the view and runs the action. Rematch and practice go
 * through one coroutine that marks the panel busy, awaits the owner's hook and then navigates or
 * shows an error. Four parallel lists describe the tiles, and the busy state is applied by walking
 * them together. Leaving the panel is done through the hooks, and an unset hook makes its action
 * do nothing.
 */
#include "features/screens/simulations/widgets/results/result_next_steps.h"

#include "core/utils/responsive.h"
#include "core/widgets/app_message.h"
#include "features/screens/simulations/models/simulation_error_message.h"
#include "core/widgets/config_spinner.h"
#include "features/screens/simulations/widgets/home/sim_home_palette.h"
#include "features/screens/simulations/widgets/home/sim_panel.h"
#include "features/screens/simulations/widgets/home/sim_section_header.h"
#include "features/screens/simulations/widgets/home/sim_tappable.h"
#include "features/screens/simulations/widgets/results/result_glyphs.h"
#include "platform/async/async.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/text_block.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kStepIconBox = 42;
constexpr int kStepPad = 14;
constexpr int kStepGap = 12;
constexpr qreal kStepArrow = 18;
constexpr double kStepIconFill = 0.18;
constexpr double kStepTintHover = 0.16;
constexpr double kStepTint = 0.09;
constexpr double kStepBorderHover = 0.6;
constexpr double kStepBorder = 0.28;
constexpr int kStepTilesGap = 10;
constexpr int kStepNavHeight = 44;
constexpr double kStepNavHoverFill = 0.05;
constexpr ui::Rgba kStepDark{0xFF1C1820};
constexpr ui::Rgba kStepShareBlue{0xFF29B6F6};

// heightForWidth and paintEvent both take their text from these two helpers and stepTextWidth, so
// the measured height matches what is drawn. A style changed in one place only would clip or
// misplace the text.
ui::TextBlock stepTitle(const QString &text)
{
    ui::TextBlock b(text, ui::TextStyle{14, ui::FontWeight::Bold});
    b.setMaxLines(1);
    return b;
}

ui::TextBlock stepBody(const QString &text)
{
    return ui::TextBlock(text, ui::TextStyle{12, ui::FontWeight::Regular, 0, 1.35});
}

// Takes off both paddings, the icon box, the gaps on either side of the text and the arrow. A 320
// px tile leaves 320 - 28 - 42 - 24 - 18 = 208 px; a very narrow one is held at 40 so the text
// still has a width to wrap in.
qreal stepTextWidth(int width)
{
    return std::max(40, width - 2 * kStepPad - kStepIconBox - 2 * kStepGap - int(kStepArrow));
}

// Mixes per channel and returns an opaque colour; t = 0 gives from and t = 1 gives to. For the
// share tile at rest, green goes from 24 towards 182 by 0.09, which is about 38; under full hover,
// by 0.16, it is about 49.
QColor stepBlend(QColor from, QColor to, double t)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t), float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t));
}
} // namespace

ResultStepTile::ResultStepTile(char32_t icon, QColor colour, QString title, QString text, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_colour(colour), m_title(std::move(title)), m_text(std::move(text)),
      m_spinner(new ConfigSpinner(18, colour, this))
{
    m_spinner->hide();
    setAccessibleName(m_title);
    setAccessibleDescription(m_text);
    // The body text wraps, so the tile's height depends on the width it gets; the flag tells the
    // layout to ask heightForWidth.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// The spinner takes the place of the icon, which paintEvent leaves out while m_busy is set. The
// hover glow is dropped at once, without an animation.
void ResultStepTile::setBusy(bool busy)
{
    m_busy = busy;
    m_spinner->setVisible(busy);
    if (busy)
        m_hover.jumpTo(0);
    update();
}

void ResultStepTile::setHovered(bool hovered)
{
    // While busy the target is 0 even with the pointer over the tile, so a working tile does not
    // light up.
    m_hover.animateTo([this] { update(); }, hovered && !m_busy ? 1 : 0, ui::duration::Ms160);
}

// The icon box with its padding sets the floor, 42 + 28 = 70 px. The tile grows past that once
// title, 2 px gap and body together need more than 42 px. Fractions are rounded up so the last
// line is not cut.
int ResultStepTile::heightForWidth(int width) const
{
    ui::TextBlock title = stepTitle(m_title);
    ui::TextBlock body = stepBody(m_text);
    const qreal w = stepTextWidth(width);
    return std::max(kStepIconBox + 2 * kStepPad, int(std::ceil(title.layout(w) + 2 + body.layout(w))) + 2 * kStepPad);
}

QSize ResultStepTile::sizeHint() const
{
    return {320, heightForWidth(320)};
}

void ResultStepTile::resizeEvent(QResizeEvent *)
{
    const int box = kStepIconBox;
    // Centres the spinner on the icon box that paintEvent draws, which is itself centred on the
    // tile's height; for an 18 px spinner x is 14 + 12 = 26.
    m_spinner->move(kStepPad + (box - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
}

void ResultStepTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double h = m_hover.value();
    const ui::Rgba base{m_colour.rgba()};
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(frame.topLeft(), frame.topRight());
    fill.setColorAt(0, stepBlend(kStepDark.color(), m_colour, ui::lerp(kStepTint, kStepTintHover, h)));
    fill.setColorAt(1, simhome::PanelSurface.color());
    p.setPen(QPen(base.withAlpha(ui::lerp(kStepBorder, kStepBorderHover, h)).color(), 1));
    p.setBrush(fill);
    p.drawRoundedRect(frame, ui::radius::Px16, ui::radius::Px16);
    const QRectF iconBox(kStepPad, (height() - kStepIconBox) / 2.0, kStepIconBox, kStepIconBox);
    p.setPen(Qt::NoPen);
    p.setBrush(base.withAlpha(kStepIconFill).color());
    p.drawRoundedRect(iconBox, ui::radius::Card, ui::radius::Card);
    if (!m_busy)
        ui::IconGlyph{m_icon, 20, m_colour}.paint(p, iconBox);
    const qreal textX = iconBox.right() + kStepGap;
    const qreal w = stepTextWidth(width());
    ui::TextBlock title = stepTitle(m_title);
    ui::TextBlock body = stepBody(m_text);
    const qreal th = title.layout(w);
    const qreal bh = body.layout(w);
    // Title, gap and body are centred as one block, so a short text lines up with the middle of
    // the icon.
    const qreal top = (height() - th - 2 - bh) / 2;
    title.paint(p, QPointF(textX, top), ui::color::TextPrimary);
    body.paint(p, QPointF(textX, top + th + 2), ui::color::TextMuted);
    // Fill and border glide with the hover value, but the arrow changes colour in one step at its
    // halfway point.
    const QColor arrow = h > 0.5 ? m_colour : ui::color::TextMuted.color();
    ui::IconGlyph{result_glyph::Arrow, kStepArrow, arrow}.paint(
        p, QRectF(width() - kStepPad - kStepArrow, (height() - kStepArrow) / 2, kStepArrow, kStepArrow));
}

ResultNavLink::ResultNavLink(char32_t icon, QString label, QWidget *parent) : QWidget(parent), m_icon(icon), m_label(std::move(label))
{
    setAccessibleName(m_label);
    setFixedHeight(kStepNavHeight);
}

void ResultNavLink::setHovered(bool hovered)
{
    m_hover.animateTo([this] { update(); }, hovered ? 1 : 0, ui::duration::Ms140);
}

QSize ResultNavLink::sizeHint() const
{
    return {240, kStepNavHeight};
}

void ResultNavLink::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_hover.value() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color::TextPrimary.withAlpha(kStepNavHoverFill * m_hover.value()).color());
        p.drawRoundedRect(QRectF(rect()), ui::radius::Control, ui::radius::Control);
    }
    ui::IconGlyph{m_icon, 18, ui::color::TextMuted}.paint(p, QRectF(ui::space::Px8, (height() - 18) / 2.0, 18, 18));
    p.setFont(ui::font(ui::TextStyle{14, ui::FontWeight::Medium}));
    p.setPen(ui::color::TextPrimary.color());
    // The label starts after the icon, at 8 + 18 + 12 = 38, and ends 42 px before the right edge.
    // The chevron begins 24 px before that edge, so 18 px stay free between them.
    p.drawText(QRectF(ui::space::Px8 + 18 + kStepGap, 0, width() - 80, height()), Qt::AlignLeft | Qt::AlignVCenter, m_label);
    ui::IconGlyph{result_glyph::Chevron, 16, ui::color::TextMuted}.paint(p, QRectF(width() - ui::space::Px8 - 16, (height() - 16) / 2.0, 16, 16));
}

// Questions without an entry in answers count as missed too: 10 questions with 8 entries and no
// wrong answer still offer the practice.
bool ResultNextSteps::hasMisses(const SimulationResultModel &result)
{
    return result.wrong() >= 1 || result.total - qint64(result.answers.size()) >= 1;
}

// Tiles are first collected by addTile and then put in the column in that order, so the order of
// the calls is the order on screen. The share tile is there for each result, the other two under
// their conditions.
ResultNextSteps::ResultNextSteps(const SimulationResultModel &result, QString roomId, ResultNextStepsHooks hooks, QWidget *parent)
    : QWidget(parent), m_result(result), m_roomId(std::move(roomId)), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("ResultNextSteps"));
    const Responsive sizes(this);
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(kStepTilesGap);
    col->addWidget(new SimSectionHeader(sizes, {.title = QStringLiteral("E agora?"), .icon = {result_glyph::NextSteps}, .color = ui::color::Gold}));
    // The handlers hold this guarded pointer instead of a bare this, and test it before they touch
    // the panel.
    QPointer<ResultNextSteps> self(this);
    if (isMulti(result)) {
        // The mode changes only the wording; rooms and duels start the same rematch.
        const bool duel = result.mode == QLatin1String("duel");
        addTile(result_glyph::Rematch, ui::color::Gold, QStringLiteral("Revanche"),
                duel ? QStringLiteral("Outro duelo, questões novas. Seu rival recebe o convite.")
                     : QStringLiteral("Prova nova, mesma turma. Quem jogou recebe o convite."),
                Busy::rematch, [self] { if (self) fireAndForget(self->create(Busy::rematch), "results rematch"); });
    }
    if (hasMisses(result))
        addTile(result_glyph::Practice, ui::color::Success, QStringLiteral("Treinar o que errei"),
                QStringLiteral("Simulado curto com questões novas dos mesmos assuntos."), Busy::practice,
                [self] { if (self) fireAndForget(self->create(Busy::practice), "results practice"); });
    addTile(result_glyph::Share, kStepShareBlue, QStringLiteral("Compartilhar"), QStringLiteral("Card pronto para o story ou o grupo da turma."),
            Busy::none, [self] {
                if (self && self->m_hooks.share)
                    self->m_hooks.share(self);
            });
    for (SimTappable *tap : m_tileTaps)
        col->addWidget(tap);
    auto *divider = new QWidget;
    divider->setFixedHeight(1);
    // A plain QWidget paints its palette's Window colour only with this switched on; without it
    // the divider would be invisible.
    divider->setAutoFillBackground(true);
    QPalette pal = divider->palette();
    pal.setColor(QPalette::Window, ui::color::Hairline.color());
    divider->setPalette(pal);
    col->addWidget(divider);
    // Copied into the handlers by value, since they run long after the constructor's locals are
    // gone.
    const QString room = m_roomId;
    const auto link = [&](char32_t icon, const QString &label, std::function<void()> onTap) {
        auto *view = new ResultNavLink(icon, label);
        auto *tap = new SimTappable({}, std::move(onTap));
        tap->layout()->addWidget(view);
        tap->setAccessibleName(label);
        connect(tap, &SimTappable::hoveredChanged, view, &ResultNavLink::setHovered);
        m_links.append(tap);
        col->addWidget(tap);
    };
    link(result_glyph::AnswerKey, QStringLiteral("Gabarito comentado"), [self, room] {
        if (self && self->m_hooks.push)
            self->m_hooks.push(self, QStringLiteral("/simulations/results/") + room + QStringLiteral("/gabarito"));
    });
    link(result_glyph::Stats, QStringLiteral("Estatísticas detalhadas"), [self, room] {
        if (self && self->m_hooks.push)
            self->m_hooks.push(self, QStringLiteral("/simulations/history/") + room);
    });
    link(result_glyph::History, QStringLiteral("Meus simulados"), [self] {
        if (self && self->m_hooks.go)
            self->m_hooks.go(self, QStringLiteral("/simulations"));
    });
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    const int pad = int(std::lround(sizes.space(ui::space::Px16)));
    outer->addWidget(new SimPanel(body, QMargins(pad, pad, pad, pad)));
}

// Appends one entry to each of the four lists, which must stay equal in length and order because
// setBusy uses one index for all. The action is stored twice: in the tappable, and in
// m_tileActions as the copy to restore after a creation.
void ResultNextSteps::addTile(char32_t icon, QColor colour, const QString &title, const QString &text, Busy kind,
                              std::function<void()> onTap)
{
    auto *view = new ResultStepTile(icon, colour, title, text);
    auto *tap = new SimTappable({}, onTap);
    tap->layout()->addWidget(view);
    tap->setAccessibleName(title);
    tap->setObjectName(title);
    connect(tap, &SimTappable::hoveredChanged, view, &ResultStepTile::setHovered);
    m_tileTaps.append(tap);
    m_tileViews.append(view);
    m_tileKinds.append(kind);
    m_tileActions.append(std::move(onTap));
}

// Finds a tile by the accessible name that addTile set to its title. Returns null when the result
// did not call for that tile, such as the practice without misses.
SimTappable *ResultNextSteps::tile(const QString &title) const
{
    for (SimTappable *tap : m_tileTaps)
        if (tap->accessibleName() == title)
            return tap;
    return nullptr;
}

void ResultNextSteps::setBusy(Busy busy)
{
    m_busy = busy;
    for (qsizetype i = 0; i < m_tileTaps.size(); ++i) {
        // The test for none is needed because the share tile has that kind: without it, ending a
        // creation would set the share tile spinning.
        const bool mine = busy != Busy::none && m_tileKinds.at(i) == busy;
        m_tileViews.at(i)->setBusy(mine);
        // Only the running tile loses its handler. The other creating tile keeps its own, and a
        // tap on it ends at the first check in create.
        m_tileTaps.at(i)->setOnTap(mine ? std::function<void()>() : m_tileActions.at(i));
    }
}

// Work before the co_await may use the members directly. After it the panel may have been
// destroyed, so everything goes through self.
QCoro::Task<> ResultNextSteps::create(Busy kind)
{
    // Refusing none here also matters for the choice below, which would otherwise treat it as a
    // practice.
    if (m_busy != Busy::none || kind == Busy::none)
        co_return;
    // A copy of the hook, kept in the coroutine's frame: the callable and its captures then
    // outlive the panel if it is destroyed during the wait.
    const ResultNextStepsHooks::Create call = kind == Busy::rematch ? m_hooks.rematch : m_hooks.practice;
    if (!call)
        co_return;
    // Set before the wait, so a second tap in the meantime already finds the panel busy.
    setBusy(kind);
    QPointer<ResultNextSteps> self(this);
    const QString roomId = m_roomId;
    const SimulationResult<CreateRoomData> result = co_await call(roomId);
    if (!self || !self->isVisible())
        co_return;
    // The tiles are released before the outcome is looked at, so after a failure the student can
    // try again.
    self->setBusy(Busy::none);
    // A success without data is handled as a failure, since the new room's id comes from the data.
    // Without an error code the message is the one for "unknown".
    if (!result.isSuccess() || !result.data) {
        AppMessage::error(self, toSimulationErrorMessage(result.error.value_or(QStringLiteral("unknown"))));
        co_return;
    }
    // The list memory is cleared before leaving, and only after a success, so a failed creation
    // leaves it as it was.
    if (self->m_hooks.forgetListPages)
        self->m_hooks.forgetListPages();
    if (self->m_hooks.go)
        self->m_hooks.go(self, QStringLiteral("/simulations/room/") + result.data->roomId);
}

} // namespace kelvra

#include "moc_result_next_steps.cpp"
