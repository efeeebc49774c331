#pragma once
// "Quanto tempo você tem hoje?": the prompt that overrides today's available minutes.
// Narrow windows get TodayMinutesSheet (a floating card of chips in a bottom sheet), wide
// ones TodayMinutesDialog (a desktop dialog with a grid of MinutesCards and the "Hoje não
// dá" option). Both answer a number of minutes, 0 for "Hoje não dá", -1 for "Voltar ao
// meu horário normal" (offered only while an override is set), or none when dismissed.

#include "core/widgets/desktop_dialog.h"
#include "platform/ui/animation.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <optional>

namespace kelvra {

class PlanningChip;

// «45 min», «2h», «1h30», «1h5».
[[nodiscard]] QString todayMinutesLabel(int minutes);

// Opens the sheet or the dialog by the window's width and waits for the answer.
QCoro::Task<std::optional<int>> askTodayMinutes(QWidget *context, std::optional<int> currentOverride);

class TodayMinutesSheet : public QWidget {
    Q_OBJECT
public:
    TodayMinutesSheet(QList<int> choices, std::optional<int> currentOverride, QWidget *parent = nullptr);

    [[nodiscard]] QList<PlanningChip *> chips() const { return m_chips; } // the choices, then "Hoje não dá"
    [[nodiscard]] QWidget *resetButton() const { return m_reset; }

private:
    QList<PlanningChip *> m_chips;
    QWidget *m_reset = nullptr;
};

// One choice of the dialog's grid: its label centred, tinted when selected, outlined in
// the accent while the pointer is over it.
class MinutesCard : public QWidget {
    Q_OBJECT
public:
    MinutesCard(QString label, bool selected, std::function<void()> onTap, QWidget *parent = nullptr);

    [[nodiscard]] bool isHovered() const { return m_hovered; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] const QString &label() const { return m_label; }
    // The look the card settles on (hover changes animate towards it).
    [[nodiscard]] QColor fillColor() const;
    [[nodiscard]] QColor borderColor() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setHovered(bool hovered);

    QString m_label;
    bool m_selected;
    std::function<void()> m_onTap;
    bool m_hovered = false;
    ui::ValueAnimation m_hover{0};
};

class TodayMinutesDialog : public DesktopDialog {
    Q_OBJECT
public:
    TodayMinutesDialog(QList<int> choices, std::optional<int> currentOverride, QWidget *parent = nullptr);

    [[nodiscard]] QList<MinutesCard *> cards() const { return m_cards; }
    [[nodiscard]] QWidget *noTimeOption() const { return m_noTime; }
    [[nodiscard]] QWidget *resetButton() const { return m_reset; }

private:
    struct Parts;
    [[nodiscard]] static Parts makeParts(const QList<int> &choices, std::optional<int> currentOverride);
    TodayMinutesDialog(const Parts &parts, QWidget *parent);

    QList<MinutesCard *> m_cards;
    QWidget *m_noTime = nullptr;
    QWidget *m_reset = nullptr;
};

} // namespace kelvra
