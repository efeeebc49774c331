#pragma once
// Saving an image where the user chooses, and showing it there afterwards.

#include "core/platform/save_image_result.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

namespace kelvra {

class GallerySaver {
public:
    // Asks for a path with fileName suggested (".png" added), then writes the bytes there,
    // whole or not at all. Only a finished write answers "saved"; a closed dialog answers
    // "cancelled"; anything else "failed". Never raises.
    static QCoro::Task<SaveImageResult> saveImageBytes(QByteArray bytes, QString fileName);
    // Opens the file manager with the file selected; failures are swallowed.
    static void revealSavedFile(const QString &path);
};

} // namespace kelvra
