#pragma once
// Asking the user for one file to open, of any type. OpenFileDialog is the seam: the
// desktop back end shows the system's open dialog (no type filter), the recording back end
// answers with the path a test chose. A dialog closed without a choice answers nothing.

#include "platform/system/seam.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace kelvra::system {

class OpenFileDialog : public Seam<OpenFileDialog> {
public:
    virtual QCoro::Task<std::optional<QString>> pickFile(QString title) = 0;

    [[nodiscard]] static OpenFileDialog &desktop();
};

class DesktopOpenFileDialog : public OpenFileDialog {
public:
    QCoro::Task<std::optional<QString>> pickFile(QString title) override;
};

// For tests: answers `answer` (nothing = cancelled) and counts the questions.
class RecordingOpenFileDialog : public OpenFileDialog {
public:
    QCoro::Task<std::optional<QString>> pickFile(QString title) override;

    std::optional<QString> answer;
    int asked = 0;
};

} // namespace kelvra::system
