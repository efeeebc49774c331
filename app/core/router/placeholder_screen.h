#pragma once
// The page of a route whose screen has not landed yet: it names the route and shows the
// arguments it was given, on the dark page.

#include <QString>
#include <QStringList>
#include <QWidget>

namespace kelvra {

class PlaceholderScreen : public QWidget {
    Q_OBJECT
public:
    PlaceholderScreen(QString title, QStringList arguments, QWidget *parent = nullptr);
    [[nodiscard]] const QString &title() const { return m_title; }
    [[nodiscard]] const QStringList &arguments() const { return m_arguments; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QStringList m_arguments;
};

} // namespace kelvra
