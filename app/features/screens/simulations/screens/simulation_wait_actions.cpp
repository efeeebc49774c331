// The lobby's actions and the dialogs and sheets they open: starting with the question
// about free places, removing a member, leaving, closing, more waiting time, a new code,
// copying the join link, editing the room and the room options. Every step after a wait
// checks that the screen is still open. Failed controller actions are not told here: the
// screen's listener shows the controller's error once.

#include "core/utils/responsive.h"
#include "core/utils/study_day.h"
#include "core/widgets/app_message.h"
#include "core/widgets/custom_dialog.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/desktop_dialog_option.h"
#include "features/screens/simulations/models/simulation_error_message.h"
#include "features/screens/simulations/models/simulation_share_helper.h"
#include "features/screens/simulations/screens/simulation_wait_screen.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "core/widgets/config_spinner.h"
#include "features/screens/simulations/widgets/config/config_text.h"
#include "features/screens/simulations/widgets/lobby/lobby_look.h"
#include "features/screens/simulations/widgets/lobby/room_edit_sheet.h"
#include "features/screens/simulations/widgets/lobby/wait_option_tile.h"
#include "features/screens/simulations/widgets/shared/sim_sheet_surface.h"
#include "platform/async/async.h"
#include "platform/system/clipboard.h"
#include "platform/ui/sheet_route.h"

#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kOptionsDialogWidth = 480;
constexpr qreal kOptionsHeading = 18;
constexpr int kOptionsHandleWidth = 40;
constexpr int kOptionsHandleHeight = 4;
constexpr qreal kOptionsChevron = 16;
constexpr int kOptionsSpinner = 16;
constexpr qreal kOptionsSheetHeight = 0.88;
constexpr std::chrono::milliseconds kLinkCopiedFor{3000};

// The sheet's content: a handle, the heading and the option rows.
class WaitOptionsSheet : public QWidget {
public:
    WaitOptionsSheet() { setAttribute(Qt::WA_StyledBackground, false); }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // The height follows from the width the sheet is given, so both overrides are needed: layouts
    // ask for heightForWidth after hasHeightForWidth has returned true.
    [[nodiscard]] int heightForWidth(int width) const override { return simSheetHeightForWidth(this, width); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        paintSimSheetSurface(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color::Outline.color());
        // Centred by width: on a 400 px sheet the 40 px handle runs from x 180 to 220. Half its 4
        // px height as radius gives fully round ends. It is drawn after the surface, which would
        // otherwise cover it.
        p.drawRoundedRect(QRectF((width() - kOptionsHandleWidth) / 2.0, ui::space::Gap, kOptionsHandleWidth, kOptionsHandleHeight),
                          kOptionsHandleHeight / 2.0, kOptionsHandleHeight / 2.0);
    }
};

} // namespace

// Portuguese needs its own singular text; handleStart calls this with at least 1, so zero has no
// wording.
QString SimulationWaitScreen::emptySlotsMessage(qint64 emptySlots)
{
    if (emptySlots == 1)
        return QStringLiteral("Ainda tem 1 vaga aberta. Quem não entrou até agora fica de fora desta prova.");
    return QStringLiteral("Ainda tem %1 vagas abertas. Quem não entrou até agora fica de fora desta prova.").arg(emptySlots);
}

// The ban goes with the current code: the option that makes a new code tells the host that removed
// people can enter again.
QString SimulationWaitScreen::kickMessage(const QString &name)
{
    return QStringLiteral("Tem certeza que deseja expulsar %1?\nEle não poderá entrar novamente com este código.").arg(name);
}

// The locale is fixed, so the 24-hour text is the same whatever the system language; StudyDay
// picks the time of day.
QString SimulationWaitScreen::timeOfDay(const QDateTime &at)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(StudyDay::timeOf(at), QStringLiteral("HH:mm"));
}

// Asks first when places are free. With a limit of 5 and 3 members, empty is 2 and the dialog
// opens; with 5 members it is 0 and the room starts at once. A limit of 1 has nobody to wait for,
// and without a loaded room the limit falls back to 1, so both skip the question.
QCoro::Task<> SimulationWaitScreen::handleStart()
{
    const qint64 limit = m_room ? m_room->maxMembers : 1;
    if (m_room && limit != 1) {
        const qint64 empty = limit - m_controller->members().size();
        if (empty > 0) {
            QPointer<SimulationWaitScreen> self(this);
            const std::optional<bool> go = co_await confirmStartWithEmptySlots(empty);
            // The answer has three states: true starts, false is the wait button, and an empty
            // optional means neither button gave an answer. Comparing with true stops on both of
            // the others.
            if (!self || !self->isOpen() || go != true)
                co_return;
        }
    }
    co_await m_controller->startRoom();
}

