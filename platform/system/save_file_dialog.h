#pragma once
// Asking the user where to save a file. SaveFileDialog is the seam: the desktop back end
// shows the system's save dialog with a suggested name, the recording back end answers
// with the path a test chose. A dialog closed without a choice answers nothing.

#include "platform/system/seam.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

namespace kelvra::system {

struct SaveFileRequest {
    QString suggestedName; // without the extension
    QString extension;     // "png"
    QString mimeType;      // "image/png"
};

class SaveFileDialog : public Seam<SaveFileDialog> {
public:
    // The chosen path, or nothing when the user closed the dialog.
    virtual QCoro::Task<std::optional<QString>> askPath(SaveFileRequest request) = 0;

    [[nodiscard]] static SaveFileDialog &desktop();
};

class DesktopSaveFileDialog : public SaveFileDialog {
public:
    QCoro::Task<std::optional<QString>> askPath(SaveFileRequest request) override;
};

// For tests: answers `answer` (nothing = cancelled) and writes down each request.
class RecordingSaveFileDialog : public SaveFileDialog {
public:
    QCoro::Task<std::optional<QString>> askPath(SaveFileRequest request) override;

    std::optional<QString> answer;
    QList<SaveFileRequest> asked;
};

} // namespace kelvra::system
