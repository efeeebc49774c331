#pragma once
// Lets the student pick images from the disk and brings each within 1 MiB before a
// feature uploads it: small images go as they are, with the type their bytes show;
// larger ones are re-encoded as JPEG over a grid of sizes and qualities, first fit wins.

#include "core/services/image_pick_compress_exception.h"
#include "core/services/picked_compressed_image.h"

#include <QCoroTask>
#include <QList>

namespace kelvra {

class ImagePickerCompressService {
public:
    static constexpr qint64 kBudgetBytes = 1024 * 1024;
    static constexpr int kTargetDimension = 1600;
    static constexpr double kScales[] = {1.0, 0.9, 0.8, 0.72, 0.64};
    static constexpr int kQualities[] = {88, 82, 76, 70, 64, 58, 52};

    static ImagePickerCompressService &instance();

    // Throws ImagePickCompressException; a cancelled or empty pick gives an empty list.
    QCoro::Task<QList<PickedCompressedImage>> pickAndCompress(int maxImages);

    // One image's bytes within budget (work for a worker thread). Throws
    // ImagePickCompressException when the bytes are not a picture that decodes or when no
    // attempt fits.
    [[nodiscard]] static PickedCompressedImage compress(const QByteArray &bytes, const QString &name, qint64 budget = kBudgetBytes);
    [[nodiscard]] static QString sniffMimeType(const QByteArray &bytes);

private:
    ImagePickerCompressService() = default;
};

} // namespace kelvra
