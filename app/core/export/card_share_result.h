#pragma once
// What a card action reports back: a success (with an optional toast text and toast
// action), a cancellation that shows nothing, or a failure with its text.

#include "core/widgets/app_message.h"

#include <QString>
#include <optional>

namespace kelvra {

struct CardShareResult {
    bool success = false;
    bool cancelled = false;
    std::optional<QString> message{};
    std::optional<AppMessageAction> action{};
    std::optional<QString> error{};

    [[nodiscard]] static CardShareResult ok(std::optional<QString> message = std::nullopt,
                                            std::optional<AppMessageAction> action = std::nullopt)
    {
        return {true, false, std::move(message), std::move(action), std::nullopt};
    }
    [[nodiscard]] static CardShareResult cancel() { return {false, true, std::nullopt, std::nullopt, std::nullopt}; }
    [[nodiscard]] static CardShareResult failure(QString error)
    {
        return {false, false, std::nullopt, std::nullopt, std::move(error)};
    }
};

} // namespace kelvra
