/*
 * Lists the friends who can be invited to a room, lets the user tick them and sends the
 * invitations. The controller holds the friends, the selection and the state of the request; the
 * widget only mirrors it, through changed() and refresh(). In the sheet form the widget contains
 * everything, while in the dialog form it is just the body and show() hands its two buttons to the
 * dialog's footer. send() waits for the controller's reply and then either closes the route and
 * shows a toast on the window, or reports the error over the open sheet.
 */
#include "features/screens/simulations/widgets/lobby/invite_friends_sheet.h"

#include "core/widgets/app_message.h"
#include "core/widgets/custom_dialog_button.h"
#include "core/widgets/desktop_dialog.h"
#include "features/screens/simulations/controllers/invite_friends_controller.h"
#include "features/screens/simulations/models/simulation_error_message.h"
#include "core/widgets/config_spinner.h"
#include "features/screens/simulations/widgets/config/config_text.h"
#include "features/screens/simulations/widgets/join/join_primary_button.h"
#include "features/screens/simulations/widgets/lobby/invite_friend_row.h"
#include "features/screens/simulations/widgets/shared/sim_sheet_surface.h"
#include "platform/async/async.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/tokens.h"

#include <QCoreApplication>
#include <QLabel>
#include <algorithm>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kInviteGlyphInvite = 0xE1A2;
constexpr int kInviteSheetButton = 48;
constexpr int kInviteDialogButton = 44;
constexpr int kInviteSpinner = 28;
constexpr int kInviteSheetMargin = ui::space::Px16;
constexpr qreal kInviteTitleText = 18;
constexpr qreal kInviteNoteText = 13;
constexpr qreal kInviteBodyText = 13.5;
const QString kInviteTitle = QStringLiteral("Convidar quem você segue");
const QString kInviteNote = QStringLiteral("Só aparece quem te segue de volta.");
const QString kInviteEmpty = QStringLiteral("Ninguém por aqui ainda. O convite direto vale para quem você segue e te segue de volta. "
                                      "Para o resto, manda o código.");

JoinButtonLook sendLook(bool desktop)
{
    return {.fill = ui::color::Accent, .ink = ui::color::TextPrimary, .height = desktop ? kInviteDialogButton : kInviteSheetButton};
}
} // namespace

QString inviteSentMessage(qint64 invited)
{
    // Only exactly 1 takes the singular; 0 reads "0 convites enviados".
    if (invited == 1)
        return QStringLiteral("Convite enviado. Vai aparecer no topo dos Simulados.");
    return QString::number(invited) + QStringLiteral(" convites enviados. Vão aparecer no topo dos Simulados.");
}

QCoro::Task<> InviteFriendsSheet::show(QWidget *context, QString roomId)
{
    if (!context)
        co_return;
    if (DesktopDialog::applies(context)) {
        // The builder keeps its own copy of roomId, and creates the sheet inside so that its
        // buttons exist when the options are filled.
        std::function<QWidget *()> builder = [roomId]() -> QWidget * {
            auto *sheet = new InviteFriendsSheet(roomId, true);
            DesktopDialogOptions options;
            options.icon = kInviteGlyphInvite;
            options.accent = ui::color::Accent.color();
            options.title = kInviteTitle;
            options.subtitle = kInviteNote;
            options.body = sheet;
            options.actions = {sheet->cancelButton(), sheet->sendButton()};
            options.maxWidth = kDialogMaxWidth;
            return new DesktopDialog(options);
        };
        (void)co_await DesktopDialog::show(context, std::move(builder), true);
        co_return;
    }
    ui::SheetOptions options;
    options.barrierLabel = kInviteTitle;
    ui::SheetRoute *route = ui::SheetRoute::show(context, new InviteFriendsSheet(std::move(roomId), false), options);
    QCoro::Task<QVariant> result = route->result();
    (void)co_await std::move(result);
}

