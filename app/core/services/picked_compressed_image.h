#pragma once
// A picked image ready to upload: its bytes and their MIME type.

#include <QByteArray>
#include <QString>

namespace kelvra {

struct PickedCompressedImage {
    QByteArray bytes;
    QString mimeType;
};

} // namespace kelvra
