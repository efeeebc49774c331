#pragma once
// The frame that wide windows show instead of bottom sheets: a header (tinted icon,
// title, subtitle, close button), a divider, the body (scrolling when asked) and an
// optional footer with actions. Callers ask applies() first and fall back to their
// phone-width sheet when the window is narrower than the desktop layout.

#include "core/widgets/desktop_dialog_palette.h"

#include <QCoroTask>
#include <QMargins>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

class QScrollArea;

namespace kelvra {

class DesktopDialogHeader;

struct DesktopDialogOptions {
    char32_t icon = 0;                    // code point in the icon font; 0 = no icon box
    QColor accent{0xFFECC855};
    QString title{};
    QString subtitle{};                   // empty: no subtitle
    QWidget *headerTrailing = nullptr;    // the dialog takes every view it is given
    QWidget *body = nullptr;
    QList<QWidget *> actions{};           // footer actions, left to right
    QWidget *footerLeading = nullptr;     // fills the footer's free space
    int maxWidth = 520;
    std::optional<int> maxHeight{};       // never above 88 % of the window's height
    bool scrollable = true;
    QMargins bodyPadding{24, 20, 24, 24};
    std::optional<QColor> background{};   // unset: the palette's surface
    DesktopDialogPalette palette{};
};

class DesktopDialog : public QWidget {
    Q_OBJECT
public:
    explicit DesktopDialog(DesktopDialogOptions options, QWidget *parent = nullptr);
    ~DesktopDialog() override;

    // Whether the window of context is wide enough for a desktop dialog (700 px).
    [[nodiscard]] static bool applies(const QWidget *context);
    // Opens the view that builder makes (usually a DesktopDialog) over the window of
    // context, on a 70 % black barrier, and waits for the result it closes with.
    static QCoro::Task<QVariant> show(QWidget *context, std::function<QWidget *()> builder,
                                      bool barrierDismissible = true);
    // Closes the dialog that holds widget with result (from a body or footer button).
    static void close(QWidget *widget, const QVariant &result = {});

    [[nodiscard]] const DesktopDialogPalette &dialogPalette() const { return m_options.palette; }
    [[nodiscard]] const DesktopDialogOptions &options() const { return m_options; }
    [[nodiscard]] bool hasFooter() const { return m_footer != nullptr; }
    [[nodiscard]] DesktopDialogHeader *header() const;
    // The height cap for the current window: min(maxHeight, 0.88 × window height).
    [[nodiscard]] int heightCap() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutParts();
    [[nodiscard]] int bodyHeightFor(int width) const;

    DesktopDialogOptions m_options;
    QPointer<DesktopDialogHeader> m_header;
    QPointer<QWidget> m_bodyHolder;   // the body with its padding
    QPointer<QScrollArea> m_scroll;   // around the holder when scrollable
    QPointer<QWidget> m_footer;
};

} // namespace kelvra
