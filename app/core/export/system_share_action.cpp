/*
 * Hands the card's PNG and its text to the platform's ShareSheet. Icon, label and description ask
 * hasSystemSheet() on each call, so they agree on whether the action shares or shows a folder;
 * execute makes the same call either way and leaves the difference to ShareSheet.
 */
#include "core/export/system_share_action.h"

#include "core/export/export_glyphs.h"
#include "platform/system/share_sheet.h"
#include "platform/ui/icon_glyph.h"

namespace kelvra {

void SystemShareAction::paintIcon(QPainter &painter, const QRectF &box, const QColor &color) const
{
    const bool sheet = system::ShareSheet::current().hasSystemSheet();
    ui::IconGlyph{sheet ? glyph::Share : glyph::Folder, box.height(), color}.paint(painter, box);
}

QString SystemShareAction::label() const
{
    return system::ShareSheet::current().hasSystemSheet() ? QStringLiteral("Compartilhar") : QStringLiteral("Mostrar na pasta");
}

QString SystemShareAction::description() const
{
    return system::ShareSheet::current().hasSystemSheet()
               ? QStringLiteral("Abre o menu de compartilhar do sistema")
               : QStringLiteral("Sem menu de compartilhar neste sistema: grava em Imagens/Kelvra e abre a pasta");
}

QCoro::Task<CardShareResult> SystemShareAction::execute(QByteArray pngBytes)
{
    try {
        // The name carries no time: base "focus" gives "kelvra_focus.png" on each share.
        QList<system::ShareFile> files{
            {QStringLiteral("kelvra_") + m_fileBaseName + QStringLiteral(".png"), QStringLiteral("image/png"),
             std::move(pngBytes)}};
        const QString text = m_shareText;
        co_await system::ShareSheet::current().shareFiles(std::move(files), text);
    } catch (...) {
        co_return CardShareResult::failure(QStringLiteral("Não foi possível compartilhar."));
    }
    // A return without an exception counts as success; what the user did in the sheet is not
    // looked at.
    co_return CardShareResult::ok();
}

} // namespace kelvra
