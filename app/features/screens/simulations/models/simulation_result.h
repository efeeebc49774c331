#pragma once
// The outcome of a simulation operation: a payload or an error code. Success means the
// code is absent, with or without a payload; operations without one report success
// with both absent. Failures carry the codes the error messages know.

#include <QString>
#include <optional>
#include <utility>

namespace kelvra {

template<typename T>
struct SimulationResult {
    std::optional<T> data;
    std::optional<QString> error;

    [[nodiscard]] static SimulationResult success(T payload) { return {std::move(payload), std::nullopt}; }
    [[nodiscard]] static SimulationResult failure(const QString &code) { return {std::nullopt, code}; }
    [[nodiscard]] bool isSuccess() const { return !error.has_value(); }
};

template<>
struct SimulationResult<void> {
    std::optional<QString> error;

    [[nodiscard]] static SimulationResult success() { return {}; }
    [[nodiscard]] static SimulationResult failure(const QString &code) { return {code}; }
    [[nodiscard]] bool isSuccess() const { return !error.has_value(); }
};

} // namespace kelvra
