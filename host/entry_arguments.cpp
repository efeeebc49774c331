/*
 * Turns a narrow or a UTF-16 command line into the same kind of list, with one entry per argument
 * after the program name. The wide form goes through toUtf8, which refuses malformed text.
 */
#include "host/entry_arguments.h"

#include <QStringDecoder>

namespace kelvra::host {

QStringList collectEntryArguments(int argc, const char *const *argv)
{
    QStringList out;
    for (int i = 1; i < argc && argv; ++i) {
        const QByteArray bytes(argv[i] ? argv[i] : "");
        // Stateless makes a sequence cut off at the end count as an error instead of being held
        // back for a next call.
        QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decode(bytes);
        out << (decode.hasError() ? QString() : text);
    }
    return out;
}

QStringList collectWideEntryArguments(const std::vector<const char16_t *> &wideArgv)
{
    QStringList out;
    for (std::size_t i = 1; i < wideArgv.size(); ++i)
        out << QString::fromUtf8(toUtf8(wideArgv[i]));
    return out;
}

QByteArray toUtf8(const char16_t *text)
{
    if (!text)
        return {};
    qsizetype units = 0;
    while (units < kMaxArgumentUnits && text[units] != 0)
        ++units;
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t u = text[i];
        if (QChar::isHighSurrogate(u)) {
            // A pair split by the length limit also ends here, as its high half is the last unit
            // read.
            if (i + 1 >= units || !QChar::isLowSurrogate(text[i + 1]))
                return {};
            ++i;
        } else if (QChar::isLowSurrogate(u)) {
            return {};
        }
    }
    return QStringView(text, units).toUtf8();
}

} // namespace kelvra::host
