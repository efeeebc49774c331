#pragma once
// The one shell of the olympic showcase editors and the featured-olympiads picker: a
// desktop dialog from 700 px of window width (gold accent, at most 560 wide, the body
// scrolling, the leading view at the left of the footer and the actions at its right),
// else a bottom sheet (drag handle, top corners of 24, at most 88 % of the window high,
// padded at the bottom by the keyboard) with the title, the scrolling body and the same
// footer row. An editor closes its route with a result; a dismissal gives nothing.

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace kelvra {

class BoardLinkButton;
class FilledActionButton;

struct EditorShellSpec {
    QString title;
    char32_t icon = 0;
    QWidget *body = nullptr;          // the shell takes it
    QList<QWidget *> actions{};       // footer, right; the shell takes them
    QWidget *leading = nullptr;       // footer, left; may be null
};

class EditorShell {
public:
    static constexpr int kDialogMaxWidth = 560;
    static constexpr double kSheetMaxHeight = 0.88;

    // The dialog (desktop) or the sheet content around the spec.
    [[nodiscard]] static QWidget *build(bool desktop, EditorShellSpec spec);
    // Shows what builder makes for the window of context and waits for its result.
    static QCoro::Task<QVariant> open(QWidget *context, std::function<QWidget *(bool desktop)> builder);
    // The leading view held at the left of a dialog footer's free space (null stays null).
    [[nodiscard]] static QWidget *footerLeading(QWidget *leading);
    // Closes the route that holds widget with result.
    static void close(QWidget *widget, const QVariant &result = {});
    // An editor that closes with true once it saved or deleted: that, or nothing when dismissed.
    static QCoro::Task<std::optional<bool>> openEditor(QWidget *context, std::function<QWidget *(bool desktop)> builder);
    // The end of an editor's write: without an error it closes with true, else the refusal's
    // error toast shows and the editor stays with its choices.
    static void settle(QWidget *editor, const std::optional<QString> &error);
};

// What the goal and the medal editors share: the busy flag while a write runs, the end of
// a write (closed with true, or the refusal toasted and the choices kept) and the delete
// of the entry being edited.
class ShowcaseEditor : public QWidget {
    Q_OBJECT
public:
    ~ShowcaseEditor() override;

    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] FilledActionButton *saveButton() const { return m_save; }
    [[nodiscard]] BoardLinkButton *deleteButton() const { return m_delete; }
    // The shell around editor: its title and glyph, "Salvar" at the right of the footer and
    // the delete link at its left.
    [[nodiscard]] static QWidget *inShell(bool desktop, ShowcaseEditor *editor, QString title, char32_t icon);

protected:
    // The delete call of the editor's kind of entry, by id.
    using Delete = QCoro::Task<std::optional<QString>> (*)(QString id);

    ShowcaseEditor(Delete remove, QWidget *parent) : QWidget(parent), m_remove(remove) {}
    // Shows the choices and the busy state.
    virtual void refresh() = 0;
    // The id of the entry being edited; none for a new one.
    [[nodiscard]] virtual std::optional<QString> existingId() const = 0;
    // Busy, and shown so, before a write starts.
    void beginWrite();
    // The write's end: no longer busy, then closed or its refusal toasted.
    void finish(const std::optional<QString> &error);
    // Deletes the entry being edited as the editor's write; nothing while one runs.
    QCoro::Task<> remove();
    [[nodiscard]] virtual QCoro::Task<> save() = 0;
    // The footer's "Salvar" and, for an existing entry, the delete link, for the shell to
    // take; saveName and deleteName name their writes in the log.
    void makeFooter(const char *saveName, const char *deleteName);

    bool m_busy = false;
    QPointer<FilledActionButton> m_save;
    QPointer<BoardLinkButton> m_delete;

private:
    Delete m_remove;
};

// The id of the entry an editor works on; none for a new one.
template<typename Entry>
[[nodiscard]] std::optional<QString> editorEntryId(const std::optional<Entry> &existing)
{
    return existing ? std::optional<QString>(existing->id) : std::nullopt;
}

// Opens Editor (Editor::build(desktop, existing)) on existing: true after a save or a
// delete, nothing when dismissed.
template<typename Editor, typename Entry>
QCoro::Task<std::optional<bool>> openShowcaseEditor(QWidget *context, std::optional<Entry> existing)
{
    std::function<QWidget *(bool)> builder = [existing](bool desktop) { return Editor::build(desktop, existing); };
    QCoro::Task<std::optional<bool>> opened = EditorShell::openEditor(context, std::move(builder));
    co_return co_await std::move(opened);
}

// The sheet form: handle, title (19 px), the body scrolling in what height is left, the
// footer row; the keyboard's height below.
class EditorSheet : public QWidget {
    Q_OBJECT
public:
    explicit EditorSheet(EditorShellSpec spec, QWidget *parent = nullptr);

    [[nodiscard]] int keyboardInset() const { return m_keyboard; }
    void setKeyboardInset(int inset);
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_column = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_head = nullptr;
    QWidget *m_footer = nullptr;
    int m_keyboard = 0;
};

} // namespace kelvra
