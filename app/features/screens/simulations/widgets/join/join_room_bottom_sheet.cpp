/*
 * Asks for a room code and joins with it, as a bottom sheet or as the body of a desktop dialog.
 * show() picks the form, and m_desktop keeps that choice for layout and painting. Typing and the
 * controller's changed signal both lead to refresh(), which sets the submit button to match.
 * submit() awaits the controller, then either closes the surrounding route and hands the room id
 * to the callback from show(), or reports the error and leaves the sheet open.
 */
#include "features/screens/simulations/widgets/join/join_room_bottom_sheet.h"

#include "core/utils/responsive.h"
#include "core/widgets/app_bar_icon_button.h"
#include "core/widgets/app_message.h"
#include "core/widgets/custom_dialog_button.h"
#include "core/widgets/desktop_dialog.h"
#include "features/screens/simulations/controllers/room_join_controller.h"
#include "features/screens/simulations/models/simulation_error_message.h"
#include "features/screens/simulations/widgets/config/config_text.h"
#include "features/screens/simulations/widgets/join/join_code_input.h"
#include "features/screens/simulations/widgets/join/join_primary_button.h"
#include "features/screens/simulations/widgets/shared/sim_sheet_surface.h"
#include "platform/async/async.h"
#include "platform/router/router.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/sheet_route.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kJoinSheetGlyphHash = 0xE0EF;
constexpr char32_t kJoinSheetGlyphEnter = 0xE10D;
constexpr char32_t kJoinSheetGlyphKeyboard = 0xE284;
constexpr char32_t kJoinSheetGlyphClose = 0xE1B2;
constexpr int kJoinSheetSheetButton = 52;
constexpr int kJoinSheetDialogButton = 46;
constexpr int kJoinSheetBadge = 64;
constexpr qreal kJoinSheetBadgeGlyph = 28;
constexpr int kJoinSheetHandleWidth = 40;
constexpr int kJoinSheetHandleHeight = 4;
constexpr qreal kJoinSheetTitleText = 22;
constexpr qreal kJoinSheetLineText = 14;
constexpr qreal kJoinSheetHintText = 12.5;
constexpr qreal kJoinSheetHintGlyph = 16;
const QString kJoinSheetTitle = QStringLiteral("Entrar em Sala");
const QString kJoinSheetSheetLine = QStringLiteral("Digite o código de 6 letras ou números da sala");
const QString kJoinSheetDialogSubtitle = QStringLiteral("Digite ou cole o código de 6 letras ou números que o anfitrião passou.");
const QString kJoinSheetDialogHint = QStringLiteral("Ctrl+V cola o código inteiro. Entra sozinho no sexto dígito.");
const QString kJoinSheetSubmitLabel = QStringLiteral("Entrar na Sala");

// The glow without hover marks a button that is ready to press. The designated initializers have
// to stay in the order in which JoinButtonLook declares its fields.
JoinButtonLook submitLook(bool desktop, bool complete)
{
    return {.fill = ui::color::Accent,
            .ink = ui::color::TextPrimary,
            .height = desktop ? kJoinSheetDialogButton : kJoinSheetSheetButton,
            .radius = ui::radius::Card,
            .glowAlways = complete};
}

// The round gold badge of the sheet with its hash glyph.
class JoinSheetBadge : public QWidget {
public:
    // The widget is Px12 larger than the disc on each side, to leave room for the shadow.
    JoinSheetBadge() { setFixedSize(kJoinSheetBadge + 2 * ui::space::Px12, kJoinSheetBadge + 2 * ui::space::Px12); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF disc(ui::space::Px12, ui::space::Px12, kJoinSheetBadge, kJoinSheetBadge);
        ui::paintShadow(p, disc, kJoinSheetBadge / 2.0, {ui::color::Gold.withAlpha(0.35), 0, 4, 16});
        QLinearGradient gold(disc.topLeft(), disc.bottomRight());
        gold.setColorAt(0, ui::color::Gold.color());
        gold.setColorAt(1, ui::blend(ui::color::Gold.color(), ui::color::Warning.color(), 0.45));
        p.setPen(Qt::NoPen);
        p.setBrush(gold);
        p.drawEllipse(disc);
        ui::IconGlyph{kJoinSheetGlyphHash, kJoinSheetBadgeGlyph, ui::color::PageBackground}.paint(p, disc);
    }
};

// The drag handle: a short rounded bar.
class JoinSheetHandle : public QWidget {
public:
    JoinSheetHandle() { setFixedSize(kJoinSheetHandleWidth, kJoinSheetHandleHeight); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color::Outline.color());
        p.drawRoundedRect(QRectF(rect()), ui::radius::Handle, ui::radius::Handle);
    }
};
} // namespace

