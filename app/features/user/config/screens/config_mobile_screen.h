#pragma once
// The settings on a narrow window: the shared app bar titled "Configurações" over one
// scrolling list of sections, in this order: account, guardian entry, (username,
// birth date, academic profile), notifications, smart reminders, sound, (AI), privacy,
// support, about, the account actions and the version footer.

#include <QWidget>

class QScrollArea;

namespace kelvra {

class ConfigBinder;
class ConfigController;

class ConfigMobileScreen : public QWidget {
    Q_OBJECT
public:
    explicit ConfigMobileScreen(ConfigController &controller, QWidget *parent = nullptr);

    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }
    // The entries of the list, top to bottom (each a section, a host or the footer).
    [[nodiscard]] QList<QWidget *> entries() const { return m_entries; }

private:
    ConfigBinder *m_binder;
    QScrollArea *m_scroll;
    QList<QWidget *> m_entries;
};

} // namespace kelvra
