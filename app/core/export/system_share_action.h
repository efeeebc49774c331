#pragma once
// "Compartilhar": the card as "kelvra_<base>.png" with the share text, through the
// system's share sheet.

#include "core/export/card_share_action.h"

namespace kelvra {

class SystemShareAction : public CardShareAction {
public:
    SystemShareAction(QString fileBaseName, QString shareText)
        : m_fileBaseName(std::move(fileBaseName)), m_shareText(std::move(shareText)) {}

    [[nodiscard]] QString label() const override { return QStringLiteral("Compartilhar"); }
    [[nodiscard]] QString description() const override { return QStringLiteral("Abre o menu de compartilhar do sistema"); }
    void paintIcon(QPainter &painter, const QRectF &box, const QColor &color) const override;
    QCoro::Task<CardShareResult> execute(QByteArray pngBytes) override;

private:
    QString m_fileBaseName;
    QString m_shareText;
};

} // namespace kelvra
