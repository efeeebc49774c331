/*
 * Copies the card's PNG to the system clipboard through ImageClipboard and reports the outcome as
 * a success text or an error text.
 */
#include "core/export/copy_card_action.h"

#include "core/export/export_glyphs.h"
#include "core/platform/image_clipboard.h"
#include "platform/ui/icon_glyph.h"

namespace kelvra {

void CopyCardAction::paintIcon(QPainter &painter, const QRectF &box, const QColor &color) const
{
    ui::IconGlyph{glyph::Copy, box.height(), color}.paint(painter, box);
}

QCoro::Task<bool> CopyCardAction::isAvailable() const
{
    return ImageClipboard::isSupported();
}

QCoro::Task<CardShareResult> CopyCardAction::execute(QByteArray pngBytes)
{
    bool copied = false;
    try {
        copied = co_await ImageClipboard::copyPng(std::move(pngBytes));
    } catch (...) {
        // An exception counts as a failed copy, because execute() must not raise; the caller gets
        // the same error text either way.
        copied = false;
    }
    if (!copied)
        co_return CardShareResult::failure(QStringLiteral("Não foi possível copiar a imagem."));
    co_return CardShareResult::ok(QStringLiteral("Imagem copiada!"));
}

} // namespace kelvra