// Finishes when the dialog or sheet has closed, whether or not a room was joined; without a
// context it finishes at once and shows nothing.
QCoro::Task<> JoinRoomBottomSheet::show(QWidget *context)
{
    if (!context)
        co_return;
    // The callback runs after a network answer, perhaps long after this point, so it holds a
    // QPointer and skips the navigation if the router is gone by then.
    QPointer<Router> router(Router::of(context));
    auto onJoined = [router](const QString &roomId) {
        if (router)
            router->go(QStringLiteral("/simulations/room/") + roomId);
    };
    if (DesktopDialog::applies(context)) {
        // Sheet and dialog are created together inside the builder, so the footer buttons pass to
        // the dialog as soon as the sheet has made them.
        std::function<QWidget *()> builder = [onJoined]() -> QWidget * {
            auto *sheet = new JoinRoomBottomSheet(true, onJoined);
            DesktopDialogOptions options;
            options.icon = kJoinSheetGlyphHash;
            options.accent = ui::color::Gold.color();
            options.title = kJoinSheetTitle;
            options.subtitle = kJoinSheetDialogSubtitle;
            options.body = sheet;
            // These buttons sit in the dialog's footer, outside the sheet, yet the sheet still
            // drives them through its own pointers.
            options.actions = {sheet->cancelButton(), sheet->submitButton()};
            options.maxWidth = kDialogMaxWidth;
            options.bodyPadding = QMargins(ui::space::Px32, ui::space::Px28, ui::space::Px32, ui::space::Px24);
            return new DesktopDialog(options);
        };
        (void)co_await DesktopDialog::show(context, std::move(builder), true);
        co_return;
    }
    ui::SheetOptions options;
    options.maxWidth = kSheetMaxWidth;
    options.barrierLabel = kJoinSheetTitle;
    ui::SheetRoute *route = ui::SheetRoute::show(context, new JoinRoomBottomSheet(false, onJoined), options);
    // Taken before the first suspension: the route deletes itself once it has closed.
    QCoro::Task<QVariant> result = route->result();
    (void)co_await std::move(result);
}

// The input and the submit button have to exist before the layout is built and before the first
// refresh(), as both use them. The submit button starts without a parent: buildSheet() puts it in
// its column, while in the dialog form show() hands it to the footer.
JoinRoomBottomSheet::JoinRoomBottomSheet(bool desktop, std::function<void(const QString &)> onJoined, QWidget *parent)
    : QWidget(parent), m_desktop(desktop), m_onJoined(std::move(onJoined)), m_controller(new RoomJoinController(this))
{
    setObjectName(QStringLiteral("JoinRoomBottomSheet"));
    m_input = new JoinCodeInput;
    // refresh() runs first so that the button already matches the new code; a complete code then
    // submits itself without a press.
    m_input->onChanged = [this](const QString &) {
        refresh();
        if (m_input->isComplete())
            fireAndForget(submit(), "join by code");
    };
    m_input->onSubmit = [this] { fireAndForget(submit(), "join by code"); };
    m_submit = new JoinPrimaryButton(kJoinSheetGlyphEnter, kJoinSheetSubmitLabel, submitLook(desktop, false));
    m_submit->setAction([this] { fireAndForget(submit(), "join by code"); });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (desktop) {
        auto *cancel = new CustomDialogButton(QStringLiteral("Cancelar"), 0, false, false);
        cancel->onPressed = [this] { closeSheet(); };
        m_cancel = cancel;
        column->addWidget(buildDialogBody());
    } else {
        column->addWidget(buildSheet());
    }
    // This is how the button learns that a join has started or ended: refresh() reads the state
    // back from the controller.
    connect(m_controller, &RoomJoinController::changed, this, &JoinRoomBottomSheet::refresh);
    // Replaces the action set above by one that depends on the code, so the button starts disabled
    // while the code is incomplete.
    refresh();
}

// Qt deletes a widget together with its parent, so just a button that still has no parent needs
// deleting here.
JoinRoomBottomSheet::~JoinRoomBottomSheet()
{
    // A dialog-form sheet that never reached its dialog still owns its footer buttons.
    if (m_submit && !m_submit->parent())
        delete m_submit;
    if (m_cancel && !m_cancel->parent())
        delete m_cancel;
}

// The side and bottom padding scale with the screen through Responsive, while the top margin is
// fixed.
QWidget *JoinRoomBottomSheet::buildSheet()
{
    const Responsive r(this);
    auto *host = new QWidget;
    auto *column = new QVBoxLayout(host);
    const int pad = int(r.space(ui::space::PaddingPanel));
    column->setContentsMargins(pad, ui::space::Px12, pad, pad);
    column->setSpacing(0);
    auto *top = new QHBoxLayout;
    auto *close = new AppBarIconButton(kJoinSheetGlyphClose, QStringLiteral("Fechar"));
    close->onPressed = [this] { closeSheet(); };
    m_close = close;
    // An empty space as wide as the close button balances it on the other side, which keeps the
    // handle in the middle of the sheet. A button that asks for 48 px leaves 48 px free on the
    // left.
    top->addSpacing(close->sizeHint().width());
    top->addStretch(1);
    top->addWidget(new JoinSheetHandle, 0, Qt::AlignVCenter);
    top->addStretch(1);
    top->addWidget(close);
    column->addLayout(top);
    column->addWidget(new JoinSheetBadge, 0, Qt::AlignHCenter);
    QLabel *title = configLabel(kJoinSheetTitle, kJoinSheetTitleText, ui::color::TextPrimary, ui::FontWeight::ExtraBold);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    column->addSpacing(ui::space::GapTight);
    QLabel *line = configLabel(kJoinSheetSheetLine, kJoinSheetLineText, ui::color::TextBody);
    line->setAlignment(Qt::AlignHCenter);
    line->setWordWrap(true);
    column->addWidget(line);
    column->addSpacing(ui::space::GapLarge);
    column->addWidget(m_input);
    column->addSpacing(ui::space::GapLarge);
    column->addWidget(m_submit);
    return host;
}

