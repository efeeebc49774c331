#pragma once
// The settings' "Data de nascimento" section: the "Mês e ano" tile (its subtitle, and
// "Alterar" / "Cancelar" while no cooldown runs), the hint under it, and the editor: the
// month (three fifths of the row) and year lists, "Salvar" (only for a changed choice; a
// small spinner while saving) and the note on what is kept. Results show as toasts.

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace kelvra {

class BirthDateController;
class BirthDropdown;
class ConfigSpinner;
class ConfigTile;

class BirthDateSection : public QWidget {
    Q_OBJECT
public:
    explicit BirthDateSection(QWidget *parent = nullptr);

    [[nodiscard]] BirthDateController *controller() const { return m_controller; }
    [[nodiscard]] ConfigTile *tile() const { return m_tile; }
    [[nodiscard]] QPushButton *toggleButton() const { return m_toggle; }
    [[nodiscard]] QLabel *hintLabel() const { return m_hint; }
    [[nodiscard]] QWidget *editor() const { return m_editor; }
    [[nodiscard]] BirthDropdown *monthList() const { return m_month; }
    [[nodiscard]] BirthDropdown *yearList() const { return m_year; }
    [[nodiscard]] QPushButton *saveButton() const { return m_save; }

private:
    void render();

    BirthDateController *m_controller;
    ConfigTile *m_tile;
    QPushButton *m_toggle;
    QLabel *m_hint;
    QWidget *m_hintBox;
    QWidget *m_editor;
    BirthDropdown *m_month;
    BirthDropdown *m_year;
    QPushButton *m_save;
    ConfigSpinner *m_saving;
};

} // namespace kelvra
