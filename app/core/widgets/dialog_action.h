#pragma once
// One button of a CustomDialog: its label, an optional icon glyph, an optional
// asynchronous callback whose result becomes the dialog's result, and whether it is
// destructive (drawn filled red wherever it sits).

#include <QCoroTask>
#include <QString>
#include <QVariant>
#include <functional>

namespace kelvra {

struct DialogAction {
    using Callback = std::function<QCoro::Task<QVariant>()>;

    QString label{};
    char32_t icon = 0; // code point in the icon font; 0 = no icon
    Callback callback{}; // unset: the dialog closes with an empty result
    bool destructive = false;

    // A callback that closes the dialog with a fixed value.
    [[nodiscard]] static Callback returning(QVariant value)
    {
        return [value = std::move(value)]() -> QCoro::Task<QVariant> { co_return value; };
    }
};

} // namespace kelvra
