/*
 * Presents the clipboard copy as a share action, with fixed Portuguese texts and the letter C as
 * its shortcut, and replaces the default availability answer with its own check.
 */
#pragma once
// "Copiar imagem": the card on the system clipboard, ready to paste anywhere.

#include "core/export/card_share_action.h"

namespace kelvra {

// Has no data members, so one run leaves nothing behind that could affect the next.
class CopyCardAction : public CardShareAction {
public:
    [[nodiscard]] QString label() const override { return QStringLiteral("Copiar imagem"); }
    [[nodiscard]] QString description() const override
    {
        return QStringLiteral("Cola direto no WhatsApp, Discord, onde quiser");
    }
    [[nodiscard]] std::optional<QChar> shortcutKey() const override { return QLatin1Char('C'); }
    void paintIcon(QPainter &painter, const QRectF &box, const QColor &color) const override;
    [[nodiscard]] QCoro::Task<bool> isAvailable() const override;
    QCoro::Task<CardShareResult> execute(QByteArray pngBytes) override;
};

} // namespace kelvra