// Holds just the input and the hint, because title, subtitle and buttons are given to the dialog
// through its options in show().
QWidget *JoinRoomBottomSheet::buildDialogBody()
{
    auto *host = new QWidget;
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapLarge);
    column->addWidget(m_input);
    auto *hint = new QWidget;
    auto *row = new QHBoxLayout(hint);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::GapSmall);
    row->addWidget(new ui::IconGlyphView(ui::IconGlyph{kJoinSheetGlyphKeyboard, kJoinSheetHintGlyph, ui::color::TextMuted}));
    QLabel *text = configLabel(kJoinSheetDialogHint, kJoinSheetHintText, ui::color::TextMuted);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    m_hint = text;
    column->addWidget(hint);
    return host;
}

// Asks the controller instead of keeping a flag here, so there is no second copy that could get
// out of step.
bool JoinRoomBottomSheet::busy() const
{
    return m_controller->joining();
}

// m_hint is set in the dialog form alone. In the sheet form the cast of a null pointer gives null,
// and the result is an empty string.
QString JoinRoomBottomSheet::hint() const
{
    const auto *label = qobject_cast<const QLabel *>(m_hint);
    return label ? label->text() : QString();
}

void JoinRoomBottomSheet::refresh()
{
    const bool complete = m_input->isComplete();
    // The permanent glow goes off during a join even though the code is still complete.
    m_submit->setLook(submitLook(m_desktop, complete && !busy()));
    m_submit->setLoading(busy());
    // The action depends on the code and deliberately not on busy(). JoinPrimaryButton already
    // refuses taps while loading, but it keeps its colours during that time just if it still has
    // an action; clearing it here would turn the loading button grey.
    m_submit->setAction(complete ? std::function<void()>([this] { fireAndForget(submit(), "join by code"); })
                                 : std::function<void()>());
}

QCoro::Task<> JoinRoomBottomSheet::submit()
{
    // Typing the last character, the input's own submit and the button all end up here, so a call
    // during a running join has to return without starting another.
    if (!m_input->isComplete() || busy())
        co_return;
    // The sheet can be closed and destroyed while the join is awaited. After the co_await no
    // member may be touched until this pointer has been checked.
    QPointer<JoinRoomBottomSheet> self(this);
    // A local copy lives in the coroutine's frame, so it stays valid and unchanged through the
    // wait whatever happens to the input.
    const QString code = m_input->code();
    const auto result = co_await m_controller->join(code);
    // An empty result ends the attempt without a message; the sheet is checked first because the
    // rest needs it.
    if (!self || !result)
        co_return;
    // Success without data does not count as joined: it falls through to the error message, with
    // an empty string if no error text came along.
    if (result->isSuccess() && result->data) {
        // Room id and callback are copied before closeSheet(), since the sheet may go away with
        // its route. Nothing after that call reads a member, and the navigation starts once the
        // closing has been requested.
        const QString roomId = result->data->roomId;
        const auto onJoined = m_onJoined;
        closeSheet();
        if (onJoined)
            onJoined(roomId);
        co_return;
    }
    // The sheet stays open here, so the user can correct the code and try again.
    AppMessage::error(this, toSimulationErrorMessage(result->error.value_or(QString())),
                      {.title = QString::fromUtf8(kFailureTitle)});
}

// Finds the route this widget is shown in, which serves both forms; outside a route it does
// nothing.
void JoinRoomBottomSheet::closeSheet()
{
    if (ui::ModalRoute *route = ui::ModalRoute::of(this))
        route->close();
}

void JoinRoomBottomSheet::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    // In the sheet a tap anywhere hands the focus back to the code.
    if (!m_desktop)
        m_input->focusField();
}

// The line under the title wraps, so the height of the sheet depends on the width it is given.
int JoinRoomBottomSheet::heightForWidth(int width) const
{
    return simSheetHeightForWidth(this, width);
}

// In the dialog form nothing is painted, and the dialog's own surface shows through.
void JoinRoomBottomSheet::paintEvent(QPaintEvent *)
{
    if (m_desktop)
        return;
    paintSimSheetSurface(this);
}

} // namespace kelvra

#include "moc_join_room_bottom_sheet.cpp"
