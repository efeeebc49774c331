#pragma once
// The heading of a profile section: an upper-case eyebrow in the accent over a 20-px
// title, taking the row's free width, with an optional trailing element (the missions
// summary) sitting on the same bottom line at the end.

#include <QColor>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace kelvra {

class ProfileSectionTitle : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of the trailing element (null: none).
    ProfileSectionTitle(const QString &eyebrow, const QString &title, const QColor &accent,
                        QWidget *trailing = nullptr, QWidget *parent = nullptr);

    [[nodiscard]] QLabel *eyebrowLabel() const { return m_eyebrow; }
    [[nodiscard]] QLabel *titleLabel() const { return m_title; }
    [[nodiscard]] QWidget *trailing() const { return m_trailing; }

private:
    QLabel *m_eyebrow;
    QLabel *m_title;
    QPointer<QWidget> m_trailing;
};

} // namespace kelvra