InviteFriendsSheet::InviteFriendsSheet(QString roomId, bool desktop, QWidget *parent)
    : QWidget(parent), m_desktop(desktop), m_controller(new InviteFriendsController(std::move(roomId), this))
{
    setObjectName(QStringLiteral("InviteFriendsSheet"));
    // Created without a parent: the sheet form adopts it through the column below, the dialog form
    // leaves it free for the footer.
    m_send = new JoinPrimaryButton(kInviteGlyphInvite, QStringLiteral("Convidar"), sendLook(desktop));
    m_send->setLoadingLabel({});
    m_send->setAction([this] { fireAndForget(send(), "invite friends"); });
    auto *column = new QVBoxLayout(this);
    // A slot of its own for the body, so rebuildBody() can swap it without disturbing the title
    // above or the button below.
    m_bodyColumn = new QVBoxLayout;
    m_bodyColumn->setContentsMargins(0, 0, 0, 0);
    if (desktop) {
        auto *cancel = new CustomDialogButton(QStringLiteral("Cancelar"), 0, false, false);
        cancel->onPressed = [this] { closeSheet(); };
        // Set only in the dialog form; in the sheet form cancelButton() returns null.
        m_cancel = cancel;
        column->setContentsMargins(0, 0, 0, 0);
        column->addLayout(m_bodyColumn);
    } else {
        column->setContentsMargins(kInviteSheetMargin, kInviteSheetMargin, kInviteSheetMargin, kInviteSheetMargin);
        column->setSpacing(0);
        column->addWidget(configLabel(kInviteTitle, kInviteTitleText, ui::color::TextPrimary, ui::FontWeight::Bold));
        column->addSpacing(ui::space::GapTight);
        column->addWidget(configLabel(kInviteNote, kInviteNoteText, ui::color::TextMuted));
        column->addSpacing(ui::space::GapLarge);
        column->addLayout(m_bodyColumn);
        column->addSpacing(ui::space::Gap);
        column->addWidget(m_send);
    }
    connect(m_controller, &InviteFriendsController::changed, this, &InviteFriendsSheet::refresh);
    // refresh() rebuilds only when the loaded state flips, and nothing is loaded yet, so the first
    // body has to be built explicitly.
    rebuildBody();
    refresh();
    // Started last, once the signal is connected and the widgets exist, so that even a change
    // reported at once finds refresh() ready.
    fireAndForget(m_controller->load(), "invitable friends");
}

InviteFriendsSheet::~InviteFriendsSheet()
{
    // A button that no parent has adopted would leak, so it is deleted here. With a parent it is
    // the parent's to delete, and if that has already happened the QPointer is null.
    if (m_send && !m_send->parent())
        delete m_send;
    if (m_cancel && !m_cancel->parent())
        delete m_cancel;
}

// Replaces the body with one of four, tested in this order: the error text, the spinner while
// there is no list, the text for an empty list, the scrolling rows. An error therefore wins even
// if friends are present.
void InviteFriendsSheet::rebuildBody()
{
    if (m_body) {
        m_bodyColumn->removeWidget(m_body);
        // Deletion waits for the event loop, so a rebuild triggered from a widget inside the old
        // body does not destroy that widget in the middle of its own call.
        m_body->deleteLater();
        m_body = nullptr;
    }
    // These pointers refer to rows of the body just discarded; refresh() must not reach them.
    m_rows.clear();
    const auto &friends = m_controller->friends();
    const auto textBody = [](const QString &text) {
        QLabel *label = configLabel(text, kInviteBodyText, ui::color::TextBody);
        label->setWordWrap(true);
        label->setObjectName(QStringLiteral("InviteFriendsText"));
        return label;
    };
    if (const auto &error = m_controller->error()) {
        m_body = textBody(toSimulationErrorMessage(*error));
    } else if (!friends) {
        m_body = new QWidget;
        auto *box = new QVBoxLayout(m_body);
        box->setContentsMargins(0, ui::space::GapSection, 0, ui::space::GapSection);
        box->addWidget(new ConfigSpinner(kInviteSpinner, ui::color::Accent.color()), 0, Qt::AlignHCenter);
    } else if (friends->isEmpty()) {
        m_body = textBody(kInviteEmpty);
    } else {
        auto *list = new QWidget;
        auto *rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        for (const InvitableFriend &f : *friends) {
            auto *row = new InviteFriendRow(f);
            // The handler outlives the loop, so it captures a copy of the id rather than the
            // reference into the controller's list. A tap changes only the controller; the row
            // gets its tick in refresh().
            const QString id = f.userId;
            row->onTap = [this, id] { m_controller->toggle(id); };
            rows->addWidget(row);
            m_rows << row;
        }
        rows->addStretch(1);
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->viewport()->setAutoFillBackground(false);
        scroll->setWidget(list);
        // Has to follow setWidget(), which turns the background fill on. Without it the list would
        // cover the surface behind it.
        list->setAutoFillBackground(false);
        // With rows of 56, five friends give 280 and show in full; seven would need 392, so the
        // height stops at 380 and the list scrolls. The list is not empty in this branch, so
        // first() is valid.
        scroll->setFixedHeight(std::min<int>(kListMaxHeight, int(m_rows.size()) * m_rows.first()->sizeHint().height()));
        m_body = scroll;
    }
    // Remembers whether this body shows an outcome or the spinner; refresh() compares against it.
    m_bodyBuiltForFriends = friends.has_value() || m_controller->error().has_value();
    m_bodyColumn->addWidget(m_body);
    updateGeometry();
    // The dialog frame sizes itself when laid out; a body that grew asks it again.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<DesktopDialog *>(w)) {
            // Posted rather than sent, so the dialog lays out after the current change is
            // complete; the event queue owns the event. In the sheet form no ancestor matches and
            // nothing is posted.
            QCoreApplication::postEvent(w, new QEvent(QEvent::LayoutRequest));
            break;
        }
    }
}

