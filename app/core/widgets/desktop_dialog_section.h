#pragma once
// A caption above a group of options in a desktop dialog's body, in upper case.

#include <QWidget>

namespace kelvra {

class DesktopDialogSection : public QWidget {
    Q_OBJECT
public:
    explicit DesktopDialogSection(const QString &caption, QWidget *parent = nullptr);

    [[nodiscard]] QString caption() const { return m_caption; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption; // as shown (upper case)
};

} // namespace kelvra
