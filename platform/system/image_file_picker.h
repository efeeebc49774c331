#pragma once
// Picking image files from the disk. ImageFilePicker is the seam: the desktop back end
// shows the system's open dialog (one file, or several), the recording back end answers
// with the paths a test gave it. A cancelled dialog answers an empty list.

#include "platform/system/seam.h"

#include <QCoroTask>
#include <QStringList>

namespace kelvra::system {

class ImageFilePicker : public Seam<ImageFilePicker> {
public:
    // The chosen files' paths in the order the user picked them.
    virtual QCoro::Task<QStringList> pickImages(bool multiple) = 0;

    [[nodiscard]] static ImageFilePicker &desktop();
};

class DesktopImageFilePicker : public ImageFilePicker {
public:
    QCoro::Task<QStringList> pickImages(bool multiple) override;
};

// For tests: answers with `answer` and writes down each question.
class RecordingImageFilePicker : public ImageFilePicker {
public:
    QCoro::Task<QStringList> pickImages(bool multiple) override;

    QStringList answer;
    QList<bool> asked; // the multiple flag of each call, in order
};

} // namespace kelvra::system