void InviteFriendsSheet::refresh()
{
    const bool loaded = m_controller->friends().has_value() || m_controller->error().has_value();
    // Ticks and sending leave the loaded state as it is, so the rows and the scroll position
    // survive them.
    if (loaded != m_bodyBuiltForFriends)
        rebuildBody();
    for (InviteFriendRow *row : std::as_const(m_rows))
        row->setTicked(m_controller->ticked(row->invitable()));
    const qsizetype n = m_controller->selection().size();
    m_send->setLabel(n == 0 ? QStringLiteral("Convidar") : QStringLiteral("Convidar (%1)").arg(n));
    m_send->setLoading(m_controller->sending());
    // The button gets an empty action when there is nothing to send, but keeps its action while a
    // request runs.
    m_send->setAction(m_controller->canSend() || m_controller->sending()
                          ? std::function<void()>([this] { fireAndForget(send(), "invite friends"); })
                          : std::function<void()>());
    // Null until the sheet sits in a route, as during the constructor's own call.
    if (ui::ModalRoute *route = ui::ModalRoute::of(this))
        route->update();
}

QString InviteFriendsSheet::bodyText() const
{
    const auto *label = qobject_cast<const QLabel *>(m_body);
    return label ? label->text() : QString();
}

bool InviteFriendsSheet::showsProgress() const
{
    return m_body && m_body->findChild<ConfigSpinner *>() != nullptr;
}

QCoro::Task<> InviteFriendsSheet::send()
{
    // The sheet can be destroyed while the request runs, so both pointers are guarded before the
    // wait. The window is kept separately because the success toast appears after the sheet has
    // closed.
    QPointer<InviteFriendsSheet> self(this);
    QPointer<QWidget> window(this->window());
    const auto result = co_await m_controller->send();
    // self is checked first: after the wait no member may be touched if the sheet is gone. A reply
    // without a result ends quietly.
    if (!self || !result)
        co_return;
    if (result->isSuccess()) {
        const qint64 invited = result->data.value_or(0);
        closeSheet();
        if (window)
            AppMessage::success(window, inviteSentMessage(invited));
        co_return;
    }
    AppMessage::error(this, toSimulationErrorMessage(result->error.value_or(QString())));
}

void InviteFriendsSheet::closeSheet()
{
    if (ui::ModalRoute *route = ui::ModalRoute::of(this))
        route->close();
}

int InviteFriendsSheet::heightForWidth(int width) const
{
    return simSheetHeightForWidth(this, width);
}

void InviteFriendsSheet::paintEvent(QPaintEvent *)
{
    // The dialog draws its own frame, so only the sheet form paints a surface.
    if (m_desktop)
        return;
    paintSimSheetSurface(this);
}

} // namespace kelvra

#include "moc_invite_friends_sheet.cpp"
