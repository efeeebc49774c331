#pragma once
// The pieces of the export period chooser: one calendar period as a full-width row (phone
// sheet) or as a card with a hover tint (desktop dialog), and the custom-range tile that
// shows a small gold ring in place of its arrow while the custom date dialog is open and
// ignores taps meanwhile. Each announces its title; a tap runs the given action.

#include "core/models/export_period.h"
#include "platform/ui/animation.h"

#include <QColor>
#include <QWidget>
#include <functional>

namespace kelvra {

struct PeriodOption {
    ExportPeriod period;
    char32_t icon;
    QString title;
    QString description;
    QColor color;
};

// Hoje, Esta Semana, Este Mês and Este Ano, in this order.
[[nodiscard]] const QList<PeriodOption> &exportPeriodOptions();

class PeriodOptionTile : public QWidget {
    Q_OBJECT
public:
    enum class Form { row, card };
    static constexpr int kCardHeight = 132;
    static constexpr int kRowHeight = 72;

    PeriodOptionTile(PeriodOption option, Form form, std::function<void()> onTap, QWidget *parent = nullptr);

    [[nodiscard]] const PeriodOption &option() const { return m_option; }
    [[nodiscard]] bool hovered() const { return m_hover; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    PeriodOption m_option;
    Form m_form;
    std::function<void()> m_onTap;
    bool m_hover = false;
    ui::ValueAnimation m_hoverLevel{0};
};

class CustomRangeTile : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 72;
    static inline const QString kTitle = QStringLiteral("Período Personalizado");

    explicit CustomRangeTile(std::function<void()> onTap, QWidget *parent = nullptr);

    void setBusy(bool busy);
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_onTap;
    bool m_busy = false;
    ui::ValueAnimation m_turn{0};
};

} // namespace kelvra
