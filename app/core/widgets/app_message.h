#pragma once
// The one channel for telling the user about a success, an error, a warning or a piece
// of information: a card sliding in at the top of the caller's window. Toasts are
// serialised: one on screen, at most three waiting (the oldest waiting one is dropped
// first), a message never interrupts the one shown and equal messages never merge.
// A message whose caller is gone by the time its turn comes is dropped.

#include <QString>
#include <chrono>
#include <functional>
#include <optional>

class QWidget;

namespace kelvra {

// A button at the toast's right end. Pressing it dismisses the toast, then runs it.
class AppMessageAction {
public:
    [[nodiscard]] static AppMessageAction callback(QString label, std::function<void()> onPressed, char32_t icon = 0);

    [[nodiscard]] const QString &label() const { return m_label; }
    [[nodiscard]] char32_t icon() const { return m_icon; }
    void execute() const;

private:
    AppMessageAction() = default;

    QString m_label;
    char32_t m_icon = 0;
    std::function<void()> m_onPressed;
};

struct AppMessageOptions {
    QString title{};                                  // empty: no title, the text shows in white
    std::optional<std::chrono::milliseconds> duration{}; // unset: 6 s for errors, 4 s otherwise
};

class AppMessage {
public:
    // All return at once; the toast shows when its turn comes.
    static void success(QWidget *context, const QString &message, const AppMessageOptions &options = {},
                        std::optional<AppMessageAction> action = std::nullopt);
    static void error(QWidget *context, const QString &message, const AppMessageOptions &options = {},
                      std::optional<AppMessageAction> action = std::nullopt);
    static void warning(QWidget *context, const QString &message, const AppMessageOptions &options = {});
    static void info(QWidget *context, const QString &message, const AppMessageOptions &options = {},
                     std::optional<AppMessageAction> action = std::nullopt);

    // Empties the queue and dismisses the toast on screen; nothing follows it.
    static void dismissAll();
};

} // namespace kelvra
