#pragma once
// Shows a PDF chooser: the desktop dialog where it applies (windows of 700 px and more),
// else the bottom sheet, dismissible and draggable. Answers the whole number the chooser
// closed with, or nothing when it closed without a choice.

#include <QCoroTask>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

[[nodiscard]] QCoro::Task<std::optional<int>> showPdfChoice(QWidget *context, std::function<QWidget *()> dialog,
                                                            std::function<QWidget *()> sheet);

} // namespace kelvra
