#pragma once
// Asks how many of the loaded questions go into a PDF. Wide windows (700 px and more)
// get the desktop dialog, where the student picks and confirms; narrower ones this dark
// bottom sheet, where a tap on an option answers at once. Both answer nothing when
// closed without a choice.

#include "core/services/pdf/widgets/pdf_count_button.h"
#include "platform/ui/text_block.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace kelvra {


class PdfOptionTile;

// The chosen count, or nothing when dismissed. `loaded` is at least 1.
[[nodiscard]] QCoro::Task<std::optional<int>> showPdfCountSheet(QWidget *context, int loaded);

class PdfCountSheet : public QWidget {
    Q_OBJECT
public:
    explicit PdfCountSheet(int loaded, QWidget *parent = nullptr);

    [[nodiscard]] const QList<PdfOptionTile *> &tiles() const { return m_tiles; }
    [[nodiscard]] PdfCountButton *cancelButton() const { return m_cancel; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] qreal headerHeight(qreal width) const;
    void closeWith(std::optional<int> count);

    QList<PdfOptionTile *> m_tiles;
    QPointer<PdfCountButton> m_cancel;
    mutable ui::TextBlock m_title;
    mutable ui::TextBlock m_subtitle;
};

} // namespace kelvra
