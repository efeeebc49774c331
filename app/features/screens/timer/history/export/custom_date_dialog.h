#pragma once
// The custom range of a focus export: six quick ranges, or a first and a last day picked
// on a month calendar between the first selectable day and today. The format only words
// the subtitle and the confirm button, which is enabled once there is a range and closes
// with it. Cancelar, Fechar, Escape and a tap outside answer nothing.

#include "core/export/export_format.h"
#include "features/screens/timer/history/export/custom_date_state.h"

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <optional>

class QCalendarWidget;
class QLabel;
class QScrollArea;

namespace kelvra {

class DateDialogButton;
class DateChip;
class ManualDateCard;

class CustomDateDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 560;
    static inline const QString kTitle = QStringLiteral("Período Personalizado");

    static QCoro::Task<std::optional<ExportDateRange>> show(QWidget *context, std::optional<QDateTime> firstDay,
                                                            ExportFormat format);

    CustomDateDialog(std::optional<QDateTime> firstDay, ExportFormat format, QWidget *parent = nullptr);

    [[nodiscard]] const CustomDateState &state() const { return m_state; }
    [[nodiscard]] QCalendarWidget *calendar() const { return m_calendar; }
    [[nodiscard]] DateDialogButton *confirmButton() const { return m_confirm; }
    // «Gerar imagem», «Gerar Excel», «Gerar texto», «Gerar JSON».
    [[nodiscard]] static QString confirmText(ExportFormat format);
    [[nodiscard]] static QString subtitle(ExportFormat format);

    // What a tap on the calendar does (also reached by tests).
    void pickDay(const QDate &day);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void close(std::optional<ExportDateRange> range);
    void refresh();

    CustomDateState m_state;
    ExportFormat m_format;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QLabel *m_summaryDates = nullptr;
    QLabel *m_summaryCount = nullptr;
    QList<DateChip *> m_chips;
    ManualDateCard *m_startCard = nullptr;
    ManualDateCard *m_endCard = nullptr;
    QLabel *m_selecting = nullptr;
    QLabel *m_month = nullptr;
    QCalendarWidget *m_calendar = nullptr;
    DateDialogButton *m_confirm = nullptr;
    bool m_syncing = false;
};

} // namespace kelvra
