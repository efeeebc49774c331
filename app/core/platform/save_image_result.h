#pragma once
// What saving an image came to: saved at a path, cancelled by the user, or failed.

#include <QString>
#include <optional>

namespace kelvra {

struct SaveImageResult {
    bool isSuccess = false;
    bool isCancelled = false;
    std::optional<QString> path{}; // only when saved

    [[nodiscard]] static SaveImageResult saved(QString at) { return {true, false, std::move(at)}; }
    [[nodiscard]] static SaveImageResult cancelled() { return {false, true, std::nullopt}; }
    [[nodiscard]] static SaveImageResult failed() { return {false, false, std::nullopt}; }
};

} // namespace kelvra
