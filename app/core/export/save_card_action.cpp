/*
 * Saves the card's PNG through GallerySaver and reports the end as a CardShareResult: cancelled,
 * failed or saved. A saved file with a known path also gets a message and an action that reveals
 * it.
 */
#include "core/export/save_card_action.h"

#include "core/export/export_glyphs.h"
#include "core/platform/gallery_saver.h"
#include "core/utils/study_day.h"
#include "platform/async/clock.h"
#include "platform/ui/icon_glyph.h"

namespace kelvra {

void SaveCardAction::paintIcon(QPainter &painter, const QRectF &box, const QColor &color) const
{
    ui::IconGlyph{glyph::Save, box.height(), color}.paint(painter, box);
}

QString SaveCardAction::suggestedName() const
{
    return QStringLiteral("kelvra_") + m_fileBaseName + QLatin1Char('_')
           + StudyDay::format(Clock::now(), QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
}

QCoro::Task<CardShareResult> SaveCardAction::execute(QByteArray pngBytes)
{
    try {
        const QString name = suggestedName();
        const SaveImageResult saved = co_await GallerySaver::saveImageBytes(std::move(pngBytes), name);
        // Tested before isSuccess, so a cancelled save is not reported as a failure.
        if (saved.isCancelled)
            co_return CardShareResult::cancel();
        if (!saved.isSuccess)
            co_return CardShareResult::failure(QStringLiteral("Não foi possível salvar a imagem."));
        // Saved, but with no path to name or open: the result carries neither message nor action.
        if (!saved.path)
            co_return CardShareResult::ok();
        const QString path = *saved.path;
        // The callback holds its own copy of path, since it can run after this coroutine's frame
        // is gone.
        AppMessageAction reveal = AppMessageAction::callback(
            QStringLiteral("Abrir pasta"), [path] { GallerySaver::revealSavedFile(path); }, glyph::Folder);
        co_return CardShareResult::ok(QStringLiteral("Salvo em ") + path, std::move(reveal));
    } catch (...) {
        co_return CardShareResult::failure(QStringLiteral("Não foi possível salvar a imagem."));
    }
}

} // namespace kelvra
