/*
 * Keeps the survey's answers in one fixed table and looks them up both ways. Going from an answer
 * to its wire text uses the position in the table, while going from wire text back to an answer
 * searches the rows, so both directions agree as long as the table is right.
 */
#include "core/services/acquisition_source.h"

namespace kelvra {

const QList<AcquisitionSourceInfo> &acquisitionSources()
{
    static const QList<AcquisitionSourceInfo> list{
        {AcquisitionSource::google, "google", QStringLiteral("Google"), 0xE151},                 // search
        {AcquisitionSource::youtube, "youtube", QStringLiteral("YouTube"), 0xE485},              // monitor-play
        {AcquisitionSource::tiktok, "tiktok", QStringLiteral("TikTok"), 0xE34A},                 // music-2
        {AcquisitionSource::whatsapp, "whatsapp", QStringLiteral("Grupos de WhatsApp"), 0xE116}, // message-circle
        {AcquisitionSource::friend_, "friend", QStringLiteral("Amigo ou indicação"), 0xE1A4},    // users
        {AcquisitionSource::school, "school", QStringLiteral("Escola"), 0xE3E3},                 // school
        {AcquisitionSource::other, "other", QStringLiteral("Outro"), 0xE0B6},                    // ellipsis
    };
    return list;
}

const AcquisitionSourceInfo &acquisitionSourceInfo(AcquisitionSource source)
{
    // The enumerator's number is the row index, so the table must keep the order of the enum:
    // school is 5 and row 5 is the school row.
    return acquisitionSources().at(int(source));
}

QString acquisitionWireValue(AcquisitionSource source)
{
    return QString::fromLatin1(acquisitionSourceInfo(source).wire);
}

std::optional<AcquisitionSource> acquisitionSourceFromWire(const QString &wire)
{
    for (const AcquisitionSourceInfo &info : acquisitionSources()) {
        // The match is exact, case included: "google" finds its row, "Google" gives none.
        if (wire == QLatin1String(info.wire))
            return info.source;
    }
    return std::nullopt;
}

} // namespace kelvra
