#pragma once
// "Salvar PNG": the save dialog with a suggested name, the file written where the user
// chose, and a toast that can show it in the file manager.

#include "core/export/card_share_action.h"

namespace kelvra {

class SaveCardAction : public CardShareAction {
public:
    explicit SaveCardAction(QString fileBaseName) : m_fileBaseName(std::move(fileBaseName)) {}

    [[nodiscard]] QString label() const override { return QStringLiteral("Salvar PNG"); }
    [[nodiscard]] QString description() const override { return QStringLiteral("Escolhe a pasta e grava o arquivo"); }
    [[nodiscard]] std::optional<QChar> shortcutKey() const override { return QLatin1Char('S'); }
    void paintIcon(QPainter &painter, const QRectF &box, const QColor &color) const override;
    QCoro::Task<CardShareResult> execute(QByteArray pngBytes) override;

    // "kelvra_<base>_2026-12-25_14-03-05": the local date and time to the second, so
    // that a folder of saved cards reads and sorts by when each was made.
    [[nodiscard]] QString suggestedName() const;

private:
    QString m_fileBaseName;
};

} // namespace kelvra