QCoro::Task<std::optional<bool>> SimulationWaitScreen::confirmStartWithEmptySlots(qint64 emptySlots)
{
    CustomDialogOptions options;
    options.subtitle = emptySlotsMessage(emptySlots);
    options.iconColor = lobby::kViolet.color();
    options.secondaryAction = DialogAction{.label = QStringLiteral("Esperar mais"), .callback = DialogAction::returning(false)};
    DialogAction start{.label = QStringLiteral("Começar agora"), .icon = lobby::kGlyphStart, .callback = DialogAction::returning(true)};
    const QString title = QStringLiteral("Começar sem esperar?");
    co_return co_await CustomDialog::show<bool>(this, lobby::kGlyphUsers, std::move(start), title, std::move(options));
}

// The id is taken by value because the coroutine frame must still own it after the dialog, when
// the request is made.
QCoro::Task<> SimulationWaitScreen::handleKick(QString userId)
{
    QString name = QStringLiteral("este usuário");
    // Looked up before the dialog, since the final message needs the name after the member may
    // have left the list. An id that is not listed keeps the neutral wording.
    for (const RoomMember &m : m_controller->members())
        if (m.userId == userId)
            name = m.displayName();
    QPointer<SimulationWaitScreen> self(this);
    const std::optional<bool> yes = co_await showKickDialog(name);
    if (!self || !self->isOpen() || yes != true)
        co_return;
    co_await m_controller->kickMember(userId);
    if (!self || !self->isOpen() || m_controller->actionError())
        co_return;
    AppMessage::success(this, name + QStringLiteral(" foi removido da sala."));
}

QCoro::Task<std::optional<bool>> SimulationWaitScreen::showKickDialog(QString name)
{
    CustomDialogOptions options;
    options.subtitle = kickMessage(name);
    options.iconColor = lobby::kRed.color();
    options.secondaryAction = DialogAction{.label = QStringLiteral("Cancelar"), .callback = DialogAction::returning(false)};
    DialogAction kick{.label = QStringLiteral("Expulsar"), .icon = lobby::kGlyphKick, .callback = DialogAction::returning(true),
                      .destructive = true};
    const QString title = QStringLiteral("Expulsar participante");
    co_return co_await CustomDialog::show<bool>(this, lobby::kGlyphKick, std::move(kick), title, std::move(options));
}

// The question comes first, then the request, then the way back to the hub, with the screen tested
// after both waits. If leaveRoom returns false the student stays in the lobby.
QCoro::Task<> SimulationWaitScreen::showLeaveRoomDialog()
{
    CustomDialogOptions options;
    options.subtitle = QStringLiteral("Você libera sua vaga. Dá para entrar de novo com o mesmo código enquanto a sala não começar.");
    options.iconColor = lobby::kRed.color();
    options.secondaryAction = DialogAction{.label = QStringLiteral("Ficar"), .callback = DialogAction::returning(false)};
    DialogAction leave{.label = QStringLiteral("Sair"), .callback = DialogAction::returning(true), .destructive = true};
    const QString title = QStringLiteral("Sair da sala?");
    QPointer<SimulationWaitScreen> self(this);
    const std::optional<bool> yes = co_await CustomDialog::show<bool>(this, lobby::kGlyphLeave, std::move(leave), title, std::move(options));
    if (!self || !self->isOpen() || yes != true)
        co_return;
    const bool left = co_await m_controller->leaveRoom();
    if (left && self && self->isOpen())
        go(QStringLiteral("/simulations"));
}

// Counterpart of showLeaveRoomDialog for the host, with the same order: navigation follows a
// successful closeRoom, so a failed request leaves the lobby in place.
QCoro::Task<> SimulationWaitScreen::showCloseRoomDialog()
{
    CustomDialogOptions options;
    options.subtitle = QStringLiteral("Todos os participantes serão removidos e a sala será encerrada.");
    options.iconColor = lobby::kRed.color();
    options.secondaryAction = DialogAction{.label = QStringLiteral("Cancelar"), .callback = DialogAction::returning(false)};
    DialogAction closeRoom{.label = QStringLiteral("Encerrar"), .callback = DialogAction::returning(true), .destructive = true};
    const QString title = QStringLiteral("Encerrar sala?");
    QPointer<SimulationWaitScreen> self(this);
    const std::optional<bool> yes = co_await CustomDialog::show<bool>(this, lobby::kGlyphClose, std::move(closeRoom), title, std::move(options));
    if (!self || !self->isOpen() || yes != true)
        co_return;
    const bool closed = co_await m_controller->closeRoom();
    if (closed && self && self->isOpen())
        go(QStringLiteral("/simulations"));
}

