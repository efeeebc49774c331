/*
 * Shows an editor in a desktop dialog or a bottom sheet and carries its outcome back to whoever
 * opened it. openEditor awaits open, which picks the form and passes it to the builder; the
 * builder can use inShell to wrap the editor with its footer buttons. A write runs between
 * beginWrite and finish, which hold the busy state, and finish hands the error to settle. Success
 * closes the route with true, and that value resumes openEditor; a failure shows a message and
 * leaves the editor open.
 */
#include "features/user/profile/widgets/editors/showcase_editor_shell.h"

#include "core/widgets/app_message.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/profile_type.h"
#include "features/user/profile/widgets/boards/board_text.h"
#include "features/user/profile/widgets/editors/showcase_editor_kit.h"
#include "platform/async/async.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/tokens.h"

#include <QGuiApplication>
#include <QPointer>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kShellTitle = 19;
constexpr int kShellPad = ui::space::Px20;
constexpr int kShellHandleTop = ui::space::Px12;
constexpr int kShellHandleWidth = 36;
constexpr int kShellHandleHeight = 4;
constexpr int kShellTitleGap = ui::space::GapLarge;
constexpr int kShellFooterGap = ui::space::GapLarge;
constexpr int kShellActionGap = ui::space::Px10;

// The stretch sits between the two groups, so the actions stay at the right edge even when there
// is no leading widget.
QWidget *shellFooter(const QList<QWidget *> &actions, QWidget *leading)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("EditorFooter"));
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(kShellActionGap);
    if (leading)
        h->addWidget(leading, 0, Qt::AlignVCenter);
    h->addStretch(1);
    for (QWidget *a : actions)
        h->addWidget(a, 0, Qt::AlignVCenter);
    return row;
}
} // namespace

QWidget *EditorShell::build(bool desktop, EditorShellSpec spec)
{
    // The sheet takes title, body, actions and leading from the spec; the icon is used by the
    // dialog alone.
    if (!desktop)
        return new EditorSheet(std::move(spec));
    DesktopDialogOptions options;
    options.icon = spec.icon;
    options.accent = ui::color::Gold;
    options.title = spec.title;
    options.body = spec.body;
    options.actions = spec.actions;
    options.footerLeading = footerLeading(spec.leading);
    options.maxWidth = kDialogMaxWidth;
    options.scrollable = true;
    auto *dialog = new DesktopDialog(options);
    dialog->setObjectName(QStringLiteral("EditorDialog"));
    return dialog;
}

QWidget *EditorShell::footerLeading(QWidget *leading)
{
    // Null is passed on as null, so the dialog gets no empty holder when there is nothing to
    // delete.
    if (!leading)
        return nullptr;
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(leading, 0, Qt::AlignVCenter);
    // The stretch takes the spare width, which keeps the button at its own size on the left if the
    // dialog widens the holder.
    row->addStretch(1);
    return holder;
}

ShowcaseEditor::~ShowcaseEditor()
{
    // Footer views that never reached a shell belong to the editor.
    if (m_save && !m_save->parent())
        delete m_save;
    if (m_delete && !m_delete->parent())
        delete m_delete;
}

QWidget *ShowcaseEditor::inShell(bool desktop, ShowcaseEditor *editor, QString title, char32_t icon)
{
    // The footer buttons are read once here, so makeFooter must have run before this; a button
    // made later would not reach the shell.
    EditorShellSpec spec;
    spec.title = std::move(title);
    spec.icon = icon;
    spec.body = editor;
    spec.actions = {editor->saveButton()};
    spec.leading = editor->deleteButton();
    return EditorShell::build(desktop, std::move(spec));
}

void ShowcaseEditor::makeFooter(const char *saveName, const char *deleteName)
{
    m_save = editorPrimary(QStringLiteral("Salvar"));
    // The handler keeps only the name's pointer, not a copy of its text, so the caller must pass a
    // string that outlives the button, such as a literal.
    m_save->onPressedAction = [this, saveName] { fireAndForget(save(), saveName); };
    // Whether there is something to delete is decided once, when the footer is made: a new record
    // gets no delete button.
    if (existingId())
        m_delete = editorDanger([this, deleteName] { fireAndForget(remove(), deleteName); });
}

