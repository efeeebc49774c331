#pragma once
// "Compartilhar": the card as "kelvra_<base>.png" with the share text, through the
// system's share sheet. Where the system has none (Linux), the share writes the file to
// the pictures folder and shows it there, and the action says so: "Mostrar na pasta".

#include "core/export/card_share_action.h"

namespace kelvra {

class SystemShareAction : public CardShareAction {
public:
    SystemShareAction(QString fileBaseName, QString shareText)
        : m_fileBaseName(std::move(fileBaseName)), m_shareText(std::move(shareText)) {}

    [[nodiscard]] QString label() const override;
    [[nodiscard]] QString description() const override;
    void paintIcon(QPainter &painter, const QRectF &box, const QColor &color) const override;
    QCoro::Task<CardShareResult> execute(QByteArray pngBytes) override;

private:
    QString m_fileBaseName;
    QString m_shareText;
};

} // namespace kelvra