QCoro::Task<> SimulationWaitScreen::handleRegenerateCode()
{
    QPointer<SimulationWaitScreen> self(this);
    const bool ok = co_await m_controller->regenerateCode();
    if (ok && self && self->isOpen())
        AppMessage::success(this, QStringLiteral("Novo código gerado com sucesso!"));
}

// This action calls the service directly rather than through the controller, so its failure is
// told here, from the returned result, and not left to the screen's listener.
QCoro::Task<> SimulationWaitScreen::handleExtend()
{
    QPointer<SimulationWaitScreen> self(this);
    const QString roomId = m_roomId;
    const SimulationResult<QDateTime> result = co_await SimulationService::instance().extendRoom(roomId);
    if (!self || !self->isOpen())
        co_return;
    // The text quotes the new deadline from the reply, so success alone is not enough: the time
    // must be there too.
    if (result.isSuccess() && result.data) {
        AppMessage::success(this, QStringLiteral("Pronto. A sala espera até %1.").arg(timeOfDay(*result.data)));
        co_return;
    }
    AppMessage::error(this, toSimulationErrorMessage(result.error.value_or(QString())));
}

// Subtitle of the extend option. With a known expiry, say one that timeOfDay renders as 14:30, it
// names that hour; otherwise it falls back to the general rule.
QString SimulationWaitScreen::expiryHint() const
{
    if (!m_room || !m_room->expiresAt)
        return QStringLiteral("Mais 30 minutos, até 2 horas de espera.");
    return QStringLiteral("Hoje ela fecha às %1 se ninguém começar. Até 2 horas de espera.").arg(timeOfDay(*m_room->expiresAt));
}

QCoro::Task<> SimulationWaitScreen::handleEdit()
{
    if (!m_room)
        co_return;
    // Room and member count are copied before the sheet opens, so an update arriving while it is
    // open cannot change the values it was given.
    const SimulationRoom room = *m_room;
    const qint64 listed = m_controller->members().size();
    co_await RoomEditSheet::show(this, room, listed);
}

void SimulationWaitScreen::handleCopyLink()
{
    if (!m_room)
        return;
    (void)system::Clipboard::setText(SimulationShareHelper::roomJoinUrl(m_room->code));
    AppMessage::success(this, QStringLiteral("Link copiado! Compartilhe com seus amigos."), {.duration = kLinkCopiedFor});
}

// The position of a row is its identity: the sheet and the dialog return the index and runOption
// switches on it, so reordering or inserting here means changing runOption as well. The last two
// fields are the red accent and the busy mark; busy is read once, when the list is built, so an
// open sheet does not follow later changes.
QList<WaitRoomOption> SimulationWaitScreen::roomOptions() const
{
    if (!m_controller->isHost())
        return {{lobby::kGlyphLeave, QStringLiteral("Sair da sala"), QString::fromUtf8(kLeaveSubtitle), true, m_controller->leaving()}};
    return {{lobby::kGlyphEdit, QStringLiteral("Editar sala"), QStringLiteral("Questões, tempo, vagas e regras"), false, false},
            {lobby::kGlyphExtend, QStringLiteral("Mais 30 min de espera"), expiryHint(), false, false},
            {lobby::kGlyphRefresh, QStringLiteral("Regenerar código"),
             QStringLiteral("Gera um código novo. Quem você removeu poderá entrar de novo."), false, m_controller->regenerating()},
            {lobby::kGlyphClose, QStringLiteral("Encerrar sala"), QStringLiteral("Todos os participantes serão removidos"), true,
             m_controller->closing()}};
}

// Maps an index from roomOptions to its action: 0 leaves for a member, while for the host 0 edits,
// 1 extends, 2 renews the code and 3 closes. Other numbers do nothing. The screen may have closed
// while the options were up, hence the first test.
void SimulationWaitScreen::runOption(int index)
{
    if (!isOpen())
        return;
    if (!m_controller->isHost()) {
        if (index == 0)
            fireAndForget(showLeaveRoomDialog(), "room leave");
        return;
    }
    switch (index) {
    case 0: fireAndForget(handleEdit(), "room edit"); break;
    case 1: fireAndForget(handleExtend(), "room extend"); break;
    case 2: fireAndForget(handleRegenerateCode(), "room code"); break;
    case 3: fireAndForget(showCloseRoomDialog(), "room close"); break;
    default: break;
    }
}