void ShowcaseEditor::beginWrite()
{
    // The flag is set before refresh so that the views are updated from the new state; finish
    // follows the same order.
    m_busy = true;
    refresh();
}

void ShowcaseEditor::finish(const std::optional<QString> &error)
{
    m_busy = false;
    refresh();
    // Settling comes last because on success it closes the route holding this editor; no member
    // should be touched after it.
    EditorShell::settle(this, error);
}

QCoro::Task<> ShowcaseEditor::remove()
{
    const std::optional<QString> id = existingId();
    // Does nothing for an unsaved record or while a write is running, so a second press cannot
    // start a second delete.
    if (!id || m_busy)
        co_return;
    // The user can dismiss the shell while the delete is pending, which may destroy the editor.
    // The guarded pointer turns null then, and the coroutine ends without touching members; the
    // delete itself is not cancelled by this.
    QPointer<ShowcaseEditor> self(this);
    beginWrite();
    QCoro::Task<std::optional<QString>> removing = m_remove(*id);
    const std::optional<QString> error = co_await std::move(removing);
    if (!self)
        co_return;
    finish(error);
}

QCoro::Task<std::optional<bool>> EditorShell::openEditor(QWidget *context, std::function<QWidget *(bool desktop)> builder)
{
    QCoro::Task<QVariant> opened = open(context, std::move(builder));
    const QVariant result = co_await std::move(opened);
    // An invalid value means the editor closed without a result, or there was no context to open
    // it on. Callers thus get three answers: none, true as sent by settle, or false if a route was
    // closed with that.
    if (!result.isValid())
        co_return std::nullopt;
    co_return result.toBool();
}

void EditorShell::settle(QWidget *editor, const std::optional<QString> &error)
{
    if (!error) {
        close(editor, true);
        return;
    }
    // The route stays open, so what was typed is kept and the user can try again.
    AppMessage::error(editor, showcaseEditorErrorText(*error));
}

QCoro::Task<QVariant> EditorShell::open(QWidget *context, std::function<QWidget *(bool desktop)> builder)
{
    if (!context)
        co_return QVariant();
    if (DesktopDialog::applies(context)) {
        // The dialog gets a maker to call, holding its own copy of the builder, whereas the sheet
        // below is given a widget that is already built.
        std::function<QWidget *()> make = [builder] { return builder(true); };
        QCoro::Task<QVariant> shown = DesktopDialog::show(context, std::move(make), true);
        const QVariant result = co_await std::move(shown);
        co_return result;
    }
    ui::SheetOptions options;
    options.maxHeightFraction = kSheetMaxHeight;
    options.dismissible = true;
    options.draggable = true;
    ui::SheetRoute *route = ui::SheetRoute::show(context, builder(false), options);
    // Taken before the first suspension: the route deletes itself once it has closed.
    QCoro::Task<QVariant> result = route->result();
    const QVariant value = co_await std::move(result);
    co_return value;
}

void EditorShell::close(QWidget *widget, const QVariant &result)
{
    // A widget that is not inside a modal route is left alone, so closing is then a no-op.
    if (ui::ModalRoute *route = ui::ModalRoute::of(widget))
        route->close(result);
}

