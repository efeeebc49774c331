#pragma once
// Asks which events go into the calendar PDF: the upcoming ones or the whole calendar,
// each with its count. Windows of 700 px and more get the desktop dialog, where the
// student picks and presses "Gerar PDF"; narrower ones a dark bottom sheet, where a tap
// on an enabled option answers at once. Both answer nothing when closed without a choice.

#include "core/services/pdf/widgets/pdf_choice_dialog.h"
#include "core/services/pdf/widgets/pdf_choice_tile.h"
#include "core/services/pdf/widgets/pdf_count_glyphs.h"
#include "features/screens/calendar/models/calendar_pdf_data.h"
#include "platform/ui/text_block.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <optional>

namespace kelvra {

class DesktopDialog;

struct CalendarPdfScopeOption {
    CalendarPdfScope scope = CalendarPdfScope::all;
    char32_t glyph = 0;
    QString title;
    QString subtitle;
    bool enabled = false;
};

inline constexpr char32_t kCalendarPdfGlyph = pdf_glyph::Generate;

// "1 evento, " or "n eventos, " followed by the tail.
[[nodiscard]] QString calendarPdfCount(int n, const QString &tail);
// Upcoming first, then the whole calendar; each enabled when its count is above 0.
[[nodiscard]] QList<CalendarPdfScopeOption> calendarPdfScopeOptions(int allCount, int upcomingCount);

[[nodiscard]] QCoro::Task<std::optional<CalendarPdfScope>> showCalendarPdfSheet(QWidget *context, int allCount,
                                                                              int upcomingCount);

// One option of the sheet: glyph, title over subtitle, chevron; faded and deaf when disabled.
class CalendarPdfScopeTile : public PdfChoiceTile {
    Q_OBJECT
public:
    explicit CalendarPdfScopeTile(CalendarPdfScopeOption option, QWidget *parent = nullptr);

    [[nodiscard]] const CalendarPdfScopeOption &option() const { return m_option; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CalendarPdfScopeOption m_option;
};

class CalendarPdfSheet : public QWidget {
    Q_OBJECT
public:
    explicit CalendarPdfSheet(QList<CalendarPdfScopeOption> options, QWidget *parent = nullptr);

    [[nodiscard]] const QList<CalendarPdfScopeTile *> &tiles() const { return m_tiles; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] qreal headerHeight(qreal width) const;

    QList<CalendarPdfScopeTile *> m_tiles;
    mutable ui::TextBlock m_title;
    mutable ui::TextBlock m_subtitle;
};

// The desktop form's body; the dialog closes with the scope (an int) or nothing.
class CalendarPdfDialog : public PdfChoiceDialog {
    Q_OBJECT
public:
    [[nodiscard]] static DesktopDialog *build(QList<CalendarPdfScopeOption> options);

    explicit CalendarPdfDialog(QList<CalendarPdfScopeOption> options, QWidget *parent = nullptr);

    [[nodiscard]] const QList<CalendarPdfScopeOption> &options() const { return m_options; }

protected:
    [[nodiscard]] int optionCount() const override { return int(m_options.size()); }
    [[nodiscard]] DesktopDialogOptionConfig optionLook(int index) const override;
    [[nodiscard]] bool confirmable() const override;
    [[nodiscard]] int answer() const override { return int(m_options[picked()].scope); }

private:
    QList<CalendarPdfScopeOption> m_options;
};

} // namespace kelvra