// Phone form of the options: builds the rows, waits for the route's result and runs the chosen
// one. Where DesktopDialog applies, the same list goes into a dialog instead.
QCoro::Task<> SimulationWaitScreen::showRoomOptionsSheet()
{
    if (DesktopDialog::applies(this)) {
        co_await showRoomOptionsDialog();
        co_return;
    }
    const QList<WaitRoomOption> options = roomOptions();
    auto *sheet = new WaitOptionsSheet;
    sheet->setObjectName(QStringLiteral("WaitRoomOptionsSheet"));
    const Responsive r(this);
    auto *column = new QVBoxLayout(sheet);
    // The extra gap at the top makes room for the handle, which the sheet paints at that same
    // distance from its upper edge, outside the layout.
    column->setContentsMargins(ui::space::PaddingPanel - ui::space::Px4, ui::space::PaddingPanel + ui::space::Gap,
                               ui::space::PaddingPanel - ui::space::Px4, ui::space::PaddingPanel);
    column->setSpacing(int(r.space(ui::space::Gap)));
    auto *heading = configLabel(QStringLiteral("Opções da Sala"), kOptionsHeading, ui::color::TextPrimary, ui::FontWeight::Bold);
    column->addWidget(heading);
    for (int i = 0; i < options.size(); ++i) {
        const WaitRoomOption &o = options.at(i);
        // A weak pointer, as the callback must not touch a sheet that is already gone. The route
        // is found from the sheet at tap time, because it does not exist yet while the rows are
        // built.
        QPointer<WaitOptionsSheet> guard(sheet);
        column->addWidget(new WaitOptionTile(o.glyph, o.title, o.subtitle,
                                             o.red ? std::optional<QColor>(lobby::kRed.color()) : std::nullopt, o.busy, [guard, i] {
                                                 if (guard)
                                                     if (ui::ModalRoute *route = ui::ModalRoute::of(guard))
                                                         route->close(i);
                                             }));
    }
    ui::SheetOptions sheetOptions;
    sheetOptions.maxHeightFraction = kOptionsSheetHeight;
    sheetOptions.barrierLabel = QStringLiteral("Opções da Sala");
    QPointer<SimulationWaitScreen> self(this);
    ui::SheetRoute *route = ui::SheetRoute::show(this, sheet, sheetOptions);
    // Taken before the first suspension: the route deletes itself once it has closed.
    QCoro::Task<QVariant> result = route->result();
    const QVariant chosen = co_await std::move(result);
    // An invalid QVariant means no row was picked. Its toInt would be 0, the index of the first
    // row, so without isValid a dismissed sheet would open the edit form or the leave question.
    if (self && chosen.isValid())
        self->runOption(chosen.toInt());
}

QCoro::Task<> SimulationWaitScreen::showRoomOptionsDialog()
{
    const QList<WaitRoomOption> options = roomOptions();
    const QString subtitle = m_room ? m_room->title : QString();
    // The builder captures the options and the subtitle by value, so it can run later without
    // reading the screen; the rows then show the state from when the dialog was requested.
    std::function<QWidget *()> builder = [options, subtitle]() -> QWidget * {
        auto *body = new QWidget;
        body->setObjectName(QStringLiteral("WaitRoomOptionsDialog"));
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(ui::space::GapSmall);
        for (int i = 0; i < options.size(); ++i) {
            const WaitRoomOption &o = options.at(i);
            // Red marks the rows that leave or close the room; the accent also colours the spinner
            // or chevron.
            const QColor accent = (o.red ? lobby::kRed : lobby::kViolet).color();
            QWidget *trailing = nullptr;
            if (o.busy)
                trailing = new ConfigSpinner(kOptionsSpinner, accent);
            else
                trailing = lobby::glyphLabel(lobby::kGlyphChevron, kOptionsChevron, accent);
            QPointer<QWidget> bodyGuard(body);
            column->addWidget(new DesktopDialogOption({.icon = o.glyph, .accent = accent, .title = o.title, .subtitle = o.subtitle,
                                                       .trailing = trailing, .onTap = [bodyGuard, i] {
                                                           if (bodyGuard)
                                                               DesktopDialog::close(bodyGuard, i);
                                                       }}));
        }
        DesktopDialogOptions dialog;
        dialog.icon = lobby::kGlyphOptions;
        dialog.accent = lobby::kViolet.color();
        dialog.title = QStringLiteral("Opções da sala");
        dialog.subtitle = subtitle;
        dialog.body = body;
        dialog.maxWidth = kOptionsDialogWidth;
        return new DesktopDialog(dialog);
    };
    QPointer<SimulationWaitScreen> self(this);
    const QVariant chosen = co_await DesktopDialog::show(this, std::move(builder), true);
    // As in the sheet, the validity test keeps an unanswered dialog from being read as index 0.
    if (self && chosen.isValid())
        self->runOption(chosen.toInt());
}

} // namespace kelvra
