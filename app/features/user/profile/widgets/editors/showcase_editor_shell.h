#pragma once
// The one shell of the olympic showcase editors and the featured-olympiads picker: a
// desktop dialog from 700 px of window width (gold accent, at most 560 wide, the body
// scrolling, the leading view at the left of the footer and the actions at its right),
// else a bottom sheet (drag handle, top corners of 24, at most 88 % of the window high,
// padded at the bottom by the keyboard) with the title, the scrolling body and the same
// footer row. An editor closes its route with a result; a dismissal gives nothing.

#include <QCoroTask>
#include <QList>
#include <QVariant>
#include <QWidget>
#include <functional>

class QScrollArea;
class QVBoxLayout;

namespace kelvra {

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
};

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