EditorSheet::EditorSheet(EditorShellSpec spec, QWidget *parent) : QWidget(parent), m_body(spec.body)
{
    setObjectName(QStringLiteral("EditorSheet"));
    m_column = new QVBoxLayout(this);
    // The top margin leaves room for the drag handle, which paintEvent draws directly and which is
    // no widget of the layout.
    m_column->setContentsMargins(kShellPad, kShellHandleTop + kShellHandleHeight + ui::space::Px16, kShellPad, kShellPad);
    m_column->setSpacing(0);
    m_head = new BoardText(spec.title, ProfileType::title(kShellTitle), 2);
    m_column->addWidget(m_head);
    m_column->addSpacing(kShellTitleGap);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical{background:transparent;width:6px;margin:2px;}"
                       "QScrollBar::handle:vertical{background:%1;border-radius:2px;min-height:24px;}"
                       "QScrollBar::add-line,QScrollBar::sub-line{height:0;}"
                       "QScrollBar::add-page,QScrollBar::sub-page{background:transparent;}")
            .arg(ui::color::Outline.color().name()));
    // The scroll area takes ownership of the body here. m_body remains as a plain pointer for
    // measuring the natural height in heightForWidth.
    m_scroll->setWidget(m_body);
    // setWidget turns the body's background fill on; the sheet paints the surface itself.
    m_body->setAutoFillBackground(false);
    // The scroll area is the one stretching item, so when the sheet is capped in height the body
    // scrolls while title and footer stay in view.
    m_column->addWidget(m_scroll, 1);
    m_column->addSpacing(kShellFooterGap);
    m_footer = shellFooter(spec.actions, spec.leading);
    m_column->addWidget(m_footer);
    QInputMethod *input = QGuiApplication::inputMethod();
    connect(input, &QInputMethod::keyboardRectangleChanged, this,
            [this, input] { setKeyboardInset(int(std::ceil(input->keyboardRectangle().height()))); });
    // The signal reports changes only, so a keyboard that is already open when the sheet is made
    // has to be read once here.
    setKeyboardInset(int(std::ceil(input->keyboardRectangle().height())));
}

void EditorSheet::setKeyboardInset(int inset)
{
    // Negative insets count as zero. The inset is added to the bottom margin, so 300 lifts the
    // footer by 300 above its usual padding, and going back to 0 restores it.
    m_keyboard = std::max(0, inset);
    m_column->setContentsMargins(kShellPad, kShellHandleTop + kShellHandleHeight + ui::space::Px16, kShellPad, kShellPad + m_keyboard);
    updateGeometry();
}

int EditorSheet::heightForWidth(int width) const
{
    // Reading the live margins includes the keyboard inset in the height. The sum must mirror the
    // column built in the constructor: a new row or gap there has to be added here too.
    const QMargins m = m_column->contentsMargins();
    const int inner = width - m.left() - m.right();
    // The body is measured directly rather than through the scroll area, whose own hint does not
    // follow the full wrapped height of its content.
    const int body = m_body->hasHeightForWidth() ? m_body->heightForWidth(inner) : m_body->sizeHint().height();
    return m.top() + m_head->heightForWidth(inner) + kShellTitleGap + body + kShellFooterGap + m_footer->sizeHint().height() + m.bottom();
}

QSize EditorSheet::sizeHint() const
{
    // The floor keeps a sheet that has not been laid out yet from being measured too narrow, which
    // would wrap the text and overstate the height: a width of 100 is measured as 390, one of 600
    // stays 600.
    const int w = std::max(width(), 390);
    return {w, heightForWidth(w)};
}

void EditorSheet::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The rounded shape runs one radius past the bottom edge and the clip cuts that part off, so
    // only the top corners look round and the sheet meets the bottom edge squarely.
    shape.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, ui::radius::Sheet), ui::radius::Sheet, ui::radius::Sheet);
    p.setClipRect(rect());
    p.fillPath(shape, ui::color::Surface.color());
    p.setPen(Qt::NoPen);
    p.setBrush(ui::color::Outline.color());
    // Dividing by 2.0 keeps the handle centred at odd widths: 391 gives a left edge of 177.5,
    // where integer division would give 177.
    p.drawRoundedRect(QRectF((width() - kShellHandleWidth) / 2.0, kShellHandleTop, kShellHandleWidth, kShellHandleHeight), ui::radius::Handle,
                      ui::radius::Handle);
}

} // namespace kelvra

#include "moc_showcase_editor_shell.cpp"
