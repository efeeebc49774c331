#pragma once
// Asks for the period of a focus export once its format is chosen: the four calendar
// periods and a custom range (through the custom date dialog). Windows of 700 px and more
// get a desktop dialog with two period cards a row; narrower ones a bottom sheet with one
// row per period. The header's icon and subtitle follow the format. Dismissing answers
// nothing; a cancelled custom dialog leaves the chooser open.

#include "core/export/export_format.h"
#include "core/models/export_selection.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QWidget>
#include <optional>

namespace kelvra {

class CustomRangeTile;
class PeriodOptionTile;

// «Imagem», «Excel (XLSX)», «Texto (TXT)», «JSON».
[[nodiscard]] QString exportPeriodFormatLabel(ExportFormat format);
[[nodiscard]] char32_t exportPeriodFormatGlyph(ExportFormat format);

class ExportPeriodSheet : public QWidget {
    Q_OBJECT
public:
    static inline const QString kMobileTitle = QStringLiteral("Selecionar Período");
    static inline const QString kDesktopTitle = QStringLiteral("Selecionar período");

    static QCoro::Task<std::optional<ExportSelection>> show(QWidget *context, std::optional<QDateTime> firstDay,
                                                            ExportFormat format);

    ExportPeriodSheet(std::optional<QDateTime> firstDay, ExportFormat format, bool desktop, QWidget *parent = nullptr);

    // «Período para excel (xlsx)».
    [[nodiscard]] static QString subtitle(ExportFormat format);
    [[nodiscard]] bool desktop() const { return m_desktop; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] const QList<PeriodOptionTile *> &tiles() const { return m_tiles; }
    [[nodiscard]] CustomRangeTile *customTile() const { return m_custom; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void finish(const ExportSelection &selection);
    void onCustomTap();
    static QCoro::Task<> runCustom(QPointer<ExportPeriodSheet> self);
    [[nodiscard]] qreal contentTop() const;

    std::optional<QDateTime> m_firstDay;
    ExportFormat m_format;
    bool m_desktop;
    bool m_busy = false;
    QList<PeriodOptionTile *> m_tiles;
    CustomRangeTile *m_custom = nullptr;
};

} // namespace kelvra
