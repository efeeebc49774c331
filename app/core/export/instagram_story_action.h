#pragma once
// "Compartilhar nos Stories": the card centred on a 1080 × 1920 story canvas, written to
// a temporary file and handed to the story editor. Only a build with that hand-off offers
// it: on the desktop it is not available, and run anyway it ends with its failure text.

#include "core/export/card_share_action.h"

#include <QImage>

namespace kelvra {

class InstagramStoryAction : public CardShareAction {
public:
    [[nodiscard]] QString label() const override { return QStringLiteral("Compartilhar nos Stories"); }
    [[nodiscard]] QString description() const override
    {
        return QStringLiteral("Abre o editor de stories com a imagem no centro");
    }
    void paintIcon(QPainter &painter, const QRectF &box, const QColor &color) const override;
    [[nodiscard]] QCoro::Task<bool> isAvailable() const override;
    QCoro::Task<CardShareResult> execute(QByteArray pngBytes) override;

    // The story picture of a card PNG: the three-stop gradient, the card 864 wide at the
    // centre. Null when the bytes are no image. Safe on any thread.
    [[nodiscard]] static QImage composeStory(const QByteArray &pngBytes);
    // The failure text for an error of the hand-off.
    [[nodiscard]] static QString mapError(std::exception_ptr error);
};

} // namespace kelvra
