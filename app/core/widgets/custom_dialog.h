#pragma once
// The app's modal confirmation and notice dialog: a centred dark card with a tinted
// icon disc, a title, a subtitle or custom content, and one or two DialogAction buttons.
// It fades and grows in, plays that backwards before closing from a button, and
// returns the pressed button's result (empty when dismissed or when the button has no
// callback). Barrier taps and Escape close it only when it is dismissible.

#include "core/widgets/dialog_action.h"

#include <QColor>
#include <QCoroTask>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <optional>

namespace kelvra {

class CustomDialogButton;
class CustomDialogCard;

struct CustomDialogOptions {
    QString subtitle{};
    QWidget *content = nullptr;          // replaces the subtitle; the dialog takes it
    std::optional<QColor> iconColor{};   // unset: gold
    std::optional<DialogAction> secondaryAction{};
    bool dismissible = true;
};

class CustomDialog : public QWidget {
    Q_OBJECT
public:
    CustomDialog(char32_t icon, DialogAction primaryAction, QString title, CustomDialogOptions options = {},
                 QWidget *parent = nullptr);
    ~CustomDialog() override;

    // Opens the dialog over the window of context and waits for its result.
    static QCoro::Task<QVariant> show(QWidget *context, char32_t icon, DialogAction primaryAction, QString title,
                                      CustomDialogOptions options = {});
    // The same with the result read as T; nullopt when empty or of another type.
    template <typename T>
    static QCoro::Task<std::optional<T>> show(QWidget *context, char32_t icon, DialogAction primaryAction,
                                              QString title, CustomDialogOptions options = {})
    {
        const QVariant value = co_await show(context, icon, std::move(primaryAction), std::move(title),
                                             std::move(options));
        if (!value.isValid() || !value.canConvert<T>())
            co_return std::nullopt;
        co_return value.value<T>();
    }

    // Whether the two buttons sit in one row (false: stacked, or a single button).
    [[nodiscard]] bool buttonsInRow() const;
    [[nodiscard]] CustomDialogButton *primaryButton() const;
    [[nodiscard]] CustomDialogButton *secondaryButton() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void press(const DialogAction &action);
    QCoro::Task<> doPress(DialogAction action);
    void closeWith(const QVariant &result);

    QPointer<CustomDialogCard> m_card;
    bool m_started = false;
    bool m_busy = false;    // an action's callback is running: further presses wait for it
    bool m_closing = false;
};

} // namespace kelvra
