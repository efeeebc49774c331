#pragma once
// The sheet listing the settings store: a header with the store's name, the number of
// keys and a copy button, then each key over its value (long values cut for reading;
// the copy carries them whole).

#include <QList>
#include <QPair>
#include <QWidget>
#include <functional>

namespace kelvra {

class DebugSettingsSheet : public QWidget {
    Q_OBJECT
public:
    DebugSettingsSheet(const QString &storeName, QList<QPair<QString, QString>> entries, QWidget *parent = nullptr);

    // Runs when the copy button was pressed (after the sheet asked to close).
    std::function<void()> onCopied;
    // The value texts as shown, in order.
    [[nodiscard]] QStringList shownValues() const;
    void copy();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QPair<QString, QString>> m_entries;
    QStringList m_shown;
};

} // namespace kelvra
