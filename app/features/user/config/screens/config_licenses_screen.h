#pragma once
// "/config/licencas": the notices of the third-party works the application ships, from the
// licence registry, each work's names as a heading over its licence text, in one
// read-only scrolling text under the shared app bar.

#include <QWidget>

class QTextBrowser;

namespace kelvra {

class ConfigLicensesScreen : public QWidget {
    Q_OBJECT
public:
    explicit ConfigLicensesScreen(QWidget *parent = nullptr);

    [[nodiscard]] QTextBrowser *text() const { return m_text; }
    // The headings shown, one per work, in the registry's order.
    [[nodiscard]] const QStringList &headings() const { return m_headings; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTextBrowser *m_text;
    QStringList m_headings;
};

} // namespace kelvra
