#pragma once
// The desktop format chooser: a DesktopDialog titled "Exportar" whose body lays the
// formats out left to right, two cards per row, each (W − 12) / 2 wide.

#include "core/export/export_format.h"

#include <QList>
#include <QWidget>

namespace kelvra {

class DesktopDialog;
class FormatCard;

class ExportFormatDialog {
public:
    // The dialog for these formats in this order; a card closes it with int(format).
    [[nodiscard]] static DesktopDialog *build(const QList<ExportFormat> &formats, const QString &subtitle);
};

// The body: cards placed by the width they are given.
class FormatCardGrid : public QWidget {
    Q_OBJECT
public:
    FormatCardGrid(const QList<ExportFormat> &formats, QWidget *parent = nullptr);

    [[nodiscard]] const QList<FormatCard *> &cards() const { return m_cards; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<FormatCard *> m_cards;
};

} // namespace kelvra
