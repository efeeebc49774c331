#pragma once
// Handing a text, or files with a text, to another application. ShareSheet is the seam.
// Where the system has no share sheet (the Linux build), the portable back end writes the
// files to a folder the user can see and shows them there, and puts the text on the
// clipboard: the user takes it on from there. The recording back end writes calls down.
// A share that cannot be done raises ShareError; a share the user dismisses is no error.

#include "platform/system/seam.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <stdexcept>

namespace kelvra::system {

class ShareError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ShareFile {
    QString name;     // the file name the receiver sees, e.g. "kelvra_foco.png"
    QString mimeType; // "image/png"
    QByteArray bytes;
};

class ShareSheet : public Seam<ShareSheet> {
public:
    virtual QCoro::Task<> shareText(QString text, QString subject) = 0;
    virtual QCoro::Task<> shareFiles(QList<ShareFile> files, QString text) = 0;
    // Whether a sheet of the system's own takes the share. Callers that have a fallback
    // of their own (a text copied with a toast that says so) use it instead when not.
    [[nodiscard]] virtual bool hasSystemSheet() const = 0;

    [[nodiscard]] static ShareSheet &desktop();
};

class PortableShareSheet : public ShareSheet {
public:
    QCoro::Task<> shareText(QString text, QString subject) override;
    QCoro::Task<> shareFiles(QList<ShareFile> files, QString text) override;
    [[nodiscard]] bool hasSystemSheet() const override { return false; }

    // Where shared files go: "Kelvra" in the user's pictures folder.
    [[nodiscard]] static QString folder();
    // A name that stays inside the folder: no directories, no separators, never empty.
    [[nodiscard]] static QString safeFileName(const QString &name);
};

class RecordingShareSheet : public ShareSheet {
public:
    QCoro::Task<> shareText(QString text, QString subject) override;
    QCoro::Task<> shareFiles(QList<ShareFile> files, QString text) override;
    [[nodiscard]] bool hasSystemSheet() const override { return systemSheet; }

    struct Call {
        QString text;
        QString subject;      // text shares only
        QList<ShareFile> files;
    };
    QList<Call> calls;
    bool fails = false;       // raise ShareError instead of recording
    bool systemSheet = true;  // what hasSystemSheet answers
};

} // namespace kelvra::system
