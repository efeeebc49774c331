#pragma once
// The main button of a planning sheet: filled with the accent, white icon and label;
// while busy it shows a small white spinner and its progressive label ("Salvando...")
// and takes no press. Announced as a button named by the label it shows.
//
//   ╭──────────────────────────────╮
//   │        ✓  Salvar             │     busy:  ◌  Salvando...
//   ╰──────────────────────────────╯

#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <QColor>

namespace kelvra {

class PlanningMainButton : public ui::Pressable {
    Q_OBJECT
public:
    PlanningMainButton(QString label, char32_t icon, QString busyLabel = QStringLiteral("Salvando..."), QWidget *parent = nullptr);

    void setAccent(const QColor &accent);
    void setBusy(bool busy);
    void setLabel(QString label);
    // An outlined grey look (the "Cancelar" beside a main button).
    void setOutlined(bool outlined);
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] QString shownLabel() const { return m_busy ? m_busyLabel : m_label; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void announce();

    QString m_label;
    char32_t m_icon;
    QString m_busyLabel;
    QColor m_accent;
    bool m_busy = false;
    bool m_outlined = false;
    ui::ValueAnimation m_spin{0};
};

} // namespace kelvra
