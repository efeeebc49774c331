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

// The standard folder a save dialog opens in.
enum class SaveFolder { pictures, documents };

struct SaveFileRequest {
    QString suggestedName; // without the extension
    QString extension;     // "png"
    QString mimeType;      // "image/png"
    QString title = QStringLiteral("Salvar imagem");
    SaveFolder folder = SaveFolder::pictures;
};

// The folder a save dialog proposes: the standard one, made when it does not exist yet;
// the home folder when it cannot be made.
[[nodiscard]] QString proposedSaveFolder(SaveFolder folder);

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
